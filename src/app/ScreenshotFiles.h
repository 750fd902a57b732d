#pragma once
// Where screenshots may be written. A plain file name ("shot.png") goes to the "screenshots"
// folder of the data directory. An absolute path is taken only from the command line, where the
// person who runs the game chose it; scripts and other outside input give plain names. Either
// way a screenshot never replaces a file the game owns: the name must end in ".png", an absolute
// path may not lie in the data directory outside its screenshots folder nor in the content
// folder, and an existing link or non-file is never written through.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Quillmere::App {

enum class ScreenshotRequest { CommandLine, Script };

class ScreenshotFiles {
public:
    static constexpr const char* FolderName = "screenshots";

    // The file to write for a requested name or path; nothing, with the reason in error, when
    // the request breaks the rules above. Creates the screenshots folder for a plain name.
    static std::optional<std::filesystem::path> Resolve(std::string_view requested, ScreenshotRequest from,
                                                        const std::filesystem::path& dataRoot,
                                                        const std::filesystem::path& contentFolder, std::string& error);
};

}  // namespace Quillmere::App

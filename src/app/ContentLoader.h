#pragma once
// Loads a content folder for the application: its documents (Assets::LoadFolder), its sprites
// (SpriteLoader), its text sheets (text/*.csv) and its manifest, which names the start scene and
// the sorting layers:
//   {"manifest": {"startScene": "Start", "sortingLayers": ["Background", "Default", "Above"]}}
#include <filesystem>
#include <string>
#include <vector>

namespace Quillmere::App {

struct ContentInfo {
    std::string startScene = "Start";
    std::vector<std::string> sortingLayers;
};

class ContentLoader {
public:
    // The repository's content/ when it exists (QM_SOURCE_DIR), else content/ next to the executable.
    static std::filesystem::path DefaultContentDir(const std::filesystem::path& executable);
    // Loads everything; false if the folder is missing or a document failed (each failure logged).
    static bool Load(const std::filesystem::path& folder, ContentInfo& info);
    // Reads manifest.json of the folder into info; a missing manifest keeps the defaults.
    static bool ReadManifest(const std::filesystem::path& folder, ContentInfo& info);
};

}  // namespace Quillmere::App

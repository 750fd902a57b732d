#pragma once
// Whole-file writes that a crash or a full disk cannot leave half done: the text goes to a
// temporary file beside the target, is flushed and synced to the disk, and is renamed over the
// target; then the folder is synced so that the rename itself survives a power cut. At every
// moment the target holds either its old or its new content, whole.
//
// Replace can also keep the target's old content as a backup: the old file is hard-linked
// under a temporary name and renamed over the backup before the new file goes in, so the
// backup is likewise always whole and never newer than the target.
//
// Every step goes through FileSteps, so tests can record and break them.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Platform {

class AtomicFile {
public:
    // False with a reason in `error` when any step fails; the target is then untouched.
    static bool Write(const std::filesystem::path& target, std::string_view content, std::string& error);

    struct Options {
        // When set and the target exists and is not empty, its old content is kept here.
        std::filesystem::path backup;
    };
    // Write with options. A backup that cannot be made is reported in `warning` and does not
    // stop the write.
    static bool Replace(const std::filesystem::path& target, std::string_view content, const Options& options,
                        std::string& error, std::string* warning = nullptr);

    // The temporary file Write uses for `target`.
    static std::filesystem::path TemporaryPath(const std::filesystem::path& target);

    // Moves a file that cannot be used out of the way, to "<name>.corrupt" (or ".corrupt.2",
    // ".corrupt.3", ... when taken), so that nothing later overwrites what it held. The new
    // path, or nothing with the reason in `error`.
    static std::optional<std::filesystem::path> SetAside(const std::filesystem::path& file, std::string& error);
};

}  // namespace Platform

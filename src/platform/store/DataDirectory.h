#pragma once
// The persistent data directory: where the preference store, saves and logs of this device live.
//
// Chosen once at start: the folder given on the command line (--data-dir), else
// $XDG_DATA_HOME/quillmere, else ~/.local/share/quillmere. It is created when first needed.
// Files inside are reached by plain names only, so that no name from data or configuration can
// point outside the folder.
#include <filesystem>
#include <optional>
#include <string_view>

namespace Platform {

class DataDirectory {
public:
    explicit DataDirectory(std::filesystem::path root);

    // The folder to use: `explicitDir` when not empty, else the XDG rule (a relative
    // $XDG_DATA_HOME is ignored, as the XDG rules ask).
    static std::filesystem::path Resolve(const std::filesystem::path& explicitDir = {});
    // The process-wide data directory (Resolve() until SetCurrent is called).
    static const DataDirectory& Current();
    static void SetCurrent(const std::filesystem::path& root);

    const std::filesystem::path& Root() const { return root; }
    // Creates the folder and its parents when missing; false (with an error line) when it cannot.
    bool EnsureExists() const;
    // Root / name for a plain file name, creating the folder; nothing (with a warning) for a
    // name that is not plain or when the folder cannot be made.
    std::optional<std::filesystem::path> FilePath(std::string_view name) const;
    // A sub-folder by plain name (e.g. "Saves"), created on demand.
    std::optional<DataDirectory> Subdirectory(std::string_view name) const;

    // A single path element: not empty, not "." or "..", no "..", separators, drive colons or NUL.
    static bool IsPlainName(std::string_view name);

private:
    std::filesystem::path root;
};

}  // namespace Platform

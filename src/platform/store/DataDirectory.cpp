/*
 * Picks the folder for persistent files and turns plain names into paths inside it. Current holds
 * one process-wide instance, built from Resolve at first use unless SetCurrent came earlier.
 * FilePath checks the name before it touches the disk, and Subdirectory builds on it to return
 * another DataDirectory under the same rules.
 */
#include "platform/store/DataDirectory.h"

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/engine/Log.h"

namespace Platform {
namespace {
std::unique_ptr<DataDirectory>& CurrentSlot() {
    static std::unique_ptr<DataDirectory> current;
    return current;
}
}  // namespace

DataDirectory::DataDirectory(std::filesystem::path root) : root(std::move(root)) {}

std::filesystem::path DataDirectory::Resolve(const std::filesystem::path& explicitDir) {
    if (!explicitDir.empty()) return explicitDir;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // An empty or relative value falls through to HOME, so "data" here has no effect.
    if (xdg && *xdg && std::filesystem::path(xdg).is_absolute()) return std::filesystem::path(xdg) / "quillmere";
    const char* home = std::getenv("HOME");
    if (home && *home) return std::filesystem::path(home) / ".local" / "share" / "quillmere";
    Log::Warning("DataDirectory: neither XDG_DATA_HOME nor HOME is set; using \"quillmere-data\" in the working folder");
    return std::filesystem::current_path() / "quillmere-data";
}

const DataDirectory& DataDirectory::Current() {
    auto& slot = CurrentSlot();
    if (!slot) slot = std::make_unique<DataDirectory>(Resolve());
    return *slot;
}

// Destroys the previous instance, so a reference obtained from Current must not be used after this
// call.
void DataDirectory::SetCurrent(const std::filesystem::path& root) { CurrentSlot() = std::make_unique<DataDirectory>(root); }

bool DataDirectory::EnsureExists() const {
    std::error_code ec;
    if (std::filesystem::is_directory(root, ec)) return true;
    std::filesystem::create_directories(root, ec);
    // Looks at the result instead of the return value of create_directories, which is also false
    // when the folder already exists.
    if (ec || !std::filesystem::is_directory(root)) {
        Log::Error("DataDirectory: cannot create \"" + root.string() + "\": " +
                   (ec ? ec.message() : std::string("not a folder")));
        return false;
    }
    return true;
}

bool DataDirectory::IsPlainName(std::string_view name) {
    // Two dots are refused anywhere, so "a..b" fails as well, while ".hidden" passes.
    if (name.empty() || name.size() > 255 || name == "." || name.find("..") != std::string_view::npos) return false;
    for (char c : name) {
        if (c == '/' || c == '\\' || c == ':' || c == '\0') return false;
    }
    return true;
}

std::optional<std::filesystem::path> DataDirectory::FilePath(std::string_view name) const {
    if (!IsPlainName(name)) {
        // The name may be long or hold NUL bytes, so the log gets at most 64 bytes of it, without
        // NULs.
        std::string shown(name.substr(0, 64));
        std::erase(shown, '\0');
        Log::Warning("DataDirectory: refused the file name \"" + shown + "\": not a plain name");
        return std::nullopt;
    }
    if (!EnsureExists()) return std::nullopt;
    return root / std::string(name);
}

std::optional<DataDirectory> DataDirectory::Subdirectory(std::string_view name) const {
    auto path = FilePath(name);
    if (!path) return std::nullopt;
    DataDirectory sub(*path);
    // FilePath has made only the parent; this makes the folder itself, and fails if a regular file
    // has that name.
    if (!sub.EnsureExists()) return std::nullopt;
    return sub;
}

}  // namespace Platform

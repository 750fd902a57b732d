/*
 * Collects the files below a folder that the caller's predicate accepts, and lower-cases file
 * extensions. Listing errors are logged under the caller's label, and what was found up to then is
 * still returned.
 */
#include "platform/assets/ContentFiles.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "platform/engine/SceneObject.h"  // Assets.h needs it complete
#include "platform/assets/Assets.h"
#include "platform/engine/Log.h"

namespace Platform {
namespace fs = std::filesystem;

std::vector<fs::path> ListContentFiles(const fs::path& folder, const std::function<bool(const fs::path&)>& wanted,
                                       std::string_view what, const std::vector<fs::path>& skip) {
    std::vector<fs::path> files;
    std::error_code ec;
    fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
    if (ec) {
        Log::Error(std::string(what) + ": cannot list \"" + folder.string() + "\": " + ec.message());
        return files;
    }
    while (it != end) {
        std::error_code kind;
        auto status = it->status(kind);  // follows links to files; a loop or dangling link fails here
        bool regular = !kind && fs::is_regular_file(status);
        // Only stops the descent into this folder; the starting folder itself is not checked
        // against skip.
        if (!kind && fs::is_directory(status) && Assets::IsSkippedFolder(it->path(), skip)) {
            it.disable_recursion_pending();
        } else if (kind) {
            Log::Warning(std::string(what) + ": \"" + it->path().string() + "\" cannot be read (" + kind.message() +
                         "); skipped");
        } else if (regular && wanted(it->path())) {
            files.push_back(it->path());
        }
        it.increment(ec);
        // The walk cannot continue after a failed step, but the files gathered so far are kept.
        if (ec) {
            Log::Warning(std::string(what) + ": listing \"" + folder.string() + "\" stopped early: " + ec.message());
            break;
        }
    }
    // Directory order is unspecified, and sorting makes it repeatable: if a.json and b.json define
    // the same name, b.json is loaded later and wins.
    std::sort(files.begin(), files.end());
    return files;
}

std::string LowerExtension(const fs::path& file) {
    std::string ext = file.extension().string();
    // The unsigned char parameter matters because tolower is undefined for negative values.
    // ".JSON" becomes ".json".
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext;
}

}  // namespace Platform

/*
 * Turns a requested screenshot name into the path to write, or into an error message. A plain name
 * is placed in the screenshots folder, while an absolute path is first compared with the data and
 * content folders. Both then pass the same tests on the extension and on what already exists at
 * the target. Creating the folder comes last, so a request refused by an earlier test leaves no
 * new folder behind.
 */
#include "app/ScreenshotFiles.h"

#include "app/EngineCommands.h"
#include "platform/assets/ContentFiles.h"
#include "platform/store/DataDirectory.h"

namespace Quillmere::App {
namespace fs = std::filesystem;

namespace {
// Whether path lies in folder or below it, once both are resolved (links and ".." included).
bool Inside(const fs::path& path, const fs::path& folder) {
    if (folder.empty()) return false;
    std::error_code ec;
    fs::path p = fs::weakly_canonical(path, ec);
    if (ec) return false;
    fs::path f = fs::weakly_canonical(folder, ec);
    if (ec) return false;
    // With folder /data, the path /data/screenshots/a.png becomes screenshots/a.png and counts as
    // inside, while /data2/a.png becomes ../data2/a.png and does not. The folder itself gives "."
    // and counts as inside. An empty result means no relative path exists, as between two Windows
    // drives.
    auto rel = p.lexically_relative(f);
    return !rel.empty() && *rel.begin() != "..";
}
}  // namespace

std::optional<fs::path> ScreenshotFiles::Resolve(std::string_view requested, ScreenshotRequest from,
                                                 const fs::path& dataRoot, const fs::path& contentFolder,
                                                 std::string& error) {
    const std::string shown = Shorten(requested, 200);
    fs::path target;
    fs::path screenshots = dataRoot / FolderName;
    if (Platform::DataDirectory::IsPlainName(requested)) {
        target = screenshots / std::string(requested);
    } else if (from == ScreenshotRequest::CommandLine && requested.find('\0') == std::string_view::npos &&
               fs::path(requested).is_absolute()) {
        target = fs::path(requested).lexically_normal();
        if (Inside(target, dataRoot) && !Inside(target, screenshots)) {
            error = "\"" + shown + "\" lies in the data directory, whose files belong to the game; give a plain file name "
                    "(written to " + screenshots.string() + ") or a path elsewhere";
            return std::nullopt;
        }
        if (Inside(target, contentFolder)) {
            error = "\"" + shown + "\" lies in the content folder, whose files belong to the game";
            return std::nullopt;
        }
    } else {
        error = "\"" + shown + "\" is not a plain file name" +
                std::string(from == ScreenshotRequest::CommandLine ? " or an absolute path" : "") +
                "; screenshots go to " + screenshots.string();
        return std::nullopt;
    }
    if (Platform::LowerExtension(target) != ".png" || target.stem().empty()) {
        error = "\"" + shown + "\" does not end in \".png\"; a screenshot is only written as a PNG file";
        return std::nullopt;
    }
    std::error_code ec;
    // symlink_status describes the link itself; status would follow it and let a link to a regular
    // file through. A regular file that already exists passes, so an earlier screenshot can be
    // replaced.
    auto status = fs::symlink_status(target, ec);
    if (fs::exists(status) && status.type() != fs::file_type::regular) {
        error = "\"" + shown + "\" exists and is not a plain file; it is left alone";
        return std::nullopt;
    }
    if (target.parent_path() == screenshots) {
        fs::create_directories(screenshots, ec);
        // create_directories reports no error when the name is a link to an existing directory, so
        // the type is checked again without following links.
        if (ec || fs::symlink_status(screenshots, ec).type() != fs::file_type::directory) {
            error = "the screenshots folder " + screenshots.string() + " cannot be made";
            return std::nullopt;
        }
    }
    return target;
}

}  // namespace Quillmere::App

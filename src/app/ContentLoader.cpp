/*
 * Fills the engine from a content folder: settings location, manifest, documents, sprites, sounds
 * and text sheets. The manifest is read before the content because it names the sorting layers to
 * set and the pack folder to skip. A missing folder ends the load at once; a bad manifest or
 * document only turns the result false while the remaining steps still run, so a false result can
 * leave content registered.
 */
#include "app/ContentLoader.h"

#include <thread>

#include "platform/assets/Assets.h"
#include "platform/assets/Document.h"
#include "platform/audio/AudioClip.h"
#include "platform/engine/Log.h"
#include "platform/render/SortingLayers.h"
#include "platform/services/Settings.h"
#include "platform/render/SpriteLoader.h"
#include "platform/text/Localization.h"

namespace Quillmere::App {
namespace fs = std::filesystem;
using Platform::Log;

fs::path ContentLoader::DefaultContentDir(const fs::path& executable) {
    std::error_code ec;
#ifdef QM_SOURCE_DIR
    // QM_SOURCE_DIR is fixed at compile time, so a build moved to a machine without that directory
    // falls through to the folder beside the executable.
    fs::path source = fs::path(QM_SOURCE_DIR) / "content";
    if (fs::is_directory(source, ec)) return source;
#endif
    return executable.parent_path() / "content";
}

bool ContentLoader::ReadManifest(const fs::path& folder, ContentInfo& info) {
    fs::path file = folder / "manifest.json";
    std::error_code ec;
    if (!fs::exists(file, ec)) return true;
    Platform::Json j;
    std::string error;
    if (!Platform::ReadJsonFile(file.string(), j, error)) {
        Log::Error(error);
        return false;
    }
    // A document that is not an object, or has no "manifest" key, becomes a null value here and is
    // refused by the check below.
    const auto& m = j.is_object() && j.contains("manifest") ? j["manifest"] : Platform::Json();
    if (!m.is_object()) {
        Log::Error(file.string() + ": expected {\"manifest\": {...}}");
        return false;
    }
    // A bad key does not stop the reading, so one run can log a problem with each key. A refused
    // "startScene" or "packs" leaves the value that info already had.
    bool ok = true;
    if (m.contains("startScene")) {
        if (m["startScene"].is_string()) info.startScene = m["startScene"].get<std::string>();
        else ok = false, Log::Error(file.string() + ": \"startScene\" must be a scene name");
    }
    if (m.contains("packs")) {
        // A name, never a path: the pack folder sits directly in the content folder.
        if (m["packs"].is_string() && fs::path(m["packs"].get<std::string>()).filename() == m["packs"].get<std::string>() &&
            m["packs"].get<std::string>() != ".." && m["packs"].get<std::string>() != ".")
            info.packs = m["packs"].get<std::string>();
        else ok = false, Log::Error(file.string() + ": \"packs\" must be the name of a folder in the content folder");
    }
    if (m.contains("sortingLayers")) {
        // The manifest's list replaces the earlier one; entries that are not strings are skipped
        // without failing the manifest.
        info.sortingLayers.clear();
        if (m["sortingLayers"].is_array()) {
            for (auto& n : m["sortingLayers"])
                if (n.is_string()) info.sortingLayers.push_back(n.get<std::string>());
        } else {
            ok = false;
            Log::Error(file.string() + ": \"sortingLayers\" must be a list of names");
        }
    }
    return ok;
}

bool ContentLoader::Load(const fs::path& folder, ContentInfo& info) {
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        Log::Error("Content folder " + folder.string() + " does not exist");
        return false;
    }
    // Settings belong to the content in use, not to the source tree the program was built from.
    Platform::Settings::UseContentFolder(folder);
    bool ok = ReadManifest(folder, info);
    if (!info.sortingLayers.empty()) Platform::SortingLayers::SetNames(info.sortingLayers);
    std::vector<fs::path> skip;
    if (!info.packs.empty()) skip.push_back(folder / info.packs);
    // The documents are read and parsed on a worker while this thread reads the image and sound
    // headers; they are added after the sprites, which their fields name.
    Platform::FolderDocuments documents;
    // Declared after documents, so if a loader below throws, the jthread destructor joins the
    // worker before the variable it writes to is destroyed.
    std::jthread reader;
    if (UseWorkerThreads) reader = std::jthread([&] { documents = Platform::Assets::ReadFolder(folder, skip); });
    int sprites = Platform::SpriteLoader::LoadFolder(folder, "builtin", skip);
    Platform::AudioClip::LoadFolder(folder, "builtin", skip);
    // The join must come before documents is used, since the worker writes it without a lock. With
    // no worker started, the thread is not joinable and the folder is read here instead.
    if (reader.joinable()) reader.join();
    else documents = Platform::Assets::ReadFolder(folder, skip);
    // Using &= adds the documents even when the manifest failed; a short-circuiting && would skip
    // the call.
    ok &= Platform::Assets::Get().AddDocuments(std::move(documents), "builtin");
    if (fs::is_directory(folder / "text", ec)) Platform::Localization::Current().LoadSheets(folder / "text");
    Log::Info("Content " + folder.string() + ": " + std::to_string(sprites) + " sprites, " +
              std::to_string(Platform::Assets::Get().SceneNames().size()) + " scenes");
    return ok;
}

}  // namespace Quillmere::App

/*
 * Loads a pack folder in two phases: Read collects sprites, documents and the manifest's scene
 * names into a Reading, and Add moves that into the shared asset database under the pack's own
 * source. Add then decides which scenes belong to the pack, and gives null if there are none.
 * Unload removes everything filed under that source.
 */
#include "game/boot/ContentPack.h"

#include <algorithm>

#include "platform/assets/Assets.h"
#include "platform/assets/Document.h"
#include "platform/audio/AudioClip.h"
#include "platform/render/SpriteLoader.h"
#include "platform/engine/Log.h"

namespace Quillmere {

using Platform::Log;

std::shared_ptr<ContentPack> ContentPack::LoadFromFolder(const std::string& name, const std::filesystem::path& folder) {
    return Add(Read(name, folder));
}

ContentPack::Reading ContentPack::Read(const std::string& name, const std::filesystem::path& folder) {
    Reading r;
    r.name = name;
    r.folder = folder;
    r.sprites = Platform::SpriteLoader::ReadFolder(folder);
    r.documents = Platform::Assets::ReadFolder(folder);
    std::error_code ec;
    std::filesystem::path manifestFile = folder / "manifest.json";
    // A missing manifest is no error; Add then finds the scenes itself. A manifest that is present
    // but unreadable leaves its message for Add to log.
    if (std::filesystem::exists(manifestFile, ec)) {
        r.hasManifest = true;
        Platform::Json manifest;
        if (!Platform::ReadJsonFile(manifestFile.string(), manifest, r.manifestError)) {
            if (r.manifestError.empty()) r.manifestError = manifestFile.string() + ": cannot be read";
        } else if (manifest.contains("manifest") && manifest["manifest"].is_object() &&
                   manifest["manifest"].contains("scenes") && manifest["manifest"]["scenes"].is_array()) {
            for (auto& scene : manifest["manifest"]["scenes"])
                if (scene.is_string()) r.manifestScenes.push_back(scene.get<std::string>());
        }
    }
    return r;
}

std::shared_ptr<ContentPack> ContentPack::Add(Reading&& r) {
    auto& assets = Platform::Assets::Get();
    const std::string& name = r.name;
    std::string source = SourceName(name);
    assets.UnloadSource(source);  // a pack loaded again replaces its old documents
    // Sprites and sounds first: the documents name them.
    Platform::SpriteLoader::AddFolder(std::move(r.sprites), source);
    Platform::AudioClip::LoadFolder(r.folder, source);
    if (!assets.AddDocuments(std::move(r.documents), source)) Log::Warning("Content pack " + name + ": some documents could not be read");
    auto pack = std::shared_ptr<ContentPack>(new ContentPack());
    pack->name = name;
    pack->loaded = true;
    if (!r.manifestError.empty()) Log::Error(r.manifestError);
    for (const std::string& scene : r.manifestScenes) {
        const Platform::SceneDocument* doc = assets.FindScene(scene);
        // The scene must come from this pack's source; a scene of the same name from another
        // source does not count.
        if (doc && doc->source == source) pack->scenes.push_back(scene);
        else Log::Error("Content pack " + name + ": manifest names scene \"" + scene + "\" that the pack lacks");
    }
    // Reached without a manifest, but also when none of the scenes it names were found.
    if (pack->scenes.empty()) {
        for (auto& scene : assets.SceneNames()) {
            const Platform::SceneDocument* doc = assets.FindScene(scene);
            if (doc && doc->source == source) pack->scenes.push_back(scene);
        }
    }
    if (pack->scenes.empty()) {
        Log::Error("Content pack " + name + " holds no scene");
        // The documents are already in the database at this point, so a refused pack has to take
        // them out again.
        pack->Unload();
        return nullptr;
    }
    return pack;
}

ContentPack::~ContentPack() = default;

void ContentPack::Unload() {
    // Sources go by name, so without this guard a second Unload on an old pack would remove the
    // documents of a newer pack with the same name.
    if (!loaded) return;
    loaded = false;
    Platform::Assets::Get().UnloadSource(SourceName(name));
}

}  // namespace Quillmere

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
    auto& assets = Platform::Assets::Get();
    std::string source = SourceName(name);
    assets.UnloadSource(source);  // a pack loaded again replaces its old documents
    // Sprites and sounds first: the documents name them.
    Platform::SpriteLoader::LoadFolder(folder, source);
    Platform::AudioClip::LoadFolder(folder, source);
    if (!assets.LoadFolder(folder, source)) Log::Warning("Content pack " + name + ": some documents could not be read");
    auto pack = std::shared_ptr<ContentPack>(new ContentPack());
    pack->name = name;
    pack->loaded = true;
    std::error_code ec;
    std::filesystem::path manifestFile = folder / "manifest.json";
    if (std::filesystem::exists(manifestFile, ec)) {
        Platform::Json manifest;
        std::string error;
        if (!Platform::ReadJsonFile(manifestFile.string(), manifest, error)) {
            Log::Error(error);
        } else if (manifest.contains("manifest") && manifest["manifest"].is_object() &&
                   manifest["manifest"].contains("scenes") && manifest["manifest"]["scenes"].is_array()) {
            for (auto& s : manifest["manifest"]["scenes"]) {
                if (!s.is_string()) continue;
                std::string scene = s.get<std::string>();
                const Platform::SceneDocument* doc = assets.FindScene(scene);
                if (doc && doc->source == source) pack->scenes.push_back(scene);
                else Log::Error("Content pack " + name + ": manifest names scene \"" + scene + "\" that the pack lacks");
            }
        }
    }
    if (pack->scenes.empty()) {
        for (auto& scene : assets.SceneNames()) {
            const Platform::SceneDocument* doc = assets.FindScene(scene);
            if (doc && doc->source == source) pack->scenes.push_back(scene);
        }
    }
    if (pack->scenes.empty()) {
        Log::Error("Content pack " + name + " holds no scene");
        pack->Unload();
        return nullptr;
    }
    return pack;
}

ContentPack::~ContentPack() = default;

void ContentPack::Unload() {
    if (!loaded) return;
    loaded = false;
    Platform::Assets::Get().UnloadSource(SourceName(name));
}

}  // namespace Quillmere

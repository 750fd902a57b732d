#pragma once
// A loaded content pack: a folder whose documents (the level scene, its templates and data
// assets) were added to the asset database under a source of their own, so unloading the pack
// removes exactly them. The pack's manifest ("manifest.json": {"manifest": {"scenes": [...]}})
// lists its scenes; without one, the pack's scene documents count in name order.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/assets/Assets.h"
#include "platform/render/SpriteLoader.h"

namespace Quillmere {

class ContentPack {
public:
    // Loads every document of the folder; null (with an error line) when the folder holds no scene.
    static std::shared_ptr<ContentPack> LoadFromFolder(const std::string& name, const std::filesystem::path& folder);

    // LoadFromFolder in two steps. The reading (files read, documents parsed, image headers and
    // the manifest read) touches nothing shared and may run on a worker thread; the adding puts
    // it into the asset database on the main thread.
    struct Reading {
        std::string name;
        std::filesystem::path folder;
        Platform::FolderSprites sprites;
        Platform::FolderDocuments documents;
        bool hasManifest = false;
        std::vector<std::string> manifestScenes;  // as the manifest lists them
        std::string manifestError;                // the manifest could not be read
    };
    static Reading Read(const std::string& name, const std::filesystem::path& folder);
    static std::shared_ptr<ContentPack> Add(Reading&& reading);
    ~ContentPack();

    const std::string& Name() const { return name; }
    // Scene names in the pack; the first is the level.
    const std::vector<std::string>& ScenePaths() const { return scenes; }
    std::string FirstScene() const { return scenes.empty() ? std::string() : scenes.front(); }
    // False once unloaded: the pack's documents are gone from the asset database.
    bool Exists() const { return loaded; }
    void Unload();

    // The asset-database source of a pack's documents.
    static std::string SourceName(const std::string& packName) { return "pack:" + packName; }

private:
    std::string name;
    std::vector<std::string> scenes;
    bool loaded = false;
};

}  // namespace Quillmere

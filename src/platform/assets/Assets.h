#pragma once
// The asset database: templates, scene documents, data assets and named resources, loaded
// from content folders (the built-in content, content packs) and found by name. Each entry
// remembers its source so a pack's assets go away when the pack is unloaded.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/assets/DataAsset.h"
#include "platform/assets/PackResource.h"
#include "platform/assets/Template.h"
#include "platform/engine/Scene.h"

namespace Platform {

struct SceneDocument {
    std::string name;
    std::string document;
    nlohmann::json root;
    std::string source;
};

// A folder's documents read and parsed but not yet in the database. Reading touches nothing
// shared, so it may run on a worker thread while the main thread goes on; adding them
// (Assets::AddDocuments) is main-thread work.
struct FolderDocuments {
    struct Document {
        std::string file;
        nlohmann::json json;
        std::string error;  // not empty: the file could not be read or parsed (logged when added)
    };
    std::vector<Document> documents;  // in the order they are added (sorted by path)
    bool folderExists = true;
    std::string folder;
};

class Assets {
public:
    static Assets& Get();

    // Loads every "*.json" document below a folder, leaving out the subfolders in skip (the
    // built-in content's pack folder, whose packs load on their own). Returns false if any
    // document failed (each failure is logged); the good ones are kept.
    bool LoadFolder(const std::filesystem::path& folder, const std::string& source = "builtin",
                    const std::vector<std::filesystem::path>& skip = {});
    // LoadFolder in two steps: the reading (any thread) and the adding (the main thread).
    static FolderDocuments ReadFolder(const std::filesystem::path& folder, const std::vector<std::filesystem::path>& skip = {});
    bool AddDocuments(FolderDocuments&& read, const std::string& source = "builtin");
    // Whether a folder met in a walk is one of the skipped ones (same path once normalised).
    static bool IsSkippedFolder(const std::filesystem::path& folder, const std::vector<std::filesystem::path>& skip);
    bool LoadFile(const std::filesystem::path& file, const std::string& source = "builtin");
    bool LoadText(const std::string& text, const std::string& document, const std::string& source = "builtin");
    // Forgets everything that came from a source.
    void UnloadSource(const std::string& source);
    void Clear();

    const Template* FindTemplate(const std::string& name) const;
    // The template for a reference that must notice when it goes (TemplateRef).
    std::shared_ptr<const Template> FindTemplateShared(const std::string& name) const;
    const SceneDocument* FindScene(const std::string& name) const;
    DataAsset* FindAsset(const std::string& name) const;
    template <class T> T* Find(const std::string& name) const { return dynamic_cast<T*>(FindAsset(name)); }
    template <class T> std::vector<T*> FindAll() const {
        std::vector<T*> out;
        for (auto& a : assetOrder)
            if (auto* t = dynamic_cast<T*>(a)) out.push_back(t);
        return out;
    }
    // Adds an asset made in code (tests, tools).
    DataAsset* AddAsset(std::unique_ptr<DataAsset> asset, const std::string& source = "code");
    void AddTemplate(Template t, const std::string& source = "code");

    // Named resources (sprites, clips, curves); a loader per type may create them on demand.
    template <class T> void AddResource(const std::string& name, std::shared_ptr<T> r, const std::string& source = "builtin") {
        std::function<void()> markUnloaded;
        if constexpr (std::is_base_of_v<PackResource, T>) {
            // Holders keep the resource alive; they learn from the mark that its pack went.
            std::weak_ptr<T> weak = r;
            markUnloaded = [weak] {
                if (auto held = weak.lock()) static_cast<PackResource&>(*held).unloaded = true;
            };
        }
        resources[std::type_index(typeid(T))][name] = {std::static_pointer_cast<void>(r), source, std::move(markUnloaded)};
    }
    template <class T> std::shared_ptr<T> FindResource(const std::string& name) {
        auto& table = resources[std::type_index(typeid(T))];
        auto it = table.find(name);
        if (it != table.end()) return std::static_pointer_cast<T>(it->second.value);
        auto loader = loaders.find(std::type_index(typeid(T)));
        if (loader == loaders.end()) return nullptr;
        auto made = loader->second(name);
        if (made) table[name] = {made, "loader", {}};
        return std::static_pointer_cast<T>(made);
    }
    template <class T> void SetResourceLoader(std::function<std::shared_ptr<T>(const std::string&)> loader) {
        loaders[std::type_index(typeid(T))] = [loader](const std::string& n) { return std::static_pointer_cast<void>(loader(n)); };
    }

    // Loads a scene document additively as a scene of the current engine.
    SceneOperationPtr LoadScene(const std::string& name, bool allowActivation = true);
    std::vector<std::string> SceneNames() const;

private:
    struct AssetEntry {
        std::unique_ptr<DataAsset> asset;
        std::string source;
    };
    struct ResourceEntry {
        std::shared_ptr<void> value;
        std::string source;
        std::function<void()> markUnloaded;  // for PackResources: marks the resource gone
    };
    struct PendingAsset {
        nlohmann::json json;
        std::string document;
    };
    // Takes the parsed tree: scenes, templates and assets keep its parts without copying them.
    bool LoadDocument(nlohmann::json&& j, const std::string& document, const std::string& source,
                      std::vector<PendingAsset>& assetsOut);
    bool FinishAssets(std::vector<PendingAsset>& pending, const std::string& source);

    std::map<std::string, std::pair<std::shared_ptr<const Template>, std::string>> templates;
    std::map<std::string, SceneDocument> scenes;
    std::map<std::string, AssetEntry> assets;
    std::vector<DataAsset*> assetOrder;
    std::map<std::type_index, std::map<std::string, ResourceEntry>> resources;
    std::map<std::type_index, std::function<std::shared_ptr<void>(const std::string&)>> loaders;
};

}  // namespace Platform

/*
 * Fills and empties the name tables for scenes, templates, data assets and resources. Folder, file
 * and text loads all pass through LoadDocument, which stores scenes and templates at once but only
 * queues data assets, and then through FinishAssets, which creates the queued assets, fills their
 * fields and links them. Data assets live in a map that owns them and in assetOrder, which holds
 * bare pointers in the order they were added, so whatever removes an asset must update both. Each
 * entry carries a source label, and UnloadSource removes entries by that label.
 */
#include "platform/assets/Assets.h"

#include <algorithm>
#include <set>

#include "platform/assets/ContentFiles.h"
#include "platform/assets/Document.h"
#include "platform/assets/Field.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Services.h"

namespace Platform {

Assets& Assets::Get() {
    static Assets instance;
    return instance;
}

// Documents and resources of one run are not seen by the next.
QM_SERVICE_RESET("assets", [] { Assets::Get().Clear(); });

bool Assets::IsSkippedFolder(const std::filesystem::path& folder, const std::vector<std::filesystem::path>& skip) {
    if (skip.empty()) return false;
    std::filesystem::path normal = std::filesystem::absolute(folder).lexically_normal();
    for (auto& s : skip) {
        std::filesystem::path other = std::filesystem::absolute(s).lexically_normal();
        // Appending an empty part adds a trailing separator, so "content/packs" matches
        // "content/packs/" whichever side has the slash. The comparison is purely textual after
        // normalising; links are not resolved.
        if (normal == other || normal / "" == other || normal == other / "") return true;
    }
    return false;
}

bool Assets::LoadFolder(const std::filesystem::path& folder, const std::string& source,
                        const std::vector<std::filesystem::path>& skip) {
    return AddDocuments(ReadFolder(folder, skip), source);
}

FolderDocuments Assets::ReadFolder(const std::filesystem::path& folder, const std::vector<std::filesystem::path>& skip) {
    FolderDocuments out;
    out.folder = folder.string();
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        out.folderExists = false;
        return out;
    }
    // Settings, sprite sidecars and manifests live beside the documents but are read by their owners.
    static const std::set<std::string> notDocuments = {"settings.json", "sprites.json", "manifest.json"};
    std::vector<std::filesystem::path> files = ListContentFiles(
        folder,
        [](const std::filesystem::path& f) {
            return f.extension() == ".json" && !notDocuments.count(f.filename().string());
        },
        "Documents", skip);
    out.documents.reserve(files.size());
    for (auto& f : files) {
        FolderDocuments::Document& d = out.documents.emplace_back();
        d.file = f.string();
        // A failed read must leave some error text, because AddDocuments recognises a failure only
        // by a non-empty error.
        if (!ReadJsonFile(d.file, d.json, d.error) && d.error.empty()) d.error = d.file + ": cannot be read";
    }
    return out;
}

bool Assets::AddDocuments(FolderDocuments&& read, const std::string& source) {
    if (!read.folderExists) {
        Log::Error("Content folder " + read.folder + " does not exist");
        return false;
    }
    bool ok = true;
    // One queue serves the whole folder, so assets in different files can name each other.
    // FinishAssets therefore runs once, after the last document.
    std::vector<PendingAsset> pending;
    for (auto& d : read.documents) {
        if (!d.error.empty()) {
            Log::Error(d.error);
            ok = false;
            continue;
        }
        ok &= LoadDocument(std::move(d.json), d.file, source, pending);
    }
    ok &= FinishAssets(pending, source);
    return ok;
}

bool Assets::LoadFile(const std::filesystem::path& file, const std::string& source) {
    Json j;
    std::string error;
    if (!ReadJsonFile(file.string(), j, error)) {
        Log::Error(error);
        return false;
    }
    std::vector<PendingAsset> pending;
    bool ok = LoadDocument(std::move(j), file.string(), source, pending);
    // FinishAssets stands first so that it runs even when ok is already false; the other way
    // round, && would skip it.
    return FinishAssets(pending, source) && ok;
}

bool Assets::LoadText(const std::string& text, const std::string& document, const std::string& source) {
    Json j;
    std::string error;
    if (!ParseJson(text, document, j, error)) {
        Log::Error(error);
        return false;
    }
    std::vector<PendingAsset> pending;
    bool ok = LoadDocument(std::move(j), document, source, pending);
    return FinishAssets(pending, source) && ok;
}

// The kind is decided by the first key that matches, in the order scene, template, assets, type,
// so a document with both "scene" and "type" is a scene. Returns false only for malformed
// documents; the error is logged here.
bool Assets::LoadDocument(Json&& j, const std::string& document, const std::string& source,
                          std::vector<PendingAsset>& assetsOut) {
    if (!j.is_object()) {
        Log::Error(document + ": a document must be a JSON object");
        return false;
    }
    if (j.contains("scene")) {
        if (!j["scene"].is_string() || !j.contains("objects") || !j["objects"].is_array()) {
            Log::Error(document + ": a scene document needs a \"scene\" name and an \"objects\" list");
            return false;
        }
        // The name is copied out before j is moved into the entry below.
        std::string name = j["scene"].get<std::string>();
        if (auto old = scenes.find(name); old != scenes.end())
            Log::Warning("Scene \"" + name + "\" is defined twice (" + old->second.document + " and " + document +
                         "); the later one is used");
        // A second definition overwrites the entry in place, so a pointer from an earlier
        // FindScene then shows the new document.
        SceneDocument& entry = scenes[name];
        entry = {name, document, std::move(j), source};
        return true;
    }
    if (j.contains("template")) {
        if (!j["template"].is_string() || !j.contains("root") || !j["root"].is_object()) {
            Log::Error(document + ": a template document needs a \"template\" name and a \"root\" object");
            return false;
        }
        Template t{j["template"].get<std::string>(), document, std::move(j["root"])};
        std::string name = t.name;
        if (auto old = templates.find(name); old != templates.end())
            Log::Warning("Template \"" + name + "\" is defined twice (" + old->second.first->document + " and " +
                         document + "); the later one is used");
        // A new object, not the old one overwritten: references to the old one see it go.
        templates[name] = {std::make_shared<const Template>(std::move(t)), source};
        return true;
    }
    if (j.contains("assets")) {
        if (!j["assets"].is_array()) {
            Log::Error(document + ": \"assets\" must be a list");
            return false;
        }
        // Each asset carries its document name along, since later errors are logged when the file
        // itself is no longer at hand.
        for (auto& a : j["assets"]) assetsOut.push_back({std::move(a), document});
        return true;
    }
    if (j.contains("type")) {
        assetsOut.push_back({std::move(j), document});
        return true;
    }
    if (j.contains("settings") || j.contains("manifest")) return true;  // read by their own owners
    // An unrecognised object is only warned about and does not make the load fail.
    Log::Warning(document + ": not a scene, template or data-asset document; ignored");
    return true;
}

// Works in passes: create all assets, read their fields and resolve references, spread failures to
// dependants, free the failed ones, then call OnLoaded on the rest. The made list points into
// pending, so pending must not change size meanwhile.
bool Assets::FinishAssets(std::vector<PendingAsset>& pending, const std::string& source) {
    bool ok = true;
    // First create every asset, so that assets may name each other in any order.
    struct Made {
        DataAsset* asset;
        PendingAsset* from;
    };
    std::vector<Made> made;
    for (auto& p : pending) {
        const Json& j = p.json;
        if (!j.is_object() || !j.contains("type") || !j["type"].is_string() || !j.contains("name") ||
            !j["name"].is_string()) {
            Log::Error(p.document + ": a data asset needs a \"type\" and a \"name\"");
            ok = false;
            continue;
        }
        std::string type = j["type"].get<std::string>();
        std::string name = j["name"].get<std::string>();
        auto asset = TypeRegistry::CreateAsset(type);
        if (!asset) {
            Log::Error(p.document + ": data asset \"" + name + "\" has unknown type \"" + type + "\"");
            ok = false;
            continue;
        }
        asset->SetAssetName(name);
        // A second definition in the same load replaces (and frees) the first one.
        std::erase_if(made, [&](const Made& m) { return m.asset->AssetName() == name; });
        // AddAsset destroys an older asset of the same name, so the entry for it had to leave made
        // first; the test above reads the name through that pointer.
        made.push_back({AddAsset(std::move(asset), source), &p});
    }
    std::vector<DataAsset*> failed;
    struct Read {
        DataAsset* asset;
        std::string document;
        std::vector<EngineObject*> targets;  // the assets it names
    };
    std::vector<Read> read;
    for (auto& m : made) {
        FieldContext ctx;
        ctx.document = m.from->document;
        ctx.object = m.asset->AssetName();
        // The visitor gets its own copy, and the untouched original is compared below with the
        // visited names to find unknown fields.
        Json fields = m.from->json;
        FieldVisitor f(FieldVisitor::Mode::Read, fields, ctx);
        try {
            m.asset->Describe(f);
        } catch (const std::exception& e) {
            // An exception from Describe becomes an ordinary field error, so one bad asset fails
            // without ending the whole load.
            ctx.Error(std::string("could not be read: ") + e.what());
        }
        std::set<std::string> known(f.visited.begin(), f.visited.end());
        for (auto it = m.from->json.begin(); it != m.from->json.end(); ++it)
            if (!known.count(it.key()) && it.key() != "type" && it.key() != "name")
                Log::Warning(ctx.Where() + ": unknown field \"" + it.key() + "\" ignored");
        std::vector<EngineObject*> targets;
        for (auto& fix : ctx.fixups) {
            // Fixups can be resolved now because every asset of this load is already in the table,
            // along with those from earlier loads. A reference without an "asset" key leaves
            // target null and counts as dangling, while assign returning false means the asset has
            // the wrong type.
            EngineObject* target = nullptr;
            if (fix.reference.contains("asset")) target = FindAsset(fix.reference["asset"].get<std::string>());
            if (!target) ctx.errors.push_back(fix.where + ": dangling reference to " + fix.reference.dump());
            else if (!fix.assign(target)) ctx.errors.push_back(fix.where + ": reference is not a " + fix.expected);
            else targets.push_back(target);
        }
        if (!ctx.errors.empty()) {
            Log::Error(ctx.errors.front() + (ctx.errors.size() > 1 ? " (and more)" : ""));
            failed.push_back(m.asset);
            continue;
        }
        read.push_back({m.asset, m.from->document, std::move(targets)});
    }
    // An asset that names a failed one would keep a pointer to freed memory: it fails too.
    for (bool changed = !failed.empty(); changed;) {
        // Repeats until a pass drops nothing, because failure travels along chains. If A names B,
        // B names C and C failed, a pass in the order A, B drops only B; the second pass drops A,
        // and the third finds nothing and ends the loop.
        changed = false;
        for (auto it = read.begin(); it != read.end();) {
            auto bad = std::find_first_of(it->targets.begin(), it->targets.end(), failed.begin(), failed.end());
            if (bad == it->targets.end()) {
                ++it;
                continue;
            }
            // The downcast holds because the match came from failed, which contains only DataAsset
            // pointers.
            Log::Error(it->document + ": data asset \"" + it->asset->AssetName() + "\" names \"" +
                       static_cast<DataAsset*>(*bad)->AssetName() + "\", which failed to load");
            failed.push_back(it->asset);
            it = read.erase(it);
            changed = true;
        }
    }
    // Freeing waits until here because the messages above still read the names of failed assets.
    // An asset is in failed at most once, since it is either put there directly or moved out of
    // read, so no pointer is used after its object is gone.
    for (DataAsset* a : failed) {
        ok = false;
        // Copied because erasing the entry destroys the asset that owns the name.
        std::string name = a->AssetName();
        assetOrder.erase(std::remove(assetOrder.begin(), assetOrder.end(), a), assetOrder.end());
        assets.erase(name);
    }
    // OnLoaded comes last, so an asset can follow its references without meeting a failed one. The
    // assets it names may not have had their own OnLoaded yet. An exception is logged, but the
    // asset stays and the result is unaffected.
    for (auto& r : read) {
        DataAsset* a = r.asset;
        try {
            a->OnLoaded();
        } catch (const std::exception& e) {
            Log::Exception(e, std::string(a->TypeName()) + ".OnLoaded of " + a->AssetName());
        }
    }
    return ok;
}

// Takes ownership and returns a bare pointer that is valid until the asset is replaced or
// unloaded. The asset must not be null and must already have its name, which becomes the key. A
// replacement goes to the end of assetOrder instead of taking the old position.
DataAsset* Assets::AddAsset(std::unique_ptr<DataAsset> asset, const std::string& source) {
    std::string name = asset->AssetName();
    auto existing = assets.find(name);
    if (existing != assets.end()) {
        Log::Warning("Data asset \"" + name + "\" is defined twice; the later one is used");
        DataAsset* old = existing->second.asset.get();
        // Must precede the assignment below, which frees the old asset and would leave its pointer
        // in assetOrder.
        assetOrder.erase(std::remove(assetOrder.begin(), assetOrder.end(), old), assetOrder.end());
    }
    DataAsset* raw = asset.get();
    assets[name] = {std::move(asset), source};
    assetOrder.push_back(raw);
    return raw;
}

// Replaces a template of the same name without a warning, unlike LoadDocument. The old object is
// released, not overwritten, so a TemplateRef to it does not switch to the new one.
void Assets::AddTemplate(Template t, const std::string& source) {
    std::string name = t.name;
    templates[name] = {std::make_shared<const Template>(std::move(t)), source};
}

// Matches the source of the current definition only. If a pack redefined a builtin template,
// unloading the pack removes that name altogether, as the builtin version was dropped when it was
// replaced.
void Assets::UnloadSource(const std::string& source) {
    std::erase_if(templates, [&](auto& kv) { return kv.second.second == source; });
    std::erase_if(scenes, [&](auto& kv) { return kv.second.source == source; });
    for (auto it = assets.begin(); it != assets.end();) {
        if (it->second.source == source) {
            DataAsset* raw = it->second.asset.get();
            assetOrder.erase(std::remove(assetOrder.begin(), assetOrder.end(), raw), assetOrder.end());
            it = assets.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& [type, table] : resources)
        std::erase_if(table, [&](auto& kv) {
            if (kv.second.source != source) return false;
            // Called before the entry is erased, because the function is stored in the entry and
            // goes with it.
            if (kv.second.markUnloaded) kv.second.markUnloaded();
            return true;
        });
}

// Also drops the resource loaders, so they have to be set again before FindResource can create
// anything on demand.
void Assets::Clear() {
    templates.clear();
    scenes.clear();
    // Emptied before assets, so the list never holds pointers to freed objects.
    assetOrder.clear();
    assets.clear();
    // Loader-made entries and types not derived from PackResource have an empty function here,
    // hence the check before the call.
    for (auto& [type, table] : resources)
        for (auto& [name, entry] : table)
            if (entry.markUnloaded) entry.markUnloaded();
    resources.clear();
    loaders.clear();
}

const Template* Assets::FindTemplate(const std::string& name) const {
    auto it = templates.find(name);
    return it == templates.end() ? nullptr : it->second.first.get();
}

// A caller that keeps the returned pointer keeps the template alive after an unload; TemplateRef
// holds it weakly for that reason.
std::shared_ptr<const Template> Assets::FindTemplateShared(const std::string& name) const {
    auto it = templates.find(name);
    return it == templates.end() ? nullptr : it->second.first;
}

const SceneDocument* Assets::FindScene(const std::string& name) const {
    auto it = scenes.find(name);
    return it == scenes.end() ? nullptr : &it->second;
}

DataAsset* Assets::FindAsset(const std::string& name) const {
    auto it = assets.find(name);
    return it == assets.end() ? nullptr : it->second.asset.get();
}

// Names come out sorted, following the map's key order, not the load order.
std::vector<std::string> Assets::SceneNames() const {
    std::vector<std::string> out;
    for (auto& [k, v] : scenes) out.push_back(k);
    return out;
}

SceneOperationPtr Assets::LoadScene(const std::string& name, bool allowActivation) {
    auto op = Engine::Get().LoadSceneAsync(name, [this, name](Scene& scene, std::string& error) {
        // The lookup happens when the callback runs, not when LoadScene is called, so a scene
        // unloaded in between ends in the error below. The name is captured by value because the
        // callback may outlast the caller's string.
        const SceneDocument* doc = FindScene(name);
        if (!doc) {
            error = "no scene document named \"" + name + "\"";
            return false;
        }
        BuildResult r = BuildScene(doc->root, doc->document, scene);
        if (!r.ok) error = r.error;
        return r.ok;
    });
    op->allowSceneActivation = allowActivation;
    return op;
}

}  // namespace Platform

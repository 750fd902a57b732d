/*
 * Turns JSON object trees into live scene objects and writes live trees back to JSON; copying an
 * object is one step after the other. A Reader first creates the objects with their roots held
 * inactive and collects errors instead of stopping. Finish then resolves the references queued in
 * the context and either destroys all the roots or calls OnAfterLoad and activates them. A
 * template inside a document gets a Reader of its own, whose errors, warnings and components are
 * handed to the outer one. Callers therefore get a complete tree or a failure, never a half-built
 * one.
 */
#include "platform/assets/Document.h"

#include <map>
#include <set>

#include "platform/assets/Assets.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace Platform {
namespace {

// The keys the Reader handles on an object. A new object field must be added here too, or
// BuildPlain warns that it is unknown even though it was read.
const std::set<std::string> ObjectKeys = {"name", "id", "active", "layer", "tag", "position", "rotation",
                                          "scale", "rect", "components", "children", "template"};
// Keys that belong to the component entry itself and not to the component's Describe, so the
// unknown-field check must let them pass.
const std::set<std::string> ComponentMetaKeys = {"type", "id", "enabled"};

// Builds one document's objects; references resolve once all of them exist.
class Reader {
public:
    explicit Reader(std::string document) { ctx.document = std::move(document); }

    // Returns null only after recording an error, so Finish is sure to fail the whole build and
    // callers need not report a null themselves.
    SceneObject* Build(const Json& j, SceneObject* parent, Scene* scene, bool isRoot) {
        if (!j.is_object()) {
            ctx.Error("expected an object");
            return nullptr;
        }
        // Building recurses once per level, so outside data must not choose how deep it goes.
        if (objectDepth >= MaxObjectDepth) {
            ctx.Error("objects nest more than " + std::to_string(MaxObjectDepth) +
                      " levels deep (children and template instances together); the tree is refused");
            return nullptr;
        }
        ++objectDepth;
        // objectDepth counts this object while its children are built: a root is checked at 0, its
        // child at 1. The decrement below undoes it, so siblings are checked at the same depth.
        SceneObject* built = j.contains("template") ? BuildInstance(j, parent, scene, isRoot) : BuildPlain(j, parent, scene, isRoot);
        --objectDepth;
        return built;
    }

    SceneObject* BuildPlain(const Json& j, SceneObject* parent, Scene* scene, bool isRoot) {
        // A wrong field is recorded and building goes on with a default, so one load can report
        // several mistakes. The default never survives, because any error makes Finish destroy the
        // tree.
        std::string name = "Object";
        if (j.contains("name")) {
            if (j["name"].is_string()) name = j["name"].get<std::string>();
            else ctx.Error("field \"name\" must be a text");
        }
        // With a parent the scene is not used and may be null, as it is for children; without one
        // it must be set.
        SceneObject* o = parent ? SceneObject::Create(name, parent) : SceneObject::CreateIn(*scene, name);
        // Building children overwrites ctx.object, so the outer path is put back at the end;
        // otherwise later messages would name the wrong object.
        std::string savedObject = ctx.object;
        ctx.object = o->Path();
        bool active = ReadActive(j);
        if (isRoot) {
            o->SetActive(false);  // hooks wait until the whole tree is ready
            roots.push_back({Ref<SceneObject>(o), active});
        } else {
            // A child can take its own flag at once, because the root above it is still inactive.
            o->SetActive(active);
        }
        if (j.contains("id")) RegisterId(j["id"], o);
        ReadObjectFields(j, *o);
        for (auto it = j.begin(); it != j.end(); ++it)
            if (!ObjectKeys.count(it.key())) ctx.Warning("unknown field \"" + it.key() + "\" ignored");

        if (j.contains("components")) {
            if (!j["components"].is_array()) ctx.Error("field \"components\" must be a list");
            else for (auto& cj : j["components"]) BuildComponent(cj, *o);
        }
        if (j.contains("children")) {
            if (!j["children"].is_array()) ctx.Error("field \"children\" must be a list");
            else for (auto& child : j["children"]) Build(child, o, nullptr, false);
        }
        ctx.object = savedObject;
        return o;
    }

    // Resolves references, then either destroys everything (on any error) or wakes the trees.
    BuildResult Finish() {
        // References come first: the queued fixups write into fields of the built components, so
        // this must run before any root is destroyed, and OnAfterLoad must find its references
        // filled in.
        Resolve();
        BuildResult result;
        for (auto& w : ctx.warnings) Log::Warning(w);
        if (!ctx.errors.empty()) {
            // Only roots are listed, as destroying one takes its children along. The Ref check
            // passes over a root that is already gone.
            for (auto& r : roots)
                if (r.object) DestroyImmediate(r.object.Get());
            result.errors = ctx.errors;
            result.error = ctx.errors.front();
            // With three errors the text is the first one followed by "(and 2 more)"; the full
            // list stays in result.errors.
            if (ctx.errors.size() > 1) result.error += " (and " + std::to_string(ctx.errors.size() - 1) + " more)";
            return result;
        }
        // Every component gets OnAfterLoad before the first root is activated, so activation hooks
        // find the whole document loaded. The Ref is tested because an earlier hook may have
        // destroyed the component.
        for (auto& c : components)
            if (c) detail::CallHook(c.Get(), &Component::OnAfterLoad, "OnAfterLoad");
        for (auto& r : roots) {
            if (!r.object) continue;
            result.roots.push_back(r.object.Get());
            r.object->SetActive(r.active);
        }
        result.ok = true;
        return result;
    }

    FieldContext ctx;

private:
    struct RootEntry {
        Ref<SceneObject> object;
        // The state the document asks for, kept aside while the object is held inactive until
        // Finish.
        bool active;
    };

    bool ReadActive(const Json& j) {
        if (!j.contains("active")) return true;
        if (j["active"].is_boolean()) return j["active"].get<bool>();
        ctx.Error("field \"active\" must be true or false");
        return true;
    }

    // Objects and components share one set of ids within a document. On a duplicate, emplace keeps
    // the first entry and the error fails the build.
    void RegisterId(const Json& id, EngineObject* o) {
        if (!id.is_number_integer()) {
            ctx.Error("\"id\" must be a whole number");
            return;
        }
        long long v = id.get<long long>();
        if (!ids.emplace(v, o).second) ctx.Error("id " + std::to_string(v) + " is used twice");
    }

    // A missing key leaves value as the caller set it, which is why callers pass in the current
    // value first.
    template <class T> void ReadValue(const Json& j, const char* key, T& value) {
        if (!j.contains(key)) return;
        ctx.fieldPath.push_back(key);
        FieldCodec<T>::Read(j[key], value, ctx);
        ctx.fieldPath.pop_back();
    }

    // Touches only the fields present in j. BuildInstance relies on this to lay an instance's
    // overrides over what its template has already set.
    void ReadObjectFields(const Json& j, SceneObject& o) {
        if (j.contains("layer")) {
            int layer = o.Layer();
            ReadValue(j, "layer", layer);
            o.SetLayer(layer);
        }
        if (j.contains("tag")) {
            std::string tag;
            ReadValue(j, "tag", tag);
            o.SetTag(tag);
        }
        const Json* rect = j.contains("rect") ? &j["rect"] : nullptr;
        if (rect) {
            // Adding the rect transform replaces (and frees) the plain one: take the transform after.
            RectTransform& rt = o.AddRectTransform();
            if (!rect->is_object()) {
                ctx.Error("field \"rect\" must be an object");
                rect = nullptr;
            } else {
                ReadValue(*rect, "anchorMin", rt.anchorMin);
                ReadValue(*rect, "anchorMax", rt.anchorMax);
                ReadValue(*rect, "pivot", rt.pivot);
                ReadValue(*rect, "sizeDelta", rt.sizeDelta);
            }
        }
        Transform& t = o.GetTransform();
        if (j.contains("position")) {
            Vec3 p = t.LocalPosition();
            ReadValue(j, "position", p);
            t.SetLocalPosition(p);
        }
        // Comes after position, so when a document gives both, as WriteObject does for a rect
        // object, the anchored position is the last one written.
        if (rect) ReadValue(*rect, "anchoredPosition", o.GetRectTransform()->anchoredPosition);
        if (j.contains("rotation")) {
            Vec3 e = t.LocalEulerAngles();
            // A single number turns only about z and keeps x and y: 90 on angles (0, 0, 0) gives
            // (0, 0, 90).
            if (j["rotation"].is_number()) ReadValue(j, "rotation", e.z);
            else ReadValue(j, "rotation", e);
            t.SetLocalEulerAngles(e);
        }
        if (j.contains("scale")) {
            Vec3 s = t.LocalScale();
            if (j["scale"].is_number()) {
                float k = 1;
                ReadValue(j, "scale", k);
                // A single number scales x and y only and sets z to 1, so 2 becomes (2, 2, 1).
                s = {k, k, 1};
            } else {
                ReadValue(j, "scale", s);
            }
            t.SetLocalScale(s);
        }
    }

    void BuildComponent(const Json& cj, SceneObject& o) {
        if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) {
            ctx.Error("a component needs a \"type\"");
            return;
        }
        std::string type = cj["type"].get<std::string>();
        auto c = TypeRegistry::CreateComponent(type);
        if (!c) {
            ctx.Error("unknown component type \"" + type + "\"");
            return;
        }
        // Set before the component joins the object, so it is never attached with the wrong
        // enabled state.
        if (cj.contains("enabled")) {
            if (cj["enabled"].is_boolean()) c->SetEnabled(cj["enabled"].get<bool>());
            else ctx.Error("component field \"enabled\" must be true or false");
        }
        Component* raw = o.AddComponent(std::move(c));
        components.emplace_back(raw);
        ctx.component = type;
        if (cj.contains("id")) RegisterId(cj["id"], raw);
        // A copy, because the visitor takes a tree it may also write to, while cj is const.
        Json fields = cj;
        FieldVisitor f(FieldVisitor::Mode::Read, fields, ctx);
        try {
            raw->Describe(f);
        } catch (const std::exception& e) {
            // An exception from one component's Describe becomes an ordinary error, so the load
            // fails through Finish and the objects built so far are cleaned up.
            ctx.Error(std::string("could not be read: ") + e.what());
        }
        // Whatever Describe did not ask for is probably a misspelt or outdated key; it draws a
        // warning and does not fail the load.
        std::set<std::string> known(f.visited.begin(), f.visited.end());
        for (auto it = cj.begin(); it != cj.end(); ++it)
            if (!known.count(it.key()) && !ComponentMetaKeys.count(it.key()))
                ctx.Warning("unknown field \"" + it.key() + "\" ignored");
        ctx.component.clear();
    }

    SceneObject* BuildInstance(const Json& j, SceneObject* parent, Scene* scene, bool isRoot) {
        if (!j["template"].is_string()) {
            ctx.Error("field \"template\" must be a template name");
            return nullptr;
        }
        std::string name = j["template"].get<std::string>();
        const Template* t = Assets::Get().FindTemplate(name);
        if (!t) {
            ctx.Error("no template named \"" + name + "\"");
            return nullptr;
        }
        // Needed beside the object limit: when a template's root is itself a template instance,
        // objectDepth does not grow from one to the next, so only this count ends a template that
        // includes itself. The 32nd nested template is accepted, the 33rd refused.
        if (++depth > 32) {
            ctx.Error("templates nest too deeply (a template includes itself?)");
            --depth;
            return nullptr;
        }
        // A separate Reader gives the template its own ids, so two instances of one template, each
        // using id 1, do not clash with each other or with the outer document.
        Reader nested(t->document);
        nested.depth = depth;
        nested.objectDepth = objectDepth - 1;  // the instance's root stands where this object stands
        // Built as a root so that it stays inactive while the overrides below are applied, even
        // when it is a child here.
        SceneObject* o = nested.Build(t->root, parent, scene, true);
        // Only Resolve and not Finish: the template's references need the nested ids, which end
        // with this Reader, but hooks and activation must wait for the outer document.
        nested.Resolve();
        --depth;
        for (auto& e : nested.ctx.errors) ctx.errors.push_back(e);
        for (auto& w : nested.ctx.warnings) ctx.warnings.push_back(w);
        // Handed over so that the outermost Finish calls OnAfterLoad once for each of them, after
        // the overrides are in place.
        for (auto& c : nested.components) components.push_back(c);
        if (!o) return nullptr;
        // The template's own flag applies unless the instance gives one.
        bool active = nested.roots.empty() ? true : nested.roots.front().active;
        if (j.contains("active")) active = ReadActive(j);
        if (j.contains("name") && j["name"].is_string()) o->SetName(j["name"].get<std::string>());
        std::string savedObject = ctx.object;
        ctx.object = o->Path();
        ReadObjectFields(j, *o);
        // Goes into this Reader's ids, so the outer document can refer to the instance's root but
        // not to objects inside the template.
        if (j.contains("id")) RegisterId(j["id"], o);
        ctx.object = savedObject;
        if (isRoot) {
            roots.push_back({Ref<SceneObject>(o), active});
        } else {
            o->SetActive(active);
        }
        return o;
    }

    // Errors here use the place saved with each fixup, since the context has moved on from the
    // field that held the reference.
    void Resolve() {
        for (auto& f : ctx.fixups) {
            EngineObject* target = nullptr;
            const Json& r = f.reference;
            std::string label;
            if (r.contains("ref") && r["ref"].is_number_integer()) {
                auto it = ids.find(r["ref"].get<long long>());
                if (it != ids.end()) target = it->second;
                label = "id " + std::to_string(r["ref"].get<long long>());
            } else if (r.contains("instance") && r["instance"].is_number_integer()) {
                target = FindInstance(r["instance"].get<unsigned long long>());
                label = "live object " + std::to_string(r["instance"].get<long long>());
            } else if (r.contains("asset") && r["asset"].is_string()) {
                target = Assets::Get().FindAsset(r["asset"].get<std::string>());
                label = "data asset \"" + r["asset"].get<std::string>() + "\"";
            } else {
                ctx.errors.push_back(f.where + ": malformed reference");
                continue;
            }
            if (!target) {
                ctx.errors.push_back(f.where + ": dangling reference to " + label);
            } else if (!f.assign(target)) {
                ctx.errors.push_back(f.where + ": " + label + " is not a " + f.expected);
            }
        }
        ctx.fixups.clear();
    }

    std::map<long long, EngineObject*> ids;
    std::vector<RootEntry> roots;
    std::vector<Ref<Component>> components;
    int depth = 0;        // templates inside templates
    int objectDepth = 0;  // objects above the one being built, across templates
};

// Numbers the whole tree before anything is written, so a reference can point to an object written
// later. With next at 1, a root with two components and one child gets 1 for itself, 2 and 3 for
// the components and 4 for the child.
void AssignIds(const SceneObject& o, FieldContext& ctx, long long& next) {
    ctx.localIds[&o] = next++;
    for (size_t i = 0; i < o.ComponentCount(); ++i) ctx.localIds[o.ComponentAt(i)] = next++;
    for (size_t i = 0; i < o.ChildCount(); ++i) AssignIds(*o.Child(i), ctx, next);
}

Json WriteObject(const SceneObject& o, FieldContext& ctx) {
    Json j = Json::object();
    j["name"] = o.Name();
    j["id"] = ctx.localIds[&o];
    // The object's own flag, not the effect of its parents, so a copied child does not stay off
    // just because its parent was.
    j["active"] = o.ActiveSelf();
    if (o.Layer() != 0) j["layer"] = o.Layer();
    if (!o.Tag().empty()) j["tag"] = o.Tag();
    const Transform& t = o.GetTransform();
    Vec3 p = t.LocalPosition(), e = t.LocalEulerAngles(), s = t.LocalScale();
    j["position"] = Json::array({p.x, p.y, p.z});
    j["rotation"] = Json::array({e.x, e.y, e.z});
    j["scale"] = Json::array({s.x, s.y, s.z});
    if (const RectTransform* rt = o.GetRectTransform()) {
        j["rect"] = {{"anchorMin", {rt->anchorMin.x, rt->anchorMin.y}},
                     {"anchorMax", {rt->anchorMax.x, rt->anchorMax.y}},
                     {"pivot", {rt->pivot.x, rt->pivot.y}},
                     {"anchoredPosition", {rt->anchoredPosition.x, rt->anchoredPosition.y}},
                     {"sizeDelta", {rt->sizeDelta.x, rt->sizeDelta.y}}};
    }
    Json comps = Json::array();
    for (size_t i = 0; i < o.ComponentCount(); ++i) {
        Component* c = o.ComponentAt(i);
        if (c->IsDestroyed()) continue;
        Json cj = Json::object();
        FieldVisitor f(FieldVisitor::Mode::Write, cj, ctx);
        c->Describe(f);
        // Written after Describe, so type and id win over a described field of the same name.
        cj["type"] = std::string(c->TypeName());
        cj["id"] = ctx.localIds[c];
        if (!c->Enabled()) cj["enabled"] = false;
        comps.push_back(cj);
    }
    if (!comps.empty()) j["components"] = comps;
    Json children = Json::array();
    for (size_t i = 0; i < o.ChildCount(); ++i)
        if (!o.Child(i)->IsDestroyed()) children.push_back(WriteObject(*o.Child(i), ctx));
    if (!children.empty()) j["children"] = children;
    return j;
}

SceneObject* InstantiateJson(const Json& root, const std::string& document, SceneObject* parent) {
    Reader r(document);
    Scene* scene = parent ? nullptr : &Engine::Get().SceneForNewObjects();
    SceneObject* o = r.Build(root, parent, scene, true);
    BuildResult result = r.Finish();
    if (!result.ok) {
        // Finish has already destroyed the tree here, so o must not be used.
        Log::Error("Instantiate failed: " + result.error);
        return nullptr;
    }
    return o;
}

}  // namespace

namespace {
// Any list of object trees: a vector of them or a document's JSON array, read where it lies.
template <class List>
BuildResult BuildList(const List& objects, const std::string& document, SceneObject* parent, Scene* scene) {
    // One Reader for the whole list lets objects refer to each other by id across roots, and makes
    // one error discard them all.
    Reader r(document);
    if (!parent && !scene) scene = &Engine::Get().SceneForNewObjects();
    for (auto& j : objects) r.Build(j, parent, parent ? nullptr : scene, true);
    return r.Finish();
}
}  // namespace

BuildResult BuildObjects(const std::vector<Json>& objects, const std::string& document, SceneObject* parent,
                         Scene* scene) {
    return BuildList(objects, document, parent, scene);
}

BuildResult BuildScene(const Json& doc, const std::string& document, Scene& scene) {
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
        BuildResult bad;
        bad.error = document + ": a scene document needs an \"objects\" list";
        bad.errors.push_back(bad.error);
        return bad;
    }
    return BuildList(doc["objects"], document, nullptr, &scene);
}

Json WriteObjectTree(const SceneObject& root) {
    FieldContext ctx;
    long long next = 1;
    AssignIds(root, ctx, next);
    return WriteObject(root, ctx);
}

SceneObject* Instantiate(const Template& t, SceneObject* parent) {
    return InstantiateJson(t.root, t.document.empty() ? "template " + t.name : t.document, parent);
}

SceneObject* Instantiate(const Template& t, Vec3 position, SceneObject* parent) {
    SceneObject* o = Instantiate(t, parent);
    // The tree is already active here, so OnAfterLoad has run with the template's own position.
    if (o) o->GetTransform().SetPosition(position);
    return o;
}

SceneObject* Instantiate(const SceneObject& original, SceneObject* parent) {
    // The copy goes through JSON, so component state that Describe does not cover is not carried
    // over.
    Json tree = WriteObjectTree(original);
    SceneObject* o = InstantiateJson(tree, "copy of " + original.Path(), parent);
    if (o) o->SetName(original.Name() + "(Clone)");
    return o;
}

}  // namespace Platform

/*
 * Builds and rearranges the tree of scene objects and tells components when they become active or
 * inactive. A parent owns its children, a scene its roots and an object its components, so each
 * move takes the unique_ptr from one owner and hands it to the next. Only a root stores its scene;
 * others find it by climbing. SetActive and SetParent end in RefreshActivity, which updates the
 * subtree's flags and then calls the hooks. Hooks may destroy or change anything, so weak Refs are
 * held across them and tested again afterwards.
 */
#include "platform/engine/SceneObject.h"

#include <algorithm>

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace Platform {
namespace {
// A snapshot, so hooks may add or remove components while the caller loops.
std::vector<Ref<Component>> ComponentsOf(SceneObject* o) {
    std::vector<Ref<Component>> out;
    for (size_t i = 0; i < o->ComponentCount(); ++i) out.emplace_back(o->ComponentAt(i));
    return out;
}
}  // namespace

SceneObject::SceneObject(std::string n) : name(std::move(n)), transform(std::make_unique<Transform>(*this)) {}

SceneObject::~SceneObject() {
    // Children go first, then this object's components, while its name and transform still exist.
    children.clear();
    components.clear();
}

SceneObject* SceneObject::Create(std::string name, SceneObject* parent) {
    std::unique_ptr<SceneObject> o(new SceneObject(std::move(name)));
    SceneObject* raw = o.get();
    if (parent) {
        parent->AdoptChild(std::move(o));
    } else {
        Engine::Get().SceneForNewObjects().AddRoot(std::move(o));
    }
    // Set directly, without hooks, as the new object has no components yet.
    raw->activeInHierarchy = raw->activeSelf && (!parent || parent->activeInHierarchy);
    return raw;
}

SceneObject* SceneObject::CreateIn(Scene& scene, std::string name) {
    std::unique_ptr<SceneObject> o(new SceneObject(std::move(name)));
    SceneObject* raw = o.get();
    scene.AddRoot(std::move(o));
    raw->activeInHierarchy = raw->activeSelf;
    return raw;
}

// Swaps the plain transform for a rect one, copying local rotation, scale and position. The
// assignment destroys the old transform, so references to it become invalid, and the position is
// read before that. A second call returns the existing rect.
RectTransform& SceneObject::AddRectTransform() {
    if (isRect) return *GetRectTransform();
    auto rect = std::make_unique<RectTransform>(*this);
    rect->SetLocalEulerAngles(transform->LocalEulerAngles());
    rect->SetLocalScale(transform->LocalScale());
    Vec3 p = transform->LocalPosition();
    transform = std::move(rect);
    isRect = true;
    transform->SetLocalPosition(p);
    return *GetRectTransform();
}

void SceneObject::SetActive(bool value) {
    if (activeSelf == value) return;
    activeSelf = value;
    RefreshActivity();
}

// Compares the wanted state with the stored one and stops if they agree: activating an object
// under an inactive parent changes only its own flag and calls no hooks.
void SceneObject::RefreshActivity() {
    bool should = activeSelf && (!parent || parent->activeInHierarchy);
    if (should == activeInHierarchy) return;

    std::vector<Ref<SceneObject>> changed;
    // Only descendants whose own flags allow it follow the change.
    std::vector<SceneObject*> stack{this};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        // An object switched off by its own flag is inactive either way, and so is everything
        // below it, so the whole branch is skipped.
        if (o != this && !o->activeSelf) continue;
        changed.emplace_back(o);
        // Pushed in reverse so the first child is popped first; with children A and B the order is
        // this, A, A's descendants, B.
        for (size_t i = o->children.size(); i-- > 0;) stack.push_back(o->children[i].get());
    }
    // All flags change before the first hook runs, so a hook sees the whole subtree in its new
    // state.
    for (auto& r : changed) {
        r->activeInHierarchy = should;
        for (auto& c : r->components) c->RefreshLive();
    }

    Engine& engine = Engine::Get();
    for (auto& r : changed) {
        if (!r) continue;  // destroyed by an earlier hook of this walk
        for (auto& c : ComponentsOf(r.Get())) {
            if (!r || r->activeInHierarchy != should) break;  // a hook changed it again
            if (!c) continue;
            if (should) {
                // Awake runs once in a component's life, even if the component is disabled;
                // OnEnable also needs the enabled flag.
                if (!c->awoken) {
                    c->awoken = true;
                    detail::CallHook(c, &Component::Awake, "Awake");
                }
                // Everything is tested again because Awake may have destroyed or disabled the
                // component or deactivated the object.
                if (c && c->enabled && !c->enabledCalled && r->activeInHierarchy) {
                    c->enabledCalled = true;
                    c->RefreshLive();
                    detail::CallHook(c, &Component::OnEnable, "OnEnable");
                    if (c && !c->started) engine.QueueStart(c);
                }
            } else {
                if (c->enabledCalled) {
                    // Cleared before the hook, so a nested change cannot call OnDisable twice for
                    // one OnEnable.
                    c->enabledCalled = false;
                    c->RefreshLive();
                    detail::CallHook(c, &Component::OnDisable, "OnDisable");
                }
                // Comes after OnDisable, so routines started in that hook are stopped too. It also
                // applies to components that were never enabled.
                if (c) engine.Routines().StopAllOf(c);
            }
        }
    }
}

void SceneObject::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->object = this;
    components.push_back(std::move(c));
    Engine& engine = Engine::Get();
    engine.Register(raw);
    // A component added to an object already marked for destruction shares that mark.
    if (destroyRequested) raw->destroyRequested = true;
    // On an inactive object the hooks wait until RefreshActivity first activates it.
    if (!activeInHierarchy) return;
    Ref<Component> ref(raw);
    raw->awoken = true;
    detail::CallHook(raw, &Component::Awake, "Awake");
    // The Ref is tested first: if Awake destroyed the component, perhaps with this object, neither
    // may be read any more.
    if (ref && raw->enabled && !raw->enabledCalled && activeInHierarchy) {
        raw->enabledCalled = true;
        raw->RefreshLive();
        detail::CallHook(raw, &Component::OnEnable, "OnEnable");
        if (ref) engine.QueueStart(raw);
    }
}

// The caller receives ownership; dropping the result destroys the component. Null means it was not
// found here.
std::unique_ptr<Component> SceneObject::DetachComponent(Component* c) {
    for (auto it = components.begin(); it != components.end(); ++it) {
        if (it->get() == c) {
            auto owned = std::move(*it);
            components.erase(it);
            return owned;
        }
    }
    return nullptr;
}

std::unique_ptr<SceneObject> SceneObject::DetachChild(SceneObject* child) {
    for (auto it = children.begin(); it != children.end(); ++it) {
        if (it->get() == child) {
            auto owned = std::move(*it);
            children.erase(it);
            owned->parent = nullptr;
            return owned;
        }
    }
    return nullptr;
}

void SceneObject::AdoptChild(std::unique_ptr<SceneObject> child, int index) {
    child->parent = this;
    // Only roots keep a scene pointer; a former root must lose it here.
    child->scene = nullptr;
    if (index < 0 || index > static_cast<int>(children.size())) children.push_back(std::move(child));
    else children.insert(children.begin() + index, std::move(child));
}

// Starts at the object itself, so an object counts as its own child and SetParent also refuses to
// parent it to itself.
bool SceneObject::IsChildOf(const SceneObject& ancestor) const {
    for (const SceneObject* p = this; p; p = p->parent)
        if (p == &ancestor) return true;
    return false;
}

void SceneObject::SetParent(SceneObject* newParent, bool worldPositionStays) {
    if (newParent == parent) return;
    if (newParent && newParent->IsChildOf(*this)) {
        Log::Error("SetParent: \"" + name + "\" cannot become a child of its own descendant \"" + newParent->name + "\"");
        return;
    }
    // World values depend on the current parent, so they are read before detaching.
    Vec3 worldPos = transform->Position();
    float worldRot = transform->Rotation();
    Vec3 worldScale = transform->LossyScale();

    std::unique_ptr<SceneObject> self;
    // Looked up now, because a detached object can no longer climb to its scene.
    Scene* oldScene = GetScene();
    if (parent) self = parent->DetachChild(this);
    else if (scene) self = scene->RemoveRoot(this);
    if (!self) return;

    if (newParent) {
        newParent->AdoptChild(std::move(self));
    } else {
        Scene* target = oldScene ? oldScene : &Engine::Get().SceneForNewObjects();
        target->AddRoot(std::move(self));
    }
    if (worldPositionStays) {
        transform->SetPosition(worldPos);
        transform->SetRotation(worldRot);
        Vec3 ps = newParent ? newParent->transform->LossyScale() : Vec3{1, 1, 1};
        auto div = [](float a, float b) { return std::fabs(b) < 1e-9f ? a : a / b; };
        // World scale 6 under a parent scale of 2 gives local 3. Where the parent's scale is
        // almost zero, the world value is kept instead of dividing.
        transform->SetLocalScale({div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)});
    }
    // The new parent may differ in activity, so this can call OnEnable or OnDisable.
    RefreshActivity();
}

int SceneObject::SiblingIndex() const {
    if (parent) {
        for (size_t i = 0; i < parent->children.size(); ++i)
            if (parent->children[i].get() == this) return static_cast<int>(i);
    } else if (scene) {
        return scene->RootIndex(this);
    }
    return 0;
}

void SceneObject::SetSiblingIndex(int index) {
    // Kept in a local because DetachChild clears the parent member.
    if (SceneObject* p = parent) {
        auto self = p->DetachChild(this);
        // The count no longer includes this object: with three siblings in all, index 5 becomes 2,
        // the last place.
        p->AdoptChild(std::move(self), std::clamp(index, 0, static_cast<int>(p->children.size())));
    } else if (Scene* s = scene) {
        auto self = s->RemoveRoot(this);
        s->AddRoot(std::move(self), std::clamp(index, 0, static_cast<int>(s->RootCount())));
    }
}

// An empty path returns this object. Each step takes the first child of that name and never goes
// back to try a namesake.
SceneObject* SceneObject::Find(std::string_view path) const {
    const SceneObject* o = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const SceneObject* next = nullptr;
        for (auto& ch : o->children) {
            if (ch->name == part) {
                next = ch.get();
                break;
            }
        }
        if (!next) return nullptr;
        o = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<SceneObject*>(o);
}

std::string SceneObject::Path() const {
    std::string p = name;
    for (const SceneObject* o = parent; o; o = o->parent) p = o->name + "/" + p;
    return p;
}

Scene* SceneObject::GetScene() const {
    const SceneObject* o = this;
    while (o->parent) o = o->parent;
    return o->scene;
}

SceneObject& SceneObject::Root() {
    SceneObject* o = this;
    while (o->parent) o = o->parent;
    return *o;
}

void Destroy(SceneObject* object) {
    if (object) Engine::Get().RequestDestroy(object);
}
void Destroy(Component* component) {
    if (component) Engine::Get().RequestDestroy(component);
}
void DestroyImmediate(SceneObject* object) {
    if (object) Engine::Get().DestroyObjectNow(object);
}
void DestroyImmediate(Component* component) {
    if (component) Engine::Get().DestroyComponentNow(component);
}
// Moves the whole tree, since only roots belong to a scene. Activity is left as it is, and a tree
// without a scene stays put.
void DontDestroyOnLoad(SceneObject* object) {
    if (!object) return;
    SceneObject& root = object->Root();
    Scene& persistent = Engine::Get().PersistentScene();
    if (root.GetScene() == &persistent) return;
    if (Scene* s = root.GetScene()) persistent.AddRoot(s->RemoveRoot(&root));
}

}  // namespace Platform

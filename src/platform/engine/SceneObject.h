#pragma once
// A node of a scene: a name, an active flag, a layer, one transform (or rectangle transform),
// ordered children and an ordered list of components. IsActiveInHierarchy() folds the parents.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"

namespace Platform {

class Component;
class Scene;

class SceneObject : public EngineObject {
public:
    // Creates an active object under the parent, or as a root of the active scene.
    static SceneObject* Create(std::string name, SceneObject* parent = nullptr);
    // Creates a root object of the given scene.
    static SceneObject* CreateIn(Scene& scene, std::string name);
    ~SceneObject() override;

    const std::string& Name() const { return name; }
    void SetName(std::string n) { name = std::move(n); }
    int Layer() const { return layer; }
    void SetLayer(int l) { layer = l; }
    const std::string& Tag() const { return tag; }
    void SetTag(std::string t) { tag = std::move(t); }

    bool ActiveSelf() const { return activeSelf; }
    bool IsActiveInHierarchy() const { return activeInHierarchy; }
    void SetActive(bool value);
    // Marked by Destroy(); removed at the end of the frame.
    bool IsDestroyed() const { return destroyRequested; }

    Transform& GetTransform() const { return *transform; }
    RectTransform* GetRectTransform() const { return isRect ? static_cast<RectTransform*>(transform.get()) : nullptr; }
    // Turns the transform into a rectangle transform (keeps position, rotation and scale).
    RectTransform& AddRectTransform();

    SceneObject* Parent() const { return parent; }
    void SetParent(SceneObject* newParent, bool worldPositionStays = true);
    size_t ChildCount() const { return children.size(); }
    SceneObject* Child(size_t i) const { return i < children.size() ? children[i].get() : nullptr; }
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    bool IsChildOf(const SceneObject& ancestor) const;
    // Finds a descendant by a path of names joined by "/".
    SceneObject* Find(std::string_view path) const;
    // Names from the scene root down to this object, joined by "/".
    std::string Path() const;
    Scene* GetScene() const;
    SceneObject& Root();

    // Components.
    template <class T, class... Args> T* AddComponent(Args&&... args) {
        ComponentHooks::Note<T>();
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    Component* AddComponent(std::unique_ptr<Component> c) { Component* raw = c.get(); Attach(std::move(c)); return raw; }
    size_t ComponentCount() const { return components.size(); }
    Component* ComponentAt(size_t i) const { return i < components.size() ? components[i].get() : nullptr; }
    template <class T> T* GetComponent() const {
        for (auto& c : components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyed()) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyed()) out.push_back(t);
        return out;
    }
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (auto& ch : children)
            if (T* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T> T* GetComponentInParent() const {
        for (const SceneObject* o = this; o; o = o->parent)
            if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }

private:
    // Engine internals: only the engine, scenes and destruction move ownership or run hooks, so
    // game code can never free an object that a walk of the tree still holds.
    friend class Engine;
    friend class Scene;
    explicit SceneObject(std::string name);
    void Attach(std::unique_ptr<Component> c);
    std::unique_ptr<Component> DetachComponent(Component* c);
    std::unique_ptr<SceneObject> DetachChild(SceneObject* child);
    void AdoptChild(std::unique_ptr<SceneObject> child, int index = -1);
    void SetSceneOfRoot(Scene* s) { scene = s; }
    void RefreshActivity();  // recomputes activity after a parent change, running hooks
    template <class T> void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy) return;
        for (auto* t : GetComponents<T>()) out.push_back(t);
        for (auto& ch : children) ch->CollectInChildren<T>(out, includeInactive);
    }

    std::string name;
    std::string tag;
    int layer = 0;
    bool activeSelf = true;
    bool activeInHierarchy = false;
    bool destroyRequested = false;
    bool isRect = false;
    SceneObject* parent = nullptr;
    Scene* scene = nullptr;  // set on roots only
    std::unique_ptr<Transform> transform;
    std::vector<std::unique_ptr<SceneObject>> children;
    std::vector<std::unique_ptr<Component>> components;
};

// Marks an object (with its children) or a component for destruction at the end of the frame.
void Destroy(SceneObject* object);
void Destroy(Component* component);
// Destroys at once; for tools and tests, never from inside the object's own hooks.
void DestroyImmediate(SceneObject* object);
void DestroyImmediate(Component* component);
// Moves a root object into the scene that survives scene loads.
void DontDestroyOnLoad(SceneObject* object);

template <class T> T* Component::GetComponent() const { return object->GetComponent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return object->GetComponentInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent() const { return object->GetComponentInParent<T>(); }

}  // namespace Platform

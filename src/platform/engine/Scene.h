#pragma once
// A loaded scene: a named list of root objects. Scenes are loaded additively and unloaded with
// all their objects; one extra scene holds the objects kept across scene loads.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Event.h"

namespace Platform {

class SceneObject;

class Scene {
public:
    explicit Scene(std::string name) : name(std::move(name)) {}
    ~Scene();
    const std::string& Name() const { return name; }
    bool IsLoaded() const { return loaded; }
    size_t RootCount() const { return roots.size(); }
    SceneObject* Root(size_t i) const { return i < roots.size() ? roots[i].get() : nullptr; }
    std::vector<SceneObject*> RootObjects() const;
    // Finds an object by its path from the scene root ("Root/Child/Grandchild").
    SceneObject* Find(std::string_view path) const;

    int RootIndex(const SceneObject* root) const;
    bool loaded = false;

private:
    // Ownership of roots moves only through the engine and scene objects.
    friend class Engine;
    friend class SceneObject;
    friend void DontDestroyOnLoad(SceneObject* object);
    void AddRoot(std::unique_ptr<SceneObject> root, int index = -1);
    std::unique_ptr<SceneObject> RemoveRoot(SceneObject* root);
    std::string name;
    std::vector<std::unique_ptr<SceneObject>> roots;
};

// The progress of a scene load or unload, completed by the engine at the end of a frame.
struct SceneOperation {
    bool isDone = false;
    bool failed = false;
    float progress = 0;
    // While false a finished load waits (progress 0.9) before its objects appear.
    bool allowSceneActivation = true;
    Scene* scene = nullptr;
    std::string error;
};
using SceneOperationPtr = std::shared_ptr<SceneOperation>;

// Fills a newly created scene; returns false with an error when the scene cannot be built.
using SceneBuilder = std::function<bool(Scene& scene, std::string& error)>;

}  // namespace Platform

/*
 * Keeps a scene's root objects in order, owns them, and finds, adds and removes them.
 */
#include "platform/engine/Scene.h"

#include "platform/engine/SceneObject.h"

namespace Platform {

// Defined here because destroying the owned roots needs the complete SceneObject type.
Scene::~Scene() = default;

std::vector<SceneObject*> Scene::RootObjects() const {
    std::vector<SceneObject*> out;
    for (auto& r : roots) out.push_back(r.get());
    return out;
}

SceneObject* Scene::Find(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (auto& r : roots) {
        if (r->Name() != first) continue;
        if (slash == std::string_view::npos) return r.get();
        // Roots may share a name: for "A/B", a first A without a B is passed over and the next A
        // is tried.
        if (SceneObject* found = r->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

void Scene::AddRoot(std::unique_ptr<SceneObject> root, int index) {
    root->SetSceneOfRoot(this);
    // A negative index, or one past the end, appends.
    if (index < 0 || index > static_cast<int>(roots.size())) roots.push_back(std::move(root));
    else roots.insert(roots.begin() + index, std::move(root));
}

std::unique_ptr<SceneObject> Scene::RemoveRoot(SceneObject* root) {
    for (auto it = roots.begin(); it != roots.end(); ++it) {
        if (it->get() == root) {
            // Ownership is taken out first; erasing a filled slot would destroy the object.
            auto owned = std::move(*it);
            roots.erase(it);
            owned->SetSceneOfRoot(nullptr);
            return owned;
        }
    }
    return nullptr;
}

int Scene::RootIndex(const SceneObject* root) const {
    for (size_t i = 0; i < roots.size(); ++i)
        if (roots[i].get() == root) return static_cast<int>(i);
    return -1;
}

}  // namespace Platform

#pragma once
// Base of the managers of which exactly one instance lives for the whole run and survives scene
// loads (event hub, save manager, content-pack manager, audio, ...).
//
// Instance() returns the stored instance, else the first T found in the loaded scenes (inactive
// ones too), else a new T on an object of its own in the scene kept across loads. It returns
// null only while the engine shuts down (after Quit, during its destruction, or with no engine):
// a manager made then would be empty and could, for one, write an empty save over the real one.
// Teardown code (OnDisable, OnDestroy, OnApplicationQuit, destructors) uses Existing(), which
// never searches or creates.
// A second copy that is created while one exists (e.g. in a scene loaded again) destroys its
// object in Awake, so the first instance keeps its state.
#include <string>

#include "platform/engine/Engine.h"

namespace VeskPack {

template <class T>
class GeneralSingleton : public Platform::Component {
public:
    static T* Instance() {
        if (T* t = Live()) return t;
        Platform::Engine* current = Platform::Engine::Current();
        if (!current) return nullptr;
        if (T* found = current->FindObjectOfType<T>(true)) {
            instance = found;
            return found;
        }
        if (current->IsShuttingDown()) return nullptr;
        Platform::Engine& engine = *current;
        auto* holder = Platform::SceneObject::CreateIn(engine.PersistentScene(), std::string(T::StaticTypeName));
        T* made = holder->template AddComponent<T>();  // its Awake stores it
        instance = made;
        return made;
    }
    // The stored instance without searching or creating (null when there is none).
    static T* Existing() { return Live(); }

    // True for a copy that found an earlier instance and is destroying itself.
    bool IsDuplicate() const { return duplicate; }

protected:
    // Derived classes that override Awake call this first and stop when IsDuplicate().
    void Awake() override {
        for (T* t : Platform::FindObjectsOfType<T>(true)) {
            if (t != static_cast<Platform::Component*>(this)) {
                duplicate = true;
                Platform::Destroy(&Object());
                return;
            }
        }
        Platform::DontDestroyOnLoad(&Object());
        if (!Live()) instance = static_cast<T*>(this);
    }

private:
    static T* Live() {
        T* t = instance.Get();
        return (t && !t->IsDestroyed()) ? t : nullptr;
    }
    static inline Platform::Ref<T> instance;
    bool duplicate = false;
};

}  // namespace VeskPack

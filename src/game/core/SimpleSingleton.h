#pragma once
// Base of the components that exist once in a scene and are looked up on demand (game manager,
// level manager, canvases, ...). Instance() returns the stored component, else searches the
// loaded scenes (inactive ones too) and stores what it found; it never creates one and may
// return null. Every newly created component of the type replaces the stored one.
#include "platform/engine/Engine.h"

namespace VeskPack {

template <class T>
class SimpleSingleton : public Platform::Component {
public:
    static T* Instance() {
        T* t = m_Instance.Get();
        if (t && !t->IsDestroyed()) return t;
        Platform::Engine* engine = Platform::Engine::Current();  // none: nothing to find, nothing made
        t = engine ? engine->FindObjectOfType<T>(true) : nullptr;
        m_Instance = t;
        return t;
    }

protected:
    // Derived classes that override Awake call this first.
    void Awake() override { m_Instance = static_cast<T*>(this); }

private:
    static inline Platform::Ref<T> m_Instance;
};

}  // namespace VeskPack

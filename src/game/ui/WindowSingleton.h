#pragma once
// A screen of which exactly one exists: Instance() gives the stored one, else the first T in the
// loaded scenes (inactive ones included), which it stores; null when there is none, so callers
// test for it. A T that wakes up becomes the stored instance.
#include "game/ui/WindowBehaviour.h"
#include "platform/engine/Engine.h"

namespace VeskPack {

template <class T>
class WindowSingleton : public VeskPack::UI::WindowBehaviour {
public:
    static T* Instance() {
        T* t = m_Instance.Get();
        if (t && !t->IsDestroyed()) return t;
        t = Platform::FindObjectOfType<T>(true);
        m_Instance = t;
        return t;
    }

    // Derived classes that override Awake call this first.
    void Awake() override { m_Instance = static_cast<T*>(this); }

private:
    static inline Platform::Ref<T> m_Instance;
};

}  // namespace VeskPack

#pragma once
// The engine: owns the scenes, the component registry, the routine scheduler, time, the clock
// and the random source, and runs one frame per Tick(dt):
//   input snapshot -> time advance -> pending Starts -> Updates (creation order) -> routines
//   -> LateUpdates -> end-of-frame destruction and scene load/unload completions -> render.
// Objects and components added during a frame wait for the next one; removal marks first and
// sweeps at the end of the frame. One engine is current per process (Engine::Get()).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Clock.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Subscription.h"
#include "platform/engine/Random.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"

namespace Platform {

// A frame-level service (input, physics index, tweens, rendering) hooked into the frame.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void BeginFrame() {}   // before time advances: input snapshot
    virtual void Update() {}       // before component Updates
    virtual void LateUpdate() {}   // after component LateUpdates
    virtual void Render() {}       // after end-of-frame work; reads only
};

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Get();
    static Engine* Current();

    // Runs one frame with the given unscaled step in seconds.
    void Tick(double dt);

    TimeState& Time() { return time; }
    RoutineScheduler& Routines() { return routines; }
    Random& GetRandom() { return random; }
    Clock& GetClock() { return *clock; }
    void SetClock(std::unique_ptr<Clock> c) { clock = std::move(c); }

    // Hooks a system into every frame for as long as the token lives (an engine that goes first
    // leaves the token empty); systems run in the order they were added.
    [[nodiscard]] Subscription AddSystem(EngineSystem* system);

    // Scenes.
    // The scene that new objects without a parent go to; null while none is (its last loaded
    // scene was unloaded and no other was there to take its place).
    Scene* ActiveScene() const { return activeScene; }
    // The active scene; while there is none, a new empty scene "Main" is loaded and made active
    // first, listed like any other scene, so what is made there can be found and unloaded.
    Scene& SceneForNewObjects();
    void SetActiveScene(Scene& scene) { activeScene = &scene; }
    Scene& CreateScene(const std::string& name);
    Scene* FindScene(const std::string& name) const;
    std::vector<Scene*> LoadedScenes() const;
    // The scene of objects kept across loads.
    Scene& PersistentScene();
    // Loads a scene additively: the builder runs at the end of this frame (or once activation
    // is allowed), then SceneLoaded is raised.
    SceneOperationPtr LoadSceneAsync(const std::string& name, SceneBuilder builder);
    SceneOperationPtr UnloadSceneAsync(Scene* scene);
    // Destroys a scene and its objects at once (tools and tests).
    void UnloadSceneImmediate(Scene* scene);
    OwnedEvent<Engine, Scene*> SceneLoaded;
    OwnedEvent<Engine, Scene*> SceneUnloaded;

    // Every component of type T in loaded scenes, in creation order.
    template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (Component* c : registry) {
            if (!c || c->destroyRequested) continue;
            if (!includeInactive && !c->Object().IsActiveInHierarchy()) continue;
            if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
        }
        return out;
    }
    template <class T> T* FindObjectOfType(bool includeInactive = false) const {
        for (Component* c : registry) {
            if (!c || c->destroyRequested) continue;
            if (!includeInactive && !c->Object().IsActiveInHierarchy()) continue;
            if (auto* t = dynamic_cast<T*>(c)) return t;
        }
        return nullptr;
    }

    // Application events; components receive OnApplicationFocus/Pause too.
    void SetApplicationFocus(bool focus);
    void SetApplicationPause(bool paused);
    void Quit();
    // The player closes the game (the window's close button, a script's quit): the game loses
    // focus first, as when a phone's player leaves it, so whatever saves on focus loss saves
    // while everything still runs; then it quits.
    void Close();
    bool HasFocus() const { return focused; }
    bool QuitRequested() const { return quitRequested; }
    // From Quit() on, and while the engine is being destroyed: teardown code runs, and nothing
    // new may be made for it (singletons' Instance() then only returns what exists).
    bool IsShuttingDown() const { return quitRequested || destroying; }
    OwnedEvent<Engine, bool> ApplicationFocusChanged;
    OwnedEvent<Engine, bool> ApplicationPaused;
    OwnedEvent<Engine> ApplicationQuitting;
    int targetFrameRate = 60;

private:
    // Internals used by scene objects, components and destruction; game code goes through
    // Destroy/DestroyImmediate and AddComponent, which keep the frame's walks safe.
    friend class Component;
    friend class SceneObject;
    friend void Destroy(SceneObject* object);
    friend void Destroy(Component* component);
    friend void DestroyImmediate(SceneObject* object);
    friend void DestroyImmediate(Component* component);
    void Register(Component* c);
    void Unregister(Component* c);
    void QueueStart(Component* c);
    void RequestDestroy(SceneObject* o);
    void RequestDestroy(Component* c);
    void DestroyObjectNow(SceneObject* o);
    void DestroyComponentNow(Component* c);

    void RunStarts();
    void RunUpdates(bool late);
    template <bool Late> void RunHookList(std::vector<Component*>& list);
    void EndOfFrame();
    void CompactRegistry();
    static void MarkDestroyed(SceneObject* o);
    // Calls an application hook on every active and enabled component, logging what it throws.
    void NotifyActive(const char* hookName, const std::function<void(Component&)>& call);

    static Engine* current;
    TimeState time;
    RoutineScheduler routines;
    Random random;
    std::unique_ptr<Clock> clock;
    Registrations<EngineSystem*> systems;
    std::vector<std::unique_ptr<Scene>> scenes;
    Scene* activeScene = nullptr;
    Scene* persistentScene = nullptr;
    std::vector<Component*> registry;
    size_t registryHoles = 0;
    // The components whose types have Update (or LateUpdate), in creation order.
    std::vector<Component*> updaters, lateUpdaters;
    size_t updaterHoles = 0, lateUpdaterHoles = 0;
    std::vector<Ref<Component>> pendingStarts;
    std::vector<Ref<SceneObject>> destroyObjects;
    std::vector<Ref<Component>> destroyComponents;
    struct PendingLoad {
        std::string name;
        SceneBuilder builder;
        SceneOperationPtr op;
    };
    std::vector<PendingLoad> pendingLoads;
    struct PendingUnload {
        Scene* scene;
        SceneOperationPtr op;
    };
    std::vector<PendingUnload> pendingUnloads;
    bool focused = true;
    bool quitRequested = false;
    bool destroying = false;
};

namespace detail {
// Runs a hook, logging anything it throws (the engine, scene objects and document loading).
void CallHook(Component* c, void (Component::*hook)(), const char* hookName);
}  // namespace detail

// Shorthands for the current engine.
template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    return Engine::Get().FindObjectsOfType<T>(includeInactive);
}
template <class T> T* FindObjectOfType(bool includeInactive = false) {
    return Engine::Get().FindObjectOfType<T>(includeInactive);
}

}  // namespace Platform

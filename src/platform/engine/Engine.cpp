/*
 * Runs the game frame by frame and owns the scenes, the component lists and the queues of
 * postponed work. Tick advances time, runs Starts, Updates, routines and LateUpdates with the
 * systems in between, then EndOfFrame, and renders last. Requests to destroy and asynchronous
 * loads and unloads wait in queues that EndOfFrame works through in rounds, since hooks and
 * listeners may ask for more. A removed component leaves a null hole in the lists, so passes by
 * index stay valid until the holes are closed. The static Time functions read from the current
 * engine.
 */
#include "platform/engine/Engine.h"

#include <algorithm>

#include "platform/engine/Log.h"

namespace Platform {

Engine* Engine::current = nullptr;

Engine::Engine() : clock(std::make_unique<SystemClock>()) {
    if (current) Log::Warning("A second engine was created; it becomes the current one");
    current = this;
    activeScene = &CreateScene("Main");
    // This scene has no load operation to mark it, and FindScene skips scenes that are not loaded.
    activeScene->loaded = true;
}

Engine::~Engine() {
    destroying = true;
    // Scenes go first so that their components' hooks still see a working engine.
    while (!scenes.empty()) UnloadSceneImmediate(scenes.back().get());
    routines.StopAll();
    // An older engine going away must not clear a newer one that has taken its place.
    if (current == this) current = nullptr;
}

Engine* Engine::Current() { return current; }

Engine& Engine::Get() {
    if (!current) {
        // Keeps code that runs outside a frame loop from crashing; the engine lives for the process.
        static Engine* fallback = nullptr;
        Log::Warning("No engine was running; a default one was created");
        // The constructor makes it current, so later calls return it without coming through here.
        fallback = new Engine();
        return *fallback;
    }
    return *current;
}

void detail::CallHook(Component* c, void (Component::*hook)(), const char* hookName) {
    try {
        (c->*hook)();
    } catch (const std::exception& e) {
        Log::Exception(e, std::string(c->TypeName()) + "." + hookName);
    } catch (...) {
        Log::Exception("unknown exception", std::string(c->TypeName()) + "." + hookName);
    }
}

Subscription Engine::AddSystem(EngineSystem* system) { return systems.Add(system); }

void Engine::Tick(double dt) {
    if (dt < 0) dt = 0;
    systems.ForEach([](EngineSystem* s) { s->BeginFrame(); });

    time.frameCount++;
    // The cap applies before the scale: with a maximum of 0.1 and a scale of 2, a step of 0.5
    // gives 0.1 unscaled and 0.2 scaled.
    time.unscaledDeltaTime = std::min(dt, time.maximumDeltaTime);
    time.deltaTime = time.unscaledDeltaTime * time.timeScale;
    time.time += time.deltaTime;
    time.unscaledTime += time.unscaledDeltaTime;
    // The clock gets the capped step, so a fake clock keeps pace with unscaledTime even after a
    // long stall.
    clock->OnFrame(time.unscaledDeltaTime);
    // The scheduler gets this frame's numbers before any Start or Update runs, so routines started
    // there do not see last frame's.
    routines.frame = time.frameCount;
    routines.time = time.time;
    routines.unscaledTime = time.unscaledTime;

    // Starts come before the update passes, because RunHookList skips components that have not
    // started.
    RunStarts();
    systems.ForEach([](EngineSystem* s) { s->Update(); });
    RunUpdates(false);
    routines.Step(time.frameCount, time.time, time.unscaledTime);
    RunUpdates(true);
    systems.ForEach([](EngineSystem* s) { s->LateUpdate(); });
    // Runs before rendering, so destroyed objects are gone and newly loaded scenes are present
    // when the systems draw.
    EndOfFrame();
    systems.ForEach([](EngineSystem* s) { s->Render(); });
}

void Engine::RunStarts() {
    // Taking the whole queue means that a Start queued by another Start waits for the next frame.
    auto pending = std::move(pendingStarts);
    pendingStarts.clear();
    for (auto& ref : pending) {
        Component* c = ref.Get();
        // The component may have died, started or been disabled since it was queued. A disabled
        // one is dropped here, and SetEnabled queues it again while it has not started.
        if (!c || c->started || c->destroyRequested || !c->IsActiveAndEnabled()) continue;
        // Set before the call, so a Start that throws is not repeated.
        c->started = true;
        detail::CallHook(c, &Component::Start, "Start");
    }
}

void Engine::RunUpdates(bool late) {
    if (late) RunHookList<true>(lateUpdaters);
    else RunHookList<false>(updaters);
}

// One pass over the components that have the hook, in creation order; one that throws is
// logged with its type and the hook, and the pass goes on with the next.
template <bool Late>
void Engine::RunHookList(std::vector<Component*>& list) {
    const size_t count = list.size();  // components added during the pass wait for the next frame
    size_t i = 0;
    while (i < count) {
        Component* c = nullptr;
        // The try surrounds the inner loop, so it is entered once per pass unless something
        // throws. The index then still points at the component that threw, and the handlers step
        // past it.
        try {
            for (; i < count; ++i) {
                c = list[i];
                // Null entries are components removed since the last compaction; going by index
                // also survives the list growing during a hook.
                if (!c || !c->started || c->destroyRequested || !c->live) continue;
                if constexpr (Late) c->LateUpdate();
                else c->Update();
            }
        } catch (const std::exception& e) {
            Log::Exception(e, std::string(c->TypeName()) + (Late ? ".LateUpdate" : ".Update"));
            ++i;
        } catch (...) {
            Log::Exception("unknown exception", std::string(c->TypeName()) + (Late ? ".LateUpdate" : ".Update"));
            ++i;
        }
    }
}

void Engine::EndOfFrame() {
    // Hooks run here can request more work, so rounds go on until one finds nothing to do. After
    // 64 rounds the rest waits for the next frame.
    for (int round = 0; round < 64; ++round) {
        bool work = false;
        if (!destroyComponents.empty() || !destroyObjects.empty()) {
            work = true;
            // The list is moved out first, so requests made by hooks land in a fresh list for the
            // next round instead of changing this one.
            auto comps = std::move(destroyComponents);
            destroyComponents.clear();
            for (auto& c : comps)
                if (c) DestroyComponentNow(c.Get());
            auto objs = std::move(destroyObjects);
            destroyObjects.clear();
            for (auto& o : objs)
                if (o) DestroyObjectNow(o.Get());
        }
        if (!pendingUnloads.empty()) {
            work = true;
            auto unloads = std::move(pendingUnloads);
            pendingUnloads.clear();
            for (auto& u : unloads) {
                // An earlier request may already have removed the scene, so the pointer is only
                // compared, not followed. The operation finishes either way.
                bool exists = std::any_of(scenes.begin(), scenes.end(), [&](auto& s) { return s.get() == u.scene; });
                if (exists) UnloadSceneImmediate(u.scene);
                u.op->isDone = true;
                u.op->progress = 1;
            }
        }
        // Builders and SceneLoaded listeners may ask for more loads: those join the list afterwards.
        std::vector<PendingLoad> waiting;
        auto loads = std::move(pendingLoads);
        pendingLoads.clear();
        for (auto& load : loads) {
            // A load held back by its caller stays at 0.9 and does not count as work, so it cannot
            // keep the rounds going.
            if (!load.op->allowSceneActivation) {
                load.op->progress = 0.9f;
                waiting.push_back(std::move(load));
                continue;
            }
            work = true;
            Scene& scene = CreateScene(load.name);
            std::string error;
            bool ok = false;
            try {
                // Without a builder the load succeeds with an empty scene.
                ok = load.builder ? load.builder(scene, error) : true;
            } catch (const std::exception& e) {
                error = e.what();
            }
            if (!ok) {
                Log::Error("Scene \"" + load.name + "\" failed to load: " + error);
                // The scene was not yet marked loaded, so removing it raises no SceneUnloaded.
                UnloadSceneImmediate(&scene);
                load.op->failed = true;
                load.op->error = error;
                load.op->isDone = true;
                continue;
            }
            // Marked only after the builder is done, so FindScene and LoadedScenes pass over a
            // half-built scene. The operation is complete before listeners hear of it.
            scene.loaded = true;
            load.op->scene = &scene;
            load.op->progress = 1;
            load.op->isDone = true;
            SceneLoaded.Raise(&scene);
        }
        // Loads held back go ahead of those requested during this round, which keeps the order of
        // the requests.
        waiting.insert(waiting.end(), std::make_move_iterator(pendingLoads.begin()),
                       std::make_move_iterator(pendingLoads.end()));
        pendingLoads = std::move(waiting);
        if (!work) break;
    }
    CompactRegistry();
}

void Engine::Register(Component* c) {
    // Each component remembers its slots, so Unregister finds them without a search.
    c->registryIndex = registry.size();
    registry.push_back(c);
    // Uses the object's dynamic type, so the component must be fully constructed by now.
    unsigned hooks = ComponentHooks::Find(typeid(*c));
    c->updateIndex = c->lateUpdateIndex = Component::NotListed;
    if (hooks & ComponentHooks::Update) {
        c->updateIndex = updaters.size();
        updaters.push_back(c);
    }
    if (hooks & ComponentHooks::LateUpdate) {
        c->lateUpdateIndex = lateUpdaters.size();
        lateUpdaters.push_back(c);
    }
}

namespace {
void Unlist(std::vector<Component*>& list, size_t index, Component* c, size_t& holes) {
    // NotListed is larger than any list, so a component without the hook fails this test and
    // leaves the list alone.
    if (index < list.size() && list[index] == c) {
        list[index] = nullptr;
        ++holes;
    }
}
// Closes the holes once they are a quarter of the list, renumbering what stays.
void Compact(std::vector<Component*>& list, size_t& holes, size_t Component::*index) {
    // With 100 entries, 24 holes are left (96 < 100) and 25 are closed. The survivors keep their
    // order, which is the order of the update passes.
    if (holes == 0 || holes * 4 < list.size()) return;
    size_t j = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        if (!list[i]) continue;
        list[j] = list[i];
        list[j]->*index = j;
        ++j;
    }
    list.resize(j);
    holes = 0;
}
}  // namespace

void Engine::Unregister(Component* c) {
    Unlist(registry, c->registryIndex, c, registryHoles);
    Unlist(updaters, c->updateIndex, c, updaterHoles);
    Unlist(lateUpdaters, c->lateUpdateIndex, c, lateUpdaterHoles);
}

void Engine::CompactRegistry() {
    Compact(registry, registryHoles, &Component::registryIndex);
    Compact(updaters, updaterHoles, &Component::updateIndex);
    Compact(lateUpdaters, lateUpdaterHoles, &Component::lateUpdateIndex);
}

void Engine::QueueStart(Component* c) { pendingStarts.emplace_back(c); }

// Marks the object, its descendants and all their components as going away.
void Engine::MarkDestroyed(SceneObject* o) {
    std::vector<SceneObject*> stack{o};
    while (!stack.empty()) {
        SceneObject* x = stack.back();
        stack.pop_back();
        x->destroyRequested = true;
        // The flag takes effect at once: the update passes skip these components for the rest of
        // the frame, although their memory stays until EndOfFrame.
        for (size_t i = 0; i < x->ComponentCount(); ++i) x->ComponentAt(i)->destroyRequested = true;
        for (size_t i = 0; i < x->ChildCount(); ++i) stack.push_back(x->Child(i));
    }
}

void Engine::RequestDestroy(SceneObject* o) {
    // Also true for a descendant of an object already requested, which will go with its ancestor.
    if (o->destroyRequested) return;
    MarkDestroyed(o);
    destroyObjects.emplace_back(o);
}

void Engine::RequestDestroy(Component* c) {
    if (c->destroyRequested) return;
    c->destroyRequested = true;
    destroyComponents.emplace_back(c);
}

void Engine::DestroyComponentNow(Component* c) {
    // A hook may itself destroy this component, so the reference is checked after each one before
    // c is used again.
    Ref<Component> ref(c);
    c->destroyRequested = true;
    if (c->enabledCalled) {
        // Cleared before the hook, so disabling the component inside OnDisable does not call it a
        // second time.
        c->enabledCalled = false;
        c->RefreshLive();
        detail::CallHook(c, &Component::OnDisable, "OnDisable");
    }
    if (!ref) return;
    routines.StopAllOf(c);
    if (c->awoken) detail::CallHook(c, &Component::OnDestroy, "OnDestroy");
    if (!ref) return;
    auto owned = c->object->DetachComponent(c);
    // Destroying the component also takes it off the engine's lists, through its destructor.
    owned.reset();
}

void Engine::DestroyObjectNow(SceneObject* o) {
    Ref<SceneObject> ref(o);
    MarkDestroyed(o);
    // OnDisable for everything that was active, then OnDestroy, then the memory goes.
    if (o->activeInHierarchy) {
        o->activeSelf = false;
        o->RefreshActivity();
    }
    if (!ref) return;
    // Collected as references before any OnDestroy runs, since those hooks can remove components
    // or change the tree.
    std::vector<Ref<Component>> comps;
    std::vector<SceneObject*> stack{o};
    while (!stack.empty()) {
        SceneObject* x = stack.back();
        stack.pop_back();
        for (size_t i = 0; i < x->ComponentCount(); ++i) comps.emplace_back(x->ComponentAt(i));
        // Children are pushed in reverse so that the first is popped first: OnDestroy runs for
        // parents before children, and for siblings in order.
        for (size_t i = x->ChildCount(); i-- > 0;) stack.push_back(x->Child(i));
    }
    for (auto& c : comps) {
        if (!c) continue;
        routines.StopAllOf(c.Get());
        if (c && c->awoken) detail::CallHook(c.Get(), &Component::OnDestroy, "OnDestroy");
    }
    if (!ref) return;
    std::unique_ptr<SceneObject> owned;
    // A child is owned by its parent and a root by its scene, so ownership is taken back from
    // whichever holds it.
    if (o->parent) owned = o->parent->DetachChild(o);
    else if (Scene* s = o->scene) owned = s->RemoveRoot(o);
    owned.reset();
}

Scene& Engine::SceneForNewObjects() {
    // There is no active scene after the last ordinary one was unloaded, so a new one is made on
    // demand.
    if (!activeScene) {
        activeScene = &CreateScene("Main");
        activeScene->loaded = true;
    }
    return *activeScene;
}

Scene& Engine::CreateScene(const std::string& name) {
    // Scenes are held by pointer, so references to them stay valid when the vector grows.
    scenes.push_back(std::make_unique<Scene>(name));
    return *scenes.back();
}

Scene* Engine::FindScene(const std::string& name) const {
    for (auto& s : scenes)
        if (s->Name() == name && s->loaded) return s.get();
    return nullptr;
}

std::vector<Scene*> Engine::LoadedScenes() const {
    std::vector<Scene*> out;
    for (auto& s : scenes)
        if (s->loaded) out.push_back(s.get());
    return out;
}

Scene& Engine::PersistentScene() {
    if (!persistentScene) {
        persistentScene = &CreateScene("DontDestroyOnLoad");
        persistentScene->loaded = true;
    }
    return *persistentScene;
}

SceneOperationPtr Engine::LoadSceneAsync(const std::string& name, SceneBuilder builder) {
    auto op = std::make_shared<SceneOperation>();
    // Nothing is built until EndOfFrame, so the caller can still set allowSceneActivation on the
    // returned operation.
    pendingLoads.push_back({name, std::move(builder), op});
    return op;
}

SceneOperationPtr Engine::UnloadSceneAsync(Scene* scene) {
    auto op = std::make_shared<SceneOperation>();
    if (!scene) {
        // A null scene gives an operation that is already finished and failed, and nothing is
        // queued.
        op->failed = true;
        op->isDone = true;
        op->error = "no scene";
        return op;
    }
    op->scene = scene;
    pendingUnloads.push_back({scene, op});
    return op;
}

void Engine::UnloadSceneImmediate(Scene* scene) {
    auto it = std::find_if(scenes.begin(), scenes.end(), [&](auto& s) { return s.get() == scene; });
    if (it == scenes.end()) return;
    bool wasLoaded = scene->loaded;
    // Hooks may add roots while others go; repeat until the scene is empty.
    for (int guard = 0; scene->RootCount() > 0 && guard < 1000; ++guard) {
        std::vector<Ref<SceneObject>> roots;  // a root's hooks may destroy the others
        for (auto* root : scene->RootObjects()) roots.emplace_back(root);
        for (auto& root : roots)
            if (root && root->GetScene() == scene) DestroyObjectNow(root.Get());
    }
    scene->loaded = false;
    // Hooks may have created scenes and reallocated the vector, so the iterator found above can no
    // longer be used.
    it = std::find_if(scenes.begin(), scenes.end(), [&](auto& s) { return s.get() == scene; });
    // Holding the scene here keeps the pointer valid for SceneUnloaded listeners; it is freed when
    // this function returns.
    std::unique_ptr<Scene> owned = std::move(*it);
    scenes.erase(it);
    if (activeScene == scene) activeScene = nullptr;
    if (persistentScene == scene) persistentScene = nullptr;
    // Another loaded scene takes over, but not the persistent one; if none is left, the active
    // scene stays null.
    if (activeScene == nullptr) {
        for (auto& s : scenes)
            if (s->loaded && s.get() != persistentScene) { activeScene = s.get(); break; }
    }
    if (wasLoaded) SceneUnloaded.Raise(scene);
}

void Engine::NotifyActive(const char* hookName, const std::function<void(Component&)>& call) {
    // By index: a hook may destroy other components, which leaves holes in the registry.
    size_t count = registry.size();
    for (size_t i = 0; i < count && i < registry.size(); ++i) {
        Component* c = registry[i];
        if (!c || !c->IsActiveAndEnabled()) continue;
        try {
            call(*c);
        } catch (const std::exception& e) {
            Log::Exception(e, std::string(c->TypeName()) + "." + hookName);
        }
    }
}

void Engine::SetApplicationFocus(bool focus) {
    focused = focus;
    NotifyActive("OnApplicationFocus", [focus](Component& c) { c.OnApplicationFocus(focus); });
    ApplicationFocusChanged.Raise(focus);
}

void Engine::SetApplicationPause(bool paused) {
    NotifyActive("OnApplicationPause", [paused](Component& c) { c.OnApplicationPause(paused); });
    ApplicationPaused.Raise(paused);
}

void Engine::Quit() {
    // Later calls do nothing, so the quit hooks and event run once.
    if (quitRequested) return;
    quitRequested = true;
    NotifyActive("OnApplicationQuit", [](Component& c) { c.OnApplicationQuit(); });
    ApplicationQuitting.Raise();
}

void Engine::Close() {
    // Components hear of the lost focus before the quit hooks, unless focus was already gone.
    if (focused) SetApplicationFocus(false);
    Quit();
}

float Time::DeltaTime() { return static_cast<float>(Engine::Get().Time().deltaTime); }
float Time::UnscaledDeltaTime() { return static_cast<float>(Engine::Get().Time().unscaledDeltaTime); }
float Time::Elapsed() { return static_cast<float>(Engine::Get().Time().time); }
float Time::UnscaledElapsed() { return static_cast<float>(Engine::Get().Time().unscaledTime); }
long long Time::FrameCount() { return Engine::Get().Time().frameCount; }
float Time::TimeScale() { return static_cast<float>(Engine::Get().Time().timeScale); }
// A negative scale becomes 0, so scaled time can stand still but not run backwards.
void Time::SetTimeScale(float scale) { Engine::Get().Time().timeScale = scale < 0 ? 0 : scale; }

}  // namespace Platform

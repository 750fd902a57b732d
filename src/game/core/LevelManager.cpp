#include "game/core/LevelManager.h"

#include "game/boot/AssetBundlesManager.h"
#include "game/core/EventsManager.h"
#include "game/core/GameManager.h"
#include "game/core/GamePorts.h"
#include "game/core/IItemPopUp.h"
#include "game/persistence/SaveManager.h"
#include "platform/assets/Assets.h"
#include "platform/assets/Document.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/services/StateDump.h"

namespace Quillmere {
QM_REGISTER_COMPONENT(LevelManager);

using Platform::Log;
using Platform::WaitFrames;
using Platform::WaitSeconds;
using Platform::WaitUntil;

// Conditions and callbacks are named before they are awaited: GCC 12 mis-destroys a lambda
// converted to a temporary inside a co_await expression when the routine is stopped while waiting.
namespace {
// The loading window of the loading-window manager that covers a level change.
constexpr const char* LoadLevelWindow = "LoadLevel";
// It closes itself after this long, should a load never end.
constexpr float LoadingAutoClose = 30.0f;
// How long the loading window stays up after LevelLoaded, while the listeners settle the view.
constexpr float SettleAfterLoad = 0.2f;
// Unload delays below this are no delay at all.
constexpr float NoDelay = 0.001f;
// Collected / all at or above this counts as every object found (single precision).
constexpr float WonProgress = 0.9999999f;
IGameScreens& Screens() { return GamePorts::Screens(); }
EventsManager& Events() { return *EventsManager::Instance(); }
}  // namespace

bool LevelManager::IsGameRunning() {
    LevelManager* manager = Instance();
    if (!manager) return false;
    if (Screens().IsAnyGameLockingWindowOpen()) return false;
    if (manager->inMenu) return false;
    if (Screens().IsAnyLoadingWindowOpen()) return false;
    // Nothing counts against a level that is loading or gone.
    if (manager->IsLoading() || !manager->currentLevel()) return false;
    return true;
}

ILevelScene* LevelManager::currentLevel() const {
    Platform::Component* c = levelComponent.Get();
    if (!c || c->IsDestroyed()) return nullptr;
    return dynamic_cast<ILevelScene*>(c);
}

std::string LevelManager::lastLevelID() { return VeskSaveSystem::SaveManager::LikePlayerPrefs().GetString("LastLevelID", ""); }

void LevelManager::Describe(Platform::FieldVisitor& f) {
    f("ItemPopUpInfo", ItemPopUpInfo);
    f("UnloadLevelAfter", UnloadLevelAfter);
}

void LevelManager::Awake() {
    SimpleSingleton::Awake();
    // Read through Instance(), so the dump describes the manager the game uses.
    dumpSections += Platform::StateDump::Register("inMenu", [] {
        LevelManager* manager = Instance();
        return manager ? Platform::StateDump::Value(manager->InMenu()) : Platform::StateDump::Value(nullptr);
    });
    dumpSections += Platform::StateDump::Register("gameRunning", [] {
        return Instance() ? Platform::StateDump::Value(IsGameRunning()) : Platform::StateDump::Value(nullptr);
    });
    dumpSections += Platform::StateDump::Register("level", [] {
        LevelManager* manager = Instance();
        LevelSO* so = manager ? manager->currentLevelSO() : nullptr;
        return so ? Platform::StateDump::Value(so->AssetName()) : Platform::StateDump::Value(nullptr);
    });
}

void LevelManager::Start() {
    collectedSubscription = Events().HiddenObjectCollected.Add([this](SpritePtr sprite) { CheckWin(sprite); });
    loadedSubscription = Events().LevelLoaded.Add(
        [this](LevelSO*, ILevelScene*, std::shared_ptr<EpisodeData>) { CheckWin(); });
    // A level scene unloaded by anyone leaves no current level behind.
    sceneUnloadedSubscription = Platform::Engine::Get().SceneUnloaded.Add([this](Platform::Scene* scene) {
        if (scene == levelScene) ForgetScene();
    });
}

void LevelManager::Update() {
    if (IsGameRunning()) episodePlayTime += Platform::Time::DeltaTime();
}

void LevelManager::ForgetScene() {
    levelScene = nullptr;
    levelComponent.Reset();
}

void LevelManager::LoadLevel(LevelSO* level, std::shared_ptr<EpisodeData> data, bool useAnimation) {
    if (loadLevelCor.IsRunning()) return;
    if (!level) {
        Log::Error("LoadLevel called without a level");
        return;
    }
    loadLevelCor = StartRoutine(LoadLevelRoutine(level, std::move(data), useAnimation), "LoadLevel " + level->AssetName());
}

void LevelManager::Reload() {
    if (!levelSO) {
        Log::Warning("Reload without a current level");
        return;
    }
    LoadLevel(levelSO, levelData, true);
}

Platform::Routine LevelManager::LoadLevelRoutine(LevelSO* level, std::shared_ptr<EpisodeData> data, bool useAnimation) {
    // A pack that is not on the device yet is fetched; the player is told and picks the level again.
    if (!level->IsDownloaded()) {
        AssetBundlesManager::ForceDownloadAssetBundle(level->Scene);
        Screens().ShowInfo("PopUp.Logs.LevelNotDownloadedYet", "");
        co_return;
    }
    // Listeners see the level as it is before the load (the previous one, or none).
    Events().LevelStartLoad.Raise(levelSO, currentLevel(), data);
    // Stored before the scene loads, so a quit during loading still counts the challenge as played.
    if (auto challenge = std::dynamic_pointer_cast<ChallengeData>(data)) challenge->SetWasPlayed(true);
    if (inMenu) LeaveMenu(useAnimation);

    auto result = std::make_shared<SceneLoadResult>();
    co_await LoadSceneRoutine(level, result);
    if (!result->ok) {
        FailLoad(level);
        co_return;
    }
    // The win windows call Reload() and then OnWin(): the counter must be raised before the
    // scene builds the episode it designates.
    co_await WaitFrames(1);

    if (!HandOver(level, data)) {
        FailLoad(level);
        co_return;
    }
    VeskSaveSystem::SaveManager::LikePlayerPrefs().SetString("LastLevelID", level->AssetName());
    // From here on a new load may start; this one only announces and uncovers the level.
    loadLevelCor = {};
    co_await WaitFrames(1);
    episodePlayTime = 0;
    Events().LevelLoaded.Raise(levelSO, currentLevel(), data);
    co_await WaitSeconds(SettleAfterLoad);
    Screens().CloseLoadingWindow(LoadLevelWindow);
    Screens().OpenGameCanvas();
}

void LevelManager::LeaveMenu(bool useAnimation) {
    Events().StartGoingToLevel.Raise();
    if (useAnimation) {
        // The loading window covers the change; the game canvas opens once the level is in.
        Screens().OpenLoadingWindow(LoadLevelWindow, true, LoadingAutoClose);
        Screens().CloseMenuCanvas();
    } else {
        Screens().CloseMenuCanvas();
        Screens().OpenGameCanvas();
    }
    inMenu = false;
}

ILevelScene* LevelManager::FindSceneLevel(Platform::Component*& component) const {
    component = nullptr;
    if (!levelScene || levelScene->RootCount() == 0) return nullptr;
    // The level sits on the scene's first root object.
    for (Platform::Component* c : levelScene->Root(0)->GetComponents<Platform::Component>()) {
        if (auto* scene = dynamic_cast<ILevelScene*>(c)) {
            component = c;
            return scene;
        }
    }
    return nullptr;
}

bool LevelManager::HandOver(LevelSO* level, const std::shared_ptr<EpisodeData>& data) {
    Platform::Component* component = nullptr;
    ILevelScene* scene = FindSceneLevel(component);
    if (!scene) {
        Log::Error("Level scene of <" + level->Scene + "> has no Level on its first root object");
        return false;
    }
    levelSO = level;
    levelData = data;
    levelComponent = component;
    bool built = false;
    try {
        built = scene->Init(levelSO, data);
    } catch (const std::exception& e) {
        Log::Exception(e, "Level.Init of <" + level->Scene + ">");
    } catch (...) {
        Log::Exception("unknown exception", "Level.Init of <" + level->Scene + ">");
    }
    if (built) return true;
    // A level with nothing to play is not kept: FailLoad takes its scene and pack away.
    Log::Error("Level <" + level->Scene + "> could not build the episode to play");
    levelSO = nullptr;
    levelData = nullptr;
    return false;
}

Platform::Routine LevelManager::LoadSceneRoutine(LevelSO* level, std::shared_ptr<SceneLoadResult> result) {
    // An unload that the menu started must finish before its level can be kept or loaded again.
    if (unloadCor.IsRunning()) co_await unloadCor;
    // The same level stays loaded: HandOver initialises its Level again with the new descriptor.
    // This is how Reload moves to the next episode or restarts a challenge.
    if (level == levelSO && levelScene) {
        result->ok = true;
        co_return;
    }
    co_await UnloadRoutine(0);

    auto delivered = std::make_shared<std::shared_ptr<ContentPack>>();
    AssetBundlesManager::BundleEvent receive = [delivered](std::shared_ptr<ContentPack> pack) { *delivered = std::move(pack); };
    Platform::RoutineHandle request = AssetBundlesManager::RequestAssetBundle(level->Scene, receive);
    co_await request;
    std::shared_ptr<ContentPack> pack = *delivered;
    if (!pack || pack->FirstScene().empty()) {
        Log::Error("Failed to load level <" + level->Scene + "> from AssetBundle!");
        co_return;
    }

    // The pack's first scene, next to the scenes that stay (the main scene, the kept objects).
    Platform::SceneOperationPtr op = Platform::Assets::Get().LoadScene(pack->FirstScene());
    std::function<bool()> loaded = [op] { return op->isDone; };
    co_await WaitUntil(loaded);
    if (op->failed || !op->scene) {
        Log::Error("Failed to load level <" + level->Scene + "> from AssetBundle!");
        Platform::RoutineHandle unload = AssetBundlesManager::RequestUnloadAssetBundle(level->Scene, true);
        co_await unload;
        co_return;
    }
    // The scene this load made, rather than "the last loaded scene", which another load may be.
    levelScene = op->scene;
    result->ok = true;
}

void LevelManager::FailLoad(LevelSO* level) {
    // The flow stays usable: no routine is left holding the guard, and the player is back in the
    // menu, where the level can be chosen again, with the information window saying why.
    loadLevelCor = {};
    if (levelScene && levelSO != level) {
        // A scene was loaded but could not be played: take it and its pack away again.
        Platform::Engine::Get().UnloadSceneAsync(levelScene);
        ForgetScene();
        AssetBundlesManager::RequestUnloadAssetBundle(level->Scene, true);
    }
    Screens().CloseLoadingWindow(LoadLevelWindow);
    if (!inMenu) {
        Events().StartGoingToMenu.Raise();
        inMenu = true;
        Screens().CloseGameCanvas();
        Screens().OpenMenuCanvas(LevelsTab);
    }
    Screens().ShowInfo(LevelLoadFailedKey, "");
}

Platform::Routine LevelManager::UnloadRoutine(float delay) {
    if (!levelSO) {
        if (levelScene) {  // a scene without a level (a failed load) goes too
            Platform::Engine::Get().UnloadSceneAsync(levelScene);
            ForgetScene();
        }
        co_return;
    }
    Screens().OpenLoadingWindow(LoadLevelWindow, true, LoadingAutoClose);
    // The menu's delay lets its opening animation start before the level's objects go.
    if (delay >= NoDelay) co_await WaitSeconds(delay);
    LevelSO* level = levelSO;
    if (levelScene) {
        Platform::SceneOperationPtr op = Platform::Engine::Get().UnloadSceneAsync(levelScene);
        // Nothing may play against the level from here on, though its objects go at the frame's end.
        ForgetScene();
        std::function<bool()> unloaded = [op] { return op->isDone; };
        co_await WaitUntil(unloaded);
    }
    // The pack goes with every object made from it.
    Platform::RoutineHandle unloadPack = AssetBundlesManager::RequestUnloadAssetBundle(level->Scene, true);
    co_await unloadPack;
    levelSO = nullptr;
    levelData = nullptr;
    Log::Info("UnloadUnusedAssets complete");
    Screens().CloseLoadingWindow(LoadLevelWindow);
}

void LevelManager::UnloadCurrentLevel(float delay) { unloadCor = StartRoutine(UnloadRoutine(delay), "UnloadCurrentLevel"); }

void LevelManager::OpenMenu(int tabIndex) {
    if (inMenu) return;
    // The carrier episode's objects are saved while they still exist.
    if (std::dynamic_pointer_cast<CarrierData>(levelData))
        if (ILevelScene* scene = currentLevel()) scene->SaveEpisodeState();
    Events().StartGoingToMenu.Raise();
    inMenu = true;
    Screens().OpenMenuCanvas(tabIndex);
    Screens().CloseGameCanvas();
    UnloadCurrentLevel(UnloadLevelAfter);
}

void LevelManager::StartLevel() {
    if (ILevelScene* scene = currentLevel()) scene->SetEpisodeStarted();
    if (auto challenge = std::dynamic_pointer_cast<ChallengeData>(levelData))
        GamePorts::Analytics().ChallengeStarted(challenge->GroupIndex, challenge->Index());
}

void LevelManager::CheckWin(const SpritePtr&) {
    ILevelScene* scene = currentLevel();
    if (!scene) return;
    // NaN (an episode without objects) never passes.
    if (scene->ObjectsProgress() >= WonProgress) Win();
}

void LevelManager::Win() {
    Events().LevelWon.Raise();
    Screens().OpenWinWindow(levelSO, levelData);
}

void LevelManager::OnWin() {
    if (!levelData || !levelSO) return;
    if (std::dynamic_pointer_cast<CarrierData>(levelData)) {
        GameManager* game = GameManager::Instance();
        int levelNumber = game ? game->LevelNumber(levelSO) : 0;
        int current = levelSO->CurrentEpisode();
        GamePorts::Analytics().EpisodeCompleted(levelNumber, current + levelSO->EpisodeVisualOffset + 1, episodePlayTime);
        levelSO->SetCurrentEpisode(current + 1);
    } else if (auto challenge = std::dynamic_pointer_cast<ChallengeData>(levelData)) {
        GamePorts::Analytics().ChallengeCompleted(challenge->GroupIndex, challenge->Index(), episodePlayTime);
        challenge->SetCompleted(true);
    }
}

void LevelManager::ShowItemPopUp(SpritePtr sprite, Platform::SceneObject* object) {
    StartRoutine(ShowItemPopUpRoutine(std::move(sprite), object), "ShowItemPopUp");
}

Platform::Routine LevelManager::ShowItemPopUpRoutine(SpritePtr sprite, Platform::Ref<Platform::SceneObject> object) {
    if (!ItemPopUpInfo) {
        Log::Warning("LevelManager has no ItemPopUpInfo template");
        co_return;
    }
    Platform::Ref<Platform::SceneObject> popUp = Platform::Instantiate(*ItemPopUpInfo, Platform::Vec3{1000, 1000, 1000});
    if (!popUp) co_return;
    popUp->GetTransform().SetLocalEulerAngles({0, 0, 0});
    IItemPopUp* bubble = nullptr;
    for (Platform::Component* c : popUp->GetComponents<Platform::Component>())
        if ((bubble = dynamic_cast<IItemPopUp*>(c))) break;
    if (Platform::SceneObject* room = Screens().OpenedRoom()) {
        popUp->SetParent(room);
        if (bubble) {
            bubble->DisableCameraScaling();
            bubble->SetDestroyDelay(1.0f);
        }
        popUp->GetTransform().SetLocalScale({2, 2, 2});
    }
    if (bubble) bubble->Init(sprite);
    co_await WaitFrames(1);
    if (popUp && object) popUp->GetTransform().SetPosition(object->GetTransform().Position());
}

}  // namespace Quillmere

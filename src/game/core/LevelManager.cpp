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

namespace Quillmere {
QM_REGISTER_COMPONENT(LevelManager);

using Platform::Log;
using Platform::WaitFrames;
using Platform::WaitSeconds;
using Platform::WaitUntil;

// Conditions and callbacks are named before they are awaited: GCC 12 mis-destroys a lambda
// converted to a temporary inside a co_await expression when the routine is stopped while waiting.
namespace {
constexpr const char* LoadLevelWindow = "LoadLevel";
constexpr float LoadingAutoClose = 30.0f;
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
    // 1. The pack must be on the device; a later call starts a new attempt.
    if (!level->IsDownloaded()) {
        AssetBundlesManager::ForceDownloadAssetBundle(level->Scene);
        Screens().ShowInfo("PopUp.Logs.LevelNotDownloadedYet", "");
        co_return;
    }
    // 2.
    Events().LevelStartLoad.Raise(levelSO, currentLevel(), data);
    if (auto challenge = std::dynamic_pointer_cast<ChallengeData>(data)) challenge->SetWasPlayed(true);
    // 3.
    if (inMenu) {
        Events().StartGoingToLevel.Raise();
        if (useAnimation) {
            Screens().OpenLoadingWindow(LoadLevelWindow, true, LoadingAutoClose);
            Screens().CloseMenuCanvas();
        } else {
            Screens().CloseMenuCanvas();
            Screens().OpenGameCanvas();
        }
        inMenu = false;
    }
    // 4.
    auto result = std::make_shared<SceneLoadResult>();
    co_await LoadSceneRoutine(level, result);
    if (!result->ok) {
        FailLoad(level);
        co_return;
    }
    // The win windows call Reload() and then OnWin(): the counter must be raised before the
    // scene builds the episode it designates.
    co_await WaitFrames(1);
    // 5.
    ILevelScene* scene = nullptr;
    Platform::Component* sceneComponent = nullptr;
    if (levelScene && levelScene->RootCount() > 0) {
        for (Platform::Component* c : levelScene->Root(0)->GetComponents<Platform::Component>()) {
            if (auto* s = dynamic_cast<ILevelScene*>(c)) {
                scene = s;
                sceneComponent = c;
                break;
            }
        }
    }
    if (!scene) {
        Log::Error("Level scene of <" + level->Scene + "> has no Level on its first root object");
        FailLoad(level);
        co_return;
    }
    levelSO = level;
    levelData = data;
    levelComponent = sceneComponent;
    scene->Init(levelSO, data);
    VeskSaveSystem::SaveManager::LikePlayerPrefs().SetString("LastLevelID", level->AssetName());
    loadLevelCor = {};
    co_await WaitFrames(1);
    // 6.
    episodePlayTime = 0;
    Events().LevelLoaded.Raise(levelSO, currentLevel(), data);
    co_await WaitSeconds(0.2f);
    // 7.
    Screens().CloseLoadingWindow(LoadLevelWindow);
    Screens().OpenGameCanvas();
}

Platform::Routine LevelManager::LoadSceneRoutine(LevelSO* level, std::shared_ptr<SceneLoadResult> result) {
    // An unload that the menu started must finish before its level can be kept or loaded again.
    if (unloadCor.IsRunning()) co_await unloadCor;
    // 1. The same level stays: the scene's level is initialised again with the new descriptor.
    if (level == levelSO && levelScene) {
        result->ok = true;
        co_return;
    }
    // 2.
    co_await UnloadRoutine(0);
    // 3.
    auto delivered = std::make_shared<std::shared_ptr<ContentPack>>();
    AssetBundlesManager::BundleEvent receive = [delivered](std::shared_ptr<ContentPack> pack) { *delivered = std::move(pack); };
    Platform::RoutineHandle request = AssetBundlesManager::RequestAssetBundle(level->Scene, receive);
    co_await request;
    std::shared_ptr<ContentPack> pack = *delivered;
    // 4.
    if (!pack || pack->FirstScene().empty()) {
        Log::Error("Failed to load level <" + level->Scene + "> from AssetBundle!");
        co_return;
    }
    // 5.
    Platform::SceneOperationPtr op = Platform::Assets::Get().LoadScene(pack->FirstScene());
    std::function<bool()> loaded = [op] { return op->isDone; };
    co_await WaitUntil(loaded);
    if (op->failed || !op->scene) {
        Log::Error("Failed to load level <" + level->Scene + "> from AssetBundle!");
        Platform::RoutineHandle unload = AssetBundlesManager::RequestUnloadAssetBundle(level->Scene, true);
        co_await unload;
        co_return;
    }
    // 6. The scene this load made (the most recently loaded one).
    levelScene = op->scene;
    result->ok = true;
}

void LevelManager::FailLoad(LevelSO* level) {
    // The flow stays usable: no routine is left holding the guard, and the player is back in the
    // menu, where the level can be chosen again.
    loadLevelCor = {};
    if (levelScene && levelSO != level) {
        // A scene was loaded but could not be used: take it and its pack away again.
        Platform::Engine::Get().UnloadSceneAsync(levelScene);
        ForgetScene();
        AssetBundlesManager::RequestUnloadAssetBundle(level->Scene, true);
    }
    Screens().CloseLoadingWindow(LoadLevelWindow);
    if (!inMenu) {
        Events().StartGoingToMenu.Raise();
        inMenu = true;
        Screens().CloseGameCanvas();
        Screens().OpenMenuCanvas(2);
    }
    Screens().ShowInfo(LevelLoadFailedKey, "");
}

Platform::Routine LevelManager::UnloadRoutine(float delay) {
    // 1.
    if (!levelSO) {
        if (levelScene) {  // a scene without a level (a failed load) goes too
            Platform::Engine::Get().UnloadSceneAsync(levelScene);
            ForgetScene();
        }
        co_return;
    }
    // 2.
    Screens().OpenLoadingWindow(LoadLevelWindow, true, LoadingAutoClose);
    // 3.
    if (delay >= 0.001f) co_await WaitSeconds(delay);
    LevelSO* level = levelSO;
    // 4. Nothing may play against the level from here on.
    if (levelScene) {
        Platform::SceneOperationPtr op = Platform::Engine::Get().UnloadSceneAsync(levelScene);
        ForgetScene();
        std::function<bool()> unloaded = [op] { return op->isDone; };
        co_await WaitUntil(unloaded);
    }
    // 5.
    Platform::RoutineHandle unloadPack = AssetBundlesManager::RequestUnloadAssetBundle(level->Scene, true);
    co_await unloadPack;
    // 6.
    levelSO = nullptr;
    levelData = nullptr;
    Log::Info("UnloadUnusedAssets complete");
    Screens().CloseLoadingWindow(LoadLevelWindow);
}

void LevelManager::UnloadCurrentLevel(float delay) { unloadCor = StartRoutine(UnloadRoutine(delay), "UnloadCurrentLevel"); }

void LevelManager::OpenMenu(int tabIndex) {
    if (inMenu) return;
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
    if (scene->ObjectsProgress() >= 0.9999999f) Win();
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

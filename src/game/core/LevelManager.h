#pragma once
// The spine of play: loads a level's scene from its content pack (or keeps it when the same
// level is loaded again), hands the episode descriptor to the scene's level, counts play time,
// decides when an episode is won, applies the win, reloads for the next episode and returns
// to the menu. At most one load runs at a time; requests during a load are dropped.
//
// IsGameRunning() is the single test of whether play is active: hidden objects, spawners,
// tools and timers do nothing while it is false. It is false in the menu, while a load runs,
// while no level is current, and while a play-locking or loading window is open.
//
// Windows and canvases are reached through GamePorts::Screens(), analytics through
// GamePorts::Analytics(); the scene's level through ILevelScene.
#include <memory>
#include <string>

#include "game/core/CoreTypes.h"
#include "game/core/EpisodeData.h"
#include "game/core/ILevelScene.h"
#include "game/core/LevelSO.h"
#include "game/core/SimpleSingleton.h"
#include "platform/assets/AssetRef.h"
#include "platform/engine/Event.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Scene.h"

namespace Quillmere {

class LevelManager : public VeskPack::SimpleSingleton<LevelManager> {
public:
    QM_TYPE(LevelManager)

    // The title of the information window when a level could not be loaded or played.
    static constexpr const char* LevelLoadFailedKey = "PopUp.Logs.LevelLoadFailed";
    // The menu tab of the level list, where OpenMenu() and a failed load lead.
    static constexpr int LevelsTab = 2;

    Platform::TemplateRef ItemPopUpInfo;  // the found object's name bubble
    float UnloadLevelAfter = 0.2f;                      // seconds before the menu unloads the level

    static bool IsGameRunning();

    ILevelScene* currentLevel() const;
    Platform::Scene* currentLevelScene() const { return levelScene; }
    LevelSO* currentLevelSO() const { return levelSO; }
    const std::shared_ptr<EpisodeData>& currentLevelData() const { return levelData; }
    bool InMenu() const { return inMenu; }
    // Whether a load routine is running (up to the moment the episode is handed to the scene).
    bool IsLoading() const { return loadLevelCor.IsRunning(); }
    float episodePlayTime = 0;

    void LoadLevel(LevelSO* level, std::shared_ptr<EpisodeData> data, bool useAnimation);
    void Reload();
    void StartLevel();
    void CheckWin(const SpritePtr& sprite = nullptr);
    void Win();
    void OnWin();
    void OpenMenu() { OpenMenu(LevelsTab); }
    void OpenMenu(int tabIndex);
    void UnloadCurrentLevel(float delay);
    // Shows the found object's name bubble over the object (started by the level's collect routine).
    void ShowItemPopUp(SpritePtr sprite, Platform::SceneObject* object);
    static std::string lastLevelID();

    void Describe(Platform::FieldVisitor& f) override;
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    struct SceneLoadResult {
        bool ok = false;
    };
    Platform::Routine LoadLevelRoutine(LevelSO* level, std::shared_ptr<EpisodeData> data, bool useAnimation);
    Platform::Routine LoadSceneRoutine(LevelSO* level, std::shared_ptr<SceneLoadResult> result);
    Platform::Routine UnloadRoutine(float delay);
    Platform::Routine ShowItemPopUpRoutine(SpritePtr sprite, Platform::Ref<Platform::SceneObject> object);
    // Closes the menu for the level, behind the loading window when animated.
    void LeaveMenu(bool useAnimation);
    // The level on the loaded scene's first root object, with the component that carries it.
    ILevelScene* FindSceneLevel(Platform::Component*& component) const;
    // Makes the loaded scene's level current and has it build the episode; false (logged) when
    // it has no level, its Init throws or it builds nothing to play.
    bool HandOver(LevelSO* level, const std::shared_ptr<EpisodeData>& data);
    // Leaves a load that could not finish: back to the menu, with the information window.
    void FailLoad(LevelSO* level);
    void ForgetScene();

    Platform::Ref<Platform::Component> levelComponent;
    Platform::Scene* levelScene = nullptr;
    LevelSO* levelSO = nullptr;
    std::shared_ptr<EpisodeData> levelData;
    Platform::RoutineHandle loadLevelCor;
    Platform::RoutineHandle unloadCor;
    bool inMenu = true;
    Platform::Subscription collectedSubscription;
    Platform::Subscription loadedSubscription;
    Platform::Subscription sceneUnloadedSubscription;
    // "inMenu", "gameRunning" and "level" of the driver's dump.
    Platform::SubscriptionBag dumpSections;
};

}  // namespace Quillmere

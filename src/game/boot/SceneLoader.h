#pragma once
// The generic scene loader: a button that loads a scene (or reloads the current one), directly or
// through the "LoadingScreen" scene, whose LoadingScreenUI shows the progress of the load. A load
// replaces the loaded scenes; the objects kept across loads stay.
#include <string>

#include "game/core/GeneralSingleton.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Scene.h"

namespace Platform {
class Image;
class Text;
}  // namespace Platform

namespace VeskPack::Load {

class SceneLoader {
public:
    static inline std::string loadingScreenID = "LoadingScreen";
    // With assync the scene goes through the loading screen; either way it replaces the loaded scenes.
    static void LoadNewScene(const std::string& ID, bool assync);
    static void ReloadScene(bool assync);
    // Loads a scene and, once it is there, unloads every other scene but the kept one.
    static Platform::SceneOperationPtr LoadReplacing(const std::string& name);
};

// Remembers, across the loading screen, which scene to load next.
class AssyncLoadSceneManager : public VeskPack::GeneralSingleton<AssyncLoadSceneManager> {
public:
    QM_TYPE(AssyncLoadSceneManager)
    std::string SceneID;
    void Describe(Platform::FieldVisitor& f) override;
};

class LoadingSceneButton : public Platform::Component {
public:
    QM_TYPE(LoadingSceneButton)
    enum class LoadTypes { Assync = 0, Linear = 1 };
    enum class SceneTypes { LoadNewScene = 0, ReloadThisScene = 1 };
    LoadTypes LoadType = LoadTypes::Assync;
    SceneTypes SceneType = SceneTypes::LoadNewScene;
    std::string SceneName;

    void Click();
    void Start() override;
    void Describe(Platform::FieldVisitor& f) override;

private:
    Platform::Subscription click;
};

class LoadingScreenUI : public Platform::Component {
public:
    QM_TYPE(LoadingScreenUI)
    Platform::Ref<Platform::Image> LoadingBar;
    Platform::Ref<Platform::Text> LoadingText;
    Platform::SceneOperationPtr operation;

    void Start() override;
    void Describe(Platform::FieldVisitor& f) override;

private:
    Platform::Routine Loading();
};

}  // namespace VeskPack::Load

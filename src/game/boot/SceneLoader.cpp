/*
 * Replaces the loaded scenes with another one, directly or by way of the loading screen. A button
 * click ends in LoadNewScene, which either calls LoadReplacing on the target or stores the
 * target's name in AssyncLoadSceneManager and loads the loading screen. There LoadingScreenUI
 * reads the name back and calls LoadReplacing a second time, so SceneID has to be set before that
 * screen reads it.
 */
#include "game/boot/SceneLoader.h"

#include <algorithm>

#include "platform/assets/Assets.h"
#include "platform/assets/Field.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/text/Format.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

QM_ENUM_NAMES(VeskPack::Load::LoadingSceneButton::LoadTypes, {VeskPack::Load::LoadingSceneButton::LoadTypes::Assync, "Assync"},
              {VeskPack::Load::LoadingSceneButton::LoadTypes::Linear, "Linear"});
QM_ENUM_NAMES(VeskPack::Load::LoadingSceneButton::SceneTypes,
              {VeskPack::Load::LoadingSceneButton::SceneTypes::LoadNewScene, "LoadNewScene"},
              {VeskPack::Load::LoadingSceneButton::SceneTypes::ReloadThisScene, "ReloadThisScene"});

namespace VeskPack::Load {
QM_REGISTER_COMPONENT(AssyncLoadSceneManager);
QM_REGISTER_COMPONENT(LoadingSceneButton);
QM_REGISTER_COMPONENT(LoadingScreenUI);

using Platform::Log;

Platform::SceneOperationPtr SceneLoader::LoadReplacing(const std::string& name) {
    Platform::Engine& engine = Platform::Engine::Get();
    // Taken before the request, so only scenes present now are unloaded later; one that another
    // caller loads in the meantime is not in the list and stays.
    std::vector<Platform::Scene*> old = engine.LoadedScenes();
    Platform::Scene* kept = &engine.PersistentScene();
    Platform::SceneOperationPtr op = Platform::Assets::Get().LoadScene(name);
    // The scenes that were there go once the new one is built (a failed load keeps them).
    auto subscription = std::make_shared<Platform::Subscription>();
    *subscription = engine.SceneLoaded.Add([op, old, kept, subscription](Platform::Scene* scene) {
        if (scene != op->scene) return;
        Platform::Engine& e = Platform::Engine::Get();
        for (Platform::Scene* s : old) {
            // Read anew for each old scene, because one may have been unloaded since the snapshot;
            // its pointer must then not reach the engine.
            std::vector<Platform::Scene*> now = e.LoadedScenes();
            if (s != kept && s != scene && std::find(now.begin(), now.end(), s) != now.end()) e.UnloadSceneAsync(s);
        }
        subscription->Reset();
    });
    return op;
}

void SceneLoader::LoadNewScene(const std::string& ID, bool assync) {
    if (assync) {
        AssyncLoadSceneManager::Instance()->SceneID = ID;
        LoadReplacing(loadingScreenID);
    } else {
        LoadReplacing(ID);
    }
}

void SceneLoader::ReloadScene(bool assync) {
    Platform::Scene* active = Platform::Engine::Get().ActiveScene();
    if (!active) {
        Platform::Log::Error("SceneLoader: no scene is active, so there is none to reload");
        return;
    }
    // A reload is an ordinary load of the active scene's name, so other scenes loaded beside it
    // are replaced too.
    LoadNewScene(active->Name(), assync);
}

void AssyncLoadSceneManager::Describe(Platform::FieldVisitor& f) { f("SceneID", SceneID); }

void LoadingSceneButton::Describe(Platform::FieldVisitor& f) {
    f("LoadType", LoadType);
    f("SceneType", SceneType);
    f("SceneName", SceneName);
}

void LoadingSceneButton::Start() {
    if (auto* button = Object().GetComponent<Platform::Button>()) click = button->onClick.Add([this] { Click(); });
}

void LoadingSceneButton::Click() {
    bool assync = LoadType == LoadTypes::Assync;
    if (SceneType == SceneTypes::ReloadThisScene) {
        SceneLoader::ReloadScene(assync);
    } else if (SceneName.empty()) {
        Log::Error("No scene selected in the button : " + Object().Name());
    } else {
        SceneLoader::LoadNewScene(SceneName, assync);
    }
}

void LoadingScreenUI::Describe(Platform::FieldVisitor& f) {
    f("LoadingBar", LoadingBar);
    f("LoadingText", LoadingText);
}

void LoadingScreenUI::Start() { StartRoutine(Loading(), "LoadingScreenUI.Loading"); }

Platform::Routine LoadingScreenUI::Loading() {
    co_await Platform::WaitSeconds(1);
    std::string id = AssyncLoadSceneManager::Instance()->SceneID;
    if (id.empty()) {
        Log::Error("No Scene Selected");
        co_return;
    }
    operation = SceneLoader::LoadReplacing(id);
    // The loop follows its own copy, so a change to the public field does not affect it.
    Platform::SceneOperationPtr op = operation;
    for (;;) {
        // A progress of 0.9 already counts as full: 0.45 gives a bar of 0.5 and the text "Loading:
        // 50%", and anything above 0.9 is clamped to 1.
        float bar = std::clamp(op->progress / 0.9f, 0.0f, 1.0f);
        if (Platform::Image* image = LoadingBar.Get()) image->fillAmount = bar;
        if (Platform::Text* text = LoadingText.Get()) text->SetText("Loading: " + Platform::Format("{0:0}%", bar * 100));
        // Tested after drawing, so the final progress is still shown.
        if (op->isDone) break;
        co_await Platform::WaitFrames(1);
    }
}

}  // namespace VeskPack::Load

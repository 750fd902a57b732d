#pragma once
// The windows that hide loading after the launch.
//   LoadWindow          a cover window with a progress bar (the level flow's "LoadLevel"): it
//                       closes itself after MaxOpenTime, and its bar can follow a canned curve.
//   LoadWindowManager   finds a LoadWindow by name; the screens' loading-window calls reach it.
//   LoadingWindow       a spare loading window with a filled bar.
//   LoadCanvas          the planet loading canvas: an animated cover between the menu and a level
//                       (animation events call OnLoaded / OnUnloaded; without an animator they
//                       follow a frame later).
#include <string>
#include <vector>

#include "game/core/SimpleSingleton.h"
#include "game/ui/WindowBehaviour.h"
#include "platform/anim/AnimationCurve.h"
#include "platform/engine/Event.h"
#include "platform/engine/Routine.h"

namespace Platform {
class Animator;
class Image;
}  // namespace Platform

namespace Quillmere {

class LevelSO;
class ProgressBar;

class LoadWindow : public VeskPack::UI::WindowBehaviour {
public:
    QM_TYPE(LoadWindow)

    float MaxOpenTime = 10;
    Platform::Ref<Quillmere::ProgressBar> ProgressBar;
    bool simulateLoad = false;
    float SumilateLoadDuration = 0.5f;
    std::vector<Platform::AnimationCurve> LoadCurves;

    // Stores simulate; a positive autoCloseTime replaces MaxOpenTime; opens the window.
    void Open(bool simulate, float autoCloseTime);
    using WindowBehaviour::Open;
    void UpdateBar(float value, const std::string& text, bool ignoreAnim);
    bool IsOpenOrOpening();

    void OnOpen() override;
    void OnClose() override;
    void Describe(Platform::FieldVisitor& f) override;

private:
    Platform::Routine AutoClose(float seconds);
    Platform::RoutineHandle autoClose;
    Platform::RoutineHandle simulate;
};

class LoadWindowManager : public VeskPack::SimpleSingleton<LoadWindowManager> {
public:
    QM_TYPE(LoadWindowManager)
    struct WindowById {
        std::string Name;
        Platform::Ref<LoadWindow> Window;
        void Describe(Platform::FieldVisitor& f);
    };
    std::vector<WindowById> Windows;

    // The window of the first entry named id; when there is none (or its window is gone) logs
    // "Cant find load window with id: " + id and gives the first entry's window (null without entries).
    LoadWindow* GetWindow(const std::string& id);
    // Any listed window that exists is open or opening.
    static bool IsAnyWindowOpen();
    // What the screens' loading-window calls do: open or close the named window.
    static void OpenWindow(const std::string& id, bool simulate, float autoCloseTime);
    static void CloseWindow(const std::string& id);

    void Describe(Platform::FieldVisitor& f) override;
};

class LoadingWindow : public VeskPack::SimpleSingleton<LoadingWindow> {
public:
    QM_TYPE(LoadingWindow)
    bool simulateLoad = true;
    float SumilateLoadDuration = 0.5f;
    std::vector<Platform::AnimationCurve> LoadCurves;
    Platform::Ref<Platform::Image> Bar;

    void Open();
    void Close();
    void UpdateBar(float value);
    // Sets the bar only when it does not follow the canned curve.
    void UpdateBarExternal(float value);

    void Describe(Platform::FieldVisitor& f) override;

private:
    Platform::RoutineHandle simulate;
};

class LoadCanvas : public VeskPack::SimpleSingleton<LoadCanvas> {
public:
    QM_TYPE(LoadCanvas)
    Platform::Ref<Platform::Animator> Animator;
    Platform::Ref<Platform::Image> Planet;
    int _index = 0;
    bool isLoading = false;

    void Load(LevelSO* forLevel);
    void OnLoaded();
    void Unload(int index, LevelSO* forLevel);
    void OnUnloaded();

    void Start() override;
    void Describe(Platform::FieldVisitor& f) override;

private:
    bool Animated() const;
    void ShowPlanet(LevelSO* level);
    Platform::Subscription levelLoaded;
    Platform::RoutineHandle follow;
};

}  // namespace Quillmere

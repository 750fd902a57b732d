#pragma once
// The launch screen of the start scene. On its first frame it shows a progress bar and starts
// the loading sequence: the main scene is loaded additively in the background (held back before
// it appears), the sequence waits for the save's start-up (isDone), the text tables and the
// start-up content packs (AssetBundlesManager::AllAssetsLoaded), and then either reveals the
// menu (a player who finished the first guide, or whose saves need a choice) or drops a new
// player straight into the first level. It ends by hiding its visuals and unloading its scene.
//
// The bar follows a canned curve (simulateLoad) or eases toward the real progress; the screen
// goes as soon as the launch is done (a canned bar still running is shown full for that last
// frame, so it never vanishes part-way). A first
// level that cannot be loaded (its pack failed, the level scene is broken) never leaves the
// player behind the loading screen: a notice offers to try again or to go to the menu.
//
// What it is doing is in BootStatus, which the driver's dump shows as "boot".
#include <string>
#include <vector>

#include "platform/anim/AnimationCurve.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Scene.h"

namespace Platform {
class Button;
class Image;
class Text;
}  // namespace Platform
namespace VeskPack::UI {
class Window;
}

namespace Quillmere {

class LevelSO;

// Where the launch is, for the dump, the first-playable-frame measure and tests.
struct BootStatus {
    std::string stage = "none";  // none, waiting, loadingMain, waitingForSave, waitingForTexts,
                                 // waitingForPacks, revealingMenu, downloadingFirstLevel,
                                 // loadingFirstLevel, firstLevelFailed, mainSceneFailed, done
    std::string outcome;         // "menu" or "level" once the loading screen is gone
    float bar = 0;               // the bar as shown
    float mainSceneProgress = 0;
    int firstLevelAttempts = 0;
    int launches = 0;            // launch sequences started in this run (a confirmed save choice restarts)
    bool finished = false;       // the loading screen is gone
    static BootStatus& Current();
};

class StartLoadingScreen : public Platform::Component {
public:
    QM_TYPE(StartLoadingScreen)

    Platform::Ref<Platform::SceneObject> DisableObjectOnLoad;  // the visuals; deactivated at the end
    std::string ThisScene;                                     // unloaded at the end; empty: this object's scene
    std::string SceneToLoad = "Main";                          // the main scene
    Platform::Ref<Platform::Image> ProgressBar;                // a filled image; optional
    float LerpSpeed = 1;
    float WaitBeforeLoad = 0.2f;
    float WaitAfterLoad = 0.3f;
    float UnloadThisSceneAfterLoad = 1;  // not consulted
    bool simulateLoad = true;
    float SumilateLoadDuration = 0.5f;
    std::vector<Platform::AnimationCurve> LoadCurves;
    // The notice shown when the first level cannot be loaded, with its two answers.
    Platform::Ref<VeskPack::UI::Window> FirstLevelNotice;
    Platform::Ref<Platform::Button> NoticeRetryButton;
    Platform::Ref<Platform::Button> NoticeMenuButton;
    Platform::Ref<Platform::Text> NoticeText;
    // Says what the launch waits for (optional): "Boot.Status.<stage>" from the text tables.
    Platform::Ref<Platform::Text> StatusText;

    // The key a finished first guide sets; without it a new player goes straight into the first level.
    static constexpr const char* GuideCompletedKey = "Guide_Guide1_Completed";
    static constexpr const char* NoticeTextKey = "Boot.FirstLevelFailed";

    void Describe(Platform::FieldVisitor& f) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    float BarValue() const;
    void SetBar(float value);

    // The answers of the first-level notice (its buttons call them).
    void RetryFirstLevel();
    void GoToMenu();

    // Unloads every scene but the kept one and loads the start scene again: the whole launch
    // runs once more with the long-lived managers kept (a confirmed cloud-save choice).
    static void RestartLaunch(const std::string& startScene);
    // The developer console's launch commands: "boot.guideDone [1|0]" sets or clears the first
    // guide's key (the guides do not exist yet), "boot.restart" runs the launch again. They last as long as the tokens handed back.
    [[nodiscard]] static Platform::SubscriptionBag RegisterCommands();

private:
    Platform::Routine LoadingSequence();
    Platform::Routine FirstLevel();
    Platform::Routine FillBar();
    Platform::Routine DownloadFirstLevel(LevelSO* level);
    void StepBarTowardProgress();
    void SetStage(const char* stage);
    void Finish(const std::string& outcome);
    std::string StartSceneName() const;

    Platform::SceneOperationPtr mainLoad;
    Platform::RoutineHandle sequence;
    Platform::RoutineHandle barRun;
    enum class NoticeAnswer { None, Retry, Menu };
    NoticeAnswer noticeAnswer = NoticeAnswer::None;
    Platform::SubscriptionBag buttons;
};

}  // namespace Quillmere

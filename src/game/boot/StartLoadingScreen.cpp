/*
 * Runs the launch from the start scene to the menu or the first level. Awake resets the shared
 * BootStatus; Start begins LoadingSequence and, with simulateLoad, a canned bar run beside it. The
 * sequence loads the main scene, waits for the save and the content packs, then opens the menu or
 * hands over to FirstLevel. The current stage lives in BootStatus, and the notice's buttons answer
 * only while it is "firstLevelFailed". Finish closes the launch by hiding the visuals and
 * unloading the start scene.
 */
#include "game/boot/StartLoadingScreen.h"

#include <algorithm>

#include "game/boot/AssetBundlesManager.h"
#include "game/boot/SimulatedLoad.h"
#include "game/core/EpisodeData.h"
#include "game/core/GameManager.h"
#include "game/core/GamePorts.h"
#include "game/core/LevelManager.h"
#include "game/persistence/CloudSaveManager.h"
#include "game/persistence/SaveManager.h"
#include "game/ui/SheetText.h"
#include "game/ui/Window.h"
#include "platform/anim/CurveFields.h"
#include "platform/assets/Assets.h"
#include "platform/assets/Field.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/services/DevConsole.h"
#include "platform/text/Format.h"
#include "platform/text/Localization.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Quillmere {
QM_REGISTER_COMPONENT(StartLoadingScreen);

using Platform::Log;
using Platform::WaitFrames;
using Platform::WaitSeconds;
using Platform::WaitUntil;
using VeskSaveSystem::SaveManager;
using VeskSaveSystem::GoogleCloudSave::CloudSaveManager;

// One status for the whole process: it outlives the screen, which is how the launch count carries
// over a restart.
BootStatus& BootStatus::Current() {
    static BootStatus status;
    return status;
}

namespace {
// The save's start-up has finished: the cloud save manager's sync decision, or for a plain save
// manager its local load. Without a save manager there is nothing to wait for.
bool BootSaveStartUpDone() {
    // A cloud manager takes precedence: when there is one, its isDone alone decides and the plain
    // manager is not asked.
    if (CloudSaveManager* cloud = CloudSaveManager::Existing()) return cloud->isDone;
    if (SaveManager* saves = SaveManager::Existing()) return !saves->IsLoading && saves->successfullyLoaded != -1;
    return true;
}

// Without a cloud manager there is no choice to make, so the answer is false.
bool BootSavesNeedChoice() {
    CloudSaveManager* cloud = CloudSaveManager::Existing();
    return cloud && cloud->SyncState == CloudSaveManager::SyncStates::NeedsSyncByUser;
}

// The text tables are read with the content, before the first scene is built.
bool BootTextTablesReady() { return true; }

// An entry that exists but is empty also gives the fallback, so a notice does not come up blank.
std::string BootLocalized(const char* key, const char* fallback) {
    bool found = false;
    std::string text = Platform::Localization::Current().Get(key, &found);
    return found && !text.empty() ? text : std::string(fallback);
}
}  // namespace

void StartLoadingScreen::Describe(Platform::FieldVisitor& f) {
    f("DisableObjectOnLoad", DisableObjectOnLoad);
    f("ThisScene", ThisScene);
    f("SceneToLoad", SceneToLoad);
    f("ProgressBar", ProgressBar);
    f("LerpSpeed", LerpSpeed);
    f("WaitBeforeLoad", WaitBeforeLoad);
    f("WaitAfterLoad", WaitAfterLoad);
    f("UnloadThisSceneAfterLoad", UnloadThisSceneAfterLoad);
    f("simulateLoad", simulateLoad);
    f("SumilateLoadDuration", SumilateLoadDuration);
    f("LoadCurves", LoadCurves);
    f("FirstLevelNotice", FirstLevelNotice);
    f("NoticeRetryButton", NoticeRetryButton);
    f("NoticeMenuButton", NoticeMenuButton);
    f("NoticeText", NoticeText);
    f("StatusText", StatusText);
}

void StartLoadingScreen::SetStage(const char* stage) {
    BootStatus& status = BootStatus::Current();
    // The waiting loop calls this every frame; returning early avoids setting the same text again.
    // The stage is also the end of the text key ("waitingForSave" reads
    // "Boot.Status.waitingForSave") and is compared by the notice's handlers, so renaming one
    // touches all three.
    if (status.stage == stage) return;
    status.stage = stage;
    // The stages a player may wait on have their own line; the rest read as plain loading.
    ShowSheetText(StatusText.Get(), std::string("Boot.Status.") + stage);
}

// The ThisScene field wins over the scene the object is in; the result is empty when there is
// neither.
std::string StartLoadingScreen::StartSceneName() const {
    if (!ThisScene.empty()) return ThisScene;
    Platform::Scene* scene = Object().GetScene();
    return scene ? scene->Name() : std::string();
}

void StartLoadingScreen::Awake() {
    BootStatus& status = BootStatus::Current();
    int launches = status.launches + 1;
    // Everything but the launch count returns to its default, so the outcome of an earlier launch
    // does not linger.
    status = BootStatus{};
    status.launches = launches;
    // A confirmed choice between the local and the cloud save restarts the launch on the chosen save.
    std::string start = StartSceneName();
    // Captures the name by value and not this, since the screen's scene is normally unloaded by
    // the time the choice is confirmed.
    CloudSaveManager::RestartGame() = [start] { RestartLaunch(start); };
}

void StartLoadingScreen::Start() {
    Platform::Engine::Get().targetFrameRate = 60;
    SetBar(0);
    // The handlers capture this; the bag collects their subscriptions so that OnDestroy can drop
    // them together.
    if (Platform::Button* retry = NoticeRetryButton.Get()) buttons += retry->onClick.Add([this] { RetryFirstLevel(); });
    if (Platform::Button* menu = NoticeMenuButton.Get()) buttons += menu->onClick.Add([this] { GoToMenu(); });
    sequence = StartRoutine(LoadingSequence(), "StartLoadingScreen.LoadingSequence");
    if (simulateLoad) {
        std::vector<Platform::AnimationCurve> curves = LoadCurves.empty() ? DefaultLoadCurves() : LoadCurves;
        // Starts half a second late and moves the bar through SetBar; StepBarTowardProgress keeps
        // off the bar while simulateLoad is set.
        barRun = StartRoutine(CannedBarRun(std::move(curves), SumilateLoadDuration, 0.5f, [this](float v) { SetBar(v); }),
                              "StartLoadingScreen.CannedBarRun");
    }
}

void StartLoadingScreen::OnDestroy() { buttons.Clear(); }

float StartLoadingScreen::BarValue() const {
    Platform::Image* bar = ProgressBar.Get();
    // Without a bar image the last value given to SetBar is returned.
    return bar ? bar->fillAmount : BootStatus::Current().bar;
}

void StartLoadingScreen::SetBar(float value) {
    value = std::clamp(value, 0.0f, 1.0f);
    if (Platform::Image* bar = ProgressBar.Get()) bar->fillAmount = value;
    BootStatus::Current().bar = value;
}

void StartLoadingScreen::StepBarTowardProgress() {
    float progress = mainLoad ? mainLoad->progress : 0;
    // Recorded before the return below, so the status shows the real progress even when the bar is
    // simulated or absent.
    BootStatus::Current().mainSceneProgress = progress;
    if (simulateLoad || !ProgressBar.Get()) return;
    float bar = BarValue();
    // With a LerpSpeed of 5 and a frame of 0.02 seconds k is 0.1, so a bar at 0.5 heading for 0.9
    // moves to 0.54. The upper limit keeps a long frame from overshooting the target.
    float k = std::clamp(LerpSpeed * Platform::Time::DeltaTime(), 0.0f, 1.0f);
    SetBar(bar + (progress - bar) * k);
}

Platform::Routine StartLoadingScreen::LoadingSequence() {
    // 1.
    SetStage("waiting");
    co_await WaitSeconds(WaitBeforeLoad);
    // 2. The main scene, held back before its objects appear; the text tables are already read.
    SetStage("loadingMain");
    mainLoad = Platform::Assets::Get().LoadScene(SceneToLoad, false);
    // 3.
    while (!((mainLoad->progress >= 0.8999f || mainLoad->isDone) && BootSaveStartUpDone())) {
        // The loop body runs only while something is still open, so once the scene has reached the
        // threshold it is the save that is being waited for.
        SetStage(mainLoad->progress >= 0.8999f ? "waitingForSave" : "loadingMain");
        StepBarTowardProgress();
        co_await WaitFrames(1);
    }
    // 4.
    mainLoad->allowSceneActivation = true;
    co_await WaitFrames(1);
    while (!mainLoad->isDone) {
        StepBarTowardProgress();
        co_await WaitFrames(1);
    }
    // The loop ends without recording the finished state, so one more step does it.
    StepBarTowardProgress();
    if (mainLoad->failed) {
        // Nothing can be played without the main scene: say so plainly instead of a silent screen.
        SetStage("mainSceneFailed");
        Log::Error("The main scene \"" + SceneToLoad + "\" could not be loaded: " + mainLoad->error);
        if (Platform::Text* text = NoticeText.Get())
            text->SetText(BootLocalized("Boot.MainSceneFailed", "The game could not start. Please reinstall it."));
        // The handlers of both buttons ignore clicks outside "firstLevelFailed", so here they
        // would do nothing and are hidden.
        if (Platform::Button* retry = NoticeRetryButton.Get()) retry->Object().SetActive(false);
        if (Platform::Button* menu = NoticeMenuButton.Get()) menu->Object().SetActive(false);
        if (VeskPack::UI::Window* notice = FirstLevelNotice.Get()) notice->Open();
        // Ends without Finish: the loading screen stays with the notice on it, and the status is
        // not marked finished.
        co_return;
    }
    // The steps above only approach the target, so the real bar is set full here; a simulated one
    // is left to its run and to FillBar.
    if (!simulateLoad) SetBar(1);
    // 5.
    SetStage("waitingForTexts");
    std::function<bool()> texts = BootTextTablesReady;
    co_await WaitUntil(texts);
    // 6. The start-up packs: loaded, failed or given up on after their time-out (the manager says which).
    SetStage("waitingForPacks");
    AssetBundlesManager::Instance();
    std::function<bool()> packs = [] { return AssetBundlesManager::AllAssetsLoaded(); };
    co_await WaitUntil(packs);
    // 7.
    bool guideDone = SaveManager::LikePlayerPrefs().GetInt(GuideCompletedKey, 0) != 0;
    // The first level starts by itself only when the guide is not done and no choice between saves
    // is open; otherwise the menu comes first.
    if (guideDone || BootSavesNeedChoice()) {
        SetStage("revealingMenu");
        co_await WaitSeconds(WaitAfterLoad);
        co_await FillBar();
        // The menu is opened before Finish hides the loading visuals.
        GamePorts::Screens().OpenMenuCanvas(0);
        Finish("menu");
        co_return;
    }
    // 8.
    co_await FirstLevel();
}

// Repeats until a level is current or the menu is opened. Each pass looks up the managers and the
// first level afresh and downloads the pack again if it is still absent.
Platform::Routine StartLoadingScreen::FirstLevel() {
    BootStatus& status = BootStatus::Current();
    for (;;) {
        SetStage("loadingFirstLevel");
        ++status.firstLevelAttempts;
        GameManager* game = GameManager::Instance();
        // Held as a Ref because the waits below span frames; the later checks of levels allow for
        // a manager that has gone in the meantime.
        Platform::Ref<LevelManager> levels(LevelManager::Instance());
        LevelSO* first = game && !game->Levels.empty() ? game->Levels.front() : nullptr;
        if (!first || !levels) {
            Log::Error("No first level to start (the main scene has no game manager with levels, or no level manager); showing the menu");
            GamePorts::Screens().OpenMenuCanvas(0);
            Finish("menu");
            co_return;
        }
        if (!first->IsDownloaded()) co_await DownloadFirstLevel(first);
        levels->LoadLevel(first, std::make_shared<CarrierData>(), false);
        // The test below takes "not loading" as the end of the load, so the load gets a frame to
        // get under way first.
        co_await WaitFrames(1);
        // The level is current, or the load ended without one (its pack or scene failed).
        std::function<bool()> settled = [levels] { return !levels || levels->currentLevel() || !levels->IsLoading(); };
        co_await WaitUntil(settled);
        if (levels && levels->currentLevel()) {
            co_await FillBar();
            Finish("level");
            co_return;
        }
        SetStage("firstLevelFailed");
        Log::Error("The first level <" + first->AssetName() + "> could not be loaded; asking the player to try again or go to the menu");
        if (Platform::Text* text = NoticeText.Get())
            text->SetText(BootLocalized(NoticeTextKey, "The first planet could not be loaded."));
        // Cleared before each question, or the Retry of an earlier attempt would answer this one
        // at once.
        noticeAnswer = NoticeAnswer::None;
        VeskPack::UI::Window* notice = FirstLevelNotice.Get();
        // GoToMenu only records the answer, and does so because the stage is already
        // "firstLevelFailed"; the menu itself is opened further down.
        if (!notice) {
            // Without a notice to ask, the menu is the way on.
            GoToMenu();
        } else {
            notice->Open();
            std::function<bool()> answered = [this] { return noticeAnswer != NoticeAnswer::None; };
            co_await WaitUntil(answered);
            notice->Close();
        }
        // An answer is certain by now, so anything but Menu is Retry and goes round the loop
        // again.
        if (noticeAnswer == NoticeAnswer::Menu) {
            GamePorts::Screens().OpenMenuCanvas(0);
            Finish("menu");
            co_return;
        }
        Log::Info("Trying the first level again");
    }
}

Platform::Routine StartLoadingScreen::DownloadFirstLevel(LevelSO* level) {
    // A first level whose pack is not on the device yet is fetched behind the loading screen
    // (the level flow would only start the download and report the level as not there), for at
    // most the content-pack manager's start-up time-out.
    SetStage("downloadingFirstLevel");
    AssetBundlesManager* packs = AssetBundlesManager::Instance();
    // Started on the manager and not on this screen, and not stopped at the time-out, so a slow
    // download can go on after the wait is over.
    Platform::RoutineHandle download = packs->StartRoutine(AssetBundlesManager::AssetBundleLoader().Download(level->Scene),
                                                           "Download " + level->Scene);
    float timeout = packs->StartUpTimeoutSeconds;
    // Unscaled time keeps a paused or slowed game from stretching the limit: started at 12 with a
    // time-out of 30, the wait ends at 42 at the latest.
    double until = Platform::Engine::Get().Time().unscaledTime + timeout;
    // A time-out of zero or less means no limit; then only the end of the download ends the wait.
    std::function<bool()> settled = [download, timeout, until] {
        return !download.IsRunning() || (timeout > 0 && Platform::Engine::Get().Time().unscaledTime >= until);
    };
    co_await WaitUntil(settled);
    // Running out of time is only logged. FirstLevel calls LoadLevel either way, and a level that
    // does not come up leads to the notice.
    if (download.IsRunning())
        Log::Error(Platform::Format("Content pack \"{0}\" of the first level did not arrive within {1} seconds", level->Scene, timeout));
}

Platform::Routine StartLoadingScreen::FillBar() {
    // The screen goes as soon as the launch is done; a canned bar still on its way is shown full
    // for that last frame rather than vanishing part-way.
    if (!barRun.IsRunning()) co_return;
    // Stopped before the bar is set, or the run could pull it back below 1 during the frame that
    // follows.
    barRun.Stop();
    SetBar(1);
    co_await WaitFrames(1);
}

void StartLoadingScreen::RetryFirstLevel() {
    // A click in another stage is dropped, so it cannot leave an answer behind.
    if (BootStatus::Current().stage == "firstLevelFailed") noticeAnswer = NoticeAnswer::Retry;
}

void StartLoadingScreen::GoToMenu() {
    if (BootStatus::Current().stage == "firstLevelFailed") noticeAnswer = NoticeAnswer::Menu;
}

void StartLoadingScreen::Finish(const std::string& outcome) {
    BootStatus& status = BootStatus::Current();
    SetStage("done");
    status.outcome = outcome;
    status.finished = true;
    // The run's setter captures this, so it must not outlast the screen; FillBar has usually
    // stopped it already, but not on the way out for a missing first level.
    barRun.Stop();
    Log::Info("Boot: the loading screen is gone; showing the " + outcome);
    if (Platform::SceneObject* visuals = DisableObjectOnLoad.Get()) visuals->SetActive(false);
    Platform::Engine& engine = Platform::Engine::Get();
    // Comes last because it can take away the scene this component lives in.
    if (Platform::Scene* scene = engine.FindScene(StartSceneName())) engine.UnloadSceneAsync(scene);
}

// Neither handler captures anything, so the commands do not depend on a living screen.
Platform::SubscriptionBag StartLoadingScreen::RegisterCommands() {
    auto& console = Platform::DevConsole::Current();
    Platform::SubscriptionBag commands;
    commands += console.Register("boot.guideDone", "Marks the first guide done (1, the default) or not done (0) in the save",
                         [](const std::vector<std::string>& args) {
                             // Only "0" clears the flag; no argument or any other first word sets
                             // it.
                             bool done = args.empty() || args[0] != "0";
                             SaveManager::LikePlayerPrefs().SetInt(GuideCompletedKey, done ? 1 : 0);
                             Log::Info(std::string(GuideCompletedKey) + (done ? " = 1" : " = 0"));
                         });
    commands += console.Register("boot.restart", "Runs the launch again from the start scene, keeping the long-lived managers",
                                 [](const std::vector<std::string>&) { RestartLaunch("Start"); });
    return commands;
}

// Clears every scene but the persistent one, whose objects carry over, and loads the start scene.
// When its StartLoadingScreen wakes, Awake resets the status and raises the launch count.
void StartLoadingScreen::RestartLaunch(const std::string& startScene) {
    Platform::Engine& engine = Platform::Engine::Get();
    Platform::Scene* kept = &engine.PersistentScene();
    Log::Info("Restarting the launch from the scene \"" + startScene + "\"");
    for (Platform::Scene* scene : engine.LoadedScenes())
        if (scene != kept) engine.UnloadSceneAsync(scene);
    Platform::Assets::Get().LoadScene(startScene);
}

}  // namespace Quillmere

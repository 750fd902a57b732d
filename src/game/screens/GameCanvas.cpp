/*
 * Wires the in-level canvas to the game's events and ports. Awake() installs the ports, the state
 * dump and the console command; Start() hooks up the buttons, the language change and the level
 * events. A load start then picks the panel that currentObjectPanel() returns until the next load,
 * the loaded event shows or hides the low-visibility panel, and Update() keeps its timer current.
 * OnDestroy() lets go of the subscriptions and ports.
 */
#include "game/screens/GameCanvas.h"

#include "game/camera/MainCamera.h"
#include "game/core/EventsManager.h"
#include "game/core/GamePorts.h"
#include "game/core/LevelManager.h"
#include "game/episodes/EpisodePorts.h"
#include "game/episodes/Level.h"
#include "game/episodes/LevelEpisode.h"
#include "game/screens/HiddenObjectsPanelPort.h"
#include "game/screens/InLevelScreens.h"
#include "game/screens/InLevelServices.h"
#include "game/ui/SheetText.h"
#include "game/boot/AssetBundlesManager.h"
#include "platform/assets/Assets.h"
#include "platform/assets/Field.h"
#include "platform/engine/Log.h"
#include "platform/services/DevConsole.h"
#include "platform/services/StateDump.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/text/Localization.h"

namespace Quillmere {
QM_REGISTER_COMPONENT(GameCanvas);

namespace {
// Null without a manager, without a running level, or when the running scene is not a Level; the
// callers treat all three alike.
Level* CurrentLevel() {
    LevelManager* manager = LevelManager::Instance();
    return manager ? dynamic_cast<Level*>(manager->currentLevel()) : nullptr;
}
IEpisodeLowVisibility* CurrentLowVisibility() {
    Level* level = CurrentLevel();
    LevelEpisode* episode = level ? level->CurrentEpisode() : nullptr;
    return episode ? episode->EpisodeLowVisibility() : nullptr;
}
// Falls back to the key itself, so a missing translation shows as readable text instead of an
// empty label.
std::string Localized(const std::string& key) {
    std::string text;
    return Platform::Localization::Current().TryGet(key, text) ? text : key;
}
}  // namespace

void GameCanvas::Awake() {
    WindowSingleton::Awake();
    screensLease = InLevelScreens::Acquire();
    // The callbacks below are held outside the canvas, so they capture a reference they can test
    // rather than a bare this.
    Platform::Ref<GameCanvas> self = this;
    panelPort = std::make_shared<HiddenObjectsPanelPort>([self]() -> HiddenObjectsPanel* {
        return self ? self->currentObjectPanel() : nullptr;
    });
    // The port asks for the current panel on each call, so a swap in OnLevelLoading() needs no new
    // port.
    EpisodePorts::SetPanel(panelPort);
    // What the canvas's own button says, as the player reads it.
    dump = Platform::StateDumpSection("gameCanvas", [self] {
        Platform::Text* home = self ? self->HomeLabel.Get() : nullptr;
        return Platform::StateDump::Value{{"home", home ? Platform::StateDump::Value(home->text) : nullptr}};
    });
    playCommand = Platform::DevConsole::Current().Register(
        "level.play", "level.play NAME: plays the level's current main episode", [self](const std::vector<std::string>& args) {
            if (args.empty()) {
                Platform::Log::Error("level.play needs the level's name");
                return;
            }
            LevelSO* level = Platform::Assets::Get().Find<LevelSO>(args[0]);
            if (!level) Platform::Log::Error("There is no level \"" + args[0] + "\"");
            else if (self) self->PlayLevel(level);
        });
}

// Returns at once; the load itself happens in the routine, possibly many frames later when the
// pack has to be downloaded.
void GameCanvas::PlayLevel(LevelSO* level) {
    if (!level) return;
    StartRoutine(PlayWhenDownloaded(level), "GameCanvas.PlayLevel");
}

Platform::Routine GameCanvas::PlayWhenDownloaded(LevelSO* level) {
    if (!level->IsDownloaded()) {
        AssetBundlesManager::ForceDownloadAssetBundle(level->Scene);
        std::function<bool()> downloaded = [level] { return level->IsDownloaded(); };
        co_await Platform::WaitUntil(downloaded);
    }
    // The manager is looked up after the wait, not before it, because the download can take long
    // enough for it to change. The data is a CarrierData, which OnLevelLoading() answers with the
    // carrier panel.
    if (LevelManager* manager = LevelManager::Instance()) manager->LoadLevel(level, std::make_shared<CarrierData>(), false);
}

void GameCanvas::OnDestroy() {
    // Cleared first, because the handlers capture this and must not run on a canvas that is being
    // torn down.
    subscriptions.Clear();
    playCommand.Reset();
    dump.Reset();
    // The ports go back to their defaults with the last canvas, unless someone installed other ones since.
    screensLease.reset();
    if (EpisodePorts::Panel() == panelPort.get()) EpisodePorts::SetPanel(nullptr);
}

bool GameCanvas::RoomWindowOpened() const {
    Quillmere::RoomWindow* room = RoomWindow.Get();
    VeskPack::UI::Window* window = room ? room->Window() : nullptr;
    // Only the Opened state counts: a window in any other state, such as one still on its way in
    // or out, gives false, as does a missing room or window.
    return window && window->CurrentWindowState == VeskPack::UI::Window::WindowStatesRead::Opened;
}

void GameCanvas::ShowTexts() { ShowSheetText(HomeLabel.Get(), HomeKey); }

void GameCanvas::Start() {
    ShowTexts();
    subscriptions += Platform::Localization::Current().LanguageChanged.Add([this] { ShowTexts(); });
    if (Platform::Button* home = HomeButton.Get()) subscriptions += home->onClick.Add([this] { GoToMenu(); });
    EventsManager* events = EventsManager::Instance();
    // The EventsManager has to exist by the time Start() runs. Both level events are needed: the
    // first picks the panel while loading, the second waits until there is an episode to ask.
    subscriptions += events->LevelStartLoad.Add(
        [this](LevelSO*, ILevelScene*, std::shared_ptr<EpisodeData> data) { OnLevelLoading(data); });
    subscriptions += events->LevelLoaded.Add([this](LevelSO*, ILevelScene*, std::shared_ptr<EpisodeData>) { OnLevelLoaded(); });
    if (Platform::Button* fastWin = FastWinButton.Get())
        subscriptions += fastWin->onClick.Add([] {
            if (LevelManager* manager = LevelManager::Instance()) manager->Win();
        });
    if (MainCamera* camera = MainCamera::Instance()) camera->ConnectSwiper(CameraSwiper.Get());
}

void GameCanvas::OnLevelLoading(const std::shared_ptr<EpisodeData>& data) {
    // The cast of a null pointer is null too, so a load without data is treated as a main episode.
    bool challenge = std::dynamic_pointer_cast<ChallengeData>(data) != nullptr;
    // Toggling the objects also runs the panels' OnEnable() and OnDisable(), where they subscribe
    // and unsubscribe. Doing it at load start means the shown panel is already listening when
    // LevelLoaded arrives and fills its entries, while the hidden one stays idle.
    if (HiddenObjectsPanel* carrier = CarrierPanel.Get()) carrier->Object().SetActive(!challenge);
    if (HiddenObjectsPanel* challengePanel = ChallengePanel.Get()) challengePanel->Object().SetActive(challenge);
    _currentObjectPanel = challenge ? ChallengePanel.Get() : CarrierPanel.Get();
}

void GameCanvas::OnLevelLoaded() {
    // An episode without low visibility returns null here, which hides the panel and thereby also
    // stops the timer work in Update().
    if (Platform::SceneObject* panel = LowVisibilityPanel.Get()) panel->SetActive(CurrentLowVisibility() != nullptr);
}

void GameCanvas::Update() {
    Platform::SceneObject* panel = LowVisibilityPanel.Get();
    Platform::Text* timer = LowVisibilityTimer.Get();
    // A hidden panel or a game that is not running leaves the last text and colour in place.
    if (!panel || !timer || !panel->IsActiveInHierarchy() || !LevelManager::IsGameRunning()) return;
    // Fetched anew every frame rather than kept, since the episode behind it can be replaced.
    IEpisodeLowVisibility* smoke = CurrentLowVisibility();
    if (!smoke) return;
    timer->SetText(smoke->timerText());
    timer->color = smoke->isSmokeActivated() ? LowVisibilityTimerEnableColor : LowVisibilityTimerNormalColor;
}

void GameCanvas::GoToMenu() {
    LevelManager* manager = LevelManager::Instance();
    if (!manager || !manager->currentLevelData()) return;
    // The kind of the running level's data decides: a main episode leaves at once, a challenge
    // asks first, and data of neither kind does nothing.
    if (std::dynamic_pointer_cast<CarrierData>(manager->currentLevelData())) {
        manager->OpenMenu();
    } else if (std::dynamic_pointer_cast<ChallengeData>(manager->currentLevelData())) {
        // Without a translation the title reads "Quit?". The callback looks the manager up again,
        // because the player may answer much later.
        InLevelServices::Dialogs().Confirm(Localized("Quit") + "?", Localized("PopUp.Quit.Description"), [] {
            if (LevelManager* m = LevelManager::Instance()) m->OpenMenu(1);
        }, {});
    }
}

// The current panel is left out, since OnLevelLoading() derives it from the two panels listed
// here.
void GameCanvas::Describe(Platform::FieldVisitor& f) {
    f("CameraSwiper", CameraSwiper);
    f("CarrierPanel", CarrierPanel);
    f("ChallengePanel", ChallengePanel);
    f("RoomWindow", RoomWindow);
    f("HomeButton", HomeButton);
    f("HomeLabel", HomeLabel);
    f("LowVisibilityPanel", LowVisibilityPanel);
    f("LowVisibilityTimer", LowVisibilityTimer);
    f("LowVisibilityTimerNormalColor", LowVisibilityTimerNormalColor);
    f("LowVisibilityTimerEnableColor", LowVisibilityTimerEnableColor);
    f("FastWinButton", FastWinButton);
}

}  // namespace Quillmere

/*
 * Runs the two stops around a timed challenge: the card that introduces it and the card shown when
 * time is up. What a close does hangs on one flag per window: active lets StartChallengeWindow
 * start the level, available lets LoseChallengeWindow reload it. Each flag is set when its window
 * opens and cleared ahead of a close that must not have that effect. ChallengeCanvas builds both
 * windows in code when the scene supplies neither, and makes Start and Retry plain close buttons,
 * so their work happens in the close callbacks.
 */
#include "game/screens/ChallengeWindows.h"

#include "game/core/EventsManager.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/episodes/ChallengeLevelEpisode.h"
#include "game/episodes/Level.h"
#include "game/screens/ChallengeArt.h"
#include "game/screens/LocalizedLabel.h"
#include "game/screens/UiBuild.h"
#include "platform/assets/Field.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/render/SpriteLoader.h"
#include "platform/text/Format.h"
#include "platform/text/Localization.h"

namespace Quillmere {
QM_REGISTER_COMPONENT(StartChallengeWindow);
QM_REGISTER_COMPONENT(LoseChallengeWindow);
QM_REGISTER_COMPONENT(ChallengeCanvas);
using namespace UiBuild;

namespace {
// Set by each window's Awake(), or by Instance() when the cached one is gone.
Platform::Ref<StartChallengeWindow> startInstance;
Platform::Ref<LoseChallengeWindow> loseInstance;

std::string ChallengeText(const std::string& key, const std::string& fallback) {
    std::string text;
    return Platform::Localization::Current().TryGet(key, text) ? text : fallback;
}

// A picture of the built-in art; nothing is drawn when the content lacks it.
void ChallengePicture(Platform::Image* image, const char* sprite) {
    image->sprite = Platform::SpriteLoader::Find(sprite);
    image->preserveAspect = true;
    // An image without a sprite would show as a plain white block, so its alpha goes to zero.
    if (!image->sprite) image->color = Platform::Color{1, 1, 1, 0};
}

// A window still playing its closing counts as closed here, and so does a missing one.
bool ChallengeWindowOpen(VeskPack::UI::Window* window) { return window && !window->IsClosedOrClosing(); }

Quillmere::Level* ChallengeLevelScene() {
    LevelManager* manager = LevelManager::Instance();
    return manager ? dynamic_cast<Quillmere::Level*>(manager->currentLevel()) : nullptr;
}
}  // namespace

// Null when there is no level manager, no level of the right type, or an episode of another kind,
// so callers must check.
ChallengeLevelEpisode* CurrentChallengeEpisode() {
    Quillmere::Level* level = ChallengeLevelScene();
    return level ? dynamic_cast<ChallengeLevelEpisode*>(level->CurrentEpisode()) : nullptr;
}

// ---- StartChallengeWindow

StartChallengeWindow* StartChallengeWindow::Instance() {
    StartChallengeWindow* w = startInstance.Get();
    if (w && !w->IsDestroyed()) return w;
    Platform::Engine* engine = Platform::Engine::Current();
    w = engine ? engine->FindObjectOfType<StartChallengeWindow>(true) : nullptr;
    // A failed search stores null, so the next call searches again until a window exists.
    startInstance = w;
    return w;
}

void StartChallengeWindow::Awake() { startInstance = this; }

void StartChallengeWindow::Start() {
    // Leaving for the menu is no start: the window goes at once.
    if (EventsManager* events = EventsManager::Instance())
        subscriptions += events->StartGoingToMenu.Add([this] {
            // Cleared before the close, because OnClosed() starts the level while it is set. It is
            // cleared even if the window is already closing, so a close under way does not start
            // play on the way to the menu.
            active = false;
            if (VeskPack::UI::Window* w = Window(); w && !w->IsClosedOrClosing()) w->Close_Instantly();
        });
}

// The handlers capture this, so they must not outlive the window.
void StartChallengeWindow::OnDestroy() { subscriptions.Clear(); }

// Null data still opens the window: the old stickers go, but the texts and the picture stay as
// they were, and closing it starts the level as usual.
void StartChallengeWindow::Open(const std::shared_ptr<ChallengeData>& data) {
    challenge = data;
    // The sticker pack is made anew for each challenge, so the previous one must go or the two
    // would pile up in the holder.
    if (Platform::SceneObject* old = currentStickerpack.Get()) Platform::Destroy(old);
    currentStickerpack = data ? ChallengeArt::MakeStickerPack(*data, StickerpackHolder.Get()) : nullptr;
    if (data) {
        if (Platform::Text* title = TitleText.Get()) title->SetText(data->GroupNameWithNum());
        if (Platform::Image* map = MapMiniature.Get()) {
            LevelSO* level = data->Level;
            auto find = [](const std::string& name) { return name.empty() ? nullptr : Platform::SpriteLoader::Find(name); };
            // The small icon is preferred, then the full one. An empty name counts as no picture
            // and is not looked up.
            SpritePtr sprite = level ? find(level->BackgroundIconMini) : nullptr;
            if (!sprite && level) sprite = find(level->BackgroundIcon);
            map->sprite = sprite;
            // White leaves a found picture untinted. Without one, the frame is filled with the
            // level's own "Main" colour instead.
            map->color = sprite || !level ? Platform::Color::White() : level->GetColor("Main");
        }
        if (TextWidthPanel* description = DescriptionText.Get()) description->SetText(data->TaskText());
        if (Platform::Text* time = TimeText.Get()) time->SetText(ChallengeArt::TimeText(data->Time));
    }
    WindowBehaviour::Open();
    // Set again at each opening, since both OnClosed() and the menu handler clear it.
    active = true;
}

bool StartChallengeWindow::IsOpen() { return ChallengeWindowOpen(Window()); }

void StartChallengeWindow::OnClosed() {
    if (active)
        if (LevelManager* manager = LevelManager::Instance()) manager->StartLevel();
    // Cleared after use, so one opening starts the level at most once.
    active = false;
}

void StartChallengeWindow::Describe(Platform::FieldVisitor& f) {
    f("TitleText", TitleText);
    f("DescriptionText", DescriptionText);
    f("TimeText", TimeText);
    f("MapMiniature", MapMiniature);
    f("StickerpackHolder", StickerpackHolder);
    f("StartButton", StartButton);
}

// ---- LoseChallengeWindow

LoseChallengeWindow* LoseChallengeWindow::Instance() {
    LoseChallengeWindow* w = loseInstance.Get();
    if (w && !w->IsDestroyed()) return w;
    Platform::Engine* engine = Platform::Engine::Current();
    w = engine ? engine->FindObjectOfType<LoseChallengeWindow>(true) : nullptr;
    loseInstance = w;
    return w;
}

void LoseChallengeWindow::Awake() { loseInstance = this; }

void LoseChallengeWindow::Start() {
    // The extra time is granted only through this event; a plain close of the window never reaches
    // AddTime().
    if (RewardedAdButton* ad = AdButton.Get()) subscriptions += ad->ShowEvent.Add([this] { AddTime(); });
    if (EventsManager* events = EventsManager::Instance())
        subscriptions += events->StartGoingToMenu.Add([this] {
            available = false;  // the menu is where the player goes: no reload
            if (VeskPack::UI::Window* w = Window(); w && !w->IsClosedOrClosing()) w->Close_Instantly();
        });
}

void LoseChallengeWindow::OnDestroy() { subscriptions.Clear(); }

void LoseChallengeWindow::OnOpen() {
    available = true;
    GameManager* game = GameManager::Instance();
    // Without a game manager the offer falls back to 30 seconds, which fills {0} as "Watch a video
    // to get 30 more seconds".
    int seconds = game ? game->AddTimeAfterAdOnLose : 30;
    if (Platform::Text* offer = OfferText.Get())
        offer->SetText(Platform::Format(ChallengeText("Challenge.Lose.Offer", "Watch a video to get {0} more seconds"), seconds));
    // The advertisement button must share its object with a Button, as BuildLoseWindow() arranges,
    // because the component is dereferenced unchecked.
    if (RewardedAdButton* ad = AdButton.Get())
        if (Platform::Text* label = ButtonLabel(*ad->Object().GetComponent<Platform::Button>()))
            label->SetText("+" + ChallengeArt::TimeText(seconds));
    if (Platform::Text* found = FoundText.Get()) {
        Quillmere::Level* level = ChallengeLevelScene();
        // With 7 of 12 objects collected and no translation this reads "Found 7 / 12"; without a
        // level the line is blank.
        found->SetText(level ? ChallengeText("Win.Found", "Found") + " " + std::to_string(level->CollectedObjectCount()) + " / " +
                                   std::to_string(level->AllObjectCount())
                             : "");
    }
}

void LoseChallengeWindow::AddTime() {
    if (ChallengeLevelEpisode* episode = CurrentChallengeEpisode()) episode->AddTimeAndContinue();
    // Must come before Close(): OnClose() reloads the level while this is set, which would throw
    // away the time just added.
    available = false;
    Close();
}

void LoseChallengeWindow::OnClose() {
    // Still set here means the player closed the window without the extra time, normally with
    // Retry, so the challenge starts over.
    if (available)
        if (LevelManager* manager = LevelManager::Instance()) manager->Reload();
    available = false;
}

bool LoseChallengeWindow::IsOpen() { return ChallengeWindowOpen(Window()); }

void LoseChallengeWindow::Describe(Platform::FieldVisitor& f) {
    f("AdButton", AdButton);
    f("RetryButton", RetryButton);
    f("OfferText", OfferText);
    f("FoundText", FoundText);
}

// ---- ChallengeCanvas

void ChallengeCanvas::Awake() {
    SimpleSingleton::Awake();
    // Held for the life of this canvas and given back in OnDestroy().
    screensLease = InLevelScreens::Acquire();
    // Builds only when both references are empty. A scene that sets just one window keeps that
    // one, and the other stays null.
    if (!StartWindow && !LoseWindow) Build();
}

void ChallengeCanvas::OnDestroy() { screensLease.reset(); }

bool ChallengeCanvas::AnyWindowOpen() const {
    if (StartChallengeWindow* w = StartWindow.Get(); w && w->IsOpen()) return true;
    if (LoseChallengeWindow* w = LoseWindow.Get(); w && w->IsOpen()) return true;
    return false;
}

namespace {
// The window's dimmed backdrop and its centred card; the window sits on the backdrop.
Platform::SceneObject& ChallengeCard(Platform::SceneObject& parent, const std::string& name, float height) {
    Platform::Image* dim = Panel(parent, name, Fill(), Hex("#000000b0"), true);
    auto* window = dim->Object().AddComponent<VeskPack::UI::Window>();
    window->Close_OpenMethod = VeskPack::UI::Window::PanelOpenCloseMethods::Slowly;
    window->ShowingSpeed = 6;
    Platform::Image* card = Panel(dim->Object(), "Panel", Place{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {920, height}},
                                  Hex("#22324ef8"), true);
    // Callers fill the card and reach the window's own object as the card's parent.
    return card->Object();
}
// For captions that are the same in every challenge. Texts that depend on the challenge use Label
// and are filled when the window opens.
Platform::Text* ChallengeWindowLabel(Platform::SceneObject& parent, const std::string& name, const Place& place, const std::string& key,
                              const std::string& fallback, float size, Platform::Color color) {
    Platform::Text* text = Label(parent, name, place, fallback, size, color);
    LocalizedLabel::On(*text, key, fallback);
    return text;
}
}  // namespace

StartChallengeWindow* ChallengeCanvas::BuildStartWindow(Platform::SceneObject& parent, const std::string& name) {
    Platform::SceneObject& card = ChallengeCard(parent, name, 1280);
    Platform::SceneObject& root = *card.Parent();
    // The behaviour goes on the backdrop, beside the Window it works with, and not on the card.
    auto* w = root.AddComponent<StartChallengeWindow>();
    ChallengeWindowLabel(card, "Caption", TopStrip(-40, 70), "Challenge.Start.Caption", "Challenge", 44, Hex("#b8c7e6"));
    w->TitleText = Label(card, "Title", TopStrip(-110, 110), "", 70, Hex("#ffe08a"));
    // Offsets count down from the card's top edge. The map covers 250 to 810 and the time row 960
    // to 1050, while the Start button's top lies at 1280 - 60 - 150 = 1070, so a taller row would
    // soon run into it.
    Platform::Image* frame = Panel(card, "Map", Place{{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -250}, {560, 560}}, Hex("#0e1426"));
    w->MapMiniature = Panel(frame->Object(), "Miniature", Fill(16), Platform::Color::White());
    w->MapMiniature->preserveAspect = true;
    w->StickerpackHolder = Rect(frame->Object(), "Stickers", Fill(-60));
    Platform::SceneObject* task = Rect(card, "Task", TopStrip(-840, 100, 60));
    Platform::Text* taskText = Label(*task, "Text", Fill(), "", 60, Platform::Color::White());
    auto* taskPanel = task->AddComponent<TextWidthPanel>();
    taskPanel->textComponent = taskText;
    taskPanel->leftPadding = 0;
    taskPanel->minWidth = 300;
    // The card is 920 wide, so a centred text at this limit keeps (920 - 800) / 2 = 60 free on
    // each side.
    taskPanel->maxWidth = 800;
    w->DescriptionText = taskPanel;
    Platform::SceneObject* time = Rect(card, "TimeRow", Place{{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -960}, {420, 90}});
    Platform::Image* hourglass = Panel(*time, "Hourglass", Place{{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {0, 0}, {80, 80}}, Platform::Color::White());
    ChallengePicture(hourglass, "Hourglass");
    // Stretched over the row but moved 100 right, past the 80 wide hourglass. The size of -100
    // takes the same amount off the width, leaving 420 - 100 = 320, so the right edge stays inside
    // the row.
    w->TimeText = Label(*time, "Time", Place{{0, 0}, {1, 1}, {0, 0.5f}, {100, 0}, {-100, 0}}, "", 60, Platform::Color::White(),
                        Platform::TextAlign::MiddleLeft);
    w->StartButton = MakeButton(card, "Start", Place{{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 60}, {460, 150}}, "Start", Hex("#7ccf6a"), 64);
    LocalizedLabel::On(*ButtonLabel(*w->StartButton), "Challenge.Start", "Start");
    // Start has no click handler of its own: it closes the window, and OnClosed() then starts the
    // level.
    if (VeskPack::UI::Window* window = w->Window()) window->CloseButton = w->StartButton;
    return w;
}

LoseChallengeWindow* ChallengeCanvas::BuildLoseWindow(Platform::SceneObject& parent, const std::string& name) {
    Platform::SceneObject& card = ChallengeCard(parent, name, 1000);
    Platform::SceneObject& root = *card.Parent();
    auto* w = root.AddComponent<LoseChallengeWindow>();
    Platform::Image* hourglass = Panel(card, "Hourglass", Place{{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -40}, {160, 160}},
                                       Platform::Color::White());
    ChallengePicture(hourglass, "Hourglass");
    ChallengeWindowLabel(card, "Title", TopStrip(-210, 110), "Challenge.Lose.Title", "Time's up!", 80, Hex("#ffb8a0"));
    w->FoundText = Label(card, "Found", TopStrip(-330, 70), "", 48, Hex("#b8c7e6"));
    w->OfferText = Label(card, "Offer", TopStrip(-420, 140, 60), "", 46, Platform::Color::White());
    // The "+30 Sec" is only a first text; OnOpen() replaces it with the seconds really on offer.
    Platform::Button* ad = MakeButton(card, "AddTime", Place{{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 230}, {560, 150}}, "+30 Sec",
                                      Hex("#f2c94c"), 60);
    w->AdButton = ad->Object().AddComponent<RewardedAdButton>();
    w->AdButton->Placement = "ChallengeAddTime";
    w->RetryButton = MakeButton(card, "Retry", Place{{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 60}, {460, 130}}, "Try again",
                                Hex("#b8c7e6"), 52);
    LocalizedLabel::On(*ButtonLabel(*w->RetryButton), "Challenge.Lose.Retry", "Try again");
    // Retry only closes the window. Since available is still set at that point, OnClose() reloads
    // the level.
    if (VeskPack::UI::Window* window = w->Window()) window->CloseButton = w->RetryButton;
    return w;
}

void ChallengeCanvas::Build() {
    Platform::SceneObject& root = Object();
    EnsureCanvas(root, 25);
    // A rectangle the scene already gave the root is left alone. A new one spans the parent, with
    // anchors from 0 to 1 and no extra size, so the backdrops built under it can fill the screen.
    if (!root.GetRectTransform()) {
        Platform::RectTransform& rt = root.AddRectTransform();
        rt.anchorMin = {0, 0};
        rt.anchorMax = {1, 1};
        rt.sizeDelta = {0, 0};
    }
    StartWindow = BuildStartWindow(root, "StartChallengeWindow");
    LoseWindow = BuildLoseWindow(root, "LoseChallengeWindow");
}

// These are the references Awake() checks, so a scene that sets either one turns off the building
// in code.
void ChallengeCanvas::Describe(Platform::FieldVisitor& f) {
    f("StartWindow", StartWindow);
    f("LoseWindow", LoseWindow);
}

}  // namespace Quillmere

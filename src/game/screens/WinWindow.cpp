/*
 * Shows what was won and turns the player's choice into calls on the level manager. Start wires
 * the buttons; Open stores the level and episode data, shows the window and fills its texts; a
 * button handler then counts the win, moves the game on and closes the window. The progress bar is
 * set when a level loads and moved on by the win's step in OnOpened. The static Build functions
 * lay out the same fields in code on a shared backdrop and card, leaving the variable texts empty
 * for Open.
 */
#include "game/screens/WinWindow.h"

#include "game/core/EventsManager.h"
#include "game/core/LevelManager.h"
#include "game/episodes/Level.h"
#include "game/screens/UiBuild.h"
#include "platform/assets/Field.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/render/SpriteLoader.h"
#include "platform/text/Localization.h"

namespace Quillmere {
QM_REGISTER_COMPONENT(WinWindow);
QM_REGISTER_COMPONENT(CarrierWinWindow);
QM_REGISTER_COMPONENT(ChallengeWinWindow);
using namespace UiBuild;

namespace {
// Looks the key up in the current language; a missing "Win.Title", for example, gives the fallback
// "Well done!".
std::string Localized(const std::string& key, const std::string& fallback) {
    std::string text;
    return Platform::Localization::Current().TryGet(key, text) ? text : fallback;
}
void ShowAll(const std::vector<Platform::Ref<Platform::SceneObject>>& objects, bool shown) {
    for (auto& o : objects)
        if (Platform::SceneObject* object = o.Get()) object->SetActive(shown);
}
// The window's dimmed backdrop and its centred card.
Platform::SceneObject& Card(Platform::SceneObject& parent, const std::string& name, float height) {
    // The backdrop fills the parent and blocks taps, so presses beside the card do not reach the
    // screen below. The card is its child, which lets the builders find the window's root through
    // Parent().
    Platform::Image* dim = Panel(parent, name, Fill(), Hex("#000000a0"), true);
    Platform::Image* card = Panel(dim->Object(), "Panel", Place{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {900, height}},
                                  Hex("#22324ef4"), true);
    return card->Object();
}
VeskPack::UI::Window* AddWindow(Platform::SceneObject& object) {
    auto* window = object.AddComponent<VeskPack::UI::Window>();
    window->Close_OpenMethod = VeskPack::UI::Window::PanelOpenCloseMethods::Slowly;
    window->ShowingSpeed = 6;
    return window;
}
}  // namespace

// ---- WinWindow

void WinWindow::Start() {
    // Acting is asked at the moment of the press, not when wiring. OnContinue is virtual, so this
    // one subscription serves the derived windows too.
    if (Platform::Button* button = ContinueButton.Get()) buttons += button->onClick.Add([this] {
        if (Acting()) OnContinue();
    });
}

// The handlers capture this. The bag also holds the Home handler that CarrierWinWindow adds, so
// clearing it here covers both.
void WinWindow::OnDestroy() { buttons.Clear(); }

void WinWindow::Open(LevelSO* levelSo, const std::shared_ptr<EpisodeData>& episodeData) {
    // Both fields are set before the window opens, because OnOpened reads level. The level is a
    // plain pointer that is not owned here; the episode data is shared.
    level = levelSo;
    data = episodeData;
    WindowBehaviour::Open();
    AudioOnWin.Play(1.0f);
}

bool WinWindow::IsOpen() {
    VeskPack::UI::Window* window = Window();
    // An opening window already counts as open, so its buttons work during the animation. Without
    // a Window component the answer is false and presses do nothing.
    return window && !window->IsClosedOrClosing();
}

bool WinWindow::Acting() { return IsOpen(); }

void WinWindow::Describe(Platform::FieldVisitor& f) {
    f("ContinueButton", ContinueButton);
    f("AudioOnWin", AudioOnWin);
}

// ---- CarrierWinWindow

void CarrierWinWindow::Start() {
    // The base call wires Continue; without it that button would be dead.
    WinWindow::Start();
    if (EventsManager* events = EventsManager::Instance())
        hub += events->LevelLoaded.Add([this](LevelSO* loaded, ILevelScene*, std::shared_ptr<EpisodeData>) { OnLevelLoaded(loaded); });
    if (Platform::Button* home = HomeButton.Get()) buttons += home->onClick.Add([this] {
        if (Acting()) OnHome();
    });
}

void CarrierWinWindow::OnLevelLoaded(LevelSO* loaded) {
    Quillmere::ProgressBar* bar = ProgressBar.Get();
    // The bar shows what is still missing, so a progress of 0.4 gives 0.6. Without a next level
    // the bar is left alone.
    if (bar && loaded && loaded->NextLevel) bar->UpdateBar(1 - loaded->NextLevel->availableValueVisual(), "", true);
}

void CarrierWinWindow::Open(LevelSO* levelSo, const std::shared_ptr<EpisodeData>& episodeData) {
    level = levelSo;
    WinWindow::Open(levelSo, episodeData);
    // The last level has nothing to announce (the window may serve both cases).
    if (Platform::SceneObject* panel = NextLevelPanel.Get()) panel->SetActive(level && level->NextLevel);
    // With no next level, the icon, lists and name keep their old contents, hidden along with the
    // panel.
    if (LevelSO* next = level ? level->NextLevel : nullptr) {
        if (Platform::Image* icon = LevelIcon.Get()) {
            if (auto sprite = Platform::SpriteLoader::Find(next->BackgroundIconMini)) {
                icon->sprite = sprite;
                // White shows the picture untinted and undoes a planet colour left by an earlier
                // opening.
                icon->color = Platform::Color::White();
            } else if (auto main = next->Colors.find("Main"); main != next->Colors.end()) {
                icon->color = main->second;  // no picture on the device yet: the planet's colour
            }
        }
        // Three cases follow: not will shows the locked objects alone; will without isAvailable
        // shows the unlocked and just-unlocked ones; both true shows the unlocked ones alone. The
        // middle case needs Open to run before the win is counted, which is why OnWin is called
        // from the buttons.
        bool will = next->willAvailable();
        ShowAll(ObjectsOnLocked, !will);
        ShowAll(ObjectsOnUnLocked, will);
        ShowAll(ObjectsOnJustUnLocked, will && !next->isAvailable());
        if (will)
            if (Platform::Text* name = NextLevelNameText.Get()) name->SetText(next->LocalizedLevelName());
    }
    // What was won: the level, the episode number the player saw, the objects found.
    if (Platform::Text* name = LevelNameText.Get()) name->SetText(level ? level->LocalizedLevelName() : "");
    if (Platform::Text* episode = EpisodeText.Get())
        episode->SetText(level ? Localized("Episode", "Episode") + " " + std::to_string(level->CurrentEpisodeVisual()) : "");
    if (Platform::Text* found = FoundText.Get()) {
        LevelManager* manager = LevelManager::Instance();
        // The counts belong to the level still running, not to levelSo, and read like "Found 12 /
        // 15". If that level is not a Level, the text is emptied.
        auto* scene = manager ? dynamic_cast<Quillmere::Level*>(manager->currentLevel()) : nullptr;
        found->SetText(scene ? Localized("Win.Found", "Found") + " " + std::to_string(scene->CollectedObjectCount()) + " / " +
                                   std::to_string(scene->AllObjectCount())
                             : "");
    }
}

void CarrierWinWindow::OnOpened() {
    Quillmere::ProgressBar* bar = ProgressBar.Get();
    LevelSO* next = level ? level->NextLevel : nullptr;
    // Adds this win's step to the progress: a value of 0.4 and a step of 0.1 move the missing part
    // from 0.6 to 0.5.
    if (bar && next) bar->UpdateBar(1 - (next->availableValueVisual() + next->availableStepVisual()), "", false);
}

void CarrierWinWindow::OnContinue() {
    if (LevelManager* manager = LevelManager::Instance()) {
        manager->Reload();
        manager->OnWin();
    }
    // Closing does not depend on a manager, so the player is never left behind a window that
    // blocks taps.
    Close();
}

void CarrierWinWindow::OnHome() {
    if (LevelManager* manager = LevelManager::Instance()) {
        manager->OnWin();
        manager->OpenMenu();
    }
    Close();
}

void CarrierWinWindow::Describe(Platform::FieldVisitor& f) {
    // Keeps ContinueButton and AudioOnWin among the visited fields.
    WinWindow::Describe(f);
    f("LevelIcon", LevelIcon);
    f("ProgressBar", ProgressBar);
    f("ObjectsOnLocked", ObjectsOnLocked);
    f("ObjectsOnUnLocked", ObjectsOnUnLocked);
    f("ObjectsOnJustUnLocked", ObjectsOnJustUnLocked);
    f("NextLevelNameText", NextLevelNameText);
    f("NextLevelPanel", NextLevelPanel);
    f("HomeButton", HomeButton);
    f("LevelNameText", LevelNameText);
    f("EpisodeText", EpisodeText);
    f("FoundText", FoundText);
}

CarrierWinWindow* CarrierWinWindow::Build(Platform::SceneObject& parent, const std::string& name) {
    Platform::SceneObject& card = Card(parent, name, 1100);
    // The backdrop carries both the Window and the behaviour, so they govern the dimming and the
    // card together.
    Platform::SceneObject& root = *card.Parent();
    AddWindow(root);
    auto* w = root.AddComponent<CarrierWinWindow>();
    // The strips are stacked by hand: the title runs from -50 to -170, the level from -180 to
    // -260, the episode from -260 to -330 and the found count from -340 to -410. Changing one
    // height means moving those below it.
    Label(card, "Title", TopStrip(-50, 120), Localized("Win.Title", "Well done!"), 72, Hex("#ffe08a"));
    w->LevelNameText = Label(card, "Level", TopStrip(-180, 80), "", 60, Platform::Color::White());
    w->EpisodeText = Label(card, "Episode", TopStrip(-260, 70), "", 48, Hex("#b8c7e6"));
    w->FoundText = Label(card, "Found", TopStrip(-340, 70), "", 48, Hex("#b8c7e6"));

    // Towards the next level: the bright strip grows as the dark "still missing" part shrinks.
    Platform::SceneObject* next = Rect(card, "NextLevel", TopStrip(-450, 360, 60));
    w->LevelIcon = Panel(*next, "Icon", Place{{0, 1}, {0, 1}, {0, 1}, {0, 0}, {160, 160}}, Platform::Color::White());
    w->LevelIcon->preserveAspect = true;
    // The text starts at 190, 30 past the 160-wide icon. The width of -190 is relative to the
    // strip: 900 less two insets of 60 is 780, so 590 remain.
    Platform::Text* locked = Label(*next, "Locked", Place{{0, 1}, {1, 1}, {0, 1}, {190, -10}, {-190, 140}},
                                   Localized("Win.NextLocked", "Keep playing to open the next planet"), 40,
                                   Hex("#d0d6e2"), Platform::TextAlign::MiddleLeft);
    w->ObjectsOnLocked = {&locked->Object()};
    // Takes the same rectangle as the locked text, which works because Open shows just one of the
    // two.
    Platform::SceneObject* unlocked = Rect(*next, "UnLocked", Place{{0, 1}, {1, 1}, {0, 1}, {190, -10}, {-190, 140}});
    Label(*unlocked, "Caption", Place{{0, 1}, {1, 1}, {0, 1}, {0, 0}, {0, 60}}, Localized("Win.NextOpen", "Next planet:"), 40,
          Hex("#d0d6e2"), Platform::TextAlign::MiddleLeft);
    w->NextLevelNameText = Label(*unlocked, "Name", Place{{0, 1}, {1, 1}, {0, 1}, {0, -60}, {0, 80}}, "", 56,
                                 Platform::Color::White(), Platform::TextAlign::MiddleLeft);
    w->ObjectsOnUnLocked = {unlocked};
    Platform::Image* just = Panel(*next, "JustUnLocked", Place{{0, 1}, {1, 1}, {0.5f, 1}, {0, -180}, {0, 70}}, Hex("#f2c94c"));
    Label(just->Object(), "Label", Fill(), Localized("Win.JustUnlocked", "New planet unlocked!"), 44, Hex("#1d1d2b"));
    w->ObjectsOnJustUnLocked = {&just->Object()};
    Platform::SceneObject* barRoot = Rect(*next, "Progress", Place{{0, 1}, {1, 1}, {0.5f, 1}, {0, -280}, {0, 50}});
    Panel(*barRoot, "Done", Fill(), Hex("#7ccf6a"));
    // Made after "Done" and equally large, so it covers the bright strip except where its own fill
    // is cut back.
    Platform::Image* missing = Panel(*barRoot, "Missing", Fill(), Hex("#3a4660"));
    missing->type = Platform::Image::Type::Filled;
    missing->fillMethod = Platform::Image::FillMethod::Horizontal;
    missing->fillOrigin = 1;
    auto* bar = barRoot->AddComponent<Quillmere::ProgressBar>();
    // The bar drives the dark image, hence the "1 minus progress" values in OnLevelLoaded and
    // OnOpened.
    bar->Bar = missing;
    bar->UseTween = true;
    bar->TweenDuration = 0.8f;
    w->ProgressBar = bar;
    w->NextLevelPanel = next;

    // Each button's pivot matches its anchored corner, so offsets count from that corner. Home
    // spans 60 to 400 and Continue 440 to 840 of the card's 900, a gap of 40.
    w->HomeButton = MakeButton(card, "Home", Place{{0, 0}, {0, 0}, {0, 0}, {60, 60}, {340, 140}}, Localized("Win.Home", "Home"),
                               Hex("#b8c7e6"));
    w->ContinueButton = MakeButton(card, "Continue", Place{{1, 0}, {1, 0}, {1, 0}, {-60, 60}, {400, 140}},
                                   Localized("Win.Continue", "Continue"), Hex("#7ccf6a"));
    return w;
}

// ---- ChallengeWinWindow

void ChallengeWinWindow::Open(LevelSO* levelSo, const std::shared_ptr<EpisodeData>& episodeData) {
    WinWindow::Open(levelSo, episodeData);
    // Data of another kind gives null here, and the name and task texts are then emptied.
    auto challenge = std::dynamic_pointer_cast<ChallengeData>(episodeData);
    if (Platform::Text* name = LevelNameText.Get()) name->SetText(challenge ? challenge->GroupNameWithNum() : "");
    if (Platform::Text* task = TaskText.Get()) task->SetText(challenge ? challenge->TaskText() : "");
    if (Platform::Text* planet = PlanetText.Get()) planet->SetText(levelSo ? levelSo->LocalizedLevelName() : "");
}

void ChallengeWinWindow::OnContinue() {
    if (LevelManager* manager = LevelManager::Instance()) {
        // Leaves the level as CarrierWinWindow::OnHome does: the win is counted before the menu
        // opens, and nothing is reloaded.
        manager->OnWin();
        manager->OpenMenu(1);
    }
    Close();
}

void ChallengeWinWindow::Describe(Platform::FieldVisitor& f) {
    WinWindow::Describe(f);
    f("LevelNameText", LevelNameText);
    f("TaskText", TaskText);
    f("PlanetText", PlanetText);
}

ChallengeWinWindow* ChallengeWinWindow::Build(Platform::SceneObject& parent, const std::string& name) {
    // A shorter card suffices without a next-level part: the task text ends at -430 and the
    // button's top is at -560.
    Platform::SceneObject& card = Card(parent, name, 760);
    Platform::SceneObject& root = *card.Parent();
    AddWindow(root);
    auto* w = root.AddComponent<ChallengeWinWindow>();
    Label(card, "Title", TopStrip(-50, 120), Localized("Win.ChallengeTitle", "Challenge complete!"), 64, Hex("#ffe08a"));
    w->LevelNameText = Label(card, "Level", TopStrip(-190, 80), "", 60, Platform::Color::White());
    w->PlanetText = Label(card, "Planet", TopStrip(-275, 60), "", 44, Hex("#b8c7e6"));
    w->TaskText = Label(card, "Task", TopStrip(-350, 80, 40), "", 50, Platform::Color::White());
    w->ContinueButton = MakeButton(card, "Continue", Place{{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 60}, {420, 140}},
                                   Localized("Win.Continue", "Continue"), Hex("#7ccf6a"));
    return w;
}

}  // namespace Quillmere

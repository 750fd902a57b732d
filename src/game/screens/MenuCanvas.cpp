/*
 * Puts together the main menu, a window with a planets page, a challenges page and a tab bar, and
 * controls which page is shown. Awake builds this in code unless a MenuWindow is already set, then
 * attaches the tab listener, the "menu.open" command and two state dumps. Open selects the page
 * first, refreshes the texts and then opens the window; Close undoes the selection. currentTab
 * holds the tab asked for or tapped, while CurrentPage asks the selector what is really selected.
 */
#include "game/screens/MenuCanvas.h"

#include <cmath>

#include "game/screens/ChallengeDump.h"
#include "game/screens/ChallengeLevelsCanvas.h"
#include "game/screens/LevelsCanvas.h"
#include "game/screens/LocalizedLabel.h"
#include "game/screens/UiBuild.h"
#include "platform/assets/Field.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/engine/Log.h"
#include "platform/render/SpriteLoader.h"
#include "platform/services/DevConsole.h"
#include "platform/text/Localization.h"
#include "platform/ui/Text.h"
#include "platform/ui/EventSystem.h"

namespace Quillmere {
QM_REGISTER_COMPONENT(MenuCanvas);
using namespace UiBuild;
using Value = Platform::StateDump::Value;

void MenuCanvas::Awake() {
    SimpleSingleton::Awake();
    screensLease = InLevelScreens::Acquire();
    // Must come before the tab listener below, since Build is what fills WindowSelector when the
    // scene has none.
    if (!MenuWindow) Build();
    dump.emplace("menu", [this] { return DumpState(); });
    challengesDump.emplace("challenges", [this] { return ChallengeDump::State(this); });
    if (SelectableSystem::WindowSelector* tabs = WindowSelector.Get())
        tabTapped = tabs->SelectedEvent.Add([this, tabs](SelectableSystem::Element* e) {
            // Selections made while the menu is closed are ignored, so the value Open stores
            // before its window opens is not overwritten by its own SelectNow. A null element is
            // ignored too.
            if (e && IsOpen()) currentTab = tabs->IndexOf(e);
        });
    // The command holds a Ref and tests it before use, rather than relying on a bare this pointer.
    Platform::Ref<MenuCanvas> self = this;
    openCommand = Platform::DevConsole::Current().Register(
        "menu.open", "menu.open [TAB]: opens the main menu (on tab 0 by default)", [self](const std::vector<std::string>& args) {
            int tab = 0;
            if (!args.empty()) {
                try {
                    // stoi throws for text without a leading number and for values out of range,
                    // and both end in the log message below. Trailing characters are accepted, so
                    // "1x" opens tab 1.
                    tab = std::stoi(args[0]);
                } catch (const std::exception&) {
                    Platform::Log::Error("menu.open: \"" + args[0] + "\" is not a tab number");
                    return;
                }
            }
            if (self) self->Open(tab);
        });
}

// The dumps and the tab listener call back into this object, so they are removed here. The screens
// lease was taken first and is given back last.
void MenuCanvas::OnDestroy() {
    dump.reset();
    challengesDump.reset();
    tabTapped.Reset();
    openCommand.Reset();
    screensLease.reset();
}

namespace {
// A tab of the bar at the bottom: its icon and title, and a bright backdrop while it is selected.
SelectableSystem::SelectableButton* TabButton(Platform::SceneObject& bar, const std::string& name, float from, float to,
                                              const char* icon, const std::string& key, const std::string& fallback) {
    // from and to are fractions of the bar's width: 0 to 0.5 is the left half, 0.5 to 1 the right.
    Platform::Image* tab = Panel(bar, name, Place{{from, 0}, {to, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}, Hex("#0e1426"), true);
    auto* button = tab->Object().AddComponent<Platform::Button>();
    button->targetGraphic = tab;
    auto* selectable = tab->Object().AddComponent<SelectableSystem::SelectableButton>();
    Platform::Image* selected = Panel(tab->Object(), "Selected", Fill(), Hex("#22324e"));
    Panel(selected->Object(), "Accent", Place{{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 10}}, Hex("#f2c94c"));
    // Starts hidden; the selectable switches it on through EnableObjectIfSelected.
    selected->Object().SetActive(false);
    selectable->EnableObjectIfSelected = &selected->Object();
    Platform::Image* picture = Panel(tab->Object(), "Icon", Place{{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -18}, {80, 80}},
                                     Platform::Color::White());
    picture->sprite = Platform::SpriteLoader::Find(icon);
    picture->preserveAspect = true;
    // With no sprite the image would draw as a plain white square, so it is made fully
    // transparent.
    if (!picture->sprite) picture->color = Platform::Color{1, 1, 1, 0};
    Platform::Text* label = Label(tab->Object(), "Label", Place{{0, 0}, {1, 0}, {0.5f, 0}, {0, 12}, {0, 56}}, fallback, 40,
                                  Platform::Color::White());
    // The label already holds the fallback; this swaps in the translated text and follows later
    // language changes.
    LocalizedLabel::On(*label, key, fallback);
    return selectable;
}
}  // namespace

void MenuCanvas::Build() {
    Platform::SceneObject& root = Object();
    EnsureCanvas(root, 20);
    // An object that already has a rectangle keeps its layout; a new one is stretched over its
    // whole parent.
    if (!root.GetRectTransform()) {
        Platform::RectTransform& rt = root.AddRectTransform();
        rt.anchorMin = {0, 0};
        rt.anchorMax = {1, 1};
        rt.sizeDelta = {0, 0};
    }
    Platform::Image* page = Panel(root, "MenuWindow", Fill(), Hex("#141c33"), true);
    Platform::SceneObject& w = page->Object();
    auto* window = w.AddComponent<VeskPack::UI::Window>();
    window->Close_OpenMethod = VeskPack::UI::Window::PanelOpenCloseMethods::Slowly;
    window->ShowingSpeed = 6;
    MenuWindow = window;
    Label(w, "Title", TopStrip(-80, 160), "Quillmere", 110, Platform::Color::White());
    Label(w, "Subtitle", TopStrip(-250, 80), "Choose a planet", 52, Hex("#b8c7e6"));
    // The planets page: the list is its own window, so the tab bar can put the challenges over it.
    Platform::SceneObject* list = Rect(w, "Levels", Place{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, -60}, {-80, -680}});
    auto* planets = list->AddComponent<VeskPack::UI::Window>();
    planets->Close_OpenMethod = VeskPack::UI::Window::PanelOpenCloseMethods::Slowly;
    planets->ShowingSpeed = 8;
    auto* levels = w.AddComponent<LevelsCanvas>();
    // Needed before the first InitBtns call, which does nothing without a container.
    levels->LevelsContainer = list;
    // The credits line of the art and sounds the game ships (its text is set when the menu opens,
    // once the text sheets are loaded).
    Label(w, "Credits", Place{{0, 0}, {1, 0}, {0.5f, 0}, {0, 180}, {-80, 90}}, "", 24, Hex("#8f9bb8"));
    // The challenges page covers the planets' part of the menu while its tab is selected.
    ChallengeLevelsCanvas* challenges = ChallengeLevelsCanvas::Build(w, "Challenges");

    Platform::Image* bar = Panel(w, "Tabs", Place{{0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 170}}, Hex("#0e1426"), true);
    auto* selector = bar->Object().AddComponent<SelectableSystem::WindowSelector>();
    selector->LockTime = 0.3f;
    auto tab = [&](VeskPack::UI::Window* pageWindow, SelectableSystem::SelectableButton* button) {
        auto element = std::make_shared<SelectableSystem::WindowSelector::WindowElement>();
        element->Window = pageWindow;
        element->Button = button;
        selector->Windows.push_back(element);
    };
    // The order fixes the page indices: planets is 0 and challenges is 1, and DumpState names the
    // pages by these numbers.
    tab(planets, TabButton(bar->Object(), "Planets", 0, 0.5f, "Planet", "Menu.Tab.Planets", "Planets"));
    tab(challenges->Window(), TabButton(bar->Object(), "Challenges", 0.5f, 1, "Hourglass", "Menu.Tab.Challenges", "Challenges"));
    Panel(bar->Object(), "Divider", Place{{0.5f, 0}, {0.5f, 1}, {0.5f, 0.5f}, {0, 0}, {4, -40}}, Hex("#2b3a5a"));
    WindowSelector = selector;
}

// Texts are looked up again on each opening, so sheets that were loaded after Build, or a changed
// language, take effect here.
void MenuCanvas::Open(int tabIndex) {
    currentTab = tabIndex;
    if (SelectableSystem::WindowSelector* tabs = WindowSelector.Get()) tabs->SelectNow(PageOf(tabIndex));
    if (VeskPack::UI::Window* window = MenuWindow.Get()) {
        Platform::SceneObject* credits = window->Object().Find("Credits");
        Platform::Text* line = credits ? credits->GetComponent<Platform::Text>() : nullptr;
        std::string art, content;
        const auto& texts = Platform::Localization::Current();
        // The content credits are added on a second line only when they exist. Without the art
        // text the line keeps what it had.
        if (line && texts.TryGet("Credits.Art", art)) line->SetText(texts.TryGet("Credits.Content", content) ? art + "\n" + content : art);
        std::string choose;
        Platform::SceneObject* subtitle = window->Object().Find("Subtitle");
        if (Platform::Text* t = subtitle ? subtitle->GetComponent<Platform::Text>() : nullptr; t && texts.TryGet("Menu.ChoosePlanet", choose))
            t->SetText(choose);
    }
    if (VeskPack::UI::Window* window = MenuWindow.Get()) window->Open();
    else Platform::Log::Warning("The menu canvas has no menu window");
}

void MenuCanvas::Close() {
    // -1 stands for no tab while the menu is closed.
    currentTab = -1;
    if (SelectableSystem::WindowSelector* tabs = WindowSelector.Get()) tabs->UnSelect();
    if (VeskPack::UI::Window* window = MenuWindow.Get()) window->Close_Instantly();
}

// A window that is still opening counts as open, one that is closing does not.
bool MenuCanvas::IsOpen() const {
    VeskPack::UI::Window* window = MenuWindow.Get();
    return window && !window->IsClosedOrClosing();
}

LevelsCanvas* MenuCanvas::Levels() const {
    VeskPack::UI::Window* window = MenuWindow.Get();
    return window ? window->Object().GetComponentInChildren<LevelsCanvas>(true) : nullptr;
}

ChallengeLevelsCanvas* MenuCanvas::Challenges() const {
    VeskPack::UI::Window* window = MenuWindow.Get();
    return window ? window->Object().GetComponentInChildren<ChallengeLevelsCanvas>(true) : nullptr;
}

// Gives -1 when there is no selector.
int MenuCanvas::CurrentPage() const {
    SelectableSystem::WindowSelector* tabs = WindowSelector.Get();
    return tabs ? tabs->IndexOf(tabs->nowSelectedElement()) : -1;
}

namespace {
// Rounds to one decimal: 12.34 becomes 123.4, then 123, then 12.3. Working in double keeps float
// digits such as 12.3000002 out of the dump.
double MenuTenth(float v) { return std::round(static_cast<double>(v) * 10) / 10; }
}  // namespace

// "tab" is the stored currentTab and "page" the selector's own answer, so the two can be compared.
// Values that cannot be had are written as null, and "levels" stays an empty array when there is
// no levels page.
Value MenuCanvas::DumpState() const {
    VeskPack::UI::Window* window = MenuWindow.Get();
    Value out{{"open", IsOpen()},
              {"state", window ? Value(VeskPack::UI::Window::StateName(window->CurrentWindowState)) : Value(nullptr)},
              {"tab", currentTab}};
    int shownPage = CurrentPage();
    out["page"] = shownPage == 0 ? Value("levels") : shownPage == 1 ? Value("challenges") : Value(nullptr);
    Value list = Value::array();
    if (LevelsCanvas* page = Levels()) {
        for (auto& b : page->levels) {
            PlanetLevelBtn* button = b.Get();
            if (!button || !button->level) continue;
            LevelSO* level = button->level;
            Value entry{{"name", level->AssetName()},
                        {"title", level->LocalizedLevelName()},
                        {"available", level->isAvailable()},
                        {"episode", level->CurrentEpisodeVisual()},
                        {"reason", level->UnAvailableReason()},
                        {"downloaded", level->IsDownloaded()},
                        {"waitingForPack", button->WaitingForPack()}};
            Platform::Button* play = button->Buttons.empty() ? nullptr : button->Buttons.front().Get();
            // A level without a start button simply has no "play" entry.
            if (play) {
                Platform::Vec2 p = Platform::EventSystem::ScreenCenterOf(play->Object());
                // The button counts as interactable only if it is also active in the hierarchy, so
                // a button on a hidden page reports false.
                entry["play"] = Value{{"path", play->Object().Path()},
                                      {"screen", Value::array({MenuTenth(p.x), MenuTenth(p.y)})},
                                      {"interactable", play->IsInteractable() && play->Object().IsActiveInHierarchy()}};
            }
            list.push_back(std::move(entry));
        }
    }
    out["levels"] = std::move(list);
    Platform::SceneObject* credits = window ? window->Object().Find("Credits") : nullptr;
    Platform::Text* line = credits ? credits->GetComponent<Platform::Text>() : nullptr;
    out["credits"] = line ? Value(line->text) : Value(nullptr);
    return out;
}

void MenuCanvas::Describe(Platform::FieldVisitor& f) {
    f("MenuWindow", MenuWindow);
    f("WindowSelector", WindowSelector);
}

}  // namespace Quillmere

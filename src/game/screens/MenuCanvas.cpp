#include "game/screens/MenuCanvas.h"

#include <cmath>

#include "game/screens/LevelsCanvas.h"
#include "game/screens/UiBuild.h"
#include "platform/assets/Field.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/engine/Log.h"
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
    if (!MenuWindow) Build();
    dump.emplace("menu", [this] { return DumpState(); });
    Platform::Ref<MenuCanvas> self = this;
    openCommand = Platform::DevConsole::Current().Register(
        "menu.open", "menu.open [TAB]: opens the main menu (on tab 0 by default)", [self](const std::vector<std::string>& args) {
            int tab = 0;
            if (!args.empty()) {
                try {
                    tab = std::stoi(args[0]);
                } catch (const std::exception&) {
                    Platform::Log::Error("menu.open: \"" + args[0] + "\" is not a tab number");
                    return;
                }
            }
            if (self) self->Open(tab);
        });
}

void MenuCanvas::OnDestroy() {
    dump.reset();
    openCommand.Reset();
    screensLease.reset();
}

void MenuCanvas::Build() {
    Platform::SceneObject& root = Object();
    EnsureCanvas(root, 20);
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
    Platform::SceneObject* list = Rect(w, "Levels", Place{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, -170}, {-80, -460}});
    auto* levels = w.AddComponent<LevelsCanvas>();
    levels->LevelsContainer = list;
    // The credits line of the art and sounds the game ships (its text is set when the menu opens,
    // once the text sheets are loaded).
    Label(w, "Credits", Place{{0, 0}, {1, 0}, {0.5f, 0}, {0, 70}, {-80, 110}}, "", 24, Hex("#8f9bb8"));
}

void MenuCanvas::Open(int tabIndex) {
    currentTab = tabIndex;
    if (VeskPack::UI::Window* window = MenuWindow.Get()) {
        Platform::SceneObject* credits = window->Object().Find("Credits");
        Platform::Text* line = credits ? credits->GetComponent<Platform::Text>() : nullptr;
        std::string art, content;
        const auto& texts = Platform::Localization::Current();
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
    currentTab = -1;
    if (VeskPack::UI::Window* window = MenuWindow.Get()) window->Close_Instantly();
}

bool MenuCanvas::IsOpen() const {
    VeskPack::UI::Window* window = MenuWindow.Get();
    return window && !window->IsClosedOrClosing();
}

LevelsCanvas* MenuCanvas::Levels() const {
    VeskPack::UI::Window* window = MenuWindow.Get();
    return window ? window->Object().GetComponentInChildren<LevelsCanvas>(true) : nullptr;
}

namespace {
double MenuTenth(float v) { return std::round(static_cast<double>(v) * 10) / 10; }
}  // namespace

Value MenuCanvas::DumpState() const {
    VeskPack::UI::Window* window = MenuWindow.Get();
    Value out{{"open", IsOpen()},
              {"state", window ? Value(VeskPack::UI::Window::StateName(window->CurrentWindowState)) : Value(nullptr)},
              {"tab", currentTab}};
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
            if (play) {
                Platform::Vec2 p = Platform::EventSystem::ScreenCenterOf(play->Object());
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

void MenuCanvas::Describe(Platform::FieldVisitor& f) { f("MenuWindow", MenuWindow); }

}  // namespace Quillmere

/*
 * Reads the challenge screens and returns one JSON snapshot: the menu's tabs, the challenge page
 * with its groups and buttons, the start and lose windows, and the countdown. State asks the live
 * objects at the moment of the call and keeps nothing, so each call stands alone. A missing menu,
 * page, window or button becomes null, false, empty text or an empty list instead of stopping the
 * dump.
 */
#include "game/screens/ChallengeDump.h"

#include <cmath>

#include "game/core/LevelManager.h"
#include "game/episodes/ChallengeLevelEpisode.h"
#include "game/episodes/Level.h"
#include "game/screens/ChallengeLevelsCanvas.h"
#include "game/screens/ChallengeWindows.h"
#include "game/screens/MenuCanvas.h"
#include "game/screens/UiBuild.h"
#include "platform/render/Screen.h"
#include "platform/ui/EventSystem.h"

namespace Quillmere::ChallengeDump {
using Value = nlohmann::ordered_json;

namespace {
// Rounds to one decimal, 12.34 giving 123.4, then 123, then 12.3. The value is widened first, so
// the division is done in double and the JSON number stays short instead of showing float noise.
double Tenth(float v) { return std::round(static_cast<double>(v) * 10) / 10; }

Value WindowState(VeskPack::UI::Window* window) {
    return window ? Value(VeskPack::UI::Window::StateName(window->CurrentWindowState)) : Value(nullptr);
}
// A window that is still closing already counts as not open, even though its state name may say
// more.
bool Open(VeskPack::UI::Window* window) { return window && !window->IsClosedOrClosing(); }
std::string TextOf(const Platform::Text* text) { return text ? text->PlainText() : std::string(); }
}  // namespace

Value ButtonEntry(Platform::Button* button) {
    if (!button) return nullptr;
    Platform::Vec2 p = Platform::EventSystem::ScreenCenterOf(button->Object());
    Platform::Vec2 screen = Platform::Screen::Size();
    // The far edges are outside: on a screen 1080 wide, x = 0 is on it and x = 1080 is not.
    bool onScreen = p.x >= 0 && p.y >= 0 && p.x < screen.x && p.y < screen.y;
    return Value{{"path", button->Object().Path()},
                 {"screen", Value::array({Tenth(p.x), Tenth(p.y)})},
                 {"interactable", button->IsInteractable() && button->Object().IsActiveInHierarchy()},
                 {"onScreen", onScreen}};
}

Value State(const MenuCanvas* menu) {
    // The JSON type keeps keys in the order they are added, so the order of the assignments below
    // is the order in the dump.
    Value out = Value::object();
    Value tabs = Value::array();
    if (SelectableSystem::WindowSelector* selector = menu ? menu->WindowSelector.Get() : nullptr) {
        const auto& elements = selector->Elements();
        for (size_t i = 0; i < elements.size(); ++i) {
            // An element without a button or a label still gets its entry, with an empty title, so
            // "index" stays equal to the selector's own index.
            SelectableSystem::SelectableButton* b = elements[i]->Button.Get();
            Platform::SceneObject* label = b ? b->Object().Find("Label") : nullptr;
            Platform::Text* title = label ? label->GetComponent<Platform::Text>() : nullptr;
            // The page is told by position: index 1 is the challenges and every other index reads
            // as "levels".
            tabs.push_back(Value{{"index", i},
                                 {"page", i == 1 ? "challenges" : "levels"},
                                 {"title", TextOf(title)},
                                 {"selected", elements[i]->isSelected},
                                 {"button", ButtonEntry(b ? b->button() : nullptr)}});
        }
    }
    out["tabs"] = std::move(tabs);

    // Without a menu the page's own instance is used, so its groups can still be listed, but
    // "open" below is then false because it needs an open menu as well.
    ChallengeLevelsCanvas* page = menu ? menu->Challenges() : ChallengeLevelsCanvas::Instance();
    VeskPack::UI::Window* pageWindow = page ? page->Window() : nullptr;
    out["open"] = Open(pageWindow) && menu && menu->IsOpen();
    out["state"] = WindowState(pageWindow);
    out["view"] = page && page->GroupOpen() ? "group" : "groups";
    out["group"] = page ? Value(page->nowGroup) : Value(nullptr);
    out["title"] = page ? Value(TextOf(page->GroupTitle.Get())) : Value(nullptr);
    out["back"] = ButtonEntry(page ? page->CloseGroupButton.Get() : nullptr);
    Value groups = Value::array();
    Value buttons = Value::array();
    if (page) {
        for (const auto& g : page->Groups) {
            int done = 0;
            // Adds 1 for a completed challenge and 0 for an open or null one: two completed out of
            // three give "done" 2 beside "challenges" 3.
            for (const auto& c : g.ChallengeDatas) done += c && c->Completed();
            ChallengeGroupButton* b = g.button.Get();
            groups.push_back(Value{{"id", g.id},
                                   {"title", b ? Value(TextOf(b->Title.Get())) : Value(nullptr)},
                                   {"challenges", g.ChallengeDatas.size()},
                                   {"done", done},
                                   {"button", ButtonEntry(b ? b->GetButton() : nullptr)}});
        }
        for (size_t i = 0; i < page->btns.size(); ++i) {
            ChallengeLevelBtn* b = page->btns[i].Get();
            // The page reuses its buttons and hides the surplus. ActiveSelf looks at the button's
            // own switch, not its parents', so the list is filled even while the page is hidden;
            // "view" tells whether the group is showing.
            if (!b || !b->Object().ActiveSelf()) continue;
            std::shared_ptr<ChallengeData> c = b->challengeData();
            buttons.push_back(Value{{"index", i},
                                    {"item", c ? Value(c->ItemName) : Value(nullptr)},
                                    {"level", b->level ? Value(b->level->AssetName()) : Value(nullptr)},
                                    {"name", c ? Value(c->GroupNameWithNum()) : Value(nullptr)},
                                    {"state", c ? Value(Platform::EnumName(c->CurrentState())) : Value(nullptr)},
                                    {"available", b->level && b->level->isAvailable()},
                                    {"task", b->TaskText ? Value(b->TaskText->textComponent ? b->TaskText->textComponent->PlainText() : "")
                                                         : Value(nullptr)},
                                    {"time", TextOf(b->TimeText.Get())},
                                    {"button", ButtonEntry(b->StyleButton.Get())}});
        }
    }
    out["groups"] = std::move(groups);
    out["buttons"] = std::move(buttons);

    StartChallengeWindow* start = StartChallengeWindow::Instance();
    VeskPack::UI::Window* startWindow = start ? start->Window() : nullptr;
    Value startState{{"open", Open(startWindow)}, {"state", WindowState(startWindow)}};
    // The details are added while the window is open. A closed window has just "open" and "state",
    // so a reader must not count on the other keys.
    if (Open(startWindow)) {
        startState["title"] = TextOf(start->TitleText.Get());
        startState["task"] = start->DescriptionText && start->DescriptionText->textComponent
                                 ? Value(start->DescriptionText->textComponent->PlainText())
                                 : Value(nullptr);
        startState["time"] = TextOf(start->TimeText.Get());
        startState["start"] = ButtonEntry(start->StartButton.Get());
    }
    out["start"] = std::move(startState);

    LoseChallengeWindow* lose = LoseChallengeWindow::Instance();
    VeskPack::UI::Window* loseWindow = lose ? lose->Window() : nullptr;
    Value loseState{{"open", Open(loseWindow)}, {"state", WindowState(loseWindow)}};
    if (Open(loseWindow)) {
        loseState["available"] = lose->available;
        loseState["found"] = TextOf(lose->FoundText.Get());
        RewardedAdButton* ad = lose->AdButton.Get();
        // The ad component is not itself a button, so the entry is taken from the button on the
        // same object.
        loseState["addTime"] = ButtonEntry(ad ? ad->Object().GetComponent<Platform::Button>() : nullptr);
        loseState["retry"] = ButtonEntry(lose->RetryButton.Get());
    }
    out["lose"] = std::move(loseState);

    // Stays null unless a challenge episode is current.
    Value countdown = nullptr;
    if (ChallengeLevelEpisode* episode = CurrentChallengeEpisode()) {
        const auto& data = episode->data();
        // A current level of another type gives null here, and "found" and "all" are then null
        // too.
        auto* level = dynamic_cast<Quillmere::Level*>(LevelManager::Instance()->currentLevel());
        countdown = Value{{"item", data ? Value(data->ItemName) : Value(nullptr)},
                          {"count", data ? Value(data->Count) : Value(nullptr)},
                          {"seconds", Tenth(episode->timer())},
                          {"time", Tenth(episode->time())},
                          {"started", episode->isStarted},
                          {"found", level ? Value(level->CollectedObjectCount()) : Value(nullptr)},
                          {"all", level ? Value(level->AllObjectCount()) : Value(nullptr)}};
    }
    out["countdown"] = std::move(countdown);
    return out;
}

}  // namespace Quillmere::ChallengeDump

/*
 * Drives the UI controls the way a player would, through taps, drags and injected key or text
 * events, and checks both their state and the notifications they send. Each test builds a small
 * canvas, subscribes to the control's events and compares the recorded list, so a missing, extra
 * or misordered notification fails as well as a wrong value. Injected events take effect when the
 * world steps, while state is read straight after a tap in most places. The last test builds its
 * controls from a JSON document instead of code and taps the result.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/assets/Document.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "platform/ui/UiTestSupport.h"

using namespace Platform;

namespace {

TEST(Toggles, ClickFlipsAndAGroupKeepsExactlyOneOn) {
    QmTest::UiWorld ui;
    Canvas* canvas = ui.MakeCanvas("Canvas");
    auto* group = canvas->Object().AddComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    std::string changes;
    std::vector<Subscription> subs;
    for (int i = 0; i < 3; ++i) {
        // Canvas x of -300, 0 and 300 puts the toggles at screen x 240, 540 and 840, which is
        // where the taps below aim.
        auto* img = QmTest::UiWorld::MakeImage("T" + std::to_string(i), &canvas->Object(), {-300.0f + 300 * i, 0}, {200, 200});
        auto* check = QmTest::UiWorld::MakeImage("Check", &img->Object(), {0, 0}, {50, 50});
        auto* t = img->Object().AddComponent<Toggle>();
        t->graphic = check;
        // The starting state is set before the subscription is added, and without notifying, so
        // the change log begins empty with T0 on.
        t->SetIsOnWithoutNotify(i == 0);
        t->SetGroup(group);
        // The index is captured by value because the loop variable is gone when the callback runs.
        // The string is captured by reference and outlives the taps.
        subs.push_back(t->onValueChanged.Add([&changes, i](bool on) { changes += std::to_string(i) + (on ? "+" : "-"); }));
        toggles.push_back(t);
    }
    ui.Tap({540, 960});  // T1
    // Order matters here: the toggle that was on reports off before the tapped one reports on.
    EXPECT_EQ(changes, "0-1+");
    EXPECT_FALSE(toggles[0]->IsOn());
    EXPECT_TRUE(toggles[1]->IsOn());
    // The check mark's enabled flag follows the toggle's state.
    EXPECT_FALSE(toggles[0]->graphic->Enabled());
    EXPECT_TRUE(toggles[1]->graphic->Enabled());
    changes.clear();
    ui.Tap({540, 960});  // the one that is on stays on
    EXPECT_EQ(changes, "");
    // Only with this flag may a tap on the active toggle leave the group with none on.
    group->allowSwitchOff = true;
    ui.Tap({540, 960});
    EXPECT_EQ(changes, "1-");
    EXPECT_FALSE(group->AnyTogglesOn());
    // Without a group a toggle just flips.
    toggles[2]->SetGroup(nullptr);
    changes.clear();
    ui.Tap({840, 960});
    ui.Tap({840, 960});
    EXPECT_EQ(changes, "2+2-");
}

TEST(Sliders, PressAndDragSetTheValueWithinRange) {
    QmTest::UiWorld ui;
    Canvas* canvas = ui.MakeCanvas("Canvas");
    // A 400-wide track at screen x 340..740 with a fill and a handle inside it.
    auto* track = QmTest::UiWorld::MakeImage("Slider", &canvas->Object(), {0, 0}, {400, 40});
    auto* fill = QmTest::UiWorld::MakeRect("Fill", &track->Object(), {0, 0}, {0, 0});
    auto* handle = QmTest::UiWorld::MakeRect("Handle", &track->Object(), {0, 0}, {20, 40});
    auto* slider = track->Object().AddComponent<Slider>();
    slider->fillRect = fill;
    slider->handleRect = handle;
    slider->minValue = 0;
    slider->maxValue = 10;
    std::vector<float> seen;
    // Counts notifications, not taps, so a press that leaves the value unchanged must add nothing.
    auto sub = slider->onValueChanged.Add([&](float v) { seen.push_back(v); });
    struct Case {
        float screenX;
        bool whole;
        float value;
    };
    // The value is the position along the track times the range: (440 - 340) / 400 * 10 = 2.5. A
    // press at 900 lies past the end and clamps to 10. At 453 the raw value is 2.825, which whole
    // numbers round to 3.
    for (Case c : std::vector<Case>{{440, false, 2.5f}, {740, false, 10}, {900, false, 10}, {340, false, 0}, {453, true, 3}}) {
        slider->wholeNumbers = c.whole;
        ui.Tap({c.screenX, 960});
        EXPECT_NEAR(slider->Value(), c.value, 1e-4f) << c.screenX;
    }
    EXPECT_EQ(seen.size(), 4u);  // 900 after 740 did not change the value
    // A value of 3 in 0..10 is 0.3 of the track, shown by moving the anchors of the fill and the
    // handle.
    EXPECT_NEAR(fill->GetRectTransform()->anchorMax.x, 0.3f, 1e-5f);
    EXPECT_NEAR(handle->GetRectTransform()->anchorMin.x, 0.3f, 1e-5f);
    // Rounding must be off again, or the drag could not end on a fraction. Its last point gives
    // (640 - 340) / 400 * 10 = 7.5.
    slider->wholeNumbers = false;
    ui.Drag({453, 960}, {{500, 960}, {640, 960}});
    EXPECT_NEAR(slider->Value(), 7.5f, 1e-4f);
    // Skipping the notification does not skip the range check: -5 is clamped to the minimum.
    slider->SetValueWithoutNotify(-5);
    EXPECT_EQ(slider->Value(), 0);
}

TEST(Dropdowns, OpenListChoosesAnOptionAndTheBlockerCloses) {
    QmTest::UiWorld ui;
    Canvas* canvas = ui.MakeCanvas("Canvas");
    auto* box = QmTest::UiWorld::MakeImage("Language", &canvas->Object(), {0, 0}, {300, 60});
    auto* caption = QmTest::UiWorld::MakeRect("Caption", &box->Object(), {0, 0}, {300, 60})->AddComponent<Text>();
    auto* dropdown = box->Object().AddComponent<Dropdown>();
    dropdown->captionText = caption;
    dropdown->AddOptions({"English", "Deutsch", "Français"});
    // The first option shows as soon as the options are added, before anything has been chosen.
    EXPECT_EQ(caption->text, "English");
    std::vector<int> seen;
    auto sub = dropdown->onValueChanged.Add([&](int v) { seen.push_back(v); });

    ui.Tap({540, 960});
    ASSERT_TRUE(dropdown->IsExpanded());
    auto items = dropdown->Items();
    // A hard stop, because items[2] is read next.
    ASSERT_EQ(items.size(), 3u);
    // The list hangs below the box: item 2 spans 120..180 units under its bottom edge (990).
    Vec2 item2 = EventSystem::ScreenCenterOf(*items[2]);
    // Screen y grows downwards: the box is centred on 960 and is 60 high, so its bottom is at 990.
    // The middle of 120..180 adds 150.
    EXPECT_NEAR(item2.y, 990 + 150, 1e-3f);
    ui.Tap(item2);
    // The list is checked as closed only after one more world step.
    ui.world.Step();
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(dropdown->Value(), 2);
    EXPECT_EQ(caption->text, "Français");
    EXPECT_EQ(seen, (std::vector<int>{2}));
    // Open again and tap far away: closes without a change, and nothing under the tap is hit.
    auto* behind = QmTest::UiWorld::MakeImage("Behind", &canvas->Object(), {0, -700}, {200, 200});
    int behindClicks = 0;
    auto sub2 = behind->Object().AddComponent<Button>()->onClick.Add([&] { ++behindClicks; });
    ui.Tap({540, 960});
    ASSERT_TRUE(dropdown->IsExpanded());
    // Canvas y of -700 is screen y 960 + 700 = 1660, so this tap lands on the centre of the button
    // behind. Its click count can stay at zero only if the open dropdown takes the tap.
    ui.Tap({540, 1660});
    ui.world.Step();
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(behindClicks, 0);
    EXPECT_EQ(seen.size(), 1u);
}

TEST(InputFields, FocusTypingLimitBackspaceAndEndEdit) {
    QmTest::UiWorld ui;
    Canvas* canvas = ui.MakeCanvas("Canvas");
    auto* box = QmTest::UiWorld::MakeImage("Name", &canvas->Object(), {0, 0}, {400, 80});
    auto* shown = QmTest::UiWorld::MakeRect("Text", &box->Object(), {0, 0}, {400, 80})->AddComponent<Text>();
    auto* hint = QmTest::UiWorld::MakeRect("Hint", &box->Object(), {0, 0}, {400, 80})->AddComponent<Text>();
    // Both texts cover the whole box; taking them out of raycasts lets the tap hit the box image,
    // whose object carries the field.
    shown->raycastTarget = hint->raycastTarget = false;
    auto* field = box->Object().AddComponent<InputField>();
    field->textComponent = shown;
    field->placeholder = hint;
    field->characterLimit = 5;
    std::vector<std::string> changes, ends;
    auto s1 = field->onValueChanged.Add([&](std::string v) { changes.push_back(v); });
    auto s2 = field->onEndEdit.Add([&](std::string v) { ends.push_back(v); });
    // Only queues the text. Nothing reaches the field until the world steps, so several calls can
    // be handled in one step.
    auto type = [&](const std::string& t) {
        InputEvent e;
        e.kind = InputEvent::Kind::Text;
        e.text = t;
        ui.injected.Push(e);
    };

    type("ignored");  // not focused yet
    ui.world.Step();
    EXPECT_EQ(field->GetText(), "");
    ui.Tap({540, 960});
    EXPECT_TRUE(field->IsFocused());
    type("Zoë");
    // "Zoë" has used three of the five characters, so only "<b" still fits. The limit counts
    // characters, not bytes: ë takes two bytes in UTF-8.
    type("<b>x");
    ui.world.Step();
    EXPECT_EQ(field->GetText(), "Zoë<b");  // five characters, the markup kept as typed
    EXPECT_EQ(shown->text, "Zoë<b");
    // Rich text has to be off, or typed tags would be read as markup instead of shown.
    EXPECT_FALSE(shown->richText);
    EXPECT_FALSE(hint->Enabled());
    // Two key presses with a release between them delete two characters, "b" and then "<". Both
    // are handled in the single step below.
    ui.injected.Key("backspace", true);
    ui.injected.Key("backspace", false);
    ui.injected.Key("backspace", true);
    ui.world.Step();
    EXPECT_EQ(field->GetText(), "Zoë");
    // Return ends the edit: the field loses focus and onEndEdit gets the final text once.
    ui.injected.Key("return", true);
    ui.world.Step();
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(ends, (std::vector<std::string>{"Zoë"}));
    // One change per typed event (the limit cut "<b>x" short) and per backspace.
    EXPECT_EQ(changes, (std::vector<std::string>{"Zoë", "Zoë<b", "Zoë<", "Zoë"}));
    // Focus again, then press elsewhere: the edit ends there too.
    ui.Tap({540, 960});
    EXPECT_TRUE(field->IsFocused());
    ui.Tap({10, 10});
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(ends.size(), 2u);
    // Number fields filter what is typed or set.
    field->contentType = InputField::ContentType::IntegerNumber;
    // The letter and the dot are dropped and the leading minus stays. The limit of five still
    // applies, but to the filtered text: cutting the raw string first would leave "-123".
    field->SetText("-12a3.4");
    EXPECT_EQ(field->GetText(), "-1234");
}

TEST(UiDocuments, ControlsAreBuiltFromADocument) {
    QmTest::UiWorld ui;
    // The button names its image by the id 3 given in the same component list, so the reference
    // must be resolved to the built component. The label is left out of raycasts, and the group's
    // alpha of 0.5 must not stop the click.
    Json doc = Json::parse(R"([
      {"name": "Canvas", "id": 1, "rect": {},
       "components": [{"type": "Canvas", "sortingOrder": 3, "referenceResolution": [1080, 1920]},
                      {"type": "CanvasGroup", "alpha": 0.5}],
       "children": [
         {"name": "Play", "id": 2, "rect": {"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "sizeDelta": [300, 120]},
          "components": [{"type": "Image", "id": 3, "color": "#FF5052", "imageType": "Filled", "fillAmount": 0.5},
                         {"type": "Button", "interactable": true, "targetGraphic": {"ref": 3}}],
          "children": [
            {"name": "Label", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
             "components": [{"type": "Text", "text": "<color=yellow>Play</color>", "fontSize": 40,
                             "alignment": "MiddleCenter", "raycastTarget": false}]}]}]}
    ])");
    BuildResult r = BuildObjects(doc.get<std::vector<Json>>(), "menu.json", nullptr, nullptr);
    ASSERT_TRUE(r.ok) << r.error;
    SceneObject* play = r.roots[0]->Find("Play");
    // The fatal checks end the test before a null pointer would be dereferenced.
    ASSERT_NE(play, nullptr);
    auto* button = play->GetComponent<Button>();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->TargetGraphic(), play->GetComponent<Image>());
    EXPECT_EQ(r.roots[0]->GetComponent<Canvas>()->sortingOrder, 3);
    EXPECT_EQ(play->GetComponent<Image>()->type, Image::Type::Filled);
    EXPECT_FLOAT_EQ(play->GetComponent<Image>()->fillAmount, 0.5f);
    EXPECT_EQ(play->Find("Label")->GetComponent<Text>()->alignment, TextAlign::MiddleCenter);
    int clicks = 0;
    auto sub = button->onClick.Add([&] { ++clicks; });
    // Play is anchored at the middle of the canvas with no offset, so the screen centre hits it.
    ui.Tap({540, 960});
    EXPECT_EQ(clicks, 1);
}

}  // namespace

// The progress bar and the text panel that sizes itself to its text.
#include <gtest/gtest.h>

#include "game/screens/ProgressBar.h"
#include "game/screens/TextWidthPanel.h"
#include "support/TestWorld.h"

namespace {
using Platform::SceneObject;

// Gives the tests a world, reached as `world`, whose frames pass only when a test steps it. A
// value checked right after a call, with no Step between, was therefore set by that call itself.
class WidgetsTest : public QmTest::WorldTest {
protected:
    // The width is set before the Image is added, so it is in place before a bar looks at it. The
    // height of 20 is there to show that a bar leaves it alone.
    Platform::Image* BarImage(float width) {
        SceneObject* o = SceneObject::Create("Bar");
        o->AddRectTransform().sizeDelta = {width, 20};
        return o->AddComponent<Platform::Image>();
    }
};

TEST_F(WidgetsTest, ProgressBarSetsFillWidthAndTextAtOnce) {
    Platform::Image* image = BarImage(200);
    SceneObject* holder = SceneObject::Create("Holder");
    holder->SetActive(false);  // fields first, as a document gives them; then it wakes
    auto* label = SceneObject::Create("Label")->AddComponent<Platform::Text>();
    auto* bar = holder->AddComponent<Quillmere::ProgressBar>();
    bar->Bar = image;
    bar->Text = label;
    bar->Type = Quillmere::ProgressBar::Types::RectTransformWidth;
    holder->SetActive(true);
    world.Step();
    // The width found on the image, 200, is kept as the full length that later fractions are taken
    // of.
    EXPECT_FLOAT_EQ(bar->startWidth, 200);

    // A quarter of startWidth 200 is 50. The width mode sets fillAmount as well, so both are
    // checked, before another frame passes.
    bar->UpdateBar(0.25f, "1/4", false);
    EXPECT_FLOAT_EQ(image->GetRectTransform()->Size().x, 50);
    EXPECT_FLOAT_EQ(image->GetRectTransform()->Size().y, 20);
    EXPECT_FLOAT_EQ(image->fillAmount, 0.25f);
    EXPECT_EQ(label->text, "1/4");

    bar->Type = Quillmere::ProgressBar::Types::ImageFill;
    // Type is read at the update, so it can change on a live bar. Three quarters in width mode
    // would have given 150; the old 50 must stay.
    bar->UpdateBar(0.75f, "3/4", false);
    EXPECT_FLOAT_EQ(image->GetRectTransform()->Size().x, 50);  // the width is left alone
    EXPECT_FLOAT_EQ(image->fillAmount, 0.75f);
}

TEST_F(WidgetsTest, ProgressBarAnimatesUnlessToldNotTo) {
    SceneObject* holder = SceneObject::Create("Holder");
    holder->SetActive(false);
    auto* bar = holder->AddComponent<Quillmere::ProgressBar>();
    bar->Bar = BarImage(100);
    bar->Type = Quillmere::ProgressBar::Types::RectTransformWidth;
    bar->UseTween = true;
    holder->SetActive(true);
    Platform::Image* image = bar->Bar.Get();
    // The last argument set to true skips the tween, which gives the next call a known start at 0.
    bar->UpdateBar(0, "", true);
    EXPECT_FLOAT_EQ(image->GetRectTransform()->Size().x, 0);
    bar->UpdateBar(1, "", false);
    world.Step(10);
    // Strict bounds on both sides fail for a bar that jumps to the end as well as for one that
    // never starts.
    EXPECT_GT(image->fillAmount, 0.0f);
    EXPECT_LT(image->fillAmount, 1.0f);
    EXPECT_GT(image->GetRectTransform()->Size().x, 0.0f);
    EXPECT_LT(image->GetRectTransform()->Size().x, 100.0f);
    world.StepSeconds(0.5);
    EXPECT_FLOAT_EQ(image->fillAmount, 1);
    EXPECT_FLOAT_EQ(image->GetRectTransform()->Size().x, 100);

    bar->UpdateBar(0.5f, "", true);  // at once, even with the tween on
    EXPECT_FLOAT_EQ(image->fillAmount, 0.5f);
    EXPECT_FLOAT_EQ(image->GetRectTransform()->Size().x, 50);
    // The tween towards 1 has already finished here, so these frames show that the immediate call
    // did not start one of its own.
    world.Step(40);
    EXPECT_FLOAT_EQ(image->fillAmount, 0.5f);  // no tween left running
}

TEST_F(WidgetsTest, ProgressBarWithoutPartsOnlySetsWhatItHas) {
    auto* bar = SceneObject::Create("Bare")->AddComponent<Quillmere::ProgressBar>();
    world.Step();
    bar->Type = Quillmere::ProgressBar::Types::RectTransformWidth;
    bar->UpdateBar(0.5f, "x", false);  // no bar, no text: nothing to do, nothing breaks
    EXPECT_EQ(bar->RectTransform, nullptr);
}

TEST_F(WidgetsTest, TextPanelFitsItsTextBetweenItsLimits) {
    SceneObject* panel = SceneObject::Create("Panel");
    // The starting width of 300 matches none of the widths expected below, so a panel that never
    // resizes fails at the first case.
    panel->AddRectTransform().sizeDelta = {300, 60};
    SceneObject* label = SceneObject::Create("Label", panel);
    auto& labelRect = label->AddRectTransform();
    labelRect.anchorMin = {0, 0};
    // Anchored to opposite corners with a zero sizeDelta, the label stretches along with the
    // panel.
    labelRect.anchorMax = {1, 1};
    labelRect.sizeDelta = {0, 0};
    auto* text = label->AddComponent<Platform::Text>();
    text->fontSize = 24;  // 12 units a character with the default measure
    auto* fit = panel->AddComponent<Quillmere::TextWidthPanel>();
    fit->textComponent = text;
    world.Step(2);

    struct Case {
        const char* text;
        float width;
    } cases[] = {
        {"ab", 100},                  // 24 + 10 = 34: the minimum
        {"abcdefghijkl", 154},        // 144 + 10
        {std::string(80, 'x').c_str(), 500},  // 960 + 10: the maximum
    };
    // The string must outlive the loop. The temporary in the initialiser is gone once the
    // declaration ends, so cases[2] is pointed at this one before anything reads it.
    std::string longText(80, 'x');
    cases[2].text = longText.c_str();
    for (const Case& c : cases) {
        fit->SetText(c.text);
        // The new text can be read back at once, while the width waits for the next frame.
        EXPECT_EQ(fit->text(), c.text);
        world.Step();  // measured one frame later
        EXPECT_FLOAT_EQ(fit->currentWidth, c.width) << c.text;
        EXPECT_FLOAT_EQ(panel->GetRectTransform()->Size().x, c.width) << c.text;
        EXPECT_FLOAT_EQ(panel->GetRectTransform()->Size().y, 60);
    }
    // The text starts leftPadding in; its right edge stays on the panel's.
    Platform::Rect textRect = labelRect.WorldRect();
    // The last case left the panel at its maximum of 500, so both edges are checked with a text
    // wider than the panel.
    Platform::Rect panelRect = panel->GetRectTransform()->WorldRect();
    EXPECT_NEAR(textRect.x - panelRect.x, 10, 1e-3);
    EXPECT_NEAR(textRect.x + textRect.width, panelRect.x + panelRect.width, 1e-3);

    // A text changed behind the panel's back is measured too.
    text->SetText("abcdefghijkl");
    world.Step(3);
    EXPECT_FLOAT_EQ(fit->currentWidth, 154);
}

TEST_F(WidgetsTest, AnInactiveTextPanelIsLeftAlone) {
    SceneObject* panel = SceneObject::Create("Panel");
    panel->AddRectTransform().sizeDelta = {300, 60};
    auto* text = panel->AddComponent<Platform::Text>();
    auto* fit = panel->AddComponent<Quillmere::TextWidthPanel>();
    fit->textComponent = text;
    world.Step();
    panel->SetActive(false);
    // The string still reaches the text component, but the width is not fitted: "ab" would have
    // brought 300 down to the minimum of 100.
    fit->SetText("ab");
    world.Step(2);
    EXPECT_EQ(text->text, "ab");
    EXPECT_FLOAT_EQ(panel->GetRectTransform()->Size().x, 300);
}

}  // namespace

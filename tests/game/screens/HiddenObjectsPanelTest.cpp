// The hidden objects panel over the real collect routine: entries per kind, the flight into an
// entry, counts, order and bar when it lands, the pop-up, the scroll, reuse across loads, the
// challenge panel, and leaving or replacing the episode mid-flight.
#include <gtest/gtest.h>

#include "game/episodes/ChallengeLevelEpisode.h"
#include "game/screens/PanelWorld.h"
#include "support/LogCapture.h"

namespace {
using States = Quillmere::HiddenObjectStates;
using Strings = std::vector<std::string>;

class PanelTest : public ::testing::Test {
protected:
    QmTest::PanelWorld w;
    void LoadCarrier() { ASSERT_TRUE(w.Load(std::make_shared<Quillmere::CarrierData>())); }
    void Tap(const char* name) { w.Object(name)->OnClick(); }
    Quillmere::ItemPopUpInfo* PopUp() { return Platform::FindObjectOfType<Quillmere::ItemPopUpInfo>(); }
};

TEST_F(PanelTest, ALoadMakesOneEntryPerKindFromTheTemplate) {
    LoadCarrier();
    auto fields = w.carrier->Fields();
    ASSERT_EQ(fields.size(), 2u);
    EXPECT_FALSE(w.carrier->FieldPrefab->Object().ActiveSelf());  // the template stays hidden
    for (auto* f : fields) {
        EXPECT_EQ(f->Object().Parent(), w.carrier->Folder.Get());
        EXPECT_TRUE(f->Object().IsActiveInHierarchy());
    }
    EXPECT_EQ(w.CountOf("Apple"), "0/2");
    EXPECT_EQ(w.CountOf("Pear"), "0/2");
    EXPECT_EQ(w.carrier->CollectedBar->Text->text, "0/4");
    EXPECT_FLOAT_EQ(w.carrier->CollectedBar->Bar->fillAmount, 0);
    // The title: the level's name, the localized word and the episode number.
    EXPECT_NE(w.carrier->NameText->text.find(":</color> Chapter 1"), std::string::npos) << w.carrier->NameText->text;
}

TEST_F(PanelTest, AFoundObjectFliesIntoItsEntryAndTheEntryCountsOnLanding) {
    LoadCarrier();
    Tap("Apple1");
    EXPECT_EQ(w.Object("Apple1")->CurrentState(), States::WillCollected);
    EXPECT_EQ(w.Copies(), 1);
    // The pop-up counts the tapped object at once; the entry waits for the landing.
    ASSERT_NE(PopUp(), nullptr);
    EXPECT_EQ(PopUp()->ItemNameText->text(), "Red apple");  // localized "HO.Apple"
    EXPECT_EQ(PopUp()->CountText->text, "1/2");
    EXPECT_EQ(w.CountOf("Apple"), "0/2");
    w.world().Step(10);
    EXPECT_EQ(w.CountOf("Apple"), "0/2");
    EXPECT_EQ(w.carrier->CollectedBar->Text->text, "0/4");
    w.world().StepSeconds(0.5);
    EXPECT_EQ(w.Object("Apple1")->CurrentState(), States::Collected);
    EXPECT_EQ(w.Copies(), 0);
    EXPECT_EQ(w.CountOf("Apple"), "1/2");
    EXPECT_EQ(w.carrier->CollectedBar->Text->text, "1/4");
    EXPECT_FLOAT_EQ(w.carrier->CollectedBar->Bar->fillAmount, 0.25f);
}

// The bubble lives over the level: leaving for the menu (or loading another episode) takes it
// away at once instead of leaving it over the menu until it fades.
TEST_F(PanelTest, TheFoundObjectsBubbleGoesWhenThePlayerLeavesTheLevel) {
    for (bool toMenu : {true, false}) {
        SCOPED_TRACE(toMenu ? "menu" : "reload");
        LoadCarrier();
        w.world().Step(2);
        Tap(toMenu ? "Apple1" : "Apple2");
        w.world().Step(2);
        ASSERT_NE(PopUp(), nullptr);
        if (toMenu)
            w.levelManager->OpenMenu();
        else
            w.levelManager->Reload();
        w.world().Step(1);
        EXPECT_EQ(PopUp(), nullptr);
    }
}

TEST_F(PanelTest, AnUnlocalizedKindShowsItsSpriteName) {
    LoadCarrier();
    Tap("Pear1");
    ASSERT_NE(PopUp(), nullptr);
    EXPECT_EQ(PopUp()->ItemNameText->text(), "Pear");
    EXPECT_EQ(PopUp()->CountText->text, "1/2");
}

TEST_F(PanelTest, ACompleteEntryShowsItsMarkAndMovesBehindTheOthers) {
    LoadCarrier();
    // Put the apples first so the move is visible.
    Strings order = w.Order();
    if (order.front() != "Apple") {
        w.carrier->Fields()[1]->SortIndex = -1;
        w.carrier->SortFields();
        w.carrier->Fields()[0]->SortIndex = 0;
    }
    ASSERT_EQ(w.Order(), (Strings{"Apple", "Pear"}));
    Tap("Apple1");
    Tap("Apple2");
    w.world().StepSeconds(0.6);
    EXPECT_EQ(w.CountOf("Apple"), "2/2");
    EXPECT_EQ(w.Order(), (Strings{"Pear", "Apple"}));
    Quillmere::HiddenObjectField* apple = w.carrier->Fields()[1];
    EXPECT_TRUE(apple->ObjectOnCollected->ActiveSelf());
    EXPECT_FALSE(apple->CountText->Object().ActiveSelf());
    Quillmere::HiddenObjectField* pear = w.carrier->Fields()[0];
    EXPECT_FALSE(pear->ObjectOnCollected->ActiveSelf());
    EXPECT_TRUE(pear->CountText->Object().ActiveSelf());
    EXPECT_EQ(apple->Object().SiblingIndex(), 1);  // the layout follows the list
}

TEST_F(PanelTest, WithTwoObjectsInFlightTheWinWaitsForTheLastLanding) {
    LoadCarrier();
    w.PlayChest();  // the last pear is brought in
    QmTest::EventLog log(w.hub());
    Tap("Apple1");
    Tap("Apple2");
    Tap("Pear1");
    w.world().StepSeconds(0.6);
    EXPECT_EQ(log.Count("Won"), 0);
    Tap("Pear2");
    w.world().Step(5);
    Tap("Apple1");  // a second tap on a found object does nothing
    w.world().Step(10);
    EXPECT_EQ(log.Count("Won"), 0);  // the last one is still flying
    EXPECT_EQ(w.Object("Pear2")->CurrentState(), States::WillCollected);
    w.world().StepSeconds(0.5);
    EXPECT_EQ(log.Count("Won"), 1);
    EXPECT_EQ(log.Count("Collected"), 4);
}

TEST_F(PanelTest, AKindWithoutAnEntryIsCollectedAtOnceWithoutAFlight) {
    LoadCarrier();
    QmTest::LogCapture capture;
    for (auto* f : w.carrier->Fields())
        if (f->HiddenObjectID() == "Pear") Platform::DestroyImmediate(&f->Object());
    Tap("Pear1");
    EXPECT_EQ(w.Object("Pear1")->CurrentState(), States::Collected);
    EXPECT_EQ(w.Copies(), 0);
    EXPECT_TRUE(capture.sink->Contains("No field with ID:Pear"));
}

TEST_F(PanelTest, LeavingTheLevelMidFlightLeavesNoCopyAndCollectsNothing) {
    LoadCarrier();
    QmTest::EventLog log(w.hub());
    Tap("Apple1");
    w.world().Step(5);
    ASSERT_EQ(w.Copies(), 1);
    w.levelManager->OpenMenu();
    w.world().StepSeconds(1);
    EXPECT_EQ(w.Copies(), 0);
    EXPECT_EQ(log.Count("Collected"), 0);
    EXPECT_EQ(log.Count("Won"), 0);
}

TEST_F(PanelTest, ReplacingTheEpisodeMidFlightCollectsNothing) {
    LoadCarrier();
    QmTest::EventLog log(w.hub());
    Tap("Apple1");
    w.world().Step(5);
    w.level()->Init(w.levelSO, std::make_shared<Quillmere::CarrierData>());  // a fresh copy of the episode
    w.world().StepSeconds(0.6);
    EXPECT_EQ(log.Count("Collected"), 0);
    EXPECT_EQ(w.Copies(), 0);
    EXPECT_EQ(w.Object("Apple1")->CurrentState(), States::Available);
}

TEST_F(PanelTest, DestroyingTheObjectMidFlightCollectsNothing) {
    LoadCarrier();
    QmTest::EventLog log(w.hub());
    Tap("Apple2");
    w.world().Step(5);
    Platform::Destroy(&w.Object("Apple2")->Object());
    w.world().StepSeconds(0.6);
    EXPECT_EQ(log.Count("Collected"), 0);
    EXPECT_EQ(w.Copies(), 0);
}

TEST_F(PanelTest, EntriesAreReusedAcrossLoads) {
    LoadCarrier();
    auto first = w.carrier->Fields();
    ASSERT_EQ(first.size(), 2u);
    // Episode 1 has one kind: one entry kept, one destroyed.
    w.levelSO->SetCurrentEpisode(1);
    w.levelManager->Reload();
    ASSERT_TRUE(w.StepUntilRunning());
    auto second = w.carrier->Fields();
    ASSERT_EQ(second.size(), 1u);
    EXPECT_TRUE(second[0] == first[0] || second[0] == first[1]);
    EXPECT_EQ(w.CountOf("Key"), "0/2");
    EXPECT_EQ(w.carrier->Folder->ChildCount(), 1u);
    // Back to two kinds: one new entry from the template.
    w.levelSO->SetCurrentEpisode(0);
    w.levelManager->Reload();
    ASSERT_TRUE(w.StepUntilRunning());
    auto third = w.carrier->Fields();
    ASSERT_EQ(third.size(), 2u);
    EXPECT_TRUE(third[0] == second[0] || third[1] == second[0]);
}

TEST_F(PanelTest, TheScrollCentresTheEntryWithinTheContent) {
    LoadCarrier();
    auto* viewport = w.carrier->ScrollRect->Object().GetRectTransform();
    auto* content = w.carrier->ScrollRect->content->GetRectTransform();
    // Two entries (250 wide) fit a 400 viewport: no scroll.
    w.carrier->ShowFieldInScroll("Pear");
    EXPECT_FALSE(w.carrier->scrollCor.IsRunning());
    // A 160 viewport: the content must move, but never past its ends.
    viewport->sizeDelta.x = 160;
    std::string last = w.Order().back();
    float entryX = w.carrier->Fields().back()->RectTransform()->anchoredPosition.x;
    ASSERT_NEAR(entryX, 120 + 10 + 60, 1e-3);
    w.carrier->ShowFieldInScroll(last);
    EXPECT_TRUE(w.carrier->scrollCor.IsRunning());
    w.world().StepSeconds(0.6);
    EXPECT_FALSE(w.carrier->scrollCor.IsRunning());
    EXPECT_NEAR(content->anchoredPosition.x, 160 - 250, 1e-3);  // 80 - 190 = -110 is past the end: -90
    w.carrier->ShowFieldInScroll(w.Order().front());
    w.world().StepSeconds(0.6);
    EXPECT_NEAR(content->anchoredPosition.x, 0, 1e-3);  // 80 - 60 = 20 is past the start: 0
}

TEST_F(PanelTest, TheChallengePanelHasNoEntriesAndCountsDown) {
    w.carrier->Object().SetActive(false);
    w.challenge->Object().SetActive(true);
    w.current = w.challenge;
    auto challenge = w.levelSO->ChallengeDatas.front();
    ASSERT_TRUE(w.Load(challenge));
    EXPECT_TRUE(w.challenge->Fields().empty());
    EXPECT_EQ(w.challenge->NameText->text, challenge->GroupNameWithNum());
    // Found objects are collected at once, without a flight.
    Tap("Apple1");
    EXPECT_EQ(w.Object("Apple1")->CurrentState(), States::Collected);
    EXPECT_EQ(w.Copies(), 0);
    // The bar shows minutes and seconds in the normal colour; the timer runs once started.
    w.levelManager->StartLevel();
    w.world().StepSeconds(1.1);
    auto* episode = dynamic_cast<Quillmere::ChallengeLevelEpisode*>(w.episode());
    ASSERT_NE(episode, nullptr);
    EXPECT_EQ(w.challenge->TimeBar->Text->text, Platform::Format("{0:00}:{1:00}", episode->timerValues().minutes,
                                                                 episode->timerValues().seconds));
    EXPECT_EQ(w.challenge->TimeBar->Bar->color, w.challenge->BarNormalTimeColor);
    EXPECT_EQ(w.challenge->TimeBar->Text->color, w.challenge->TimerNormalTimeColor);
}

}  // namespace

namespace {

TEST_F(PanelTest, AnObjectWithoutASpriteIsItsOwnKindEverywhere) {
    LoadCarrier();
    // Apple2 loses its picture in a fresh copy of the episode: the kind " " of one object.
    auto* t = const_cast<Platform::Template*>(Platform::Assets::Get().FindTemplate("Meadow.Episode0"));
    ASSERT_NE(t, nullptr);
    for (auto& child : t->root["children"])
        if (child["name"] == "Apple2")
            for (auto& c : child["components"])
                if (c["type"] == "SpriteRenderer") c.erase("sprite");
    w.levelManager->Reload();
    ASSERT_TRUE(w.StepUntilRunning());
    EXPECT_EQ(w.CountOf(" "), "0/1");
    EXPECT_EQ(w.CountOf("Apple"), "0/1");
    Tap("Apple2");
    ASSERT_NE(PopUp(), nullptr);
    EXPECT_EQ(PopUp()->CountText->text, "1/1");
    w.world().StepSeconds(0.6);
    EXPECT_EQ(w.Object("Apple2")->CurrentState(), States::Collected);
    EXPECT_EQ(w.CountOf(" "), "1/1");
    EXPECT_EQ(w.CountOf("Apple"), "0/1");
}

}  // namespace

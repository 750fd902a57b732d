// The challenge screens over the real level flow, on the InLevel fixture (Garden is open,
// Orchard opens after one episode of Garden; Garden's challenge template asks for apples): the
// challenge menu's groups and their buttons, the menu's tabs, the start window that starts the
// countdown, the lose window and its offer of more time, and the challenge win window.
#include <gtest/gtest.h>

#include "game/core/GameManager.h"
#include "game/episodes/ChallengeLevelEpisode.h"
#include "game/screens/ChallengeArt.h"
#include "game/screens/ChallengeLevelsCanvas.h"
#include "game/screens/ChallengeWindows.h"
#include "game/screens/InLevelWorld.h"
#include "game/screens/MenuCanvas.h"
#include "game/screens/WinCanvas.h"
#include "game/screens/UiBuild.h"
#include "platform/services/StateDump.h"
#include "support/LogCapture.h"

namespace {
using Quillmere::ChallengeData;
using Quillmere::ChallengeLevelsCanvas;
using Quillmere::LevelManager;
using Quillmere::LevelSO;
using WindowState = VeskPack::UI::Window::WindowStatesRead;

// Tests put challenges into the levels' own lists with Add, then look at them through a menu built
// by Page or through the real level flow with Play and Begin. Add has to come before Page, because
// the groups are built inside Page from the lists as they stand at that moment.
class ChallengeScreensTest : public ::testing::Test {
protected:
    // Empties the lists that Add filled, so one test's challenges do not stay on the levels. A
    // destructor body runs before the members are destroyed, so w can still be used for the
    // lookup; a level that was not found is skipped.
    ~ChallengeScreensTest() override {
        for (LevelSO* level : {w.Garden(), Orchard()})
            if (level) level->ChallengeDatas.clear();
    }
    LevelSO* Orchard() { return Platform::Assets::Get().Find<LevelSO>("Orchard"); }
    // A challenge of the level for the item, added to the level's list.
    std::shared_ptr<ChallengeData> Add(LevelSO* level, const std::string& item, int time = 60, int count = 2) {
        auto c = std::make_shared<ChallengeData>();
        c->ItemName = item;
        c->Count = count;
        c->Time = time;
        c->Level = level;
        level->ChallengeDatas.push_back(c);
        // Runs after the push, so the game manager goes over the levels with the new challenge
        // already in its level's list.
        Quillmere::GameManager::Instance()->InitLevels();
        return c;
    }
    // A challenge menu of its own, built now over the levels' challenges as they are.
    ChallengeLevelsCanvas* Page(const std::vector<Quillmere::ChallengeColorPair>* pairs = nullptr) {
        Platform::SceneObject* root = Platform::SceneObject::Create("TestChallenges");
        Platform::RectTransform& rt = root->AddRectTransform();
        rt.anchorMin = {0, 0};
        rt.anchorMax = {1, 1};
        rt.sizeDelta = {0, 0};
        Quillmere::UiBuild::EnsureCanvas(*root, 40);
        ChallengeLevelsCanvas* page = ChallengeLevelsCanvas::Build(*root, "Challenges");
        // Has to come before InitGroups, which hands the colours out. A null pointer keeps the
        // pairs Build left in place, while a pointer to an empty vector really sets an empty list;
        // the colour test uses both.
        if (pairs) page->GroupsColorPairs = *pairs;
        w.world().Step(3);
        page->InitGroups();
        // Opened without an animation, so two more frames are enough before a test reads or taps
        // the page.
        page->Window()->Open_Instantly();
        w.world().Step(2);
        return page;
    }
    // The ids in the page's own order, so a comparison checks the order of the groups as well as
    // their presence.
    static std::vector<std::string> Ids(const ChallengeLevelsCanvas& page) {
        std::vector<std::string> ids;
        for (auto& g : page.Groups) ids.push_back(g.id);
        return ids;
    }
    // True only when each object exists and has its own active flag set; parents are not looked
    // at. A false result therefore means at least one object is off, not that they all are.
    static bool Shown(const std::vector<Platform::Ref<Platform::SceneObject>>& objects) {
        for (auto& o : objects)
            if (!o || !o->ActiveSelf()) return false;
        // An empty list counts as not shown; otherwise a state with no objects would pass a check
        // that it is visible.
        return !objects.empty();
    }
    // Returns a reference into b.States, which must not be used after entries are erased from that
    // vector. A missing entry throws, which ends the test with a failure instead of reading past
    // the end.
    static const Quillmere::ChallengeLevelBtn::State& StateOf(const Quillmere::ChallengeLevelBtn& b, ChallengeData::States s) {
        for (auto& entry : b.States)
            if (entry.state == s) return entry;
        throw std::runtime_error("no state entry");
    }
    Quillmere::MenuCanvas* menu() { return Quillmere::MenuCanvas::Instance(); }
    Quillmere::StartChallengeWindow* start() { return Quillmere::StartChallengeWindow::Instance(); }
    Quillmere::LoseChallengeWindow* lose() { return Quillmere::LoseChallengeWindow::Instance(); }
    // Accepts null, so it can be polled while the window does not exist yet. It asks for the
    // Opened state exactly, so a window still on its way there does not count.
    static bool Opened(VeskPack::UI::WindowBehaviour* b) { return b && b->Window()->CurrentWindowState == WindowState::Opened; }
    Quillmere::ChallengeLevelEpisode* countdown() { return Quillmere::CurrentChallengeEpisode(); }
    // Loads the challenge as its button does and waits for the start window.
    void Play(const std::shared_ptr<ChallengeData>& c) {
        w.levelManager->LoadLevel(c->Level, c, false);
        // The start window is part of the condition because Begin taps its button next. A failed
        // ASSERT in a helper leaves only the helper: the calling test records the failure and
        // carries on with its next line.
        ASSERT_TRUE(w.StepUntil([&] { return !w.levelManager->IsLoading() && countdown() && Opened(start()); }));
    }
    // Closes the start window as its Start button does and waits until the countdown runs.
    void Begin() {
        w.Tap(Platform::EventSystem::ScreenCenterOf(start()->StartButton->Object()));
        // Both conditions are needed: the episode's own countdown has started, and the level
        // manager says play is running again after the window held it.
        ASSERT_TRUE(w.StepUntil([&] { return countdown() && countdown()->isStarted && LevelManager::IsGameRunning(); }));
    }
    Platform::StateDump::Value Dump(const char* section) { return Platform::StateDump::Produce(section, nullptr); }

    QmTest::InLevelWorld w;
};

// Garden holds Apple, Key, Apple and Orchard holds Apple, Mushroom. A group takes its place where
// its item first turns up, which gives Apple, Key, Mushroom, and Apple collects g1, g2 and then o1
// from the second level.
TEST_F(ChallengeScreensTest, ChallengesOfOneItemFromTwoLevelsMakeOneGroupInLevelThenListOrder) {
    auto g1 = Add(w.Garden(), "Apple");
    auto key = Add(w.Garden(), "Key");
    auto g2 = Add(w.Garden(), "Apple");
    auto o1 = Add(Orchard(), "Apple");
    auto mushroom = Add(Orchard(), "Mushroom");
    ChallengeLevelsCanvas* page = Page();
    EXPECT_EQ(Ids(*page), (std::vector<std::string>{"Apple", "Key", "Mushroom"}));
    ASSERT_NE(page->FindGroup("Apple"), nullptr);
    // The vectors hold shared pointers, so this compares identity: the group must refer to the
    // very challenges Add made, not to equal copies.
    EXPECT_EQ(page->FindGroup("Apple")->ChallengeDatas, (std::vector<std::shared_ptr<ChallengeData>>{g1, g2, o1}));
    EXPECT_EQ(page->FindGroup("Mushroom")->ChallengeDatas.front(), mushroom);
    // Each group's button shows its item; the first group is made ready at once.
    EXPECT_EQ(page->FindGroup("Key")->button->_challengeData, key);
    // Three buttons are the three Apple challenges, filled in before any group has been opened;
    // GroupOpen stays false all the same.
    EXPECT_EQ(page->ShownButtons(), 3u);
    EXPECT_FALSE(page->GroupOpen());

    page->OpenGroup("Apple");
    w.world().StepSeconds(1);
    EXPECT_TRUE(page->GroupOpen());
    EXPECT_EQ(page->nowGroup, "Apple");
    ASSERT_EQ(page->ShownButtons(), 3u);
    EXPECT_EQ(page->btns[0]->challengeData(), g1);
    EXPECT_EQ(page->btns[1]->challengeData(), g2);
    EXPECT_EQ(page->btns[2]->challengeData(), o1);
    EXPECT_EQ(page->btns[2]->level, Orchard());
    EXPECT_EQ(page->GroupTitle->text, g1->GroupName());
    // The upper panel follows the group: its element 1 is selected while a group is open, and
    // element 0 again after CloseGroup.
    EXPECT_EQ(page->UpPanelSelector->IndexOf(page->UpPanelSelector->nowSelectedElement()), 1);
    page->CloseGroup();
    w.world().StepSeconds(1);
    EXPECT_FALSE(page->GroupOpen());
    EXPECT_EQ(page->UpPanelSelector->IndexOf(page->UpPanelSelector->nowSelectedElement()), 0);
}

TEST_F(ChallengeScreensTest, ColourPairsGoToTheGroupsInTurnAndStartAgain) {
    // One challenge per item makes four groups for three colour pairs, so the last group is the
    // one that shows the turn starting again.
    for (const char* item : {"Apple", "Key", "Mushroom", "Candle"}) Add(w.Garden(), item);
    std::vector<Quillmere::ChallengeColorPair> pairs = {
        {Platform::Color{1, 0, 0, 1}, Platform::Color{0.5f, 0, 0, 1}},
        {Platform::Color{0, 1, 0, 1}, Platform::Color{0, 0.5f, 0, 1}},
        {Platform::Color{0, 0, 1, 1}, Platform::Color{0, 0, 0.5f, 1}}};
    ChallengeLevelsCanvas* page = Page(&pairs);
    ASSERT_EQ(page->Groups.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        Quillmere::ChallengeGroupButton* b = page->Groups[i].button.Get();
        ASSERT_NE(b, nullptr);
        // Groups 0, 1 and 2 take pairs 0, 1 and 2; group 3, Candle, gives 3 % 3 = 0 and is red
        // like Apple.
        const auto& pair = pairs[i % 3];
        EXPECT_EQ(b->MainImageColor->color, pair.MainColor);
        EXPECT_EQ(b->AssistImageColor->color, pair.AssisColor);
        EXPECT_EQ(b->GetButton()->colors.normalColor, pair.MainColor);
        // The disabled colour equals the normal one, so a group button that is not interactable
        // keeps its group's colour.
        EXPECT_EQ(b->GetButton()->colors.disabledColor, pair.MainColor);
        EXPECT_EQ(b->GetButton()->colors.pressedColor, Platform::Color::White());
    }
    // With no pairs at all every group gets the empty pair.
    std::vector<Quillmere::ChallengeColorPair> none;
    // The pointer is not null, so Page replaces the pairs with an empty list. Taking the group
    // index modulo the number of pairs has no meaning here, which makes this a case of its own.
    ChallengeLevelsCanvas* plain = Page(&none);
    EXPECT_EQ(plain->Groups[3].button->MainImageColor->color, (Platform::Color{0, 0, 0, 0}));
}

// Apple has 3 + 2 = 5 challenges and Key has 2. Going from Apple to Key must keep the five
// buttons, with the first two active and the other three only switched off.
TEST_F(ChallengeScreensTest, ASmallerGroupHidesTheSurplusButtonsAndDestroysNone) {
    for (int i = 0; i < 3; ++i) Add(w.Garden(), "Apple");
    for (int i = 0; i < 2; ++i) Add(Orchard(), "Apple");
    for (int i = 0; i < 2; ++i) Add(w.Garden(), "Key");
    ChallengeLevelsCanvas* page = Page();
    page->OpenGroup("Apple");
    w.world().Step(2);
    ASSERT_EQ(page->btns.size(), 5u);
    // Plain pointers kept from the larger group, to prove afterwards that the same button objects
    // were used again and not replaced by new ones.
    std::vector<Quillmere::ChallengeLevelBtn*> made;
    for (auto& b : page->btns) made.push_back(b.Get());
    page->OpenGroup("Key");
    w.world().Step(2);
    ASSERT_EQ(page->btns.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        // Checked before the button is used below, since the reference tests false once its object
        // is gone.
        ASSERT_TRUE(page->btns[i]) << "destroyed";
        EXPECT_EQ(page->btns[i].Get(), made[i]);
        EXPECT_EQ(page->btns[i]->Object().ActiveSelf(), i < 2);
    }
    EXPECT_EQ(page->btns[0]->challengeData()->ItemName, "Key");
    // An unknown group opens nothing.
    QmTest::LogCapture log;
    page->OpenGroup("Nothing");
    // The failed request leaves the previous group as the current one; it does not clear it.
    EXPECT_EQ(page->nowGroup, "Key");
}

// The Apple group holds done and closed, the Key group fresh and retry. Each has one Garden and
// one Orchard challenge, so opening or closing Orchard changes just the second button of a group.
TEST_F(ChallengeScreensTest, ADoneChallengeCanBePlayedAgainAndOneOfAClosedLevelIsLocked) {
    auto done = Add(w.Garden(), "Apple", 45);
    auto closed = Add(Orchard(), "Apple");
    auto fresh = Add(w.Garden(), "Key");
    auto retry = Add(Orchard(), "Key");
    done->SetCompleted(true);
    retry->SetWasPlayed(true);
    // One episode of Garden is what Orchard needs. While it is open, the challenge that was played
    // but not completed shows OpenedForRetry; with Orchard closed it would be no use for this
    // check.
    w.Garden()->SetCurrentEpisode(1);  // Orchard opens
    ChallengeLevelsCanvas* page = Page();
    page->OpenGroup("Key");
    w.world().StepSeconds(1);
    ASSERT_EQ(page->ShownButtons(), 2u);
    EXPECT_TRUE(Shown(StateOf(*page->btns[0], ChallengeData::States::Opened).Objects));
    EXPECT_TRUE(Shown(StateOf(*page->btns[1], ChallengeData::States::OpenedForRetry).Objects));
    EXPECT_FALSE(Shown(StateOf(*page->btns[1], ChallengeData::States::Opened).Objects));
    // Set before the Apple group is opened, so that its buttons are filled in while Orchard is
    // closed.
    w.Garden()->SetCurrentEpisode(0);  // Orchard is closed again
    page->OpenGroup("Apple");
    w.world().StepSeconds(1);
    ASSERT_EQ(page->ShownButtons(), 2u);
    // Taken only after OpenGroup, because the buttons are shared between groups: the same two
    // objects showed the Key challenges a moment ago.
    Quillmere::ChallengeLevelBtn& first = *page->btns[0];
    // This is the second button in the list, at index 1, in spite of its name; the check below
    // confirms that it carries the Orchard challenge.
    Quillmere::ChallengeLevelBtn& third = *page->btns[1];  // Orchard's
    ASSERT_EQ(third.challengeData(), closed);
    EXPECT_TRUE(Shown(StateOf(first, ChallengeData::States::Done).Objects));
    EXPECT_FALSE(Shown(StateOf(first, ChallengeData::States::Opened).Objects));
    EXPECT_FALSE(Shown(StateOf(first, ChallengeData::States::Locked).Objects));
    EXPECT_TRUE(first.StyleButton->IsInteractable());
    EXPECT_TRUE(Shown(StateOf(third, ChallengeData::States::Locked).Objects));
    EXPECT_FALSE(Shown(StateOf(third, ChallengeData::States::Opened).Objects));
    EXPECT_FALSE(third.StyleButton->interactable);
    EXPECT_EQ(third.ReasonText->text, Orchard()->UnAvailableReason());  // why, instead of the time
    EXPECT_FALSE(third.TimeText->Object().IsActiveInHierarchy());
    EXPECT_TRUE(first.TimeText->Object().IsActiveInHierarchy());
    EXPECT_EQ(first.TimeText->text, Quillmere::ChallengeArt::TimeText(45));
    EXPECT_EQ(first.Title->text, "Garden");

    // The closed level's button does nothing; the done one plays its challenge again.
    w.Tap(Platform::EventSystem::ScreenCenterOf(third.StyleButton->Object()));
    // Gives a wrongly accepted tap a few frames to take effect before the menu is checked.
    w.world().Step(3);
    EXPECT_TRUE(w.levelManager->InMenu());
    w.Tap(Platform::EventSystem::ScreenCenterOf(first.StyleButton->Object()));
    ASSERT_TRUE(w.StepUntil([&] { return !w.levelManager->IsLoading() && countdown(); }));
    EXPECT_EQ(w.levelManager->currentLevelData(), done);
    EXPECT_EQ(countdown()->data(), done);
}

TEST_F(ChallengeScreensTest, WithNoChallengesThereAreNoGroupsAndNoneOpens) {
    ChallengeLevelsCanvas* page = Page();
    EXPECT_TRUE(page->Groups.empty());
    EXPECT_TRUE(page->btns.empty());
    QmTest::LogCapture log;
    page->OpenGroup("Apple");
    w.world().Step(2);
    EXPECT_FALSE(page->GroupOpen());
    // No group was ever current on this page, so the name is still empty after the failed request.
    EXPECT_TRUE(page->nowGroup.empty());
}

TEST_F(ChallengeScreensTest, AStateWithoutItsEntryShowsNoneOfTheStateObjects) {
    auto done = Add(w.Garden(), "Apple");
    done->SetCompleted(true);
    ChallengeLevelsCanvas* page = Page();
    Quillmere::ChallengeLevelBtn& b = *page->btns[0];
    ASSERT_TRUE(Shown(StateOf(b, ChallengeData::States::Done).Objects));
    // From here StateOf would throw for Done, so the loop below goes through the entries that are
    // left. None of them may step in for the missing one.
    std::erase_if(b.States, [](const auto& s) { return s.state == ChallengeData::States::Done; });
    // The button does not watch its list of entries, so it is asked to choose its state objects
    // anew.
    b.UpdateDynamicUI();
    for (auto& entry : b.States)
        for (auto& o : entry.Objects) EXPECT_FALSE(o->ActiveSelf()) << o->Path();
    EXPECT_TRUE(b.StyleButton->interactable);  // still playable
}

TEST_F(ChallengeScreensTest, AMissingSecondsWordLeavesTheNumberAndASpace) {
    // The text is the number, a space and the localized word. With no sheet loaded the word is
    // empty, and the space stays.
    EXPECT_EQ(Quillmere::ChallengeArt::TimeText(120), "120 ");
    auto c = Add(w.Garden(), "Apple", 120);
    ChallengeLevelsCanvas* page = Page();
    EXPECT_EQ(page->btns[0]->TimeText->text, "120 ");
    // A sheet of one row: the key Sec has the English text Sec, which turns "120 " into "120 Sec".
    ASSERT_TRUE(Platform::Localization::Current().LoadSheetText("Key,English\nSec,Sec\n", "Seconds"));
    EXPECT_EQ(Quillmere::ChallengeArt::TimeText(120), "120 Sec");
    // The label was filled in before the sheet was loaded, so the button is updated before its
    // text is read again.
    page->btns[0]->UpdateAllUI();
    EXPECT_EQ(page->btns[0]->TimeText->text, "120 Sec");
}

TEST_F(ChallengeScreensTest, TheStartWindowShowsTheChallengeAndClosingItStartsTheCountdown) {
    auto c = Add(w.Garden(), "Apple", 20);
    Play(c);
    EXPECT_EQ(start()->challenge, c);
    EXPECT_EQ(start()->TitleText->text, c->GroupNameWithNum());
    EXPECT_EQ(start()->DescriptionText->text(), c->TaskText());
    EXPECT_EQ(start()->TimeText->text, Quillmere::ChallengeArt::TimeText(20));
    // Play waits for the window: the countdown does not run, objects cannot be found.
    EXPECT_FALSE(LevelManager::IsGameRunning());
    // Three seconds go by in the world, yet the timer must still show the full 20: waiting at the
    // start window costs the player nothing.
    w.world().StepSeconds(3);
    EXPECT_FALSE(countdown()->isStarted);
    EXPECT_FLOAT_EQ(countdown()->timer(), 20);
    auto dump = Dump("challenges");
    EXPECT_EQ(dump["start"]["open"], true);
    EXPECT_EQ(dump["start"]["start"]["path"], start()->StartButton->Object().Path());
    EXPECT_EQ(dump["countdown"]["seconds"], 20.0);
    EXPECT_EQ(dump["countdown"]["started"], false);

    Begin();
    w.world().StepSeconds(2);
    // 20 - 2 = 18. The tolerance covers the frames that Begin may step after the countdown has
    // started.
    EXPECT_NEAR(countdown()->timer(), 18, 0.2);
    EXPECT_EQ(Dump("challenges")["start"]["open"], false);
    EXPECT_EQ(Dump("challenges")["countdown"]["started"], true);
}

TEST_F(ChallengeScreensTest, LosingWatchingTheAdAndLosingAgainOffersTheTimeAgainThenACloseReloads) {
    auto c = Add(w.Garden(), "Apple", 5);
    // A value other than the challenge's own 5 seconds, so that time added by the ad can be told
    // from a full restart. It also keeps the wait for the second loss short.
    Quillmere::GameManager::Instance()->AddTimeAfterAdOnLose = 4;  // (30 by default)
    Play(c);
    Begin();
    ASSERT_TRUE(w.StepUntil([&] { return Opened(lose()); }, 2000));
    EXPECT_TRUE(lose()->available);
    EXPECT_FALSE(countdown()->isStarted);
    EXPECT_FALSE(LevelManager::IsGameRunning());  // nothing can be found under the window
    auto dump = Dump("challenges");
    EXPECT_EQ(dump["lose"]["open"], true);
    EXPECT_EQ(dump["lose"]["available"], true);
    ASSERT_FALSE(dump["lose"]["addTime"].is_null());

    // The ad (the desktop stand-in completes it) adds the game manager's seconds and plays on.
    Quillmere::LevelEpisode* before = countdown();
    w.Tap(Platform::EventSystem::ScreenCenterOf(lose()->AdButton->Object()));
    // No frame is stepped after the tap: the offer is withdrawn at once, before the window has
    // closed.
    EXPECT_FALSE(lose()->available);
    ASSERT_TRUE(w.StepUntil([&] { return !lose()->IsOpen() && LevelManager::IsGameRunning(); }));
    // A reload would bring a new episode object, so an unchanged pointer shows that play went on
    // in the same one.
    EXPECT_EQ(countdown(), before) << "no reload after the ad";
    EXPECT_TRUE(countdown()->isStarted);
    // The countdown had run out, so about 4 seconds are left after the ad. The tolerance covers
    // the time that passes before the window has closed.
    EXPECT_NEAR(countdown()->timer(), Quillmere::GameManager::Instance()->AddTimeAfterAdOnLose, 1.5);

    // Lost again: the same offer.
    ASSERT_TRUE(w.StepUntil([&] { return Opened(lose()); }, 4000));
    EXPECT_TRUE(lose()->available);
    EXPECT_TRUE(lose()->AdButton->Object().IsActiveInHierarchy());
    EXPECT_TRUE(Dump("challenges")["lose"]["addTime"]["interactable"]);

    // Closing without the ad plays the challenge again from its full time, after its start window.
    w.Tap(Platform::EventSystem::ScreenCenterOf(lose()->RetryButton->Object()));
    // The comparison with before holds the wait until the reloaded episode has taken the old one's
    // place.
    ASSERT_TRUE(w.StepUntil([&] { return !w.levelManager->IsLoading() && countdown() && countdown() != before && Opened(start()); }));
    EXPECT_EQ(countdown()->data(), c);
    EXPECT_FALSE(countdown()->isStarted);
    // The full 5 seconds of the challenge, not the 4 that the ad gave.
    EXPECT_FLOAT_EQ(countdown()->timer(), 5);
    EXPECT_FALSE(lose()->IsOpen());
}

TEST_F(ChallengeScreensTest, GoingToTheMenuClosesTheChallengeWindowsWithoutStartingOrReloading) {
    auto c = Add(w.Garden(), "Apple", 20);
    Play(c);
    // The start window is open at this point. Closing it with its button would start the
    // countdown; here the way to the menu has to close it.
    w.levelManager->OpenMenu(1);
    w.world().Step(2);
    EXPECT_FALSE(start()->IsOpen());
    EXPECT_FALSE(start()->active);
    // The windows are closed within two frames, but leaving the level can take longer, so it is
    // waited for separately.
    ASSERT_TRUE(w.StepUntil([&] { return w.levelManager->currentLevelSO() == nullptr; }));
    EXPECT_TRUE(w.levelManager->InMenu());
}

TEST_F(ChallengeScreensTest, TheMenuShowsTheChallengesOnTabOneAndThePlanetsOnEveryOtherTab) {
    Add(w.Garden(), "Apple");
    Quillmere::GamePorts::Screens().OpenMenuCanvas(1);
    ASSERT_TRUE(w.StepUntil([&] { return menu()->MenuWindow->CurrentWindowState == WindowState::Opened; }));
    w.world().StepSeconds(0.5);
    EXPECT_EQ(menu()->CurrentPage(), 1);
    ChallengeLevelsCanvas* page = menu()->Challenges();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->Window()->CurrentWindowState, WindowState::Opened);
    auto dump = Dump("challenges");
    EXPECT_EQ(dump["open"], true);
    ASSERT_EQ(dump["tabs"].size(), 2u);
    EXPECT_EQ(dump["tabs"][1]["selected"], true);
    EXPECT_EQ(Dump("menu")["page"], "challenges");
    // The planets are behind the page: their Play cannot be pressed.
    EXPECT_EQ(Dump("menu")["levels"][0]["play"]["interactable"], false);

    // A tap on the planets' tab, then a quick second tap on the challenges' one (the lock holds it).
    w.Tap(Platform::EventSystem::ScreenCenterOf(menu()->WindowSelector->Elements()[0]->Button->Object()));
    EXPECT_EQ(menu()->CurrentPage(), 0);
    EXPECT_EQ(menu()->currentTab, 0);
    // Comes with no pause after the first tap, so the selector is still locked and the planets
    // stay.
    w.Tap(Platform::EventSystem::ScreenCenterOf(menu()->WindowSelector->Elements()[1]->Button->Object()));
    EXPECT_EQ(menu()->CurrentPage(), 0);
    // Long enough for the lock to end; the same tap on the challenges' tab is then accepted.
    w.world().StepSeconds(1);
    EXPECT_EQ(Dump("menu")["levels"][0]["play"]["interactable"], true);
    w.Tap(Platform::EventSystem::ScreenCenterOf(menu()->WindowSelector->Elements()[1]->Button->Object()));
    EXPECT_EQ(menu()->CurrentPage(), 1);

    // The level flow's level tab shows the planets.
    Quillmere::GamePorts::Screens().CloseMenuCanvas();
    // With the menu closed there is no current page, which is reported as -1.
    EXPECT_EQ(menu()->CurrentPage(), -1);
    Quillmere::GamePorts::Screens().OpenMenuCanvas(LevelManager::LevelsTab);
    EXPECT_EQ(menu()->CurrentPage(), 0);
    EXPECT_EQ(menu()->currentTab, LevelManager::LevelsTab);
}

TEST_F(ChallengeScreensTest, WinningAChallengeCountsItAtContinueAndGoesToTheChallengesTab) {
    auto c = Add(w.Garden(), "Apple", 60);
    Play(c);
    Begin();
    w.levelManager->Win();
    // The win canvas holds this window by a more general type. The cast gives null if another kind
    // of window is there, which the next line catches.
    auto* window = dynamic_cast<Quillmere::ChallengeWinWindow*>(Quillmere::WinCanvas::Instance()->ChallengeWindow.Get());
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(w.StepUntil([&] { return Opened(window); }));
    EXPECT_EQ(window->LevelNameText->text, c->GroupNameWithNum());
    EXPECT_EQ(Dump("win")["kind"], "challenge");
    EXPECT_EQ(Dump("win")["name"], c->GroupNameWithNum());
    // Winning alone does not complete the challenge. It is marked by the tap on Continue, and
    // already in that tap, with no frame stepped in between.
    EXPECT_FALSE(c->Completed());
    w.Tap(Platform::EventSystem::ScreenCenterOf(window->ContinueButton->Object()));
    EXPECT_TRUE(c->Completed());
    ASSERT_TRUE(w.StepUntil([&] { return menu()->MenuWindow->CurrentWindowState == WindowState::Opened; }));
    EXPECT_EQ(menu()->currentTab, 1);
    EXPECT_EQ(menu()->CurrentPage(), 1);
    w.world().StepSeconds(0.5);
    ChallengeLevelsCanvas* page = menu()->Challenges();
    page->OpenGroup("Apple");
    w.world().StepSeconds(1);
    EXPECT_TRUE(Shown(StateOf(*page->btns[0], ChallengeData::States::Done).Objects));
    EXPECT_EQ(Dump("challenges")["buttons"][0]["state"], "Done");
}

// ---- the tab selector

class TabsTest : public ::testing::Test {
protected:
    // Builds three tabs with a window each and no buttons, so the tests drive the selector from
    // code. Start tab and lock time are set before the first frame, because the selector picks its
    // start tab when it starts.
    TabsTest() {
        Platform::SceneObject* root = Platform::SceneObject::Create("Tabs");
        selector = root->AddComponent<SelectableSystem::WindowSelector>();
        for (int i = 0; i < 3; ++i) {
            Platform::SceneObject* page = Platform::SceneObject::Create("Page" + std::to_string(i), root);
            auto* window = page->AddComponent<VeskPack::UI::Window>();
            // Without an animation a window's state changes within the call, so the tests can
            // check Open right after Select without stepping.
            window->Close_OpenMethod = VeskPack::UI::Window::PanelOpenCloseMethods::Instantly;
            auto element = std::make_shared<SelectableSystem::WindowSelector::WindowElement>();
            element->Window = window;
            windows.push_back(window);
            selector->Windows.push_back(element);
        }
        selector->SelectOnStart = 0;
        selector->LockTime = 0.5f;
        w.world().Step(2);
        // Subscribed after the start tab has been selected, so that selection is not counted and
        // selections begins at 0.
        selected = selector->SelectedEvent.Add([this](SelectableSystem::Element*) { ++selections; });
    }
    bool Open(int i) { return windows[i]->CurrentWindowState == WindowState::Opened; }

    QmTest::InLevelWorld w;
    SelectableSystem::WindowSelector* selector = nullptr;
    std::vector<VeskPack::UI::Window*> windows;
    int selections = 0;
    // Declared last and so destroyed first, before the counter its handler changes and before the
    // world that holds the selector.
    Platform::Subscription selected;
};

TEST_F(TabsTest, TheStartTabOpensItsWindowAndASwitchWaitsForTheLock) {
    EXPECT_TRUE(Open(0));
    EXPECT_FALSE(Open(1));
    // Longer than the lock of 0.5 seconds, so a refusal in the next line can only come from the
    // tab being the current one.
    w.world().StepSeconds(1);
    selector->Select(0);  // the current tab: nothing
    EXPECT_EQ(selections, 0);
    selector->Select(1);
    EXPECT_EQ(selections, 1);
    EXPECT_TRUE(Open(1));
    EXPECT_FALSE(Open(0));
    selector->Select(2);  // within the lock: nothing
    EXPECT_EQ(selections, 1);
    EXPECT_FALSE(Open(2));
    // 0.6 seconds is just past the 0.5 second lock, so the request refused above is now accepted.
    w.world().StepSeconds(0.6);
    selector->Select(2);
    EXPECT_TRUE(Open(2));
    EXPECT_FALSE(Open(1));
    selector->SelectNow(0);  // for code the lock does not hold, nor start
    EXPECT_TRUE(Open(0));
    // No time has passed since Select(2), which began a lock, and still this switch must work:
    // after SelectNow that lock no longer holds.
    selector->Select(1);
    EXPECT_TRUE(Open(1));
    selector->SelectNow(0);
    selector->UnSelect();
    EXPECT_EQ(selector->nowSelectedElement(), nullptr);
    EXPECT_FALSE(Open(0));
    // The tabs are 0 to 2. The request is ignored and leaves nothing selected.
    selector->Select(7);  // out of range
    EXPECT_EQ(selector->nowSelectedElement(), nullptr);
}

TEST_F(TabsTest, TheButtonOfTheCurrentTabLogsAndChangesNothing) {
    auto* button = windows[1]->Object().AddComponent<SelectableSystem::SelectableButton>();
    selector->Elements()[1]->Button = button;
    // The selector started while this element had no button, so the element is initialised again
    // to connect the one just assigned.
    selector->Elements()[1]->Init(selector);
    w.world().StepSeconds(1);
    // Goes the way a press does: the button reports to its selector, which opens tab 1 and raises
    // the event once.
    button->Select();
    EXPECT_TRUE(Open(1));
    EXPECT_EQ(selections, 1);
    // Begun after the first selection, so the entries checked below come from the repeated one.
    QmTest::LogCapture log;
    selector->Select(button);
    EXPECT_EQ(selections, 1);
    bool logged = false;
    // Looks through the entries for the one message, so other log lines in between do no harm.
    for (auto& entry : log.sink->Entries()) logged |= entry.message == "return";
    EXPECT_TRUE(logged);
}

}  // namespace

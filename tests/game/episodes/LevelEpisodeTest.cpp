/*
 * Plays whole levels through the level manager rather than single objects. A load builds the
 * episode's template and groups its objects into kinds; taps collect them, the last one wins, and
 * a reload after the win builds the next template. The challenge tests load the same level with a
 * timed descriptor and follow its countdown to the loss. Screens and panels must be set after the
 * world is built, since its constructor resets the ports, and before Load.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "LevelWorld.h"
#include "game/episodes/ChallengeLevelEpisode.h"
#include "game/episodes/HiddenObjectViewer.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/text/Localization.h"

using namespace Quillmere;
using QmTest::EpisodeWorld;
using QmTest::EventLog;
using States = HiddenObjectStates;

TEST(LevelEpisode, TemplateKindsAndInteractivesAreBuiltWhenTheTemplateIsLoaded) {
    EpisodeWorld w;
    ASSERT_TRUE(w.Load(std::make_shared<CarrierData>()));
    LevelEpisode* episode = w.episode();
    ASSERT_NE(episode, nullptr);
    ASSERT_EQ(episode->HiddenObjects.size(), 2u);
    // The name carries the kind's sprite name and its number of objects, two each for Apple and
    // Pear.
    EXPECT_EQ(episode->HiddenObjects[0].name, "Apple : <2>");
    EXPECT_EQ(episode->HiddenObjects[1].name, "Pear : <2>");
    EXPECT_EQ(episode->HiddenObjects[1].OnceSpawners.size(), 1u);
    EXPECT_EQ(episode->Interactives.size(), 5u);  // the four pictures and the chest
    EXPECT_EQ(episode->LevelInteractives.size(), 5u);
    EXPECT_TRUE(episode->RoomInteractives.empty());
    // Four objects exist but only three can be collected: Pear2 stays NotAvailable until the chest
    // has played.
    EXPECT_EQ(episode->AllObjectCount(), 4);
    EXPECT_EQ(episode->AvailableObjectsCountCache, 3);
    EXPECT_EQ(w.Object("Pear2")->CurrentState(), States::NotAvailable);
    EXPECT_EQ(w.Chest()->CurrentState, OnceSpawner::States::NotPlayedYet);
    EXPECT_TRUE(episode->isStarted);
    EXPECT_EQ(dynamic_cast<CarrierLevelEpisode*>(episode)->SaveableObjects.size(), 5u);
}

TEST(LevelEpisode, AnEpisodeIsPlayedToItsWinAndTheNextTemplateIsBuilt) {
    EpisodeWorld w;
    ASSERT_TRUE(w.Load(std::make_shared<CarrierData>()));
    EventLog events(w.hub());
    // The chest must be played first. Without it Pear2 would be missing from the available
    // objects, and tapping the other three would not win.
    w.PlayChest();
    EXPECT_EQ(w.episode()->AvailableObjects().size(), 4u);
    w.TapAllAvailable();
    // The level manager listens before this log does, so its win comes just ahead of the last line.
    EXPECT_EQ(events.lines, (std::vector<std::string>{"Will Apple", "Collected Apple", "Will Apple", "Collected Apple",
                                                      "Will Pear", "Collected Pear", "Will Pear", "Won",
                                                      "Collected Pear"}));
    EXPECT_FLOAT_EQ(w.level()->ObjectsProgress(), 1.0f);
    EXPECT_EQ(w.episode()->AvailableObjectsCountCache, 0);

    // The win window's continue: reload, then raise the counter; the load builds the next template.
    w.levelManager->Reload();
    w.levelManager->OnWin();
    EXPECT_EQ(w.levelSO->CurrentEpisode(), 1);
    ASSERT_TRUE(w.StepUntilRunning());
    ASSERT_NE(w.episode(), nullptr);
    EXPECT_EQ(w.episode()->Object().Name(), "Episode1");
    ASSERT_EQ(w.episode()->HiddenObjects.size(), 1u);
    EXPECT_EQ(w.episode()->HiddenObjects[0].SpriteName(), "Key");
    EXPECT_EQ(w.episode()->CollectedObjectCount(), 0);
    EXPECT_EQ(events.Count("Won"), 1);  // the fresh episode is not won on load
    w.world().Step();
    EXPECT_EQ(w.level()->Object().Find("Episode0"), nullptr);  // the old instance is gone
    EXPECT_NE(w.level()->Object().Find("Episode1"), nullptr);
}

TEST(LevelEpisode, TapsAreIgnoredWhilePlayIsNotRunning) {
    EpisodeWorld w;
    ASSERT_TRUE(w.Load(std::make_shared<CarrierData>()));
    EventLog events(w.hub());
    w.levelManager->OpenMenu();
    EXPECT_FALSE(LevelManager::IsGameRunning());
    HiddenObjectBehaviour* apple = w.Object("Apple1");
    ASSERT_NE(apple, nullptr);
    // The tap goes through OnClick, which does nothing while the menu is open: the object stays
    // available and no event is sent.
    apple->OnClick();
    EXPECT_EQ(apple->CurrentState(), States::Available);
    EXPECT_TRUE(events.lines.empty());
}

TEST(LevelEpisode, ASpawnerWhoseObjectHasNoKindIsLeftOutWithTheAuthoringError) {
    EpisodeWorld w;
    auto* root = Platform::SceneObject::Create("Episode");
    // The episode is put together by hand, outside the loaded level, so FindHiddenObjects is
    // called directly. The spawner is dropped with a logged error and the search still completes.
    auto* episode = root->AddComponent<LevelEpisode>();
    auto* prop = Platform::SceneObject::Create("Prop", root);
    prop->AddComponent<OnceSpawner>();  // no object: no kind to join
    episode->FindHiddenObjects();
    EXPECT_TRUE(episode->HiddenObjects.empty());
    EXPECT_TRUE(w.world().log().Contains(Platform::LogLevel::Error, "Place with sprite name:  is null. what???"));
}

TEST(LevelEpisode, KindNamesFollowTheLanguage) {
    EpisodeWorld w;
    auto& texts = Platform::Localization::Current();
    ASSERT_TRUE(texts.LoadSheetText("Key,English,Deutsch\nHO.Apple,Apple,Apfel\n", "names.csv"));
    ASSERT_TRUE(w.Load(std::make_shared<CarrierData>()));
    HiddenObjectViewer& apples = w.episode()->HiddenObjects[0];
    HiddenObjectViewer& pears = w.episode()->HiddenObjects[1];
    EXPECT_EQ(apples.localizedName(), "Apple");
    EXPECT_EQ(pears.localizedName(), "Pear");  // no key: the sprite name
    ASSERT_TRUE(texts.SetLanguage("Deutsch"));
    // The same viewer gives the new name without a reload, so the text is looked up at each call
    // and not fixed when the episode is built.
    EXPECT_EQ(apples.localizedName(), "Apfel");
}

namespace {
// Counts the start and lose windows asked for and opens nothing, so the test itself decides when
// play starts.
class RecordingScreens : public IEpisodeScreens {
public:
    int starts = 0, loses = 0;
    void OpenStartChallenge(const std::shared_ptr<ChallengeData>&) override { ++starts; }
    void OpenLoseChallenge(ChallengeLevelEpisode&) override { ++loses; }
    void OpenFoundBooster(Platform::DataAsset*) override {}
    void OpenRoom(RoomInLevel&) override {}
};
}  // namespace

TEST(LevelEpisode, TheNinetySecondChallengeCountsDownAndIsLostBelowOneSecond) {
    EpisodeWorld w;
    auto screens = std::make_shared<RecordingScreens>();
    EpisodePorts::SetScreens(screens);
    ASSERT_TRUE(w.Load(w.levelSO->ChallengeDatas[0]));
    auto* challenge = dynamic_cast<ChallengeLevelEpisode*>(w.episode());
    ASSERT_NE(challenge, nullptr);
    EXPECT_EQ(screens->starts, 1);
    // The full 90 seconds split into 1 minute and 30 seconds, with the whole fraction left.
    EXPECT_EQ(challenge->timerValues(), (ChallengeLevelEpisode::TimerValues{1, 30, 1.0f}));
    w.world().StepSeconds(1);
    EXPECT_FLOAT_EQ(challenge->timer(), 90.0f);  // not started until the start window closes
    w.levelManager->StartLevel();
    // One frame takes the timer just below 90, which already reads 1:29; 60 seconds later it reads
    // 0:29.
    w.world().Step();
    EXPECT_EQ(challenge->timerValues().minutes, 1);
    EXPECT_EQ(challenge->timerValues().seconds, 29);
    w.world().StepSeconds(60);
    EXPECT_EQ(challenge->timerValues().minutes, 0);
    EXPECT_EQ(challenge->timerValues().seconds, 29);
    EXPECT_NEAR(challenge->timerValues().fraction, challenge->timer() / 90.0f, 0.02f);
    // About 88.5 seconds are now used, leaving nearly 1.5. Another 0.6 brings the timer below 1,
    // where the challenge is lost and the timer is set to 0.
    w.world().StepSeconds(28.5);
    EXPECT_GE(challenge->timer(), 1.0f);
    EXPECT_EQ(screens->loses, 0);
    w.world().StepSeconds(0.6);
    EXPECT_EQ(screens->loses, 1);
    EXPECT_FALSE(challenge->isStarted);
    EXPECT_FLOAT_EQ(challenge->timer(), 0.0f);
    w.world().StepSeconds(1);
    // A lost challenge is no longer started, so a further second does not open the window again.
    EXPECT_EQ(screens->loses, 1);
    challenge->AddTimeAndContinue();
    EXPECT_TRUE(challenge->isStarted);
    // The added 30 seconds count from the 0 left by the loss.
    EXPECT_FLOAT_EQ(challenge->timer(), 30.0f);
}

TEST(LevelEpisode, AChallengeCollectsWithoutFlying) {
    EpisodeWorld w;
    auto panel = std::make_shared<QmTest::FakePanel>();
    panel->bar = false;  // the challenge panel shows no entries
    EpisodePorts::SetPanel(panel);
    ASSERT_TRUE(w.Load(w.levelSO->ChallengeDatas[0]));
    w.levelManager->StartLevel();
    HiddenObjectBehaviour* apple = w.Object("Apple1");
    apple->OnClick();
    EXPECT_EQ(apple->CurrentState(), States::Collected);
    // Without a bar the panel is not even asked to scroll, and the object is collected within the
    // tap.
    EXPECT_TRUE(panel->calls.empty());
    EXPECT_EQ(w.episode()->CollectedObjectCount(), 1);
}

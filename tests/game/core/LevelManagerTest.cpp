/*
 * Drives the level manager through whole level visits in a test world and checks what the player,
 * the event hub, analytics and the log get to see. A typical test installs a pack, requests the
 * level, steps the world until loading ends, then wins, reloads or returns to the menu. Loading
 * and unloading spread over frames, so a check made right after a call looks at a different moment
 * than one made after stepping. LevelFlow supplies the shared level and event counters, and two
 * parameterised suites send failing packs and failing level starts down the same path, each ending
 * with a successful retry.
 */
#include <gtest/gtest.h>

#include "game/core/IItemPopUp.h"
#include "platform/assets/TypeRegistry.h"
#include "game/fixtures/FlowWorld.h"
#include "platform/render/Sprite.h"

using namespace Quillmere;
using QmTest::StandInLevel;

namespace {

// Counts three hub events, so a test can tell a request that was accepted (start) from one that
// finished (loaded) and from a win. The constructor body can configure forest because the member
// initialisers, MakeLevel among them, have already run by then.
class LevelFlow : public QmTest::FlowTest {
protected:
    LevelFlow() {
        // Nine episodes that repeat from 1: counters 0 to 8 stand for themselves, 9 gives episode
        // 1 and 10 gives episode 2, so episode 0 is not met again after the first round.
        forest->EpisodesCount = 9;
        forest->RepeatEpisodesAt = 1;
        hub = EventsManager::Instance();
        startLoads = hub->LevelStartLoad.Add([this](LevelSO*, ILevelScene*, std::shared_ptr<EpisodeData>) { ++startLoadCount; });
        loads = hub->LevelLoaded.Add([this](LevelSO*, ILevelScene*, std::shared_ptr<EpisodeData>) { ++loadedCount; });
        wins = hub->LevelWon.Add([this] { ++wonCount; });
    }
    LevelSO* forest = MakeLevel("Forest", "forest");
    EventsManager* hub = nullptr;
    int startLoadCount = 0, loadedCount = 0, wonCount = 0;
    // Declared after the counters their handlers write to, so they are destroyed before those
    // counters are.
    Platform::Subscription startLoads, loads, wins;
};

// Follows one visit from the pack to the stored win. Raising a win and recording it are separate
// steps: a collected object makes the manager look at the level's progress and raise LevelWon,
// while OnWin moves the stored counter on and reports to analytics.
TEST_F(LevelFlow, LoadsFromAPackHandsTheEpisodeOverAndWinsInCode) {
    Install("forest");
    auto carrier = std::make_shared<CarrierData>();
    ASSERT_TRUE(LoadAndSettle(forest, carrier));
    StandInLevel* level = SceneLevel();
    ASSERT_NE(level, nullptr);
    ASSERT_EQ(level->inits.size(), 1u);
    EXPECT_EQ(level->inits[0].level, forest);
    // Comparing shared pointers compares addresses, so the level must receive the very object
    // passed in, not an equal copy.
    EXPECT_EQ(level->inits[0].data, carrier);
    EXPECT_EQ(levelManager->currentLevelSO(), forest);
    EXPECT_EQ(levelManager->currentLevelScene()->Name(), "ForestScene");
    EXPECT_EQ(LevelManager::lastLevelID(), "Forest");
    EXPECT_EQ(startLoadCount, 1);
    EXPECT_EQ(loadedCount, 1);
    EXPECT_FALSE(levelManager->InMenu());
    EXPECT_TRUE(screens->Called("close menu"));
    EXPECT_TRUE(screens->Called("open game"));
    EXPECT_TRUE(LevelManager::IsGameRunning());
    EXPECT_TRUE(world.log().Contains("Loaded new Asset bundle with name: forest"));

    // Measured as a difference, because play time has been running since the hand-over and is no
    // longer zero here.
    float before = levelManager->episodePlayTime;
    world.StepSeconds(1.0);
    EXPECT_NEAR(levelManager->episodePlayTime - before, 1.0f, 0.02f);

    level->progress = 0.5f;
    // The event carries no object, as the decision rests on the level's progress: at 0.5 wonCount
    // stays 0, at 1.0 it becomes 1.
    hub->HiddenObjectCollected.Raise(nullptr);
    EXPECT_EQ(wonCount, 0);
    level->progress = 1.0f;
    hub->HiddenObjectCollected.Raise(nullptr);
    EXPECT_EQ(wonCount, 1);
    EXPECT_TRUE(screens->Called("win Forest"));
    EXPECT_EQ(forest->CurrentEpisode(), 0);  // nothing is stored by the win itself
    levelManager->OnWin();
    EXPECT_EQ(forest->CurrentEpisode(), 1);
    EXPECT_EQ(analytics->events, std::vector<std::string>{"episode 0 1"});
}

// Plays across the end of the episode list without leaving the scene. A reload must hand over the
// next episode to the same level object and neither load the pack again nor unload assets.
TEST_F(LevelFlow, TwoWinsInARowReloadTheSameSceneWithTheNextEpisodes) {
    Install("forest");
    // Counter 8 is the last of the nine episodes, so the first win already makes the index wrap: 9
    // gives 1 + (9 - 1) mod 8 = 1, and 10 gives 2.
    forest->SetCurrentEpisode(8);
    ASSERT_TRUE(LoadAndSettle(forest, std::make_shared<CarrierData>()));
    StandInLevel* level = SceneLevel();
    Platform::Scene* scene = levelManager->currentLevelScene();
    ASSERT_NE(level, nullptr);
    // Drops the messages of the first load, so that a bundle message found at the end could only
    // come from a reload.
    world.log().Clear();
    for (int expected : {9, 10}) {
        level->progress = 1;
        levelManager->CheckWin();
        // The win window's continue: Reload() first, then OnWin().
        levelManager->Reload();
        levelManager->OnWin();
        // OnWin has stored the new counter while the reload is still under way. The second
        // hand-over therefore sees counter 9; had Reload read the counter at once, it would have
        // been 8 again.
        ASSERT_TRUE(StepUntil([&] { return !levelManager->IsLoading(); }));
        world.StepSeconds(0.3);
        EXPECT_EQ(forest->CurrentEpisode(), expected);
    }
    // One hand-over from the first load and one from each of the two reloads, which is also why
    // loadedCount ends at 3.
    ASSERT_EQ(level->inits.size(), 3u);
    EXPECT_EQ(level->inits[0].episodeIndex, 8);
    EXPECT_EQ(level->inits[1].counter, 9);
    EXPECT_EQ(level->inits[1].episodeIndex, 1);
    EXPECT_EQ(level->inits[2].counter, 10);
    EXPECT_EQ(level->inits[2].episodeIndex, 2);
    EXPECT_EQ(levelManager->currentLevelScene(), scene);  // scene and pack kept
    EXPECT_EQ(SceneLevel(), level);
    EXPECT_FALSE(world.log().Contains("Loaded new Asset bundle"));
    EXPECT_FALSE(world.log().Contains("UnloadUnusedAssets complete"));
    EXPECT_EQ(loadedCount, 3);
}

// Covers both moments a repeated request can arrive: twice within the same frame, and once more a
// frame later with the load in progress. The extra requests must not even raise LevelStartLoad, or
// listeners would prepare twice for one level.
TEST_F(LevelFlow, ADoubleLoadRequestLoadsOnce) {
    Install("forest");
    int scenesLoaded = 0;
    auto s = world.engine().SceneLoaded.Add([&](Platform::Scene*) { ++scenesLoaded; });
    levelManager->LoadLevel(forest, std::make_shared<CarrierData>(), true);
    levelManager->LoadLevel(forest, std::make_shared<CarrierData>(), true);
    world.Step();
    levelManager->LoadLevel(forest, std::make_shared<CarrierData>(), true);
    ASSERT_TRUE(StepUntil([&] { return !levelManager->IsLoading(); }));
    world.StepSeconds(0.3);
    EXPECT_EQ(scenesLoaded, 1);
    EXPECT_EQ(startLoadCount, 1);
    EXPECT_EQ(loadedCount, 1);
    EXPECT_EQ(SceneLevel()->inits.size(), 1u);
}

// The played mark is set within the LoadLevel call itself, before a scene exists, so it does not
// depend on the load coming to an end. Winning a challenge completes the challenge and leaves the
// level's own episode counter at 0.
TEST_F(LevelFlow, ChallengeIsMarkedPlayedBeforeItsSceneLoads) {
    Install("forest");
    auto challenge = std::make_shared<ChallengeData>();
    challenge->ItemName = "Owl";
    // Must be set before loading: the played and completed marks are stored under keys that begin
    // with the level's name.
    challenge->Level = forest;
    challenge->GroupIndex = 4;
    challenge->SetIndex(1);
    levelManager->LoadLevel(forest, challenge, true);
    EXPECT_TRUE(challenge->WasPlayed());
    EXPECT_EQ(levelManager->currentLevelScene(), nullptr);
    EXPECT_TRUE(screens->Called("open loading LoadLevel"));
    EXPECT_FALSE(LevelManager::IsGameRunning());
    ASSERT_TRUE(StepUntil([&] { return !levelManager->IsLoading(); }));
    world.StepSeconds(0.3);
    EXPECT_TRUE(screens->Called("close loading LoadLevel"));
    levelManager->StartLevel();
    EXPECT_TRUE(SceneLevel()->started);
    levelManager->OnWin();
    EXPECT_TRUE(challenge->Completed());
    EXPECT_EQ(forest->CurrentEpisode(), 0);
    EXPECT_EQ(analytics->events, (std::vector<std::string>{"challenge start 4 1", "challenge done 4 1"}));
}

// The pack is deliberately not installed. The first request starts its download and shows the
// notice, but stays in the menu without raising LevelStartLoad; once the download is done the same
// request goes through.
TEST_F(LevelFlow, AMissingPackShowsTheNoticeChangesNothingAndCanBeTriedAgain) {
    levelManager->LoadLevel(forest, std::make_shared<CarrierData>(), true);
    EXPECT_TRUE(screens->Called("info PopUp.Logs.LevelNotDownloadedYet"));
    EXPECT_TRUE(levelManager->InMenu());
    EXPECT_FALSE(levelManager->IsLoading());
    EXPECT_EQ(startLoadCount, 0);
    EXPECT_FALSE(screens->Called("close menu"));
    EXPECT_TRUE(world.log().Contains("Started to download asset name: forest"));
    ASSERT_TRUE(StepUntil([&] { return forest->IsDownloaded(); }));
    ASSERT_TRUE(LoadAndSettle(forest, std::make_shared<CarrierData>()));
    EXPECT_EQ(levelManager->currentLevelSO(), forest);
}

struct FailingPack {
    const char* pack;
    const char* log;
};

// Packs that are present but yield no playable level. Whatever the reason, the manager has to undo
// the half-made load: no current level, loading window closed, menu open and information window
// shown.
class FailingLoads : public LevelFlow, public ::testing::WithParamInterface<FailingPack> {};

TEST_P(FailingLoads, LeaveTheFlowUsable) {
    Install(GetParam().pack);
    // The good pack is installed as well, for the retry in the second half.
    Install("forest");
    LevelSO* bad = MakeLevel("Bad", GetParam().pack);
    // True here means that loading came to an end, not that it succeeded; the checks below require
    // that no level is current.
    ASSERT_TRUE(LoadAndSettle(bad, std::make_shared<CarrierData>(), true));
    EXPECT_TRUE(world.log().Contains(Platform::LogLevel::Error, GetParam().log));
    EXPECT_FALSE(levelManager->IsLoading());
    EXPECT_TRUE(levelManager->InMenu());
    EXPECT_EQ(levelManager->currentLevelSO(), nullptr);
    EXPECT_EQ(levelManager->currentLevel(), nullptr);
    EXPECT_FALSE(screens->loadingOpen);
    EXPECT_TRUE(screens->Called("open menu 2"));
    EXPECT_TRUE(screens->Called(std::string("info ") + LevelManager::LevelLoadFailedKey));
    EXPECT_EQ(loadedCount, 0);
    EXPECT_FALSE(LevelManager::IsGameRunning());
    // The player can pick a level again.
    ASSERT_TRUE(LoadAndSettle(forest, std::make_shared<CarrierData>()));
    EXPECT_EQ(levelManager->currentLevelSO(), forest);
    // A scene left over from the failed attempt would make this four.
    EXPECT_EQ(world.engine().LoadedScenes().size(), 3u);  // main, kept objects, forest
    EXPECT_TRUE(LevelManager::IsGameRunning());
}

// In the first two cases no level comes out of the bundle. In the third a scene does load, but its
// first root object has no Level, so the failure shows up one step later.
INSTANTIATE_TEST_SUITE_P(LevelFlow, FailingLoads, ::testing::Values(
    FailingPack{"broken", "Failed to load level <broken> from AssetBundle!"},
    FailingPack{"empty", "Failed to load level <empty> from AssetBundle!"},
    FailingPack{"nolevel", "has no Level on its first root object"}));

// The level's own Init failing, first load or reload of the kept scene: the player ends in the
// menu with the information window, the loading window closed, and can play again.
struct FailingInit {
    // Becomes the test's name suffix, so it must be unique in the list and made of letters, digits
    // or underscores.
    const char* name;
    StandInLevel::Outcome outcome;
    // True lets a first load succeed and breaks the Init that Reload causes; false breaks the
    // first Init.
    bool onReload;
    const char* log;
};

// Pairs each way Init can go wrong with each moment it can happen, as a reload starts from a
// running level and has more to take down than a first load.
class FailingInits : public LevelFlow, public ::testing::WithParamInterface<FailingInit> {};

TEST_P(FailingInits, EndInTheMenuWithTheInformationWindow) {
    Install("forest");
    if (GetParam().onReload) ASSERT_TRUE(LoadAndSettle(forest, std::make_shared<CarrierData>(), true));
    // The successful first load of the reload cases has already made window calls; cleared, the
    // checks below see just the calls that follow the failure.
    screens->calls.clear();
    // Static, because on a first load the level object does not exist yet. It is set after the
    // successful load, so that one still builds normally.
    StandInLevel::nextInit = GetParam().outcome;
    if (GetParam().onReload) {
        levelManager->Reload();
        ASSERT_TRUE(StepUntil([&] { return !levelManager->IsLoading(); }));
        world.StepSeconds(0.3);
    } else {
        ASSERT_TRUE(LoadAndSettle(forest, std::make_shared<CarrierData>(), true));
    }
    EXPECT_TRUE(world.log().Contains(GetParam().log));
    EXPECT_TRUE(levelManager->InMenu());
    EXPECT_FALSE(screens->loadingOpen);
    EXPECT_TRUE(screens->Called("open menu 2"));
    EXPECT_TRUE(screens->Called(std::string("info ") + LevelManager::LevelLoadFailedKey));
    EXPECT_EQ(levelManager->currentLevelSO(), nullptr);
    EXPECT_EQ(levelManager->currentLevel(), nullptr);
    EXPECT_FALSE(LevelManager::IsGameRunning());
    // Gives the unload a few frames to finish before the scene is looked up by name.
    world.Step(3);
    EXPECT_EQ(world.engine().FindScene("ForestScene"), nullptr) << "the level that cannot be played is unloaded";
    // A failed Init does not raise LevelLoaded; the 1 in the reload cases is from the good load
    // before it.
    EXPECT_EQ(loadedCount, GetParam().onReload ? 1 : 0);

    // Without this the retry would meet the same failing outcome.
    StandInLevel::nextInit = StandInLevel::Outcome::Builds;
    ASSERT_TRUE(LoadAndSettle(forest, std::make_shared<CarrierData>()));
    EXPECT_EQ(levelManager->currentLevelSO(), forest);
    EXPECT_TRUE(LevelManager::IsGameRunning());
}

INSTANTIATE_TEST_SUITE_P(LevelFlow, FailingInits, ::testing::Values(
    FailingInit{"InitThrows", StandInLevel::Outcome::Throws, false, "the level's Init broke"},
    FailingInit{"NothingToPlay", StandInLevel::Outcome::BuildsNothing, false, "could not build the episode to play"},
    FailingInit{"InitThrowsOnReload", StandInLevel::Outcome::Throws, true, "the level's Init broke"},
    FailingInit{"NothingToPlayOnReload", StandInLevel::Outcome::BuildsNothing, true, "could not build the episode to play"}),
    [](const auto& info) { return std::string(info.param.name); });

// With no loading window open, the test isolates one reason for play being off: the load itself.
// The check is repeated in every frame of the load, since a gap of a single frame would let play
// time start early.
TEST_F(LevelFlow, NothingPlaysWhileALevelLoads) {
    Install("forest");
    levelManager->LoadLevel(forest, std::make_shared<CarrierData>(), false);
    // No loading window here (no animation): only the running load keeps play off.
    int framesLoading = 0;
    // The limit ends the test if a load gets stuck, instead of looping forever.
    while (levelManager->IsLoading() && framesLoading < 2000) {
        EXPECT_FALSE(LevelManager::IsGameRunning()) << "frame " << framesLoading;
        EXPECT_FLOAT_EQ(levelManager->episodePlayTime, 0.0f);
        world.Step();
        ++framesLoading;
    }
    // Proves that the loop body really ran over several frames; with an instant load its checks
    // would have shown nothing.
    EXPECT_GT(framesLoading, 1);
    EXPECT_FALSE(screens->loadingOpen);
    EXPECT_TRUE(LevelManager::IsGameRunning());
}

// The reported play time is the episode's own: from its hand-over, also when the same level is
// reloaded for the next episode.
TEST_F(LevelFlow, PlayTimeCountsFromTheEpisodesStart) {
    // The first episode plays 0.3 s of settling plus 2.0 s, the second 0.3 s plus 1.0 s. Without a
    // restart at the hand-over the second report would be about 3.6 instead of 1.3.
    Install("forest");
    ASSERT_TRUE(LoadAndSettle(forest, std::make_shared<CarrierData>()));
    world.StepSeconds(2.0);
    // Called before Reload here, so the time reported is still that of the episode just won.
    levelManager->OnWin();
    levelManager->Reload();
    ASSERT_TRUE(StepUntil([&] { return !levelManager->IsLoading(); }));
    world.StepSeconds(0.3);
    world.StepSeconds(1.0);
    levelManager->OnWin();
    ASSERT_EQ(analytics->playTimes.size(), 2u);
    // Settling after the load (0.3 s) counts: play runs once the episode is handed over.
    EXPECT_NEAR(analytics->playTimes[0], 2.3f, 0.05f);
    EXPECT_NEAR(analytics->playTimes[1], 1.3f, 0.05f);
    EXPECT_EQ(analytics->events, (std::vector<std::string>{"episode 0 1", "episode 0 2"}));
}

// A pack name with path parts must not reach the file system. The player sees the same notice as
// for a pack not downloaded yet, while the log names the real reason.
TEST_F(LevelFlow, APackNameThatIsNotPlainIsRefused) {
    LevelSO* evil = MakeLevel("Evil", "../packs/forest");
    levelManager->LoadLevel(evil, std::make_shared<CarrierData>(), true);
    // Leaves a few frames in which a wrongly started download could create its folder, so the
    // check on the folder means something.
    world.Step(5);
    EXPECT_TRUE(world.log().Contains(Platform::LogLevel::Error, "Content pack name \"../packs/forest\" is not a plain pack name"));
    EXPECT_TRUE(screens->Called("info PopUp.Logs.LevelNotDownloadedYet"));
    EXPECT_FALSE(std::filesystem::exists(world.dataDir() / "packs"));
    EXPECT_TRUE(levelManager->InMenu());
}

// Going to the menu happens in two stages. Saving, the hub event and the menu window come at once;
// the scene, the level and the pack go after a delay.
TEST_F(LevelFlow, OpenMenuSavesTheCarrierEpisodeThenUnloadsTheLevel) {
    Install("forest");
    ASSERT_TRUE(LoadAndSettle(forest, std::make_shared<CarrierData>()));
    StandInLevel* level = SceneLevel();
    int menus = 0;
    auto s = hub->StartGoingToMenu.Add([&] { ++menus; });
    levelManager->OpenMenu();
    // The second call must be without effect: a single save and a single StartGoingToMenu are
    // expected below.
    levelManager->OpenMenu();
    EXPECT_EQ(level->saves, 1);
    EXPECT_EQ(menus, 1);
    EXPECT_TRUE(levelManager->InMenu());
    EXPECT_TRUE(screens->Called("open menu 2"));
    EXPECT_FALSE(LevelManager::IsGameRunning());
    world.StepSeconds(0.1);
    EXPECT_NE(levelManager->currentLevelScene(), nullptr);  // waits UnloadLevelAfter first
    ASSERT_TRUE(StepUntil([&] { return levelManager->currentLevelSO() == nullptr; }));
    EXPECT_EQ(levelManager->currentLevelScene(), nullptr);
    EXPECT_EQ(levelManager->currentLevel(), nullptr);
    EXPECT_EQ(Platform::Assets::Get().FindScene("ForestScene"), nullptr);
    EXPECT_TRUE(AssetBundlesManager::Instance()->LoadedAssetBundles().empty());
    EXPECT_TRUE(world.log().Contains("UnloadUnusedAssets complete"));
    // Back into the level: the pack is loaded again.
    world.log().Clear();
    ASSERT_TRUE(LoadAndSettle(forest, std::make_shared<CarrierData>()));
    EXPECT_TRUE(world.log().Contains("Loaded new Asset bundle with name: forest"));
}

// The delayed unload of OpenMenu is still pending when the new request comes in. It must take away
// the old visit and not the new one, so the level is checked after loading has ended and settled.
TEST_F(LevelFlow, ChoosingALevelRightAfterTheMenuWaitsForTheUnload) {
    Install("forest");
    ASSERT_TRUE(LoadAndSettle(forest, std::make_shared<CarrierData>()));
    levelManager->OpenMenu(1);
    levelManager->LoadLevel(forest, std::make_shared<CarrierData>(), true);
    ASSERT_TRUE(StepUntil([&] { return !levelManager->IsLoading(); }));
    world.StepSeconds(0.3);
    ASSERT_NE(SceneLevel(), nullptr);
    EXPECT_EQ(levelManager->currentLevelSO(), forest);
    EXPECT_TRUE(LevelManager::IsGameRunning());
}

// The engine removes the scene without the manager being told through its own methods. The manager
// has to answer with null rather than keep pointers to destroyed objects.
TEST_F(LevelFlow, ASceneUnloadedElsewhereLeavesNoCurrentLevel) {
    Install("forest");
    ASSERT_TRUE(LoadAndSettle(forest, std::make_shared<CarrierData>()));
    world.engine().UnloadSceneImmediate(levelManager->currentLevelScene());
    EXPECT_EQ(levelManager->currentLevelScene(), nullptr);
    EXPECT_EQ(levelManager->currentLevel(), nullptr);
    EXPECT_FALSE(LevelManager::IsGameRunning());
    levelManager->CheckWin();  // nothing to win against
    EXPECT_EQ(wonCount, 0);
}

// Each of the two window flags has to stop play by itself, so they are raised one after the other,
// not together.
TEST_F(LevelFlow, PlayStopsWhileAWindowLocksTheGame) {
    Install("forest");
    ASSERT_TRUE(LoadAndSettle(forest, std::make_shared<CarrierData>()));
    // Starting from exactly zero lets the locked second be checked for no growth at all.
    levelManager->episodePlayTime = 0;
    screens->lockingOpen = true;
    EXPECT_FALSE(LevelManager::IsGameRunning());
    world.StepSeconds(1.0);
    EXPECT_FLOAT_EQ(levelManager->episodePlayTime, 0.0f);
    screens->lockingOpen = false;
    screens->loadingOpen = true;
    EXPECT_FALSE(LevelManager::IsGameRunning());
    screens->loadingOpen = false;
    EXPECT_TRUE(LevelManager::IsGameRunning());
}

// IsGameRunning is static, so callers may ask without having a manager; the answer must then be
// false.
TEST_F(LevelFlow, NoLevelManagerMeansNoPlay) {
    Platform::DestroyImmediate(&levelManager->Object());
    EXPECT_FALSE(LevelManager::IsGameRunning());
}

// Nothing is collected and CheckWin is not called, so the win has to come from the manager's own
// check shortly after loading. Progress is set between the end of IsLoading and the settling time,
// when the level object already exists.
TEST_F(LevelFlow, AnEpisodeRestoredAsCollectedIsWonOnLoad) {
    Install("forest");
    auto s = hub->LevelStartLoad.Add([](LevelSO*, ILevelScene*, std::shared_ptr<EpisodeData>) {});
    levelManager->LoadLevel(forest, std::make_shared<CarrierData>(), false);
    ASSERT_TRUE(StepUntil([&] { return !levelManager->IsLoading(); }));
    SceneLevel()->progress = 1;  // as if every object came back collected
    world.StepSeconds(0.3);
    EXPECT_EQ(wonCount, 1);
}

// The name bubble of a found object.
struct StandInPopUp : Platform::Component, IItemPopUp {
    QM_TYPE(StandInPopUp)
    SpritePtr sprite;
    bool cameraScaling = true;
    float destroyDelay = 0;
    void Init(const SpritePtr& s) override { sprite = s; }
    void DisableCameraScaling() override { cameraScaling = false; }
    void SetDestroyDelay(float seconds) override { destroyDelay = seconds; }
};
// Lets the template text below create the component from its type name.
QM_REGISTER_COMPONENT(StandInPopUp);

// Covers both places a pop-up can go. Without a room it stands in the scene at the found object;
// with a room it becomes a descendant of the room, at scale 2, without camera scaling and with a
// destroy delay of 1 second.
TEST_F(LevelFlow, ItemPopUpAppearsOverTheFoundObject) {
    ASSERT_TRUE(Platform::Assets::Get().LoadText(
        R"({"template": "PopUp", "root": {"name": "PopUp", "components": [{"type": "StandInPopUp"}]}})", "popup.json"));
    levelManager->ItemPopUpInfo = Platform::Assets::Get().FindTemplate("PopUp");
    auto* found = Platform::SceneObject::Create("Owl");
    found->GetTransform().SetPosition({4, 5, 0});
    auto sprite = std::make_shared<Platform::Sprite>();
    levelManager->ShowItemPopUp(sprite, found);
    auto popUps = Platform::FindObjectsOfType<StandInPopUp>();
    ASSERT_EQ(popUps.size(), 1u);
    EXPECT_EQ(popUps[0]->sprite, sprite);
    // The pop-up is first parked far away and reaches the object's position within the next two
    // frames.
    EXPECT_EQ(popUps[0]->GetTransform().Position(), (Platform::Vec3{1000, 1000, 1000}));
    world.Step(2);
    EXPECT_EQ(popUps[0]->GetTransform().Position(), (Platform::Vec3{4, 5, 0}));
    EXPECT_TRUE(popUps[0]->cameraScaling);

    auto* room = Platform::SceneObject::Create("Room");
    screens->room = room;
    levelManager->ShowItemPopUp(sprite, found);
    // Searching below the room singles out the second pop-up, as the first was shown before there
    // was a room.
    auto* inRoom = room->GetComponentInChildren<StandInPopUp>();
    ASSERT_NE(inRoom, nullptr);
    EXPECT_FALSE(inRoom->cameraScaling);
    EXPECT_FLOAT_EQ(inRoom->destroyDelay, 1.0f);
    EXPECT_EQ(inRoom->GetTransform().LocalScale(), (Platform::Vec3{2, 2, 2}));
}

}  // namespace

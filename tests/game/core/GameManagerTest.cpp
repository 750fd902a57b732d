/*
 * Drives GameManager through its start and the level flow, and checks what it leaves in the
 * preferences, the log, the fake item store and the "levels" state dump. Gifts are handed out when
 * the world steps, not when the component is added. Tests with levels fill Levels first and then
 * call InitLevels, which links them. The first-launch date lives in the preferences and in a
 * static cache, so its test clears the cache around itself.
 */
#include <gtest/gtest.h>

#include "game/fixtures/FlowWorld.h"

using namespace Quillmere;

namespace {

class Game : public QmTest::FlowTest {
protected:
    // The gift list is filled in after AddComponent, which works because it is not read until a
    // later step. Ghost is never among the known items, so it exercises the error path.
    GameManager* MakeGame() {
        auto* game = Platform::SceneObject::Create("Game")->AddComponent<GameManager>();
        game->PresentItemsOnFirstLaunch = {{"Magnet", 3}, {"Ghost", 1}, {"Loupe", 2}};
        return game;
    }
};

TEST_F(Game, FirstLaunchGiftsAreGivenOncePerStore) {
    items->known = {"Magnet", "Loupe"};
    EXPECT_TRUE(GameManager::isFirstLaunch());
    auto* manager = MakeGame();
    world.Step();
    // The presents arrive in name order, not in the order of the list, and the unknown Ghost does
    // not stop the others.
    EXPECT_EQ(items->presents, (std::vector<std::pair<std::string, int>>{{"Loupe", 2}, {"Magnet", 3}}));
    EXPECT_TRUE(world.log().Contains("First Launch!"));
    EXPECT_TRUE(world.log().Contains(Platform::LogLevel::Error, "Cant find item to Present: Ghost"));
    EXPECT_FALSE(GameManager::isFirstLaunch());
    EXPECT_EQ(game.Prefs().GetInt("IsFirstLaunch"), 1);
    EXPECT_EQ(world.engine().targetFrameRate, 60);
    // The next start gives nothing.
    Platform::DestroyImmediate(&manager->Object());
    MakeGame();
    world.Step(2);
    EXPECT_EQ(items->presents.size(), 2u);
}

TEST_F(Game, ARestoredSaveThatHadItsGiftsGetsNoneAgain) {
    items->known = {"Magnet", "Loupe"};
    game.Prefs().SetInt("IsFirstLaunch", 1);
    MakeGame();
    world.Step(2);
    EXPECT_TRUE(items->presents.empty());
    // The stored value is inverted: 1 means the first launch is over, so setting the flag to true
    // writes 0.
    GameManager::SetIsFirstLaunch(true);
    EXPECT_EQ(game.Prefs().GetInt("IsFirstLaunch"), 0);
}

TEST_F(Game, FirstLaunchDateIsWrittenOnceAndCached) {
    GameManager::ClearFirstLaunchDateCache();
    world.clock().Set(Platform::DateTime::FromParts(2026, 3, 7, 9, 30));
    EXPECT_EQ(GameManager::firstLaunchDate(), "2026:03:07");
    EXPECT_EQ(game.Prefs().GetString("FirstLaunchDate"), "2026:03:07");
    world.clock().Set(Platform::DateTime::FromParts(2027, 1, 1));
    EXPECT_EQ(GameManager::firstLaunchDate(), "2026:03:07");
    // With the cache empty and the clock in 2027, only the stored value can still give the 2026
    // date.
    GameManager::ClearFirstLaunchDateCache();
    EXPECT_EQ(GameManager::firstLaunchDate(), "2026:03:07");  // from the store
    GameManager::ClearFirstLaunchDateCache();
}

TEST_F(Game, PacksOfLevelsAboutToOpenAreFetchedAfterEachWin) {
    LevelSO* a = MakeLevel("A", "forest");
    LevelSO* b = MakeLevel("B", "meadow");
    LevelSO* c = MakeLevel("C", "nolevel");
    auto* manager = MakeGame();
    manager->Levels = {a, b, c};
    manager->InitLevels();
    world.Step(2);
    EXPECT_TRUE(world.log().Contains("Started to download asset name: meadow"));  // A is always open
    EXPECT_FALSE(world.log().Contains("Started to download asset name: forest"));
    EXPECT_FALSE(world.log().Contains("Started to download asset name: nolevel"));
    // Progress is set before the win is raised, so that the handler already sees A at 2 when it
    // looks for packs to fetch.
    a->SetCurrentEpisode(2);
    EventsManager::Instance()->LevelWon.Raise();
    EXPECT_TRUE(world.log().Contains("Started to download asset name: nolevel"));
    ASSERT_TRUE(StepUntil([&] { return b->IsDownloaded() && c->IsDownloaded(); }));
    EXPECT_FALSE(a->IsDownloaded());
}

TEST_F(Game, LevelNumbersArePositionsInTheList) {
    LevelSO* a = MakeLevel("A", "forest");
    LevelSO* b = MakeLevel("B", "meadow");
    auto* manager = MakeGame();
    manager->Levels = {a, nullptr, b};
    manager->InitLevels();
    // A number is the list index plus one, and gaps count: b at index 2 is 3, and nullptr matches
    // the gap at index 1, giving 2.
    EXPECT_EQ(manager->LevelNumber(b), 3);
    EXPECT_EQ(manager->LevelNumber(nullptr), 2);
    EXPECT_EQ(a->NextLevel, nullptr);  // the gap breaks the chain
}

TEST_F(Game, TheLevelsDumpListsEveryLevelInOrderAndFollowsProgress) {
    LevelSO* a = MakeLevel("A", "forest");
    LevelSO* b = MakeLevel("B", "meadow");
    b->UnlockAfterEpisodes = 1;
    b->EpisodeVisualOffset = 10;
    auto* manager = MakeGame();
    manager->Levels = {a, b};
    manager->InitLevels();
    using Value = Platform::StateDump::Value;
    auto dump = [] { return Platform::StateDump::Produce("levels", nullptr); };
    EXPECT_EQ(dump(), Value::parse(R"([{"name": "A", "available": true, "episode": 1, "counter": 0},
                                       {"name": "B", "available": false, "episode": 11, "counter": 0}])"));
    // The episode shown is offset + counter + 1, so B goes from 10 + 0 + 1 = 11 to 10 + 2 + 1 =
    // 13. A's counter of 1 meets B's UnlockAfterEpisodes, which makes B available.
    a->SetCurrentEpisode(1);
    b->SetCurrentEpisode(2);
    EXPECT_EQ(dump(), Value::parse(R"([{"name": "A", "available": true, "episode": 2, "counter": 1},
                                       {"name": "B", "available": true, "episode": 13, "counter": 2}])"));
    Platform::DestroyImmediate(&manager->Object());
    // The dump entry must go with the manager, whose levels it reports.
    EXPECT_FALSE(Platform::StateDump::Has("levels"));
}

}  // namespace

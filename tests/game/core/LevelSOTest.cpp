/*
 * Checks the rules a level asset applies to its stored progress: which episode a win counter
 * stands for, when a level opens, what text explains a closed one, and which reward or colour it
 * gives. Challenges are tested on top, as their state depends on both their own stored marks and
 * their level being open. Counters and marks live in the preferences under keys built from asset
 * names, so tests also read or write those keys directly. Tests that need neighbouring levels or
 * game-wide lists call Chain first, which creates the game manager and links the levels.
 */
#include <gtest/gtest.h>

#include <memory>

#include "game/core/GameManager.h"
#include "game/core/LevelSO.h"
#include "game/fixtures/GameWorld.h"
#include "platform/assets/Assets.h"
#include "platform/text/Localization.h"

using namespace Quillmere;

namespace {

// Input and result of the wrap rule. For 0 <= repeatAt < count, a counter below count is its own
// index; from there on the index is repeatAt + (counter - repeatAt) mod (count - repeatAt).
struct WrapCase {
    int counter, count, repeatAt, expected;
};

class WrapRule : public ::testing::TestWithParam<WrapCase> {};

TEST_P(WrapRule, GivesTheEpisodeIndex) {
    auto c = GetParam();
    EXPECT_EQ(LevelSO::WrapEpisodeIndex(c.counter, c.count, c.repeatAt), c.expected)
        << "c=" << c.counter << " n=" << c.count << " r=" << c.repeatAt;
}

// Traced for 9 episodes repeating from 1: 16 gives 1 + 15 mod 8 = 8, the last episode, and 17
// gives 1 + 16 mod 8 = 1 again. With 5 episodes repeating from 3 the round has two members, so 5,
// 6 and 7 give 3, 4 and 3.
INSTANTIATE_TEST_SUITE_P(Levels, WrapRule, ::testing::Values(
    WrapCase{0, 9, 1, 0}, WrapCase{8, 9, 1, 8}, WrapCase{9, 9, 1, 1}, WrapCase{10, 9, 1, 2},
    WrapCase{16, 9, 1, 8}, WrapCase{17, 9, 1, 1},
    WrapCase{5, 5, 3, 3}, WrapCase{6, 5, 3, 4}, WrapCase{7, 5, 3, 3},
    WrapCase{9, 9, 0, 0}, WrapCase{12, 9, 0, 3},
    // Data outside the rule's assumptions stays inside the list.
    WrapCase{-3, 9, 1, 0},            // negative counter counts as 0
    WrapCase{9, 9, 9, 0}, WrapCase{11, 9, 9, 2}, WrapCase{11, 3, 7, 2},  // r not below n: c mod n
    WrapCase{7, 4, -2, 3},            // negative repeat start counts as 0
    WrapCase{7, 1, 1, 0}, WrapCase{3, 0, 0, -1}));  // one episode; none at all

// Three chained levels, as the game manager links them.
class Levels : public QmTest::GameTest {
protected:
    // The asset store takes ownership, so the returned pointer must not be deleted by a test. The
    // name matters beyond display: it is part of the preference key of the counter.
    LevelSO* Make(const std::string& name, int unlockAfter = 2) {
        auto level = std::make_unique<LevelSO>();
        level->SetAssetName(name);
        level->UnlockAfterEpisodes = unlockAfter;
        return static_cast<LevelSO*>(Platform::Assets::Get().AddAsset(std::move(level)));
    }
    // Not done in the fixture's set-up, because some tests need levels without neighbours or a
    // game without a manager. It must run before anything that looks at the previous level.
    void Chain() {
        auto* game = Platform::SceneObject::Create("Game")->AddComponent<GameManager>();
        game->Levels = {a, b, c};
        game->InitLevels();
    }
    LevelSO* a = Make("A");
    // B opens after 3 wins in A, and C after 2 wins in B.
    LevelSO* b = Make("B", 3);
    LevelSO* c = Make("C", 2);
};

// The start value is a lower bound applied on reading. The shown number adds the offset and counts
// from one: 3 + 10 + 1 = 14.
TEST_F(Levels, CounterIsStoredAndNeverBelowTheStart) {
    a->StartEpisodeAt = 3;
    a->EpisodeVisualOffset = 10;
    EXPECT_EQ(a->CurrentEpisode(), 3);
    EXPECT_EQ(a->CurrentEpisodeVisual(), 14);
    a->SetCurrentEpisode(a->CurrentEpisode() + 1);
    EXPECT_EQ(game.Prefs().GetInt("Level_A_CurrentEpisode"), 4);
    // Written past the setter, to get a value into the store that normal play would not produce.
    game.Prefs().SetInt("Level_A_CurrentEpisode", -5);
    // With the start still at 3, that bound would hide how the negative value is treated.
    a->StartEpisodeAt = 0;
    EXPECT_EQ(a->CurrentEpisode(), 0);  // a negative stored counter counts as 0
    a->DeleteProgress();
    EXPECT_FALSE(game.Prefs().HasKey("Level_A_CurrentEpisode"));
}

// Counters 9 and 17 give the same episode, as the 8 wins between them are a whole number of
// rounds.
TEST_F(Levels, CarrierIndexFollowsTheCounter) {
    a->SetCurrentEpisode(9);
    EXPECT_EQ(a->CarrierEpisodeIndex(), 1);
    a->SetCurrentEpisode(17);
    EXPECT_EQ(a->CarrierEpisodeIndex(), 1);
}

// The value is previousWins times 1 / unlockAfter and is not capped, so 5 wins of 2 give 2.5. A
// level is available from about 1, and willAvailable asks whether one more win gets it there: 2 of
// 3 will, 0 of 3 will not.
struct UnlockCase {
    int unlockAfter, previousWins;
    float value;
    bool available, willAvailable;
};

class UnlockValues : public QmTest::GameTest, public ::testing::WithParamInterface<UnlockCase> {};

TEST_P(UnlockValues, FollowThePreviousLevel) {
    auto p = GetParam();
    // These levels stay owned by the test and are linked by hand. First is declared before second,
    // so the plain pointer to it remains valid as long as second exists.
    auto first = std::make_unique<LevelSO>();
    first->SetAssetName("First");
    auto second = std::make_unique<LevelSO>();
    second->SetAssetName("Second");
    second->UnlockAfterEpisodes = p.unlockAfter;
    second->PreviousLevel = first.get();
    first->SetCurrentEpisode(p.previousWins);
    EXPECT_NEAR(second->availableValue(), p.value, 1e-5);
    EXPECT_FLOAT_EQ(second->availableStep(), 1.0f / p.unlockAfter);
    EXPECT_EQ(second->isAvailable(), p.available);
    EXPECT_EQ(second->willAvailable(), p.willAvailable);
}

INSTANTIATE_TEST_SUITE_P(Levels, UnlockValues, ::testing::Values(
    UnlockCase{3, 0, 0.0f, false, false}, UnlockCase{3, 2, 2.0f / 3, false, true},
    UnlockCase{3, 3, 1.0f, true, true},  // 3 x (1/3) in single precision still reaches 0.9999
    UnlockCase{7, 7, 1.0f, true, true}, UnlockCase{2, 1, 0.5f, false, true},
    UnlockCase{1, 0, 0.0f, false, true}, UnlockCase{2, 5, 2.5f, true, true}));

// A level with no previous one has nothing to wait for, so its value is a full 1 and there is no
// reason text.
TEST_F(Levels, FirstLevelIsAlwaysOpen) {
    Chain();
    EXPECT_TRUE(a->isAvailable());
    EXPECT_FLOAT_EQ(a->availableValue(), 1.0f);
    EXPECT_TRUE(a->isAvailableInStack());
    EXPECT_EQ(a->UnAvailableReason(), "");
}

TEST_F(Levels, AvailabilityWalksTheWholeChain) {
    Chain();
    // Gives C its full count from B, 2 x 1/2 = 1, while A has just 1 of the 3 wins that B asks
    // for. C must stay closed even so, because a level further back in the chain is not open.
    b->SetCurrentEpisode(2);
    a->SetCurrentEpisode(1);
    EXPECT_GE(c->availableValue(), 0.9999f);
    EXPECT_TRUE(b->isAvailable());          // its own progress keeps B open
    EXPECT_FALSE(b->isAvailableInStack());  // but the walk stops there: A has won 1 of 3
    EXPECT_FALSE(c->isAvailable());
    a->SetCurrentEpisode(3);
    EXPECT_TRUE(c->isAvailableInStack());
    EXPECT_TRUE(c->isAvailable());
}

TEST_F(Levels, ProgressKeepsALevelOpenWhenTheUnlockCountRises) {
    Chain();
    // Two of three wins are not enough for B; it is open because of the one win of its own. That
    // has to hold when the count rises to 10 and the value drops to 0.2.
    a->SetCurrentEpisode(2);
    b->SetCurrentEpisode(1);
    EXPECT_TRUE(b->isAvailable());
    EXPECT_TRUE(b->SetUnlockAfterEpisodes(10));
    EXPECT_TRUE(b->isAvailable());
}

// The count divides the progress value, so zero cannot be accepted. The setter answers false,
// keeps the old 3 and leaves a warning.
TEST_F(Levels, RemoteUnlockCountOfZeroOrLessIsIgnored) {
    for (int bad : {0, -1}) {
        EXPECT_FALSE(b->SetUnlockAfterEpisodes(bad));
        EXPECT_EQ(b->UnlockAfterEpisodes, 3);
    }
    EXPECT_TRUE(world.log().Contains(Platform::LogLevel::Warning, "UnlockAfterEpisodes 0 ignored"));
}

// The visual values add the previous level's offset to both the wins and the count needed, so the
// fraction matches the episode numbers the player sees.
TEST_F(Levels, VisualValuesCountShownEpisodes) {
    Chain();
    a->EpisodeVisualOffset = 2;
    a->SetCurrentEpisode(1);
    // (1 + 2) x 1 / (2 + 3)
    EXPECT_FLOAT_EQ(b->availableValueVisual(), 3.0f / 5.0f);
    EXPECT_FLOAT_EQ(b->availableStepVisual(), 1.0f / 5.0f);
    EXPECT_FLOAT_EQ(a->availableValueVisual(), 1.0f);
}

TEST_F(Levels, UnAvailableReasonNamesTheBlockingLevel) {
    auto& texts = Platform::Localization::Current();
    // The texts are shared by the whole process, so they are emptied before and after; otherwise
    // they would leak into other tests.
    texts.Clear();
    texts.LoadSheetText("Key,English\nMenu.Home.UAR_EP,Win {0} episodes of {1}\n", "test");
    Chain();
    a->EpisodeVisualOffset = 1;
    a->OverrideLevelName = "Moon";
    // The search starts at the level asked about and moves back. C has none of its 2 wins, so B is
    // named.
    EXPECT_EQ(c->UnAvailableReason(), "Win 2 episodes of B");  // C itself is the first below 1
    b->SetCurrentEpisode(2);
    EXPECT_FALSE(c->isAvailable());
    EXPECT_EQ(c->UnAvailableReason(), "Win 4 episodes of Moon");  // then B: 3 + A's offset 1
    a->SetCurrentEpisode(3);
    EXPECT_TRUE(c->isAvailable());
    EXPECT_EQ(c->UnAvailableReason(), "");
    texts.Clear();
}

// The index is looked up in the level's own list first, and the game's list is used just where
// that one has no entry. Index 0 therefore gives Own and not Wide0, while 1 falls through to
// Wide1, and 2 and -1 are outside both.
TEST_F(Levels, RewardsComeFromTheLevelThenTheGameListThenNothing) {
    auto item = [](const std::string& name) {
        auto asset = std::make_unique<Platform::DataAsset>();
        asset->SetAssetName(name);
        return Platform::Assets::Get().AddAsset(std::move(asset));
    };
    auto* own = item("Own");
    auto* wide0 = item("Wide0");
    auto* wide1 = item("Wide1");
    a->RewardsOnWin = {own};
    EXPECT_EQ(a->GetRewardOnWin(1), nullptr);  // no game manager: no game-wide list
    Chain();
    GameManager::Instance()->RewardsOnWin = {wide0, wide1};
    EXPECT_EQ(a->GetRewardOnWin(0), own);
    EXPECT_EQ(a->GetRewardOnWin(1), wide1);
    EXPECT_EQ(a->GetRewardOnWin(2), nullptr);
    EXPECT_EQ(a->GetRewardOnWin(-1), nullptr);
    a->SetCurrentEpisode(9);  // wraps to episode 1
    EXPECT_EQ(a->GetRewardOnWin(), wide1);
}

// A missing colour is no reason to stop: the caller gets white and the log gets an error with the
// id.
TEST_F(Levels, MissingColourLogs) {
    a->Colors["Main"] = Platform::Color(1, 0, 0, 1);
    EXPECT_EQ(a->GetColor("Main"), Platform::Color(1, 0, 0, 1));
    EXPECT_EQ(a->GetColor("Nope"), Platform::Color::White());
    EXPECT_TRUE(world.log().Contains(Platform::LogLevel::Error, "Cant find color with id: Nope"));
}

class Challenges : public Levels {};

// Walks one challenge through its states. Being open comes from the level, while retry and done
// come from the stored marks, with completed taking precedence over played.
TEST_F(Challenges, StatesFollowTheStoreAndTheLevel) {
    Chain();
    auto challenge = std::make_shared<ChallengeData>();
    challenge->ItemName = "Cat";
    challenge->Level = b;
    EXPECT_EQ(challenge->CurrentState(), ChallengeData::States::Locked);
    a->SetCurrentEpisode(3);
    EXPECT_EQ(challenge->CurrentState(), ChallengeData::States::Opened);
    challenge->SetWasPlayed(true);
    EXPECT_EQ(game.Prefs().GetInt("B_Challenge_Cat_WasPlayed"), 1);
    EXPECT_EQ(challenge->CurrentState(), ChallengeData::States::OpenedForRetry);
    challenge->SetCompleted(true);
    EXPECT_EQ(game.Prefs().GetInt("B_Challenge_Cat_Completed"), 1);
    EXPECT_EQ(challenge->CurrentState(), ChallengeData::States::Done);
    // Another challenge of the same kind in the same level shares the keys.
    ChallengeData twin;
    twin.ItemName = "Cat";
    twin.Level = b;
    EXPECT_TRUE(twin.WasPlayed());
    EXPECT_TRUE(twin.Completed());
    game.Prefs().SetInt("B_Challenge_Cat_Completed", 2);  // only 1 means true
    EXPECT_FALSE(twin.Completed());
}

// Without texts the item name itself is used, the group name is built from it, and the number is
// padded to two digits. Once a sheet is loaded, its entries replace those fallbacks on the next
// read.
TEST_F(Challenges, TextsUseLocalizationWithFallbacks) {
    auto& texts = Platform::Localization::Current();
    texts.Clear();
    ChallengeData challenge;
    challenge.ItemName = "Cat";
    challenge.Count = 5;
    challenge.SetIndex(7);
    EXPECT_EQ(challenge.localizedItemName(), "Cat");
    EXPECT_EQ(challenge.GroupName(), "Cat Hunt");
    EXPECT_EQ(challenge.GroupNameWithNum(), "Cat Hunt - 07");
    challenge.SetIndex(12);
    EXPECT_EQ(challenge.GroupNameWithNum(), "Cat Hunt - 12");
    texts.LoadSheetText("Key,English\n"
                        "Challenge.ItemName.Cat,Kitten\n"
                        "Challenge.GroupName.Cat,Cat Parade\n"
                        "Episode,Stage\n"
                        "TaskDescription,Find {0}{1}{2} {3}\n",
                        "test");
    EXPECT_EQ(challenge.localizedItemName(), "Kitten");
    EXPECT_EQ(challenge.GroupNameWithNum(), "Cat Parade - 12");
    EXPECT_EQ(challenge.NameText(), "Stage - 12");
    // The task text takes the colour of its count from the game manager, so one must exist by now.
    Chain();
    GameManager::Instance()->TextSignColor = Platform::Color(1.0f, 0.5f, 0.0f, 1.0f);
    // The green part 0.5 x 255 = 127.5 is cut to 127, which is 7F. The first three slots form the
    // coloured count, and the last takes the localised item name.
    EXPECT_EQ(challenge.TaskText(), "Find <color=#FF7F00FF>5</color> Kitten");
    texts.Clear();
}

// The document does not say which level a challenge belongs to; reading it has to fill that in, or
// the challenge could not build its keys or tell whether it is open.
TEST_F(Challenges, LevelDocumentReadsChallengesAndFillsTheirLevel) {
    ASSERT_TRUE(Platform::Assets::Get().LoadText(R"({"type": "LevelSO", "name": "Doc", "Scene": "forest",
        "EpisodesCount": 4, "RepeatEpisodesAt": 2, "UnlockAfterEpisodes": 0,
        "ChallengeDatas": [{"GroupIndex": 2, "ItemName": "Owl", "Count": 3, "Time": 60}]})",
                                                 "doc.json"));
    auto* level = Platform::Assets::Get().Find<LevelSO>("Doc");
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->Scene, "forest");
    EXPECT_EQ(level->UnlockAfterEpisodes, 2);  // 0 from the file falls back to the default
    ASSERT_EQ(level->ChallengeDatas.size(), 1u);
    EXPECT_EQ(level->ChallengeDatas[0]->Level, level);
    EXPECT_EQ(level->ChallengeDatas[0]->Time, 60);
    auto* game = Platform::SceneObject::Create("Game")->AddComponent<GameManager>();
    game->Levels = {a, level};
    game->InitLevels();
    EXPECT_EQ(level->ChallengeDatas[0]->Index(), 2);
    EXPECT_EQ(level->PreviousLevel, a);
    EXPECT_EQ(a->NextLevel, level);
}

}  // namespace

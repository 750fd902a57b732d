// The built-in levels, played through the real level flow from their content packs: the level
// list, what every level holds, and every carrier episode and challenge played to its end by
// tapping only what a player can see (objects the cluster system shows, spawner props).
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <set>
#include <thread>

#include "app/ContentLoader.h"
#include "game/boot/AssetBundlesManager.h"
#include "game/boot/FolderAssetBundleLoader.h"
#include "game/core/EventsManager.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/episodes/CarrierLevelEpisode.h"
#include "game/episodes/ChallengeLevelEpisode.h"
#include "game/episodes/EpisodePorts.h"
#include "game/episodes/Level.h"
#include "game/episodes/MultiSpawner.h"
#include "game/episodes/OnceSpawner.h"
#include "game/episodes/OpenRoomObject.h"
#include "game/episodes/RoomInLevel.h"
#include "game/episodes/SpriteHiddenObject.h"
#include "game/episodes/TimeSpawner.h"
#include "game/episodes/UiHiddenObject.h"
#include "game/fixtures/GameWorld.h"
#include "platform/assets/Assets.h"
#include "platform/assets/Document.h"
#include "platform/text/Localization.h"

namespace {
namespace fs = std::filesystem;
using namespace Quillmere;

fs::path Content() { return fs::path(QM_SOURCE_DIR) / "content"; }

// Sets up the game from the content folder for each test. The helpers build on one another: Find
// picks a level, Load brings it to a running state, and PlayToWin taps and steps until the win
// counter moves.
class BuiltInLevels : public QmTest::GameTest {
protected:
    BuiltInLevels() {
        // The ports and the current localization are reached statically, so they outlive a test.
        // They are cleared here before the content fills them, and again in the destructor for the
        // next test.
        EpisodePorts::Reset();
        Platform::Localization::Current().Clear();
        App::ContentInfo info;
        EXPECT_TRUE(App::ContentLoader::Load(Content(), info));
        // The packs folder name is filled in by the content loader, so this has to follow the
        // load.
        packs = Content() / info.packs;
        AssetBundlesManager::SetAssetBundleLoader(std::make_unique<FolderAssetBundleLoader>(packs, world.dataDir() / "Packs"));
        const Platform::Template* levels = Platform::Assets::Get().FindTemplate("Game.Levels");
        EXPECT_NE(levels, nullptr);
        // A constructor cannot use ASSERT, so a missing template is only recorded as a failure and
        // gameManager stays null.
        if (levels) gameManager = Platform::Instantiate(*levels)->GetComponent<GameManager>();
        levelManager = Platform::SceneObject::Create("LevelManager")->AddComponent<LevelManager>();
        won = EventsManager::Instance()->LevelWon.Add([this] { ++wins; });
        world.Step();
    }
    ~BuiltInLevels() override {
        EpisodePorts::Reset();
        Platform::Localization::Current().Clear();
    }

    // Null entries in the list are skipped, and an unknown name gives null, which callers have to
    // check before loading.
    LevelSO* Find(const std::string& name) const {
        for (LevelSO* l : gameManager->Levels)
            if (l && l->AssetName() == name) return l;
        return nullptr;
    }
    // Steps frames until the condition holds; the pack is copied and the scene loaded on worker
    // threads, so the limit is wall time (a loaded machine needs more frames), not a frame count.
    bool StepUntil(const std::function<bool()>& done) {
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // The condition is tested before each step, so one that already holds costs no frame. The
        // short sleep leaves the worker threads time between frames.
        while (!done()) {
            if (std::chrono::steady_clock::now() > until) return false;
            world.Step();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return true;
    }
    // Works in two waits, first for the pack and then for the running game, and returns false if
    // either one times out. A level whose pack is already there goes straight to the second wait.
    bool Load(LevelSO* level, std::shared_ptr<EpisodeData> data) {
        if (!level->IsDownloaded()) {
            AssetBundlesManager::ForceDownloadAssetBundle(level->Scene);
            if (!StepUntil([level] { return level->IsDownloaded(); })) return false;
        }
        levelManager->LoadLevel(level, std::move(data), false);
        if (!StepUntil([this] { return LevelManager::IsGameRunning() && !levelManager->IsLoading(); })) return false;
        // Gives the fresh level 0.3 seconds of play time before the caller looks at it or taps.
        world.StepSeconds(0.3);
        return true;
    }
    // Null when no level is loaded or the current one is of another type. episode() passes that
    // null on, while the tapping helpers use the episode unchecked, so they need a successful Load
    // first.
    Level* level() const { return dynamic_cast<Level*>(levelManager->currentLevel()); }
    LevelEpisode* episode() const { return level() ? level()->CurrentEpisode() : nullptr; }

    // Taps, as a player would, everything that can be tapped right now: shown objects, props
    // that have not played, multi-spawners with objects inside. True when something was tapped.
    bool TapWhatShows() {
        bool tapped = false;
        for (HiddenObjectBehaviour* o : episode()->AvailableObjects())
            if (o->IsActive()) {
                o->OnClick();
                tapped = true;
            }
        for (auto* s : episode()->Object().GetComponentsInChildren<OnceSpawner>())
            if (s->IsActive()) {
                s->OnClick();
                tapped = true;
            }
        for (auto* s : episode()->Object().GetComponentsInChildren<MultiSpawner>())
            if (s->IsActive()) {
                s->OnClick();
                tapped = true;
            }
        return tapped;
    }
    // Plays until the episode is won or a minute of play time has passed.
    bool PlayToWin() {
        // The counter runs on through the whole test, so a win is recognised by its change and not
        // by its value.
        int before = wins;
        // Each round is half a second, so 240 rounds allow up to 120 seconds of play. The result
        // of TapWhatShows is ignored on purpose of time passing: a round with nothing to tap still
        // steps the world, so later objects can appear.
        for (int second = 0; second < 240 && wins == before; ++second) {
            TapWhatShows();
            world.StepSeconds(0.5);
        }
        return wins > before;
    }

    fs::path packs;
    // Plain pointers to components that belong to their scene objects; the fixture does not delete
    // them.
    GameManager* gameManager = nullptr;
    LevelManager* levelManager = nullptr;
    int wins = 0;
    Platform::Subscription won;
};

TEST_F(BuiltInLevels, TheLevelListHasFourPlanetsWithVolcanusAndEachHasItsPack) {
    ASSERT_NE(gameManager, nullptr);
    ASSERT_GE(gameManager->Levels.size(), 4u);
    EXPECT_NE(Find("Volcanus"), nullptr);
    std::set<std::string> names;
    for (LevelSO* l : gameManager->Levels) {
        ASSERT_NE(l, nullptr);
        // Find returns the first match, so a second level with the same name could not be reached
        // by the other tests.
        EXPECT_TRUE(names.insert(l->AssetName()).second) << "listed twice: " << l->AssetName();
        EXPECT_TRUE(fs::is_directory(packs / l->Scene)) << l->AssetName();
        EXPECT_FALSE(l->ChallengeDatas.empty()) << l->AssetName();
        for (const char* key : {"Main", "Additional"}) EXPECT_TRUE(l->Colors.count(key)) << l->AssetName() << " " << key;
        for (const std::string* icon : {&l->PlanetIcon, &l->BackgroundIcon, &l->BackgroundIconMini})
            EXPECT_NE(Platform::Assets::Get().FindResource<Platform::Sprite>(*icon), nullptr) << l->AssetName() << " " << *icon;
    }
    EXPECT_TRUE(gameManager->Levels.front()->isAvailable());
    EXPECT_FALSE(gameManager->Levels.back()->isAvailable());
}

TEST_F(BuiltInLevels, TheScreensTextsHaveATextInEveryLanguage) {
    const Platform::Localization& texts = Platform::Localization::Current();
    ASSERT_GE(texts.Languages().size(), 2u);
    std::set<std::string> keys{"Episode",     "Win.Title",    "Win.Found",          "Win.Continue",           "Win.Home",
                               "Win.NextOpen", "Win.NextLocked", "Win.JustUnlocked", "Win.ChallengeTitle",     "TaskDescription",
                               "Quit",        "PopUp.Quit.Description", "PopUp.Logs.LevelLoadFailed",
                               "PopUp.Logs.LevelNotDownloadedYet", "Credits.Art", "Credits.Content", "Menu.ChoosePlanet",
                               "Menu.Home.UAR_EP", "PopUp.Confirm.Saves.SyncSuccess", "PopUp.Confirm.Saves.SyncError"};
    for (LevelSO* so : gameManager->Levels)
        for (auto& c : so->ChallengeDatas) {
            // Every challenge needs two texts for its item. The keys go into a set, so an item
            // used by several planets is checked once per language.
            keys.insert("Challenge.ItemName." + c->ItemName);
            keys.insert("Challenge.GroupName." + c->ItemName);
        }
    for (const std::string& language : texts.Languages()) {
        std::set<std::string> named;
        // Only non-empty texts are collected, so a key that is present but blank is reported like
        // a missing one.
        for (auto& [key, text] : texts.Texts(language))
            if (!text.empty()) named.insert(key);
        for (const std::string& key : keys) EXPECT_TRUE(named.count(key)) << language << ": no text for " << key;
    }
}

// Adds the planet's name as a parameter. WithParamInterface is used because the fixture already
// derives from the test base class, which TestWithParam would bring in a second time.
class EachLevel : public BuiltInLevels, public ::testing::WithParamInterface<const char*> {};

TEST_P(EachLevel, EveryCarrierEpisodeHoldsEnoughObjectsAndIsPlayedToItsWin) {
    LevelSO* so = Find(GetParam());
    ASSERT_NE(so, nullptr);
    ASSERT_TRUE(Load(so, std::make_shared<CarrierData>()));
    // The first load serves to learn the number of episodes. It is kept in a local because the
    // level is loaded again in every round below.
    size_t episodes = level()->CarrierPrefabs.size();
    ASSERT_GE(episodes, 3u);
    EXPECT_GE(level()->ChallengePrefabs.size(), 1u);
    bool clusters = false;
    for (size_t i = 0; i < episodes; ++i) {
        SCOPED_TRACE("episode " + std::to_string(i + 1));
        // The episode is chosen through the level's own index, since the data passed to Load does
        // not name one. It therefore has to be set before the reload.
        so->SetCurrentEpisode(static_cast<int>(i));
        levelManager->Reload();
        ASSERT_TRUE(Load(so, std::make_shared<CarrierData>()));
        ASSERT_NE(dynamic_cast<CarrierLevelEpisode*>(episode()), nullptr);
        EXPECT_GE(episode()->AllObjectCount(), 20);
        EXPECT_GE(episode()->HiddenObjects.size(), 8u);
        // One episode with a cluster system is enough for the planet, so the result is gathered
        // here and checked after the loop.
        clusters |= episode()->EpisodeClasterSystem() != nullptr;
        EXPECT_TRUE(PlayToWin()) << episode()->CollectedObjectCount() << " of " << episode()->AllObjectCount() << " found";
    }
    EXPECT_TRUE(clusters) << "no episode of the level has a cluster system";
}

TEST_P(EachLevel, EveryChallengeHasItsItemsToFind) {
    LevelSO* so = Find(GetParam());
    ASSERT_NE(so, nullptr);
    for (auto& challenge : so->ChallengeDatas) {
        SCOPED_TRACE(challenge->ItemName);
        ASSERT_TRUE(Load(so, challenge));
        auto* c = dynamic_cast<ChallengeLevelEpisode*>(episode());
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->ItemName, challenge->ItemName);
        EXPECT_EQ(c->AllObjectCount(), challenge->Count);
        // One entry stands for all the copies to find: the list holds a single sprite while
        // AllObjectCount equals the challenge's Count.
        ASSERT_EQ(c->HiddenObjects.size(), 1u);
        EXPECT_EQ(c->HiddenObjects[0].Sprite->name, challenge->ItemName);
        EXPECT_TRUE(Platform::Localization::Current().HasKey("Challenge.ItemName." + challenge->ItemName));
        levelManager->StartLevel();
        EXPECT_TRUE(PlayToWin());
        EXPECT_FALSE(challenge->Completed()) << "marked before the player leaves the win window";
        // The challenge win window's continue: the win is counted, then back to the menu.
        levelManager->OnWin();
        EXPECT_TRUE(challenge->Completed());
        levelManager->OpenMenu(1);
        // Waiting until the level is gone lets the next challenge load from the menu, with nothing
        // left of this one.
        EXPECT_TRUE(StepUntil([this] { return levelManager->currentLevelSO() == nullptr; })) << "the level stays loaded in the menu";
    }
}

// The names must match the levels' asset names, or Find gives null and the test stops. They also
// become the test name suffixes, where gtest accepts only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Planets, EachLevel, ::testing::Values("Volcanus", "Verdana", "Aquaria", "Glacia"),
                         [](const auto& info) { return std::string(info.param); });

TEST_F(BuiltInLevels, SpawnersOfEveryKindAndARoomBehindADoorAppearAcrossTheLevels) {
    std::set<std::string> found;
    for (LevelSO* so : gameManager->Levels) {
        // The episode templates are read from the loaded Level, so each planet has to be loaded
        // even though nothing is played here.
        ASSERT_TRUE(Load(so, std::make_shared<CarrierData>()));
        for (const Platform::Template* t : level()->CarrierPrefabs) {
            ASSERT_NE(t, nullptr);
            Platform::SceneObject* copy = Platform::Instantiate(*t);
            if (!copy->GetComponentsInChildren<OnceSpawner>(true).empty()) found.insert("once");
            if (!copy->GetComponentsInChildren<MultiSpawner>(true).empty()) found.insert("multi");
            if (!copy->GetComponentsInChildren<TimeSpawner>(true).empty()) found.insert("time");
            // A door counts only when it leads to a room with at least one object to find in it.
            for (auto* door : copy->GetComponentsInChildren<OpenRoomObject>(true))
                if (door->Room && !door->Room->Object().GetComponentsInChildren<UiHiddenObject>(true).empty()) found.insert("room");
            // Each copy is removed before the next one is made, so episodes do not pile up in the
            // running level.
            Platform::DestroyImmediate(copy);
        }
    }
    // The kinds are gathered over all planets, so a single planet may lack some of them. A missing
    // kind shows up as a difference between the two sets.
    EXPECT_EQ(found, (std::set<std::string>{"multi", "once", "room", "time"}));
}

}  // namespace

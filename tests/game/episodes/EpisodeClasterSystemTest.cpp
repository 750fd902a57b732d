// The cluster system on carrier episodes built from small generated templates: what shows at
// the start, after taps and towards the end, and its guards.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../fixtures/GameWorld.h"
#include "game/core/EventsManager.h"
#include "game/core/LevelSO.h"
#include "game/episodes/CarrierLevelEpisode.h"
#include "game/episodes/ChallengeLevelEpisode.h"
#include "game/episodes/EpisodeClasterSystem.h"
#include "game/episodes/Level.h"
#include "game/episodes/SpriteHiddenObject.h"
#include "platform/assets/Assets.h"
#include "platform/render/Sprite.h"

using namespace Quillmere;
using States = HiddenObjectStates;

namespace {

struct Placed {
    std::string name;
    float x, y;
    std::string state = "Available";
};

struct Settings {
    int activeAll = 0;
    float width = 20, height = 20;
    int countX = 1, countY = 1;
    int maxActive = 1;
    float radius = 0.5f;
};

// A level whose only carrier episode holds the given pictures (all of the kind "Apple") and a
// cluster system with the given settings.
class ClasterWorld {
public:
    ClasterWorld(const std::vector<Placed>& objects, const Settings& s, const std::string& episodeType = "CarrierLevelEpisode") {
        Platform::Assets::Get().AddResource<Platform::Sprite>("Apple", Platform::Sprite::Solid("Apple", 8, 8, Platform::Color::White()));
        nlohmann::json children = nlohmann::json::array();
        int id = 100;
        for (const Placed& p : objects) {
            children.push_back({{"name", p.name}, {"id", id}, {"position", {p.x, p.y}},
                                {"components",
                                 {{{"type", "SpriteRenderer"}, {"id", id + 1}, {"sprite", "Apple"}},
                                  {{"type", "SpriteHiddenObject"}, {"id", id + 2}, {"SpriteRenderer", {{"ref", id + 1}}},
                                   {"defaultState", p.state}}}}});
            id += 10;
        }
        nlohmann::json episode = {{"type", episodeType}, {"id", 1}};
        if (episodeType == "ChallengeLevelEpisode") episode["ItemName"] = "Apple";
        nlohmann::json doc = {
            {"template", "Test.Clustered"},
            {"root",
             {{"name", "Episode"},
              {"id", 2},
              {"components",
               {episode,
                {{"type", "EpisodeClasterSystem"},
                 {"id", 3},
                 {"ClasterGeneralSettings",
                  {{"ActiveAllObjectCount", s.activeAll}, {"EpisodeSize", {s.width, s.height}},
                   {"Count", {s.countX, s.countY}}, {"MaxActiveObjects", s.maxActive}, {"GroupRadius", s.radius}}}}}},
              {"children", children}}}};
        EXPECT_TRUE(Platform::Assets::Get().LoadText(doc.dump(), "clustered.template.json"));
        auto made = std::make_unique<LevelSO>();
        made->SetAssetName("Clustered");
        so = static_cast<LevelSO*>(Platform::Assets::Get().AddAsset(std::move(made)));
        level = Platform::SceneObject::Create("Level")->AddComponent<Level>();
        const Platform::Template* t = Platform::Assets::Get().FindTemplate("Test.Clustered");
        if (episodeType == "ChallengeLevelEpisode") level->ChallengePrefabs = {t};
        else level->CarrierPrefabs = {t};
        world().Step();
    }

    QmTest::TestWorld& world() { return game.world; }
    void InitCarrier() { level->Init(so, std::make_shared<CarrierData>()); }
    LevelEpisode* episode() const { return level->CurrentEpisode(); }
    EpisodeClasterSystem* clasters() const { return episode()->Object().GetComponent<EpisodeClasterSystem>(); }
    SpriteHiddenObject* Object(const std::string& name) const {
        return episode()->Object().Find(name)->GetComponent<SpriteHiddenObject>();
    }
    // Available objects that the player can see right now.
    std::set<std::string> Shown() const {
        std::set<std::string> out;
        for (SpriteHiddenObject* o : episode()->AllSpriteObjects())
            if (o->CurrentState() == States::Available && o->Object().IsActiveInHierarchy()) out.insert(o->Object().Name());
        return out;
    }
    // Taps the first shown object; its name.
    std::string TapShown() {
        for (SpriteHiddenObject* o : episode()->AllSpriteObjects()) {
            if (o->CurrentState() == States::Available && o->Object().IsActiveInHierarchy()) {
                o->Collect();
                return o->Object().Name();
            }
        }
        return {};
    }

    QmTest::GameWorld game;
    LevelSO* so = nullptr;
    Level* level = nullptr;
};

std::vector<Placed> Row(int n, float spacing, float y = 0, const std::string& prefix = "O", float x0 = -8) {
    std::vector<Placed> out;
    for (int i = 0; i < n; ++i) out.push_back({prefix + std::to_string(i + 1), x0 + i * spacing, y});
    return out;
}

}  // namespace

TEST(EpisodeClasterSystem, TwoOfFiveShowAndAThirdAppearsOnTheSecondRefreshAfterATap) {
    // Five objects far apart in the first of four cells: the routine comes back to it every
    // fourth frame.
    Settings s;
    s.width = 80;
    s.countX = 4;
    s.maxActive = 2;
    ClasterWorld w(Row(5, 3.5f, 0, "O", -38), s);
    w.InitCarrier();
    ASSERT_TRUE(w.clasters()->Initialised());
    ASSERT_EQ(w.clasters()->At(0, 0)->groups.size(), 5u);
    EXPECT_EQ(w.Shown().size(), 2u);  // the first cell is refreshed at once

    std::string tapped = w.TapShown();
    ASSERT_FALSE(tapped.empty());
    EXPECT_EQ(w.Object(tapped)->CurrentState(), States::Collected);
    EXPECT_TRUE(w.Object(tapped)->Object().IsActiveInHierarchy());  // found, not hidden
    EXPECT_EQ(w.Shown().size(), 1u);
    w.world().Step();  // the refresh one frame after the tap: a third group may show next time
    EXPECT_EQ(w.Shown().size(), 1u);
    w.world().Step(2);  // the routine is at the other cells
    EXPECT_EQ(w.Shown().size(), 1u);
    w.world().Step();  // back at the first cell: the second refresh
    EXPECT_EQ(w.Shown().size(), 2u);
    EXPECT_EQ(w.Shown().count(tapped), 0u);
    w.world().Step(20);
    EXPECT_EQ(w.Shown().size(), 2u);
}

TEST(EpisodeClasterSystem, ObjectsWithinTheRadiusFormOneGroupAndShowOneAtATime) {
    Settings s;
    s.maxActive = 5;
    s.radius = 2;
    ClasterWorld w({{"A", 0, 0}, {"B", 0.5f, 0}, {"C", 0, 0.5f}, {"Far", 6, 6}}, s);
    w.InitCarrier();
    auto& groups = w.clasters()->At(0, 0)->groups;
    ASSERT_EQ(groups.size(), 2u);
    size_t big = groups[0].objs.size() == 3 ? 0 : 1;
    EXPECT_EQ(groups[big].objs.size(), 3u);
    std::set<std::string> found;
    for (int taps = 0; taps < 3; ++taps) {
        for (int frame = 0; frame < 5; ++frame) {
            std::set<std::string> shown = w.Shown();
            int close = static_cast<int>(shown.count("A") + shown.count("B") + shown.count("C"));
            EXPECT_LE(close, 1) << "frame " << frame << " after " << taps << " taps";
            w.world().Step();
        }
        for (const std::string& name : {"A", "B", "C"}) {
            if (w.Shown().count(name)) {
                w.Object(name)->Collect();
                found.insert(name);
                break;
            }
        }
    }
    EXPECT_EQ(found.size(), 3u);  // each member was shown in turn
}

TEST(EpisodeClasterSystem, ObjectsOnACellBorderOrOutsideTheAreaAlwaysShow) {
    Settings s;
    s.width = 10;
    s.height = 10;
    s.countX = 2;
    s.maxActive = 0;  // nothing inside a cell may show
    ClasterWorld w({{"Inside", -2, 0}, {"Border", 0, 1}, {"Corner", -5, 5}, {"Outside", 50, 0}}, s);
    w.InitCarrier();
    w.world().Step(4);
    EXPECT_EQ(w.Shown(), (std::set<std::string>{"Border", "Corner", "Outside"}));
    EpisodeClasterSystem* c = w.clasters();
    EXPECT_TRUE(c->IsClustered(w.Object("Inside")));
    for (const char* name : {"Border", "Corner", "Outside"}) EXPECT_FALSE(c->IsClustered(w.Object(name))) << name;
    EXPECT_FALSE(c->At(0, 0)->IsIn({0, 1, 0}));
    EXPECT_FALSE(c->At(1, 0)->IsIn({0, 1, 0}));
    EXPECT_TRUE(c->At(1, 0)->IsIn({2.5f, 0, 0}));
    EXPECT_EQ(c->At(1, 0)->Position, (Platform::Vec2{2.5f, 0}));
    EXPECT_EQ(c->At(1, 0)->Size, (Platform::Vec2{5, 10}));
}

TEST(EpisodeClasterSystem, FewerAvailableThanActiveAllObjectCountShowsEveryGroupOfEveryCell) {
    Settings s;
    s.width = 40;
    s.countX = 2;
    s.maxActive = 1;
    s.activeAll = 10;
    std::vector<Placed> objects = Row(6, 3, 0, "L", -19);  // left cell
    for (Placed p : Row(6, 3, 0, "R", 1)) objects.push_back(p);
    ClasterWorld w(objects, s);
    w.InitCarrier();
    w.world().Step(2);
    EXPECT_EQ(w.Shown().size(), 2u);  // one per cell while 12 are available
    for (int i = 0; i < 3; ++i) {
        ASSERT_FALSE(w.TapShown().empty());
        w.world().Step(3);
    }
    EXPECT_EQ(w.episode()->AvailableObjectsCountCache, 9);
    w.world().Step(3);  // two refreshes of each cell under the lifted budget
    EXPECT_EQ(w.Shown().size(), 9u);
}

TEST(EpisodeClasterSystem, ObjectsThatASpawnerRevealsAreNeverHidden) {
    Settings s;
    s.maxActive = 0;
    ClasterWorld w({{"Start", -2, 0}, {"Late", 2, 0, "NotAvailable"}}, s);
    w.InitCarrier();
    EXPECT_FALSE(w.clasters()->IsClustered(w.Object("Late")));
    w.Object("Late")->SetState(States::Available);  // what a spawner does
    for (int frame = 0; frame < 10; ++frame) {
        w.world().Step();
        EXPECT_EQ(w.Shown(), (std::set<std::string>{"Late"}));
    }
    w.Object("Late")->Collect();  // a collection refreshes every cell; the late one stays visible
    w.world().Step(3);
    EXPECT_TRUE(w.Object("Late")->Object().IsActiveInHierarchy());
}

TEST(EpisodeClasterSystem, AChallengeEpisodeShowsAllItsObjects) {
    Settings s;
    s.maxActive = 1;
    ClasterWorld w(Row(4, 3), s, "ChallengeLevelEpisode");
    auto challenge = std::make_shared<ChallengeData>();
    challenge->ItemName = "Apple";
    challenge->Time = 60;
    w.level->Init(w.so, challenge);
    ASSERT_NE(dynamic_cast<ChallengeLevelEpisode*>(w.episode()), nullptr);
    w.world().Step(5);
    EXPECT_FALSE(w.clasters()->Initialised());
    EXPECT_EQ(w.Shown().size(), 4u);
}

TEST(EpisodeClasterSystem, MoreThanAHundredAndOneGroupsInACellLeaveTheRestVisible) {
    Settings s;
    s.width = 1000;
    s.maxActive = 0;
    ClasterWorld w(Row(105, 2, 0, "O", -300), s);
    w.InitCarrier();
    w.world().Step(2);
    EXPECT_TRUE(w.world().log().Contains(Platform::LogLevel::Error, "Infinity cycle!!"));
    EXPECT_EQ(w.clasters()->At(0, 0)->groups.size(), 101u);
    EXPECT_EQ(w.Shown().size(), 4u);  // the ungrouped rest
}

TEST(EpisodeClasterSystem, ExactlyAHundredAndOneGroupsAreNoError) {
    Settings s;
    s.width = 1000;
    s.maxActive = 0;
    ClasterWorld w(Row(101, 2, 0, "O", -300), s);
    w.InitCarrier();
    EXPECT_FALSE(w.world().log().Contains(Platform::LogLevel::Error, "Infinity cycle!!"));
    EXPECT_EQ(w.clasters()->At(0, 0)->groups.size(), 101u);
    EXPECT_TRUE(w.Shown().empty());
}

TEST(EpisodeClasterSystem, AGridWithoutCellsHidesNothingAndWaitsAFramePerPass) {
    Settings s;
    s.countX = 0;
    s.countY = 3;
    ClasterWorld w(Row(3, 3), s);
    w.InitCarrier();  // would never return if the refresh routine looped without waiting
    w.world().Step(10);
    EXPECT_TRUE(w.clasters()->clasters.empty());
    EXPECT_EQ(w.Shown().size(), 3u);
    EXPECT_TRUE(w.world().log().Contains(Platform::LogLevel::Warning, "grid without cells"));
}

TEST(EpisodeClasterSystem, AnErrorWhileBuildingTheCellsReinitialisesTheObjectsAndIsPassedOn) {
    Settings s;
    s.countX = 5000;
    s.countY = 5000;
    ClasterWorld w(Row(3, 3), s);
    EXPECT_THROW(w.InitCarrier(), std::length_error);
    EXPECT_TRUE(w.world().log().Contains(Platform::LogLevel::Error, "Level Episode refreshed via code error"));
    ASSERT_NE(w.episode(), nullptr);
    EXPECT_FALSE(w.clasters()->Initialised());
    EXPECT_EQ(w.Shown().size(), 3u);
}

TEST(EpisodeClasterSystem, EpisodesInARowLeaveNoListenerBehind) {
    Settings s;
    s.width = 40;
    s.maxActive = 2;
    ClasterWorld w(Row(6, 3), s);
    auto& willCollected = EventsManager::Instance()->HiddenObjectWillCollected;
    size_t before = willCollected.ListenerCount();
    w.InitCarrier();
    w.world().Step();
    size_t afterOne = willCollected.ListenerCount();
    EXPECT_EQ(afterOne, before + 1);
    for (int episode = 0; episode < 3; ++episode) {
        if (episode > 0) {
            w.InitCarrier();  // the old instance goes at the end of this frame
            w.world().Step();
        }
        EXPECT_EQ(willCollected.ListenerCount(), afterOne) << "episode " << episode;
        ASSERT_FALSE(w.TapShown().empty());
        w.world().Step(3);
        ASSERT_FALSE(w.TapShown().empty());
        w.world().Step(3);
        EXPECT_EQ(w.Shown().size(), 2u);
    }
}

TEST(EpisodeClasterSystem, TheGroupsFollowTheRandomSource) {
    // Which member of a group shows first comes from the shuffle, seeded from the engine.
    std::set<std::string> firsts;
    for (uint64_t seed = 1; seed <= 12 && firsts.size() < 2; ++seed) {
        Settings s;
        s.radius = 3;
        ClasterWorld w({{"A", 0, 0}, {"B", 1, 0}, {"C", 0, 1}}, s);
        w.world().engine().GetRandom().Seed(seed);
        w.InitCarrier();
        std::set<std::string> shown = w.Shown();
        ASSERT_EQ(shown.size(), 1u);
        firsts.insert(*shown.begin());
    }
    EXPECT_GE(firsts.size(), 2u);
}

namespace {

// Every picture's name, whether its scene object is active, and its state, in a fixed order.
std::string Picture(const ClasterWorld& w) {
    std::string out;
    for (SpriteHiddenObject* o : w.episode()->AllSpriteObjects())
        out += o->Object().Name() + (o->Object().ActiveSelf() ? "+" : "-") +
               std::to_string(static_cast<int>(o->CurrentState())) + " ";
    return out;
}

// The first picture (in the episode's order) that is available and grouped, shown or not.
SpriteHiddenObject* FirstGrouped(const ClasterWorld& w, bool shown) {
    for (SpriteHiddenObject* o : w.episode()->AllSpriteObjects())
        if (o->CurrentState() == States::Available && w.clasters()->IsClustered(o) && o->Object().ActiveSelf() == shown)
            return o;
    return nullptr;
}

// A run of taps and of changes by other paths than a collection, recorded frame by frame.
// With everyCell, every cell is marked changed before each frame, so each refresh looks at
// every group as a refresh that skips nothing would.
std::vector<std::string> RecordedRun(bool everyCell, uint64_t seed) {
    Settings s;
    s.width = 40;
    s.height = 40;
    s.countX = 2;
    s.countY = 2;
    s.maxActive = 2;
    s.activeAll = 8;
    s.radius = 2.5f;
    std::vector<Placed> objects;
    for (int row = 0; row < 4; ++row)
        for (Placed p : Row(7, 2.0f + row * 0.5f, -15 + row * 9, "R" + std::to_string(row) + "_", -17)) objects.push_back(p);
    ClasterWorld w(objects, s);
    w.world().engine().GetRandom().Seed(seed);
    w.InitCarrier();
    std::vector<std::string> frames;
    SpriteHiddenObject* revealLater = nullptr;
    for (int f = 0; f < 160; ++f) {
        SpriteHiddenObject* o = nullptr;
        if (f % 9 == 4) w.TapShown();
        if (f == 20 && (o = FirstGrouped(w, false))) o->Object().SetActive(true);   // shown by another path
        if (f == 33 && (o = FirstGrouped(w, true))) o->Object().SetActive(false);   // hidden by another path
        if (f == 47 && (o = FirstGrouped(w, true))) o->SetState(States::Collected);  // a restore, no collection
        if (f == 58 && (o = FirstGrouped(w, false))) {
            o->SetState(States::NotAvailable);  // taken away, brought back later as a spawner would
            revealLater = o;
        }
        if (f == 81 && revealLater) revealLater->SetState(States::Available);
        if (f == 95 && (o = FirstGrouped(w, true))) o->SetData(R"({"ST":5})");     // a saved text that restores it found
        if (f == 104 && (o = FirstGrouped(w, true))) Platform::Destroy(&o->Object());
        if (f == 118 && (o = FirstGrouped(w, false))) Platform::Destroy(&o->Object());
        if (everyCell)
            for (auto& cell : w.clasters()->clasters) cell.MarkChanged();
        w.world().Step();
        frames.push_back(Picture(w));
    }
    return frames;
}

}  // namespace

TEST(EpisodeClasterSystem, PassingOverUnchangedCellsShowsWhatRefreshingEveryCellShows) {
    for (uint64_t seed : {3u, 11u, 29u}) {
        std::vector<std::string> skipping = RecordedRun(false, seed);
        std::vector<std::string> everyCell = RecordedRun(true, seed);
        ASSERT_EQ(skipping.size(), everyCell.size());
        for (size_t f = 0; f < skipping.size(); ++f)
            ASSERT_EQ(skipping[f], everyCell[f]) << "seed " << seed << ", frame " << f;
    }
}

TEST(EpisodeClasterSystem, AnObjectShownOrHiddenByAnotherPathIsSetBackOnItsCellsNextRefresh) {
    Settings s;
    s.width = 80;
    s.countX = 4;
    s.maxActive = 1;
    ClasterWorld w(Row(3, 4, 0, "O", -38), s);  // all in the first of four cells
    w.InitCarrier();
    w.world().Step(8);  // two rounds: the cell's choice is settled
    ASSERT_EQ(w.Shown().size(), 1u);
    SpriteHiddenObject* hidden = FirstGrouped(w, false);
    ASSERT_NE(hidden, nullptr);
    hidden->Object().SetActive(true);
    EXPECT_EQ(w.Shown().size(), 2u);
    w.world().Step(4);  // the routine has come back to the cell
    EXPECT_EQ(w.Shown().size(), 1u);
    EXPECT_FALSE(hidden->Object().ActiveSelf());

    SpriteHiddenObject* shown = FirstGrouped(w, true);
    ASSERT_NE(shown, nullptr);
    shown->Object().SetActive(false);
    w.world().Step(4);
    EXPECT_TRUE(shown->Object().ActiveSelf());
}

TEST(EpisodeClasterSystem, AStateChangedWithoutACollectionMovesTheCellOn) {
    // A shown object found by a restore (no collection event): its group's turn goes to the
    // next group on the cell's second refresh; brought back, it takes the budget again.
    Settings s;
    s.width = 80;
    s.countX = 4;
    s.maxActive = 1;
    ClasterWorld w(Row(3, 4, 0, "O", -38), s);
    w.InitCarrier();
    w.world().Step(8);
    SpriteHiddenObject* shown = FirstGrouped(w, true);
    ASSERT_NE(shown, nullptr);
    shown->SetState(States::Collected);
    EXPECT_TRUE(w.Shown().empty());
    w.world().Step(4);  // first refresh of the cell: the next group takes the flag
    EXPECT_TRUE(w.Shown().empty());
    w.world().Step(4);  // second refresh: it shows
    ASSERT_EQ(w.Shown().size(), 1u);
    EXPECT_EQ(w.Shown().count(shown->Object().Name()), 0u);

    // A grouped object that a spawner-like path makes available again waits its turn.
    shown->SetState(States::Available);
    w.world().Step(8);
    EXPECT_EQ(w.Shown().size(), 1u);
}

TEST(EpisodeClasterSystem, AShownObjectThatGoesAwayLetsTheNextOneShow) {
    Settings s;
    s.width = 80;
    s.countX = 4;
    s.maxActive = 1;
    ClasterWorld w(Row(3, 4, 0, "O", -38), s);
    w.InitCarrier();
    w.world().Step(8);
    SpriteHiddenObject* shown = FirstGrouped(w, true);
    ASSERT_NE(shown, nullptr);
    std::string gone = shown->Object().Name();
    Platform::Destroy(&shown->Object());
    w.world().Step(8);  // two refreshes of the cell
    ASSERT_EQ(w.Shown().size(), 1u);
    EXPECT_EQ(w.Shown().count(gone), 0u);
}

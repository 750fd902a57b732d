// The document forms of the cluster system and the spawners, as the "Orchard" fixture pack
// writes them: every field is read, and a live copy writes the same names back.
#include <gtest/gtest.h>

#include <memory>

#include "OrchardWorld.h"
#include "game/episodes/EpisodeClasterSystem.h"
#include "platform/assets/Document.h"

using namespace Quillmere;
using QmTest::OrchardWorld;

// The checks work in two layers. A name in the fixture that no component reads shows up as an
// "unknown field" warning, and the values below then show that the fields read hold what the
// fixture says.
TEST(OrchardDocument, EveryComponentReadsItsFields) {
    OrchardWorld w;
    ASSERT_TRUE(w.Load(std::make_shared<CarrierData>()));
    EXPECT_FALSE(w.world().log().Contains(Platform::LogLevel::Warning, "unknown field"));
    EXPECT_EQ(w.world().log().Count(Platform::LogLevel::Error), 0u);

    auto* clasters = w.episode()->Object().GetComponent<EpisodeClasterSystem>();
    ASSERT_NE(clasters, nullptr);
    const auto& s = clasters->ClasterGeneralSettings;
    EXPECT_EQ(s.Count, (Vector2Int{2, 1}));
    EXPECT_EQ(s.EpisodeSize, (Platform::Vec2{20, 12}));
    EXPECT_EQ(s.MaxActiveObjects, 1);
    EXPECT_FLOAT_EQ(s.GroupRadius, 1.5f);
    EXPECT_TRUE(clasters->Initialised());

    OnceSpawner* chest = w.Chest();
    // References are compared with the objects found by name in the running episode, so they must
    // point at the live copies and not at those of the template.
    EXPECT_EQ(chest->HiddenObject.Get(), w.Object("Plum2"));
    EXPECT_TRUE(chest->DisableDummyOnCollectedObject);
    EXPECT_EQ(chest->idleAnimName, "Idle");
    EXPECT_NE(chest->OverridePositionForTool.Get(), nullptr);

    LogicTaskSpawner* puzzle = w.Puzzle();
    EXPECT_TRUE(puzzle->PlayEffectOnEndAnimation);
    ASSERT_NE(puzzle->EffectPlayer.Get(), nullptr);
    ASSERT_NE(puzzle->EffectPlayer->Shiny.Get(), nullptr);
    EXPECT_FLOAT_EQ(puzzle->EffectPlayer->Shiny->Duration, 0.5f);
    EXPECT_EQ(puzzle->EffectPlayer->Shiny->Travel, (Platform::Vec2{200, 0}));

    MultiSpawner* basket = w.Basket();
    ASSERT_EQ(basket->HiddenObjects.size(), 3u);
    EXPECT_EQ(basket->HiddenObjects[2].Get(), w.Object("Apple3"));
    EXPECT_FLOAT_EQ(basket->DummySpeed, 8);
    EXPECT_EQ(basket->DummySpriteOrderInLayer, 3);
    ASSERT_EQ(basket->DummyAnimation.size(), 2u);
    EXPECT_EQ(basket->DummyAnimation[1]->name, "Leaf2");
    ASSERT_EQ(basket->VisibleCurves.size(), 1u);
    // The curve ends at 1, shown; there is a single curve for three apples, so the later ones have
    // none.
    EXPECT_FLOAT_EQ(basket->VisibleCurves[0].Evaluate(1), 1);
    // Half the time gives half the way.
    EXPECT_FLOAT_EQ(basket->DummyMoveCurve.Evaluate(0.5f), 0.5f);
    EXPECT_EQ(basket->EndBool, "IsEmpty");

    TimeSpawner* clock = w.Clock();
    EXPECT_EQ(clock->SpawnDelay, 10);
    EXPECT_FALSE(clock->SpawnMultiply);
    EXPECT_FALSE(clock->SpawnInCameraBounds);
    ASSERT_EQ(clock->Objects.size(), 2u);

    // The savable objects in scene order: twelve pictures, the chest and the puzzle.
    EXPECT_EQ(w.Carrier()->SaveableObjects.size(), 14u);
    // Already written after loading, without a tap: 1 is NotPlayedYet.
    EXPECT_EQ(w.SavedText("Chest"), R"({"S":1})");
}

// Writes the live episode, not the fixture, so a field that is read but not written back fails
// here.
TEST(OrchardDocument, ACopyWritesTheSameFieldNames) {
    OrchardWorld w;
    ASSERT_TRUE(w.Load(std::make_shared<CarrierData>()));
    Platform::Json tree = Platform::WriteObjectTree(w.episode()->Object());
    std::string text = tree.dump();
    // The quotes are part of the search: "Count" with its opening quote cannot match inside
    // "HiddenObjectsCount". The pair [2,1] also relies on dump() writing compact text; with
    // indentation it would not be found. A missing name is reported and the loop goes on to the
    // next.
    for (const char* field : {"\"ClasterGeneralSettings\"", "\"ActiveAllObjectCount\"", "\"Count\":[2,1]",
                              "\"playAnimName\"", "\"DisableDummyOnCollectedObject\"", "\"PlayEffectOnEndAnimation\"",
                              "\"EffectPlayer\"", "\"DummySpawnPlace\"", "\"VisibleCurves\"", "\"HiddenObjectsCount\"",
                              "\"SpawnInCameraBounds\"", "\"Glint\""})
        EXPECT_NE(text.find(field), std::string::npos) << field;
}

/*
 * Checks the lifetime rules of two singleton bases. The general one creates its object on first
 * request, keeps it across scene unloads and lets the first copy win; the simple one just finds
 * what exists and lets the newest copy win. The event hub is tested as a user of such on-demand
 * access. The last two tests ask for a manager during and after shutdown, when no new one may be
 * made.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/core/EventsManager.h"
#include "game/core/GeneralSingleton.h"
#include "game/core/SimpleSingleton.h"
#include "support/LogCapture.h"
#include "support/TestWorld.h"

using namespace Platform;

namespace {

struct LongLived : VeskPack::GeneralSingleton<LongLived> {
    QM_TYPE(LongLived)
    int state = 0;
};

struct SceneBound : VeskPack::SimpleSingleton<SceneBound> {
    QM_TYPE(SceneBound)
};

using Singletons = QmTest::WorldTest;

// The true argument includes inactive objects in the search, so a hidden second copy would be
// counted too.
TEST_F(Singletons, GeneralInstanceCreatesOneKeptObjectAndReusesIt) {
    LongLived* first = LongLived::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Object().GetScene(), &world.engine().PersistentScene());
    EXPECT_EQ(LongLived::Instance(), first);
    EXPECT_EQ(FindObjectsOfType<LongLived>(true).size(), 1u);
}

// Creating without looking at inactive objects would end in two copies with separate state.
TEST_F(Singletons, GeneralInstanceFindsAnInactiveCopyInsteadOfCreating) {
    auto* holder = SceneObject::Create("holder");
    holder->SetActive(false);
    auto* placed = holder->AddComponent<LongLived>();
    EXPECT_EQ(LongLived::Instance(), placed);
    EXPECT_EQ(FindObjectsOfType<LongLived>(true).size(), 1u);
}

// The later copy gives way, so state gathered by the first is not lost. It is marked as a
// duplicate at once, but its object goes away with the next step.
TEST_F(Singletons, SecondGeneralCopyDestroysItselfAndTheFirstKeepsItsState) {
    LongLived* first = SceneObject::Create("first")->AddComponent<LongLived>();
    first->state = 7;
    EXPECT_EQ(first->Object().GetScene(), &world.engine().PersistentScene());
    auto* secondObject = SceneObject::Create("second");
    auto* second = secondObject->AddComponent<LongLived>();
    EXPECT_TRUE(second->IsDuplicate());
    world.Step();
    EXPECT_EQ(world.engine().ActiveScene()->Find("second"), nullptr);
    EXPECT_EQ(LongLived::Instance(), first);
    EXPECT_EQ(first->state, 7);
}

// The object starts in the level's scene, but adding the component moves it to the persistent one,
// so unloading the level does not touch it.
TEST_F(Singletons, GeneralInstanceSurvivesUnloadingTheSceneItWasPlacedIn) {
    Scene& level = world.engine().CreateScene("Level");
    level.loaded = true;
    LongLived* placed = SceneObject::CreateIn(level, "placed")->AddComponent<LongLived>();
    world.engine().UnloadSceneImmediate(&level);
    EXPECT_EQ(LongLived::Instance(), placed);
}

TEST_F(Singletons, SimpleInstanceIsNullUntilOneIsCreatedAndNeverCreates) {
    EXPECT_EQ(SceneBound::Instance(), nullptr);
    EXPECT_TRUE(FindObjectsOfType<SceneBound>(true).empty());
    auto* made = SceneObject::Create("bound")->AddComponent<SceneBound>();
    EXPECT_EQ(SceneBound::Instance(), made);
}

// The newest copy answers until it is destroyed; then a search finds the older one that is still
// there.
TEST_F(Singletons, SimpleInstanceIsReplacedByNewerAndSearchesAfterDestruction) {
    auto* a = SceneObject::Create("a")->AddComponent<SceneBound>();
    auto* b = SceneObject::Create("b")->AddComponent<SceneBound>();
    EXPECT_EQ(SceneBound::Instance(), b);
    Destroy(&b->Object());
    EXPECT_EQ(SceneBound::Instance(), a);  // marked for destruction counts as gone
    world.Step();
    EXPECT_EQ(SceneBound::Instance(), a);
}

// Handlers run in the order they were added, and resetting a subscription removes just that
// handler: 12 first, then a single further 2.
TEST_F(Singletons, EventHubExistsOnDemandAndRaisesInOrder) {
    auto* hub = Quillmere::EventsManager::Instance();
    ASSERT_NE(hub, nullptr);
    std::string order;
    Subscription first = hub->LevelWon.Add([&] { order += "1"; });
    Subscription second = hub->LevelWon.Add([&] { order += "2"; });
    hub->LevelWon.Raise();
    EXPECT_EQ(order, "12");
    first.Reset();
    hub->LevelWon.Raise();
    EXPECT_EQ(order, "122");
    bool smoke = false;
    Subscription s = hub->LowVisibilityStateChanged.Add([&](bool on) { smoke = on; });
    hub->LowVisibilityStateChanged.Raise(true);
    EXPECT_TRUE(smoke);
}

// Teardown code that asks for a manager gets what exists, never a new, empty one.
struct AsksOnTeardown : Component {
    // Must be assigned before the object is torn down, since calling an empty std::function
    // throws.
    QM_TYPE(AsksOnTeardown)
    std::function<void(const char* hook)> ask;
    void OnDisable() override { ask("OnDisable"); }
    void OnDestroy() override { ask("OnDestroy"); }
    void OnApplicationQuit() override { ask("OnApplicationQuit"); }
};

// A plain TEST with its own world in an inner block, because the teardown itself is under test.
// Quitting and destroying the world run the three hooks in the order listed, and each must find no
// manager.
TEST(SingletonShutdown, AManagerAskedForDuringShutdownIsNotCreated) {
    // The capture, the answers and the counter are declared outside the block, as the hooks still
    // write to them while the world is being destroyed.
    QmTest::LogCapture capture;
    std::vector<std::string> answers;
    int created = 0;
    {
        QmTest::TestWorld world;
        auto* asker = SceneObject::Create("asker")->AddComponent<AsksOnTeardown>();
        asker->ask = [&](const char* hook) {
            LongLived* got = LongLived::Instance();
            answers.push_back(std::string(hook) + (got ? ": made" : ": none"));
            if (got) ++created;
            // Existing looks without creating, so it confirms that the request just made left
            // nothing behind.
            EXPECT_EQ(LongLived::Existing(), nullptr);
        };
        world.engine().Quit();  // quit hooks run, then the engine goes with the world
    }
    EXPECT_EQ(answers, (std::vector<std::string>{"OnApplicationQuit: none", "OnDisable: none", "OnDestroy: none"}));
    EXPECT_EQ(created, 0);
    EXPECT_EQ(capture.sink->Count(LogLevel::Error), 0u);
    EXPECT_EQ(capture.sink->Count(LogLevel::Warning), 0u) << "no engine was made for the asking either";
}

// The ban on creating must not hide a manager that is still alive, as teardown code may need its
// state.
TEST(SingletonShutdown, AManagerThatStillExistsIsFoundDuringShutdown) {
    LongLived* seen = nullptr;
    {
        QmTest::TestWorld world;
        LongLived* kept = LongLived::Instance();
        kept->state = 3;
        auto* asker = SceneObject::Create("asker")->AddComponent<AsksOnTeardown>();
        asker->ask = [&](const char*) {
            // Keeps the last manager found; a later hook that gets null does not overwrite it.
            if (LongLived* got = LongLived::Instance()) seen = got;
        };
        world.engine().Quit();
        // Compared inside the block, while the manager and its world still exist.
        EXPECT_EQ(seen, kept);
    }
    // No engine at all: nothing to find and nothing made.
    EXPECT_EQ(LongLived::Instance(), nullptr);
    EXPECT_EQ(SceneBound::Instance(), nullptr);
}

}  // namespace

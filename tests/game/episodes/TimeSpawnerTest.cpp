// The clock of the "Orchard" fixture pack: a time spawner at (9, 5) that releases its two keys
// every 10 seconds, never while the camera shows it, and without SpawnMultiply only once the
// previous key is found.
#include <gtest/gtest.h>

#include <memory>

#include "../fixtures/FlowWorld.h"
#include "OrchardWorld.h"
#include "game/camera/MainCamera.h"
#include "game/core/GamePorts.h"
#include "game/episodes/EpisodeVisibleArea.h"
#include "platform/render/Camera.h"

using namespace Quillmere;
using QmTest::OrchardWorld;
using States = HiddenObjectStates;

namespace {

class ClockWorld : public OrchardWorld {
public:
    // The level's scene camera, driven by the camera controller, showing the clock or not.
    MainCamera* AddCamera(Platform::Vec3 at) {
        auto* o = Platform::SceneObject::Create("Main Camera");
        o->SetTag("MainCamera");
        o->AddComponent<Platform::Camera>()->orthographicSize = 3;
        auto* camera = o->AddComponent<MainCamera>();
        world().Step();
        camera->MoveTo(at);
        return camera;
    }
    bool Released(const char* key) const { return Object(key)->CurrentState() == States::Available; }
    // Seconds of play until the key is released, or -1 within the limit.
    double SecondsUntilReleased(const char* key, double limit) {
        for (int frame = 0; frame <= static_cast<int>(limit * 60); ++frame) {
            if (Released(key)) return frame / 60.0;
            world().Step();
        }
        return -1;
    }
};

}  // namespace

TEST(TimeSpawner, OnScreenItNeverReleasesAndOffScreenItReleasesWithinTwoSeconds) {
    ClockWorld w;
    ASSERT_TRUE(w.Load(std::make_shared<CarrierData>()));
    MainCamera* camera = w.AddCamera({8, 4, -10});
    ASSERT_TRUE(EpisodeVisibleArea::Contains({9, 5}));
    w.world().StepSeconds(30);
    EXPECT_FALSE(w.Released("Key1"));
    EXPECT_TRUE(w.Clock()->isVisible);
    EXPECT_LE(w.Clock()->spawnTimer, TimeSpawner::RetryOnScreenSeconds);

    camera->MoveTo({-6, 0, -10});
    ASSERT_FALSE(EpisodeVisibleArea::Contains({9, 5}));
    double after = w.SecondsUntilReleased("Key1", 2.1);
    EXPECT_GE(after, 0) << "not released within about 2 seconds of the camera leaving";
    EXPECT_FALSE(w.Clock()->isVisible);
    EXPECT_FALSE(w.Released("Key2"));
}

TEST(TimeSpawner, AClockUnderTheUiStripIsOffScreenForTheCameraController) {
    // The camera shows the clock, but the top strip of the view is covered by the UI: the camera
    // controller's usable view, not the scene camera's whole view, decides.
    ClockWorld w;
    ASSERT_TRUE(w.Load(std::make_shared<CarrierData>()));
    MainCamera* camera = w.AddCamera({8, 4, -10});
    ASSERT_TRUE(Platform::Camera::Main()->WorldRect().Contains({9, 5}));
    camera->BoundsOffsetY = {0, -3};  // the usable top edge moves down from y 7 to 4
    ASSERT_FALSE(EpisodeVisibleArea::Contains({9, 5}));
    EXPECT_GE(w.SecondsUntilReleased("Key1", 11), 0);
    EXPECT_FALSE(w.Clock()->isVisible);
}

TEST(TimeSpawner, WithoutSpawnMultiplyTheNextKeyComesTenSecondsAfterTheFirstIsFound) {
    ClockWorld w;
    ASSERT_TRUE(w.Load(std::make_shared<CarrierData>()));  // no camera: nothing is on screen
    double first = w.SecondsUntilReleased("Key1", 11);
    ASSERT_GE(first, 0);
    w.Object("Key1")->OnClick();
    ASSERT_EQ(w.Object("Key1")->CurrentState(), States::Collected);
    w.world().StepSeconds(9.5);
    EXPECT_FALSE(w.Released("Key2"));
    double second = w.SecondsUntilReleased("Key2", 1);
    EXPECT_GE(second, 0);
    EXPECT_FALSE(w.Clock()->TimerRunning());  // nothing left inside: the timer ends
}

TEST(TimeSpawner, WithoutSpawnMultiplyAnUnfoundKeyHoldsTheNextBack) {
    ClockWorld w;
    ASSERT_TRUE(w.Load(std::make_shared<CarrierData>()));
    ASSERT_GE(w.SecondsUntilReleased("Key1", 11), 0);
    w.world().StepSeconds(40);
    EXPECT_FALSE(w.Released("Key2"));
    w.Clock()->SpawnMultiply = true;
    EXPECT_GE(w.SecondsUntilReleased("Key2", 10.1), 0);
}

TEST(TimeSpawner, ItsClockStandsStillWhilePlayIsPaused) {
    ClockWorld w;
    ASSERT_TRUE(w.Load(std::make_shared<CarrierData>()));
    auto screens = std::make_shared<QmTest::FakeScreens>();
    GamePorts::SetScreens(screens);
    screens->lockingOpen = true;  // a window that locks play is open
    ASSERT_FALSE(LevelManager::IsGameRunning());
    w.world().StepSeconds(30);
    EXPECT_FALSE(w.Released("Key1"));
    screens->lockingOpen = false;
    EXPECT_GE(w.SecondsUntilReleased("Key1", 10.5), 0);
    GamePorts::Reset();
}

TEST(TimeSpawner, SpawnInCameraBoundsReleasesOnScreen) {
    ClockWorld w;
    ASSERT_TRUE(w.Load(std::make_shared<CarrierData>()));
    w.AddCamera({8, 4, -10});
    w.Clock()->SpawnInCameraBounds = true;
    EXPECT_GE(w.SecondsUntilReleased("Key1", 10.5), 0);
    EXPECT_TRUE(w.Clock()->isVisible);
}

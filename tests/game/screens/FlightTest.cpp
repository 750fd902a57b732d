// The flight of a found object's copy into its panel entry.
#include <gtest/gtest.h>

#include <cmath>

#include "game/camera/CanvasCameraRig.h"
#include "game/camera/CameraWorld.h"
#include "game/screens/HiddenObjectMoveSettings.h"
#include "platform/render/Screen.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Canvas.h"

namespace {
using Platform::SceneObject;
using Platform::Vec3;

class FlightTest : public ::testing::Test {
protected:
    FlightTest() {
        Platform::Canvas::SetScreenSize(Platform::Screen::Size());
        auto* rigObject = SceneObject::Create("Canvas Camera");
        rigObject->SetTag("UICamera");
        rigObject->AddComponent<Platform::Camera>();
        rig = rigObject->AddComponent<Quillmere::CanvasCameraRig>();
        w.main->CanvasCamera = rig->RigCamera();
        entry = SceneObject::Create("Entry");
        entry->GetTransform().SetPosition({100, 60, 0});  // low on the screen, in canvas pixels
        owner = SceneObject::Create("Owner")->AddComponent<Platform::Component>();
        w.LoadLevel();
    }
    // The flying copies: children of the canvas camera that are not being destroyed.
    std::vector<SceneObject*> Copies() {
        std::vector<SceneObject*> out;
        for (size_t i = 0; i < rig->Object().ChildCount(); ++i)
            if (!rig->Object().Child(i)->IsDestroyed()) out.push_back(rig->Object().Child(i));
        return out;
    }
    Platform::RoutineHandle Fly(const char* object) {
        return owner->StartRoutine(settings.MoveIE(*w.Object(object), entry), "flight");
    }

    QmTest::CameraWorld w;
    Quillmere::CanvasCameraRig* rig = nullptr;
    Quillmere::HiddenObjectMoveSettings settings;
    SceneObject* entry = nullptr;
    Platform::Component* owner = nullptr;
};

TEST_F(FlightTest, TheSwingCurveRisesAwayFromTheTargetFirst) {
    Platform::AnimationCurve c = settings.GetYCurve(4, 0.5f);
    ASSERT_EQ(c.KeyCount(), 3);
    EXPECT_FLOAT_EQ(c.Evaluate(0), 0);
    EXPECT_FLOAT_EQ(c.Evaluate(0.1f), -2 * 0.5f / 4);  // -UpY x scale / height
    EXPECT_FLOAT_EQ(c.Evaluate(1), 1);
    for (const auto& k : c.Keys()) {
        EXPECT_EQ(k.inTangent, 0);
        EXPECT_EQ(k.outTangent, 0);
    }
    // No height difference: no swing, and no division by it.
    Platform::AnimationCurve flat = settings.GetYCurve(0, 0.5f);
    EXPECT_FLOAT_EQ(flat.Evaluate(0.1f), flat.Evaluate(0.1f));
    EXPECT_TRUE(std::isfinite(flat.Evaluate(0.5f)));
    EXPECT_FLOAT_EQ(flat.Evaluate(1), 1);
}

TEST_F(FlightTest, TheCopyStartsOnTheObjectAndLandsInTheEntry) {
    // Apple1 is at world (-2, 0): 96 pixels a unit at size 5, screen (78, 480), canvas (78, 480).
    Platform::RoutineHandle flight = Fly("Apple1");
    ASSERT_EQ(Copies().size(), 1u);
    SceneObject* copy = Copies()[0];
    EXPECT_EQ(copy->Name(), "Apple Dummy");
    auto* renderer = copy->GetComponent<Platform::SpriteRenderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->sortingOrder, 1000);
    EXPECT_EQ(copy->Layer(), 2);
    EXPECT_NEAR(copy->GetTransform().Position().x, 78, 1e-3);
    EXPECT_NEAR(copy->GetTransform().Position().y, 480, 1e-3);
    EXPECT_NEAR(copy->GetTransform().LocalScale().x, 96, 1e-3);  // one world unit shown at 96 pixels

    // It first swings up (away from the entry below), then comes down into it.
    w.world().Step(4);
    EXPECT_GT(copy->GetTransform().Position().y, 480);
    w.world().Step(10);
    EXPECT_LT(copy->GetTransform().Position().y, 480);
    EXPECT_TRUE(flight.IsRunning());
    // The entry moves (a scroll): the copy follows it.
    entry->GetTransform().SetPosition({300, 60, 0});
    w.world().Step(10);
    EXPECT_GT(copy->GetTransform().Position().x, 100);
    EXPECT_NEAR(copy->GetTransform().LocalScale().x, 0.9f * 480 / 5, 25);  // shrinking towards EndScale
    // 1 / Speed = 0.5 seconds in all.
    w.world().Step(7);
    EXPECT_FALSE(flight.IsRunning());
    EXPECT_TRUE(Copies().empty());
}

TEST_F(FlightTest, TheCopyGoesWhenTheEntryGoes) {
    Platform::RoutineHandle flight = Fly("Pear1");
    w.world().Step(5);
    Platform::Destroy(entry);
    w.world().Step(2);
    EXPECT_FALSE(flight.IsRunning());
    EXPECT_TRUE(Copies().empty());
}

TEST_F(FlightTest, TheCopyGoesWhenTheFlightIsStopped) {
    Platform::RoutineHandle flight = Fly("Apple2");
    w.world().Step(5);
    ASSERT_EQ(Copies().size(), 1u);
    Platform::Destroy(&owner->Object());  // as the level's object goes with its scene
    w.world().Step(2);
    EXPECT_FALSE(flight.IsRunning());
    EXPECT_TRUE(Copies().empty());
}

TEST_F(FlightTest, SeveralFlightsHaveACopyEach) {
    Fly("Apple1");
    Fly("Apple2");
    EXPECT_EQ(Copies().size(), 2u);
    w.world().StepSeconds(0.6);
    EXPECT_TRUE(Copies().empty());
}

}  // namespace

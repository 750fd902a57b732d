#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/ui/Swiper.h"
#include "platform/ui/UiTestSupport.h"

using namespace Platform;
using VeskPack::UI::Swiper;

namespace {

// A full-screen swiper on a 1080x1920 screen that records what it raises.
struct SwiperWorld {
    QmTest::UiWorld ui;
    Swiper* swiper = nullptr;
    std::vector<Vec2> moves, altMoves, swipes, pulls;
    struct Zoom {
        Vec2 centre;
        float amount;
    };
    std::vector<Zoom> zooms;
    int begins = 0, ends = 0, drags = 0;
    SubscriptionBag subs;

    SwiperWorld() {
        Canvas* canvas = ui.MakeCanvas("Canvas");
        auto* surface = QmTest::UiWorld::MakeImage("Surface", &canvas->Object(), {0, 0}, {1080, 1920});
        surface->color = Color::Clear();
        swiper = surface->Object().AddComponent<Swiper>();
        subs += swiper->MoveDeltaEvent.Add([this](Vec2 d) { moves.push_back(d); });
        subs += swiper->AltMoveDeltaEvent.Add([this](Vec2 d) { altMoves.push_back(d); });
        subs += swiper->SwipeEvent.Add([this](Vec2 d) { swipes.push_back(d); });
        subs += swiper->PullEvent.Add([this](Vec2 d) { pulls.push_back(d); });
        subs += swiper->ZoomEvent.Add([this](Vec2 c, float a) { zooms.push_back({c, a}); });
        subs += swiper->BeginDragEvent.Add([this](const PointerEventData&) { ++begins; });
        subs += swiper->EndDragEvent.Add([this](const PointerEventData&) { ++ends; });
        subs += swiper->DragEvent.Add([this](const PointerEventData&) { ++drags; });
        ui.world.Step();
    }
    std::vector<Zoom> NonZeroZooms() const {
        std::vector<Zoom> out;
        for (auto& z : zooms)
            if (z.amount != 0) out.push_back(z);
        return out;
    }
    // Two fingers on a horizontal line through the centre point, from d0 apart to d1 apart.
    void Pinch(Vec2 centre, float d0, float d1, int frames) {
        auto place = [&](float d, auto send) {
            send(centre - Vec2{d / 2, 0}, 1);
            send(centre + Vec2{d / 2, 0}, 2);
        };
        place(d0, [&](Vec2 p, int id) { ui.injected.PointerDown(p, id); });
        ui.world.Step();
        for (int i = 1; i <= frames; ++i) {
            float d = d0 + (d1 - d0) * static_cast<float>(i) / static_cast<float>(frames);
            place(d, [&](Vec2 p, int id) { ui.injected.PointerMove(p, id); });
            ui.world.Step();
        }
        place(d1, [&](Vec2 p, int id) { ui.injected.PointerUp(p, id); });
        ui.world.Step();
    }
};

TEST(Swiper, OneFingerDragGivesMoveDeltasInPixelsTimesSensitivityWithYUp) {
    SwiperWorld w;
    w.ui.Drag({500, 1000}, {{520, 1000}, {540, 970}, {540, 900}});
    ASSERT_EQ(w.begins, 1);
    EXPECT_EQ(w.ends, 1);
    // The first step crosses the drag threshold; each step after reports its own movement.
    ASSERT_EQ(w.moves.size(), 3u);
    EXPECT_NEAR(w.moves[0].x, 0.2f, 1e-6f);
    EXPECT_EQ(w.moves[0].y, 0);
    EXPECT_NEAR(w.moves[1].x, 0.2f, 1e-6f);
    EXPECT_NEAR(w.moves[1].y, 0.3f, 1e-6f) << "the finger moved up the screen";
    EXPECT_NEAR(w.moves[2].y, 0.7f, 1e-6f);
    EXPECT_EQ(w.swiper->movedDelta(), Vec2{}) << "cleared when the drag ends";
    EXPECT_TRUE(w.altMoves.empty());
}

TEST(Swiper, TwoFingerPinchGivesZoomEventsWithCentreAndSpreadPositive) {
    SwiperWorld w;
    // Centred at (810, 480) from the top left: x 0.5, y +0.5 in the -1..1 space with y up.
    w.Pinch({810, 480}, 200, 400, 4);
    auto zooms = w.NonZeroZooms();
    // The first pinch frame only measures; each of the other moves changes the distance by 50 px.
    ASSERT_EQ(zooms.size(), 4u);
    for (auto& z : zooms) {
        EXPECT_NEAR(z.centre.x, 0.5f, 1e-6f);
        EXPECT_NEAR(z.centre.y, 0.5f, 1e-6f);
        EXPECT_NEAR(z.amount, 0.5f, 1e-5f) << "50 px of spread x 0.01";
    }
    EXPECT_TRUE(w.moves.empty()) << "two fingers never give one-finger movement";
    // The fingers move apart symmetrically: their mean movement is zero.
    ASSERT_FALSE(w.altMoves.empty());
    for (Vec2 d : w.altMoves) EXPECT_EQ(d, Vec2{});
}

TEST(Swiper, FingersClosingZoomOutAndSmallChangesAreNotSent) {
    SwiperWorld w;
    w.Pinch({540, 960}, 400, 100, 3);
    auto zooms = w.NonZeroZooms();
    ASSERT_EQ(zooms.size(), 3u);
    for (auto& z : zooms) {
        EXPECT_EQ(z.centre, Vec2{});
        EXPECT_NEAR(z.amount, -1.0f, 1e-5f);
    }
    SwiperWorld still;
    still.Pinch({540, 960}, 300, 300.5f, 2);  // 0.25 px per frame: below the 0.01 threshold
    EXPECT_TRUE(still.NonZeroZooms().empty());
}

TEST(Swiper, WheelOverTheSurfaceZoomsByNotchesTimesBothSensitivities) {
    SwiperWorld w;
    w.ui.injected.PointerMove({270, 480});  // the mouse enters the surface
    w.ui.world.Step();
    ASSERT_TRUE(w.swiper->MouseInZone());
    w.zooms.clear();
    w.ui.injected.Wheel({270, 480}, 2);
    w.ui.world.Step();
    ASSERT_EQ(w.zooms.size(), 1u);
    EXPECT_NEAR(w.zooms[0].amount, 50 * (2 * 0.01f), 1e-5f);
    EXPECT_NEAR(w.zooms[0].centre.x, -0.5f, 1e-6f);
    EXPECT_NEAR(w.zooms[0].centre.y, 0.5f, 1e-6f);
    w.ui.injected.Wheel({270, 480}, -1);
    w.ui.world.Step();
    EXPECT_NEAR(w.zooms.back().amount, -0.5f, 1e-5f);
    // Every frame over the surface reports, with 0 when the wheel did not turn.
    w.ui.world.Step();
    EXPECT_EQ(w.zooms.back().amount, 0);
}

TEST(Swiper, WheelOutsideTheSurfaceDoesNothing) {
    SwiperWorld w;
    w.swiper->GetRectTransform()->sizeDelta = {500, 500};  // only the middle of the screen
    w.ui.injected.PointerMove({50, 50});
    w.ui.world.Step();
    w.ui.injected.Wheel({50, 50}, 3);
    w.ui.world.Step();
    EXPECT_FALSE(w.swiper->MouseInZone());
    EXPECT_TRUE(w.zooms.empty());
}

TEST(Swiper, OneSwipePerDragAfterLeavingTheDeadZone) {
    SwiperWorld w;
    // 40 px right (inside the 50 px zone), then 60 px up: one swipe up and no more.
    w.ui.Drag({500, 1000}, {{540, 1000}, {540, 940}, {540, 700}, {900, 700}});
    ASSERT_EQ(w.swipes.size(), 1u);
    EXPECT_EQ(w.swipes[0], (Vec2{0, 1}));
    // The drag starts where it leaves the 10 px drag threshold; the swipe counts from there.
    w.ui.Drag({500, 1000}, {{488, 1000}, {380, 1000}});
    ASSERT_EQ(w.swipes.size(), 2u);
    EXPECT_EQ(w.swipes[1], (Vec2{-1, 0})) << "a new drag may swipe again";
}

TEST(Swiper, PullIsDragStartMinusPointerWhileDragging) {
    SwiperWorld w;
    w.ui.injected.PointerDown({500, 1000});
    w.ui.world.Step();
    // The drag begins where the pointer is when it leaves the drag threshold.
    w.ui.injected.PointerMove({530, 1000});
    w.ui.world.Step();
    EXPECT_TRUE(w.pulls.empty());
    w.ui.injected.PointerMove({500, 1040});
    w.ui.world.Step();
    ASSERT_FALSE(w.pulls.empty());
    EXPECT_EQ(w.pulls.back(), (Vec2{30, 40})) << "pointing back up and right, to where the drag began";
    EXPECT_EQ(w.swiper->pullDirection(), (Vec2{30, 40}));
    w.ui.injected.PointerUp({500, 1040});
    w.ui.world.Step();
    EXPECT_EQ(w.swiper->pullDirection(), Vec2{});
}

TEST(Swiper, NoDragMovementAfterAPinchUntilEveryFingerIsLifted) {
    SwiperWorld w;
    auto& in = w.ui.injected;
    in.PointerDown({400, 960}, 1);
    in.PointerDown({700, 960}, 2);
    w.ui.world.Step();
    in.PointerMove({350, 960}, 1);
    in.PointerMove({750, 960}, 2);
    w.ui.world.Step();
    EXPECT_TRUE(w.swiper->WasZoom());
    in.PointerUp({750, 960}, 2);  // one finger stays down and drags on
    w.ui.world.Step();
    for (int i = 1; i <= 3; ++i) {
        in.PointerMove({350.0f, 960.0f - 30 * i}, 1);
        w.ui.world.Step();
    }
    EXPECT_TRUE(w.moves.empty());
    in.PointerUp({350, 870}, 1);
    w.ui.world.Step();
    w.ui.world.Step();
    EXPECT_FALSE(w.swiper->WasZoom());
    w.ui.Drag({500, 1000}, {{500, 980}, {500, 960}});
    EXPECT_FALSE(w.moves.empty()) << "after all fingers were lifted, drags move again";
}

TEST(Swiper, TwoFingersMovingTogetherGiveAltMoveDeltas) {
    SwiperWorld w;
    auto& in = w.ui.injected;
    in.PointerDown({400, 960}, 1);
    in.PointerDown({700, 960}, 2);
    w.ui.world.Step();
    in.PointerMove({420, 900}, 1);
    in.PointerMove({720, 900}, 2);
    w.ui.world.Step();
    ASSERT_FALSE(w.altMoves.empty());
    EXPECT_NEAR(w.altMoves.back().x, 0.2f, 1e-6f);
    EXPECT_NEAR(w.altMoves.back().y, 0.6f, 1e-6f);
    EXPECT_TRUE(w.NonZeroZooms().empty()) << "the distance did not change";
}

}  // namespace

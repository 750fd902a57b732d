#pragma once
// The size of the screen the game draws to, in pixels. The window backend sets it every frame
// (drawable size on HiDPI displays); headless runs set it from --size (default 540x960).
#include "platform/engine/Math.h"

namespace Platform {

class Screen {
public:
    static constexpr int DefaultWidth = 540;
    static constexpr int DefaultHeight = 960;

    static int Width();
    static int Height();
    static Vec2 Size() { return {static_cast<float>(Width()), static_cast<float>(Height())}; }
    // Sizes below one pixel are raised to one.
    static void SetSize(int width, int height);
    // Drawable pixels per window point (2 on a typical HiDPI display); input is already in pixels.
    static float PixelScale();
    static void SetPixelScale(float scale);
    // Back to 540x960 at scale 1 (tests).
    static void Reset();
};

}  // namespace Platform

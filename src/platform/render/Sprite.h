#pragma once
// A named image of a content pack (PNG or SVG), with its size in pixels, pixels per world
// unit and pivot. Headless runs know sizes and names without decoding pixels; a render backend
// keeps its textures keyed by the sprite.
#include <memory>
#include <string>

#include "platform/engine/Math.h"

namespace Platform {

struct Sprite {
    std::string name;
    std::string path;           // image file; empty for sprites made in code
    Vec2 pixelSize{1, 1};       // width and height of the source image (or of rect) in pixels
    Rect rect{0, 0, 0, 0};      // part of the image used, in pixels; empty means the whole image
    float pixelsPerUnit = 100;  // world units = pixels / pixelsPerUnit
    Vec2 pivot{0.5f, 0.5f};     // fraction of the size, from the bottom left
    bool isVector = false;      // SVG: rasterised at the size it is drawn at
    // Size in world units.
    Vec2 WorldSize() const { return pixelSize / pixelsPerUnit; }
};

}  // namespace Platform

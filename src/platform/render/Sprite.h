#pragma once
// A named image of a content folder (PNG or SVG), with its size in pixels, pixels per world
// unit and pivot. Headless runs know sizes and names without decoding pixels; a render backend
// keeps its textures keyed by the sprite. Documents name sprites by their resource name.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/assets/Field.h"
#include "platform/assets/PackResource.h"
#include "platform/engine/Math.h"

namespace Platform {

struct Sprite : PackResource {
    std::string name;
    std::string path;           // image file; empty for sprites made in code
    Vec2 pixelSize{1, 1};       // width and height of the part used (rect, or the whole image) in pixels
    Vec2 imageSize{1, 1};       // width and height of the whole source image in pixels
    Rect rect{0, 0, 0, 0};      // part of the image used, in pixels from the top left; empty means all
    float pixelsPerUnit = 100;  // world units = pixels / pixelsPerUnit
    Vec2 pivot{0.5f, 0.5f};     // fraction of the size, from the bottom left
    bool isVector = false;      // SVG: rasterised at the size it is drawn at
    // Sprites made in code: RGBA8 rows, imageSize wide and high (empty for file sprites).
    std::shared_ptr<const std::vector<uint8_t>> pixels;

    // Size in world units.
    Vec2 WorldSize() const { return pixelSize / pixelsPerUnit; }
    // The used part in pixels (the whole image when rect is empty).
    Rect PixelRect() const { return rect.width > 0 && rect.height > 0 ? rect : Rect{0, 0, imageSize.x, imageSize.y}; }

    // A sprite of one flat colour, for tests and code-made effects.
    static std::shared_ptr<Sprite> Solid(const std::string& name, int width, int height, Color color,
                                         float pixelsPerUnit = 100);
};

using SpritePtr = std::shared_ptr<Sprite>;

// Sprites in documents: the resource name as a text ("Star"), or null for none. A name that no
// loaded content folder has is reported and leaves the field empty.
template <> struct FieldCodec<SpritePtr> {
    static void Read(const Json& j, SpritePtr& v, FieldContext& ctx);
    static Json Write(const SpritePtr& v, FieldContext&) { return v ? Json(v->name) : Json(nullptr); }
};

}  // namespace Platform

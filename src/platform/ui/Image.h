#pragma once
// A sprite (or a flat colour when there is none) drawn in its rectangle. Simple stretches the
// sprite (optionally keeping its aspect, placed by the pivot); Sliced keeps the border of the
// sprite unscaled and stretches the middle (nine patches); Filled shows only fillAmount of it:
// horizontally, vertically, or as a radial sweep around the centre (progress rings, timers).
//
// fillOrigin per method: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top;
// Radial360 0 bottom, 1 right, 2 top, 3 left. Documents write the type as "imageType".
#include <memory>
#include <vector>

#include "platform/render/Sprite.h"
#include "platform/ui/Graphic.h"

namespace Platform {

class Image : public Graphic {
public:
    QM_TYPE(Image)
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    // Border of a sliced sprite in canvas units.
    struct SliceBorder {
        float left = 0, bottom = 0, right = 0, top = 0;
        void Describe(FieldVisitor& f);
    };

    std::shared_ptr<Sprite> sprite;
    Type type = Type::Simple;
    bool preserveAspect = false;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    float fillAmount = 1;
    bool fillClockwise = true;
    SliceBorder border;

    void Describe(FieldVisitor& f) override;
    // Sizes the rectangle to the sprite's pixel size.
    void SetNativeSize();

    // The filled part of the unit square (0..1, y up) as a list of triangles.
    static std::vector<Vec2> FillTriangles(FillMethod method, int origin, float amount, bool clockwise);
    // The rectangle actually drawn in local space (smaller than the rect when preserving aspect).
    Rect DrawRect() const;

    void Draw(UIDrawContext& ctx) override;
};

}  // namespace Platform

#pragma once
// Base of everything a canvas draws (images, texts). A graphic has a colour, can be a target of
// pointer ray casts, and appends its geometry to the frame's draw list when its canvas draws.
// Selectables tint their target graphic through a separate multiplier, so the designer's colour
// is never overwritten by hover or press feedback.
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace Platform {

class Canvas;
class DrawList;

// What a graphic needs while its canvas draws: the list, the folded group alpha and the
// mapping from canvas world space (y up) to screen pixels (y down).
struct UIDrawContext {
    DrawList& list;
    float alpha = 1;
    float screenHeight = 0;
    Vec2 ToScreen(Vec2 world) const { return {world.x, screenHeight - world.y}; }
};

class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;

    void Describe(FieldVisitor& f) override;

    // Hover/press feedback multiplier set by selectables (not saved).
    Color tint = Color::White();
    // The colour drawn: colour x tint, with the group alpha folded in.
    Color DrawColor(float groupAlpha) const;

    // Appends this graphic's geometry to the list.
    virtual void Draw(UIDrawContext& ctx) = 0;
    // True if a point in canvas world space hits this graphic (its rectangle by default).
    virtual bool HitTest(Vec2 world) const;
    // The canvas this graphic belongs to (nearest enabled canvas above), or null.
    Canvas* GetCanvas() const;
};

}  // namespace Platform

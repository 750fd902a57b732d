#pragma once
// A screen-space overlay canvas: the root of a tree of user-interface objects, drawn over the
// world in sort order. With ScaleWithScreenSize its root rectangle is sized to screen / scale,
// where the scale blends the width and height ratios to the reference resolution (in log space,
// as common canvas scalers do), so a layout made for 1080x1920 fits any phone.
//
// Canvas space: the root sits at the screen centre with the scale applied, so world coordinates
// of UI objects are screen pixels with the origin at the BOTTOM left and y up. Input and the
// draw list use the top-left origin; ScreenToCanvas/CanvasToScreen convert.
// A canvas nested inside another one only matters with overrideSorting: it then draws and
// receives input in its own sort order (pop-up lists use this to stay on top).
#include <functional>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/ui/CanvasGroup.h"

namespace Platform {

class Canvas : public Component {
public:
    QM_TYPE(Canvas)
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

    int sortingOrder = 0;
    bool overrideSorting = false;  // nested canvases only
    ScaleMode scaleMode = ScaleMode::ScaleWithScreenSize;
    Vec2 referenceResolution{1080, 1920};
    float matchWidthOrHeight = 0;  // 0 = match width, 1 = match height
    float scaleFactor = 1;         // ConstantPixelSize only

    void Describe(FieldVisitor& f) override;
    void OnEnable() override;

    // A root canvas, or a nested one that overrides sorting, draws on its own.
    bool IsRootCanvas() const;
    // The canvas that decides sorting and scale for this one (itself when it is a root).
    Canvas* RootCanvas() const;
    int EffectiveSortingOrder() const;
    // Scale that maps canvas units to screen pixels.
    float ScaleFactor() const { return appliedScale; }
    static float ComputeScale(ScaleMode mode, Vec2 screen, Vec2 reference, float match, float constantFactor);
    // Sizes and places the root rectangle for a screen of this size in pixels.
    void ApplyScreenSize(Vec2 screenSize);

    // The screen every canvas is laid out for: Screen's size. SetScreenSize changes Screen and
    // lays the canvases out at once; a size change made elsewhere is picked up by
    // SyncScreenSize, which the event system and the canvas drawing call every frame.
    static void SetScreenSize(Vec2 pixels);
    static Vec2 ScreenSize();
    static void SyncScreenSize();
    // Applies the current screen size to every active canvas.
    static void RefreshAll();
    // Active canvases that draw on their own, in drawing order (lowest sort order first;
    // equal orders keep creation order).
    static std::vector<Canvas*> SortedRootCanvases();

    // Visits the active objects this canvas draws, in drawing order (parents before children,
    // earlier siblings first) with their folded group state; nested canvases that sort on their
    // own are skipped. leave(object) runs after an object's children.
    using WalkEnter = std::function<void(SceneObject&, const CanvasGroup::State&)>;
    using WalkLeave = std::function<void(SceneObject&)>;
    void Walk(const WalkEnter& enter, const WalkLeave& leave = {}) const;

    // Top-left screen pixels <-> canvas world space (bottom-left origin).
    static Vec2 ScreenToCanvas(Vec2 screen) { return {screen.x, ScreenSize().y - screen.y}; }
    static Vec2 CanvasToScreen(Vec2 world) { return {world.x, ScreenSize().y - world.y}; }

private:
    float appliedScale = 1;
};

}  // namespace Platform

/*
 * Draws the sorted canvases one after another into a draw list. Screen size is synchronized first,
 * so layout and the y flip use the same height. Each walk pushes a clip when it enters a masked
 * object and pops it after the object's children, so a mask covers its whole subtree.
 */
#include "platform/ui/CanvasDrawing.h"

#include <vector>

#include "platform/render/DrawList.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectMask2D.h"

namespace Platform {
namespace {
Rect Intersect(const Rect& a, const Rect& b) {
    Vec2 mn{std::max(a.x, b.x), std::max(a.y, b.y)};
    Vec2 mx{std::min(a.x + a.width, b.x + b.width), std::min(a.y + a.height, b.y + b.height)};
    // Rectangles that do not meet give zero size rather than a negative one: x ranges 0 to 10 and
    // 20 to 30 give width 0 at 20.
    return Rect::MinMax(mn, {std::max(mn.x, mx.x), std::max(mn.y, mx.y)});
}
}  // namespace

void AppendCanvases(DrawList& list) {
    Canvas::SyncScreenSize();
    float screenHeight = Canvas::ScreenSize().y;
    for (Canvas* canvas : Canvas::SortedRootCanvases()) {
        UIDrawContext ctx{list, 1, screenHeight};
        // Clips already pushed (screen rectangles); nested masks push their intersection.
        std::vector<Rect> clips;
        // Runs parallel to clips; both must be pushed and popped together.
        std::vector<const SceneObject*> clipOwners;
        // A nested canvas that sorts on its own is still inside the masks above it.
        bool clipAbove = false;
        if (auto above = RectMask2D::ClipAbove(canvas->Object())) {
            Vec2 tl = ctx.ToScreen({above->x, above->y + above->height});
            clips.push_back({tl.x, tl.y, above->width, above->height});
            // The null owner matches no object, so the leave step never pops this clip; it is
            // popped after the walk.
            clipOwners.push_back(nullptr);
            list.PushClip(clips.back());
            clipAbove = true;
        }
        canvas->Walk(
            [&](SceneObject& o, const CanvasGroup::State& group) {
                if (auto* mask = o.GetComponent<RectMask2D>(); mask && mask->IsActiveAndEnabled()) {
                    Rect w = mask->WorldClipRect();
                    // World y points up, so the rectangle's top edge is y + height.
                    Vec2 tl = ctx.ToScreen({w.x, w.y + w.height});
                    Rect s{tl.x, tl.y, w.width, w.height};
                    if (!clips.empty()) s = Intersect(clips.back(), s);
                    clips.push_back(s);
                    clipOwners.push_back(&o);
                    list.PushClip(s);
                }
                // Returning only after the clip is pushed keeps it in place for the children,
                // which are still visited.
                if (group.alpha <= 0) return;
                ctx.alpha = group.alpha;
                for (auto* g : o.GetComponents<Graphic>())
                    if (g->IsActiveAndEnabled()) g->Draw(ctx);
            },
            [&](SceneObject& o) {
                // Compares the recorded owner rather than asking for the mask again, so pops match
                // pushes even if drawing changes the mask's state.
                if (!clipOwners.empty() && clipOwners.back() == &o) {
                    clipOwners.pop_back();
                    clips.pop_back();
                    list.PopClip();
                }
            });
        if (clipAbove) list.PopClip();
    }
}

}  // namespace Platform

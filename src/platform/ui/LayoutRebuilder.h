#pragma once
// Runs layout over a branch of the interface. Sizes are asked bottom-up (a group's wanted size
// comes from its children's) and placed top-down, widths for the whole branch before heights
// (a wrapped text's height depends on its width). On one object a ContentSizeFitter sizes the
// rectangle before its layout group places the children.
//
// Layout groups and fitters also rebuild on their own at LateUpdate when marked dirty or when
// their children, sizes or texts changed since the last layout.
#include "platform/engine/Transform.h"

namespace Platform {

class LayoutRebuilder {
public:
    // Lays out the branch rooted at rect now.
    static void ForceRebuildLayoutImmediate(RectTransform& rect);
    // Marks the layout that contains rect to be rebuilt at the next LateUpdate.
    static void MarkLayoutForRebuild(RectTransform& rect);
    // The outermost object above rect (or rect itself) that is still driven by layout.
    static RectTransform& LayoutRoot(RectTransform& rect);
};

// What a layout group reads from one child along an axis (0 = width, 1 = height).
class LayoutUtility {
public:
    static float GetMinSize(const RectTransform& rect, int axis);
    static float GetPreferredSize(const RectTransform& rect, int axis);
    static float GetFlexibleSize(const RectTransform& rect, int axis);
    // True if a LayoutElement asks the layout to leave this object alone.
    static bool IgnoresLayout(const RectTransform& rect);
};

}  // namespace Platform

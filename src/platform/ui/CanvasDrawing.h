#pragma once
// Draws every active canvas into the frame's draw list: canvases in sort order, each one's
// graphics in hierarchy order (later siblings on top), faded by their canvas groups and clipped
// by RectMask2D rectangles (scroll view viewports). The render layer calls this as an overlay
// pass after the world; tests call it directly.
namespace Platform {

class DrawList;

void AppendCanvases(DrawList& list);

}  // namespace Platform

#pragma once
// What a frame draws, in screen pixels (origin top left, y down), in painter's order. The
// world renderer (cameras, sprites, lines, particles) and the canvases append to it; a render
// backend (SDL window, offscreen PNG, or nothing) turns it into pixels. Rendering only reads
// the scene, so the same list can be drawn by any backend.
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Math.h"

namespace Platform {

struct Sprite;

struct Vertex {
    Vec2 position;  // screen pixels
    Vec2 uv;        // 0..1 across the sprite's texture rectangle
    Color color;
};

enum class TextAlign { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

// One run of text in one colour (markup such as <color=...> is split into runs before drawing).
struct TextRun {
    std::string text;  // UTF-8
    Color color;
};

struct DrawCommand {
    enum class Kind { Triangles, Text, PushClip, PopClip };
    Kind kind = Kind::Triangles;
    // Triangles: every three vertices make one triangle; textured by sprite, or flat colour if null.
    const Sprite* sprite = nullptr;
    std::vector<Vertex> vertices;
    // How large the sprite appears on screen, so vector images can be rasterised sharply.
    Vec2 pixelSize;
    // Text inside rect.
    std::vector<TextRun> runs;
    std::string font;  // empty: the default font
    float fontSize = 24;
    TextAlign align = TextAlign::MiddleCenter;
    bool wrap = true;
    float lineSpacing = 1;
    // Text rectangle and clip rectangle, in screen pixels.
    Rect rect;
};

class DrawList {
public:
    void Clear() { commands.clear(); }
    // A textured or flat quad given its four corners (top left, top right, bottom right, bottom left).
    void Quad(const Sprite* sprite, const Vec2 corners[4], Color color, Rect uv = {0, 0, 1, 1});
    void Triangles(const Sprite* sprite, std::vector<Vertex> vertices, Vec2 pixelSize);
    void Line(Vec2 a, Vec2 b, float width, Color color);
    void Text(std::vector<TextRun> runs, Rect rect, float fontSize, TextAlign align, bool wrap, const std::string& font = {});
    void PushClip(Rect screenRect);
    void PopClip();
    const std::vector<DrawCommand>& Commands() const { return commands; }

private:
    std::vector<DrawCommand> commands;
};

// Turns a frame's draw list into pixels.
class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual Vec2 ScreenSize() const = 0;  // in pixels
    virtual void Draw(const DrawList& list, Color clearColor) = 0;
    // Writes the last drawn frame to a PNG file; false (and a log line) if it cannot.
    virtual bool SaveScreenshot(const std::string& path) = 0;
};

}  // namespace Platform

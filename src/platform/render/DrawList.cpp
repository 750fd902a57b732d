/*
 * Records drawing calls as commands for later, drawing nothing itself. Line builds a Quad and Quad
 * builds Triangles, so shapes share one command kind, while text and clip changes have their own.
 * Commands stay in call order, so a clip change must be recorded before the shapes it is meant
 * for.
 */
#include "platform/render/DrawList.h"

namespace Platform {

void DrawList::Quad(const Sprite* sprite, const Vec2 c[4], Color color, Rect uv) {
    Vec2 t0{uv.x, uv.y}, t1{uv.x + uv.width, uv.y}, t2{uv.x + uv.width, uv.y + uv.height}, t3{uv.x, uv.y + uv.height};
    // Two triangles share the diagonal from corner 0 to corner 2, so the corners must run around
    // the outline in order.
    std::vector<Vertex> v{{c[0], t0, color}, {c[1], t1, color}, {c[2], t2, color},
                          {c[0], t0, color}, {c[2], t2, color}, {c[3], t3, color}};
    // Edge lengths rather than a bounding box, so rotating a quad leaves its size unchanged.
    Vec2 size{Vec2::Distance(c[0], c[1]), Vec2::Distance(c[0], c[3])};
    Triangles(sprite, std::move(v), size);
}

void DrawList::Triangles(const Sprite* sprite, std::vector<Vertex> vertices, Vec2 pixelSize) {
    if (vertices.empty()) return;
    DrawCommand cmd;
    cmd.kind = DrawCommand::Kind::Triangles;
    cmd.sprite = sprite;
    cmd.vertices = std::move(vertices);
    cmd.pixelSize = pixelSize;
    commands.push_back(std::move(cmd));
}

void DrawList::Line(Vec2 a, Vec2 b, float width, Color color) {
    Vec2 d = (b - a).Normalized();
    // Half the width, perpendicular to the line: width 4 along x gives corners 2 pixels to either
    // side.
    Vec2 n{-d.y * width / 2, d.x * width / 2};
    Vec2 c[4] = {a + n, b + n, b - n, a - n};
    Quad(nullptr, c, color);
}

void DrawList::Text(std::vector<TextRun> runs, Rect rect, float fontSize, TextAlign align, bool wrap, const std::string& font) {
    DrawCommand cmd;
    cmd.kind = DrawCommand::Kind::Text;
    cmd.runs = std::move(runs);
    cmd.rect = rect;
    cmd.fontSize = fontSize;
    cmd.align = align;
    cmd.wrap = wrap;
    cmd.font = font;
    commands.push_back(std::move(cmd));
}

void DrawList::PushClip(Rect screenRect) {
    DrawCommand cmd;
    cmd.kind = DrawCommand::Kind::PushClip;
    cmd.rect = screenRect;
    commands.push_back(std::move(cmd));
}

void DrawList::PopClip() {
    DrawCommand cmd;
    cmd.kind = DrawCommand::Kind::PopClip;
    commands.push_back(std::move(cmd));
}

}  // namespace Platform

/*
 * Turns an image into coloured triangles for the draw list. Draw takes its colour from Graphic and
 * its area from DrawRect, then builds a filled part, nine patches or a single quad. The shapes all
 * come from FillTriangles, which works in the unit square, and one vertex helper maps its points
 * to the local area, the texture and the screen. Without a sprite, Sliced falls back to the single
 * quad.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "platform/assets/Assets.h"
#include "platform/assets/Field.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/engine/Log.h"
#include "platform/render/DrawList.h"

QM_ENUM_NAMES(Platform::Image::Type, {Platform::Image::Type::Simple, "Simple"}, {Platform::Image::Type::Sliced, "Sliced"},
              {Platform::Image::Type::Filled, "Filled"});
QM_ENUM_NAMES(Platform::Image::FillMethod, {Platform::Image::FillMethod::Horizontal, "Horizontal"},
              {Platform::Image::FillMethod::Vertical, "Vertical"}, {Platform::Image::FillMethod::Radial360, "Radial360"});

namespace Platform {
QM_REGISTER_COMPONENT(Image);

void Image::SliceBorder::Describe(FieldVisitor& f) {
    f("left", left);
    f("bottom", bottom);
    f("right", right);
    f("top", top);
}

void Image::Describe(FieldVisitor& f) {
    Graphic::Describe(f);
    // Sprites are named resources: documents give the name.
    std::string spriteName = sprite ? sprite->name : std::string();
    f("sprite", spriteName);
    // The lookup runs only when reading a name that differs from the current one, so an unchanged
    // sprite is kept. An unknown name leaves the sprite null and adds a warning.
    if (f.IsReading() && spriteName != (sprite ? sprite->name : std::string())) {
        sprite = spriteName.empty() ? nullptr : Assets::Get().FindResource<Sprite>(spriteName);
        if (!sprite && !spriteName.empty()) f.Context().Warning("no sprite named \"" + spriteName + "\"");
    }
    f("imageType", type);  // "type" names the component class in documents
    f("preserveAspect", preserveAspect);
    f("fillMethod", fillMethod);
    f("fillOrigin", fillOrigin);
    f("fillAmount", fillAmount);
    f("fillClockwise", fillClockwise);
    f("border", border);
}

void Image::SetNativeSize() {
    if (RectTransform* rt = GetRectTransform(); rt && sprite) rt->SetSize(sprite->pixelSize);
}

std::vector<Vec2> Image::FillTriangles(FillMethod method, int origin, float amount, bool clockwise) {
    amount = Mathf::Clamp01(amount);
    std::vector<Vec2> out;
    if (amount <= 0) return out;
    auto quad = [&](float x0, float y0, float x1, float y1) {
        out.insert(out.end(), {{x0, y0}, {x0, y1}, {x1, y1}, {x0, y0}, {x1, y1}, {x1, y0}});
    };
    if (method == FillMethod::Horizontal) {
        if (origin == 1) quad(1 - amount, 0, 1, 1);
        else quad(0, 0, amount, 1);
        return out;
    }
    if (method == FillMethod::Vertical) {
        if (origin == 1) quad(0, 1 - amount, 1, 1);
        else quad(0, 0, 1, amount);
        return out;
    }
    // A full sweep covers the whole square, so two triangles replace the fan.
    if (amount >= 1) {
        quad(0, 0, 1, 1);
        return out;
    }
    // Radial: a fan from the centre along the square's edge, from the origin direction through
    // every corner the sweep passes, to the end direction.
    const Vec2 centre{0.5f, 0.5f};
    // With y up, a clockwise sweep runs towards smaller angles, hence the negative sign below.
    const float startAngles[4] = {-Pi / 2, 0, Pi / 2, Pi};
    float a0 = startAngles[std::clamp(origin, 0, 3)];
    float total = amount * 2 * Pi;
    float sign = clockwise ? -1.0f : 1.0f;
    auto edgePoint = [&](float angle) {
        Vec2 d{std::cos(angle), std::sin(angle)};
        // Scales the direction until its longer component is 0.5, which lands on the square's
        // edge: 45 degrees gives an offset of (0.5, 0.5), the corner (1, 1).
        float t = 0.5f / std::max(std::fabs(d.x), std::fabs(d.y));
        return centre + d * t;
    };
    // How far along the sweep a point lies, from 0 to 2 Pi in either direction. fmod keeps the
    // sign of its input, so negative results are wrapped up.
    auto sweepOf = [&](Vec2 p) {
        float a = std::atan2(p.y - centre.y, p.x - centre.x);
        float s = sign * (a - a0);
        s = std::fmod(s, 2 * Pi);
        if (s < 0) s += 2 * Pi;
        return s;
    };
    // Corners inside the sweep must be on the rim, or the fan would cut them off. From the top,
    // clockwise, an amount of 0.25 sweeps Pi / 2: (1, 1) at Pi / 4 is kept and (1, 0) at 3 Pi / 4
    // is not. The rim is then (0.5, 1), (1, 1), (1, 0.5), which makes two triangles.
    std::vector<std::pair<float, Vec2>> corners;
    for (Vec2 c : {Vec2{0, 0}, Vec2{1, 0}, Vec2{1, 1}, Vec2{0, 1}}) {
        float s = sweepOf(c);
        if (s > 1e-6f && s < total) corners.push_back({s, c});
    }
    std::sort(corners.begin(), corners.end(), [](auto& a, auto& b) { return a.first < b.first; });
    std::vector<Vec2> rim{edgePoint(a0)};
    for (auto& [s, c] : corners) rim.push_back(c);
    rim.push_back(edgePoint(a0 + sign * total));
    for (size_t i = 0; i + 1 < rim.size(); ++i) out.insert(out.end(), {centre, rim[i], rim[i + 1]});
    return out;
}

Rect Image::DrawRect() const {
    RectTransform* rt = GetRectTransform();
    if (!rt) return {};
    Rect r = rt->GetRect();
    if (!preserveAspect || !sprite || sprite->pixelSize.x <= 0 || sprite->pixelSize.y <= 0 || r.width <= 0 || r.height <= 0)
        return r;
    float spriteRatio = sprite->pixelSize.x / sprite->pixelSize.y;
    float rectRatio = r.width / r.height;
    Vec2 pivot = rt->pivot;
    // A sprite wider than the rectangle keeps the width and gives up height: 200 x 100 in 100 x
    // 100 becomes 50 high, and a pivot of 0.5 puts 25 of the spare 50 below it.
    if (spriteRatio > rectRatio) {
        float h = r.width / spriteRatio;
        r.y += (r.height - h) * pivot.y;
        r.height = h;
    } else {
        float w = r.height * spriteRatio;
        r.x += (r.width - w) * pivot.x;
        r.width = w;
    }
    return r;
}

void Image::Draw(UIDrawContext& ctx) {
    RectTransform* rt = GetRectTransform();
    if (!rt) return;
    if (sprite && sprite->Missing("Sprite", sprite->name)) return;  // its pack was unloaded
    Color c = DrawColor(ctx.alpha);
    if (c.a <= 0) return;
    Rect r = DrawRect();
    Affine2D m = rt->LocalToWorld();
    auto screenOf = [&](Vec2 local) { return ctx.ToScreen(m.Apply(local)); };
    // Width and height are measured as lengths after the transform, so rotation does not change
    // them.
    Vec2 pixelSize = m.ApplyVector({r.width, 0}).Length() * Vec2{1, 0} + m.ApplyVector({0, r.height}).Length() * Vec2{0, 1};
    const Sprite* sp = sprite.get();
    std::vector<Vertex> verts;
    // Unit-square point -> vertex (uv: u from the left, v from the top).
    auto unitVertex = [&](Vec2 u, Rect area, Vec2 uvMin, Vec2 uvMax) {
        Vec2 local{area.x + u.x * area.width, area.y + u.y * area.height};
        Vec2 uv{uvMin.x + u.x * (uvMax.x - uvMin.x), 1 - (uvMin.y + u.y * (uvMax.y - uvMin.y))};
        return Vertex{screenOf(local), uv, c};
    };
    if (type == Type::Filled) {
        for (Vec2 p : FillTriangles(fillMethod, fillOrigin, fillAmount, fillClockwise))
            verts.push_back(unitVertex(p, r, {0, 0}, {1, 1}));
    } else if (type == Type::Sliced && sp && sp->pixelSize.x > 0 && sp->pixelSize.y > 0) {
        // Borders shrink together when the rectangle is smaller than both of them.
        float l = border.left, rr = border.right, b = border.bottom, t = border.top;
        // In a width of 30, borders of 20 and 20 are scaled by 0.75 to 15 each, leaving no middle.
        float sx = (l + rr) > r.width && (l + rr) > 0 ? r.width / (l + rr) : 1;
        float sy = (b + t) > r.height && (b + t) > 0 ? r.height / (b + t) : 1;
        float xs[4] = {r.x, r.x + l * sx, r.x + r.width - rr * sx, r.x + r.width};
        float ys[4] = {r.y, r.y + b * sy, r.y + r.height - t * sy, r.y + r.height};
        // Texture cuts use the unscaled border, so a shrunken corner still shows its whole piece
        // of the sprite. One border unit counts as one sprite pixel.
        float us[4] = {0, l / sp->pixelSize.x, 1 - rr / sp->pixelSize.x, 1};
        float vs[4] = {0, b / sp->pixelSize.y, 1 - t / sp->pixelSize.y, 1};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) {
                Rect cell = Rect::MinMax({xs[i], ys[j]}, {xs[i + 1], ys[j + 1]});
                // Zero borders and a squeezed-out middle give empty cells, which add no triangles.
                if (cell.width <= 0 || cell.height <= 0) continue;
                Vec2 uvMin{us[i], vs[j]}, uvMax{us[i + 1], vs[j + 1]};
                for (Vec2 p : FillTriangles(FillMethod::Horizontal, 0, 1, true)) verts.push_back(unitVertex(p, cell, uvMin, uvMax));
            }
    } else {
        for (Vec2 p : FillTriangles(FillMethod::Horizontal, 0, 1, true)) verts.push_back(unitVertex(p, r, {0, 0}, {1, 1}));
    }
    ctx.list.Triangles(sp, std::move(verts), pixelSize);
}

}  // namespace Platform

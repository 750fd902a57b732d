#include "platform/assets/Field.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/assets/Assets.h"
#include "platform/engine/SceneObject.h"

namespace Platform {

std::string FieldContext::Where() const {
    std::string w = document.empty() ? "<document>" : document;
    if (!object.empty()) w += ": object \"" + object + "\"";
    if (!component.empty()) w += " component " + component;
    if (!fieldPath.empty()) {
        std::string f;
        for (auto& p : fieldPath) f += (f.empty() || p[0] == '[') ? p : "." + p;
        w += " field \"" + f + "\"";
    }
    return w;
}

std::string FieldVisitor::NumberText(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", v);
    return text;
}

Json FieldContext::WriteReference(const EngineObject* target) const {
    if (!target) return nullptr;
    auto it = localIds.find(target);
    if (it != localIds.end()) return Json{{"ref", it->second}};
    return Json{{"instance", target->InstanceId()}};
}

namespace {
bool ReadFloats(const Json& j, float* out, size_t min, size_t max, FieldContext& ctx, const char* what) {
    if (!j.is_array() || j.size() < min || j.size() > max) {
        ctx.Error(std::string("expected ") + what);
        return false;
    }
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) {
            ctx.Error(std::string("expected ") + what);
            return false;
        }
        double d = j[i].get<double>();
        if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) {
            ctx.Error("number out of range");
            return false;
        }
        out[i] = static_cast<float>(d);
    }
    return true;
}
}  // namespace

void FieldCodec<Vec2>::Read(const Json& j, Vec2& v, FieldContext& ctx) {
    float f[2] = {v.x, v.y};
    if (ReadFloats(j, f, 2, 2, ctx, "[x, y]")) v = {f[0], f[1]};
}

void FieldCodec<Vec3>::Read(const Json& j, Vec3& v, FieldContext& ctx) {
    float f[3] = {v.x, v.y, 0};
    if (ReadFloats(j, f, 2, 3, ctx, "[x, y, z]")) v = {f[0], f[1], f[2]};
}

void FieldCodec<Color>::Read(const Json& j, Color& v, FieldContext& ctx) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        unsigned r = 0, g = 0, b = 0, a = 255;
        int n = 0;
        if (s.size() == 7 && s[0] == '#') n = std::sscanf(s.c_str() + 1, "%2x%2x%2x", &r, &g, &b);
        else if (s.size() == 9 && s[0] == '#') n = std::sscanf(s.c_str() + 1, "%2x%2x%2x%2x", &r, &g, &b, &a);
        if (n < 3) {
            ctx.Error("expected a colour \"#RRGGBB\" or [r, g, b, a]");
            return;
        }
        v = {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
        return;
    }
    float f[4] = {1, 1, 1, 1};
    if (ReadFloats(j, f, 3, 4, ctx, "a colour [r, g, b, a]")) v = {f[0], f[1], f[2], f[3]};
}

void FieldCodec<Rect>::Read(const Json& j, Rect& v, FieldContext& ctx) {
    float f[4] = {0, 0, 0, 0};
    if (ReadFloats(j, f, 4, 4, ctx, "[x, y, width, height]")) v = {f[0], f[1], f[2], f[3]};
}

void FieldCodec<const Template*>::Read(const Json& j, const Template*& v, FieldContext& ctx) {
    if (!j.is_string()) {
        ctx.Error("expected a template name");
        return;
    }
    v = Assets::Get().FindTemplate(j.get<std::string>());
    if (!v) ctx.Error("no template named \"" + j.get<std::string>() + "\"");
}

Json FieldCodec<const Template*>::Write(const Template* const& v, FieldContext&) {
    if (!v) return nullptr;
    return v->name;
}

const DataAsset* FindDataAssetForField(const std::string& name) { return Assets::Get().FindAsset(name); }

}  // namespace Platform

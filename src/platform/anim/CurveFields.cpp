/*
 * Converts curves and gradients between JSON and their runtime types. Both readers collect keys
 * into local lists and assign the target only once the lists have the right shape, so a malformed
 * list leaves the old value in place. Problems go to the FieldContext, whose error count is also
 * how these readers notice that a nested codec failed. The writers emit the object form, which the
 * readers accept back.
 */
#include "platform/anim/CurveFields.h"

namespace Platform {

void FieldCodec<AnimationCurve>::Read(const Json& j, AnimationCurve& v, FieldContext& ctx) {
    const Json* keys = &j;
    if (j.is_object()) {
        if (!j.contains("keys")) {
            ctx.Error("a curve needs \"keys\"");
            return;
        }
        // From here on both document forms are handled alike; only the wrap modes at the end
        // depend on which one it was.
        keys = &j["keys"];
    }
    if (!keys->is_array()) {
        ctx.Error("expected a curve: a list of [time, value, inTangent, outTangent]");
        return;
    }
    std::vector<Keyframe> frames;
    for (auto& k : *keys) {
        if (!k.is_array() || k.size() < 2 || k.size() > 4) {
            ctx.Error("a curve key is [time, value] or [time, value, inTangent, outTangent]");
            return;
        }
        for (auto& n : k) {
            if (!n.is_number()) {
                ctx.Error("curve keys hold numbers");
                return;
            }
        }
        // Through the float codec: a number past the range of float is an error, not a wrapped value.
        float f[4] = {0, 0, 0, 0};
        // Read returns nothing, so failure shows as a grown error count. Comparing with the count
        // before ignores errors that earlier fields already left in the context.
        size_t before = ctx.errors.size();
        // Missing tangents stay 0: the key [1, 5] becomes time 1, value 5 and two flat tangents.
        for (size_t i = 0; i < k.size(); ++i) FieldCodec<float>::Read(k[i], f[i], ctx);
        if (ctx.errors.size() != before) return;
        frames.push_back(Keyframe{f[0], f[1], f[2], f[3]});
    }
    v = AnimationCurve(std::move(frames));
    if (j.is_object()) {
        // In the object form an absent wrap mode means Clamp. The bare list form skips this and
        // keeps what the new curve was constructed with.
        WrapMode pre = WrapMode::Clamp, post = WrapMode::Clamp;
        if (j.contains("preWrap")) FieldCodec<WrapMode>::Read(j["preWrap"], pre, ctx);
        if (j.contains("postWrap")) FieldCodec<WrapMode>::Read(j["postWrap"], post, ctx);
        v.SetPreWrapMode(pre);
        v.SetPostWrapMode(post);
    }
}

Json FieldCodec<AnimationCurve>::Write(const AnimationCurve& v, FieldContext& ctx) {
    Json keys = Json::array();
    for (auto& k : v.Keys()) keys.push_back({k.time, k.value, k.inTangent, k.outTangent});
    return {{"keys", keys},
            {"preWrap", FieldCodec<WrapMode>::Write(v.PreWrapMode(), ctx)},
            {"postWrap", FieldCodec<WrapMode>::Write(v.PostWrapMode(), ctx)}};
}

void FieldCodec<Gradient>::Read(const Json& j, Gradient& v, FieldContext& ctx) {
    if (!j.is_object()) {
        ctx.Error("expected a gradient {\"colors\": [[time, colour], ...], \"alphas\": [[time, alpha], ...]}");
        return;
    }
    std::vector<GradientColorKey> colors;
    std::vector<GradientAlphaKey> alphas;
    // Walks one key list and passes each time and raw value to take. An absent list counts as
    // success and yields no keys, which the gradient treats as white or opaque; false means an
    // error was already reported.
    auto pairs = [&](const char* key, auto&& take) {
        if (!j.contains(key)) return true;
        if (!j[key].is_array()) {
            ctx.Error(std::string("\"") + key + "\" must be a list of [time, value]");
            return false;
        }
        for (auto& k : j[key]) {
            if (!k.is_array() || k.size() != 2 || !k[0].is_number()) {
                ctx.Error(std::string("a \"") + key + "\" key is [time, value]");
                return false;
            }
            float time = 0;
            size_t before = ctx.errors.size();
            FieldCodec<float>::Read(k[0], time, ctx);
            if (ctx.errors.size() != before) return false;
            take(time, k[1]);
        }
        return true;
    };
    bool ok = pairs("colors", [&](float t, const Json& c) {
        GradientColorKey key;
        key.time = t;
        FieldCodec<Color>::Read(c, key.color, ctx);
        colors.push_back(key);
    });
    // The short circuit skips the alphas once the colours have failed.
    ok = ok && pairs("alphas", [&](float t, const Json& a) {
        GradientAlphaKey key;
        key.time = t;
        FieldCodec<float>::Read(a, key.alpha, ctx);
        alphas.push_back(key);
    });
    if (!ok) return;
    // A document without a mode resets the gradient to Blend, whatever it had before.
    GradientMode mode = GradientMode::Blend;
    if (j.contains("mode")) FieldCodec<GradientMode>::Read(j["mode"], mode, ctx);
    v.SetKeys(std::move(colors), std::move(alphas));
    v.SetMode(mode);
}

// Empty key lists are written as empty arrays, which read back as a white or opaque gradient.
Json FieldCodec<Gradient>::Write(const Gradient& v, FieldContext& ctx) {
    Json colors = Json::array(), alphas = Json::array();
    for (auto& k : v.ColorKeys()) colors.push_back({k.time, FieldCodec<Color>::Write(k.color, ctx)});
    for (auto& k : v.AlphaKeys()) alphas.push_back({k.time, k.alpha});
    return {{"colors", colors}, {"alphas", alphas}, {"mode", FieldCodec<GradientMode>::Write(v.Mode(), ctx)}};
}

}  // namespace Platform

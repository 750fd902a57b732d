#include "platform/anim/CurveFields.h"

namespace Platform {

void FieldCodec<AnimationCurve>::Read(const Json& j, AnimationCurve& v, FieldContext& ctx) {
    const Json* keys = &j;
    if (j.is_object()) {
        if (!j.contains("keys")) {
            ctx.Error("a curve needs \"keys\"");
            return;
        }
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
        Keyframe f{k[0].get<float>(), k[1].get<float>(), k.size() > 2 ? k[2].get<float>() : 0,
                   k.size() > 3 ? k[3].get<float>() : 0};
        frames.push_back(f);
    }
    v = AnimationCurve(std::move(frames));
    if (j.is_object()) {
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

}  // namespace Platform

#pragma once
// How curves and gradients appear in documents:
//   curve:    [[time, value, inTangent, outTangent], ...] or
//             {"keys": [[...], ...], "preWrap": "Clamp", "postWrap": "Loop"}
//   gradient: {"colors": [[time, "#RRGGBB"], ...], "alphas": [[time, alpha], ...]}
#include "platform/anim/AnimationCurve.h"
#include "platform/assets/Field.h"

QM_ENUM_NAMES(Platform::WrapMode, {Platform::WrapMode::Clamp, "Clamp"}, {Platform::WrapMode::Loop, "Loop"},
              {Platform::WrapMode::PingPong, "PingPong"});

namespace Platform {

template <> struct FieldCodec<AnimationCurve> {
    static void Read(const Json& j, AnimationCurve& v, FieldContext& ctx);
    static Json Write(const AnimationCurve& v, FieldContext& ctx);
};

}  // namespace Platform

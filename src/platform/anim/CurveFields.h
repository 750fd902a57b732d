#pragma once
// How curves and gradients appear in documents:
//   curve:    [[time, value, inTangent, outTangent], ...] or
//             {"keys": [[...], ...], "preWrap": "Clamp", "postWrap": "Loop"}
//   gradient: {"colors": [[time, "#RRGGBB" or [r, g, b]], ...], "alphas": [[time, alpha], ...],
//              "mode": "Blend"}
#include "platform/anim/AnimationCurve.h"
#include "platform/anim/Gradient.h"
#include "platform/assets/Field.h"

QM_ENUM_NAMES(Platform::GradientMode, {Platform::GradientMode::Blend, "Blend"}, {Platform::GradientMode::Fixed, "Fixed"});
QM_ENUM_NAMES(Platform::WrapMode, {Platform::WrapMode::Clamp, "Clamp"}, {Platform::WrapMode::Loop, "Loop"},
              {Platform::WrapMode::PingPong, "PingPong"});

namespace Platform {

template <> struct FieldCodec<AnimationCurve> {
    static void Read(const Json& j, AnimationCurve& v, FieldContext& ctx);
    static Json Write(const AnimationCurve& v, FieldContext& ctx);
};

template <> struct FieldCodec<Gradient> {
    static void Read(const Json& j, Gradient& v, FieldContext& ctx);
    static Json Write(const Gradient& v, FieldContext& ctx);
};

}  // namespace Platform

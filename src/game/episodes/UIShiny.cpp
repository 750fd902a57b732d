/*
 * Animates a glint's position and alpha in a routine started by Play. Play stores the resting
 * place, Sweep offsets the glint from it each frame, and Finish puts it back and hides it, both at
 * a normal end and when OnDisable cuts the sweep short.
 */
#include "game/episodes/UIShiny.h"

#include <algorithm>
#include <cmath>

#include "platform/assets/Field.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"

namespace Quillmere {
QM_REGISTER_COMPONENT(UIShiny);

namespace {
constexpr float Pi = 3.14159265358979f;
}

void UIShiny::Start() {
    // A sweep that Play began before Start ran is left visible.
    if (Platform::Graphic* glint = Glint.Get(); glint && !sweep.IsRunning()) glint->color.a = 0;
}

void UIShiny::Play() {
    Platform::Graphic* glint = Glint.Get();
    if (!glint) return;
    // Captured only once: a replay in mid-sweep would otherwise take the shifted position as home
    // and drift.
    if (!homeKnown) {
        if (Platform::RectTransform* rect = glint->GetRectTransform()) home = rect->anchoredPosition;
        homeKnown = true;
    }
    StopRoutine(sweep);
    if (!IsActiveAndEnabled()) return;
    sweep = StartRoutine(Sweep(), "UIShiny.Sweep");
}

Platform::Routine UIShiny::Sweep() {
    float t = 0;
    // The lower limit keeps a Duration of 0 from dividing by zero.
    float duration = std::max(Duration, 1e-4f);
    while (t < 1) {
        Platform::Graphic* glint = Glint.Get();
        if (!glint) co_return;
        // With the default values, t = 0 gives alpha 0 at 150 units left of home, and t = 0.5
        // gives alpha 0.9 at home.
        glint->color.a = MaxAlpha * std::sin(Pi * t);
        if (Platform::RectTransform* rect = glint->GetRectTransform())
            rect->anchoredPosition = home + Travel * (t - 0.5f);
        co_await Platform::WaitFrames(1);
        t += Platform::Time::DeltaTime() / duration;
    }
    Finish();
}

void UIShiny::Finish() {
    Platform::Graphic* glint = Glint.Get();
    if (!glint) return;
    glint->color.a = 0;
    if (Platform::RectTransform* rect = glint->GetRectTransform(); rect && homeKnown) rect->anchoredPosition = home;
}

void UIShiny::OnDisable() {
    if (sweep.IsRunning()) {
        StopRoutine(sweep);
        Finish();
    }
}

void UIShiny::Describe(Platform::FieldVisitor& f) {
    f("Glint", Glint);
    f("Duration", Duration);
    f("Travel", Travel);
    f("MaxAlpha", MaxAlpha);
}

}  // namespace Quillmere

/*
 * Runs interpolations as coroutines that hand their values to a callback instead of writing to a
 * target themselves. The three public routines differ in value type and in how they treat a
 * missing feedback, and share Step for the work. LerpVector3 adds starting and restarting on a
 * component, with the caller's handle keeping it to one run at a time.
 */
#include "game/ui/Lerper.h"

#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

namespace VeskPack::Help {
using Platform::Color;
using Platform::Vec3;

namespace {

// The one stepping rule behind the three public forms.
template <class T>
Platform::Routine Step(T startVal, T endVal, float speed, Platform::AnimationCurve curve, std::function<void(T)> feedback,
                       Lerper::EndFeedback endFeedback) {
    // Capturing by reference works across the waits because the by-value parameters and this
    // lambda live in the same coroutine frame. The empty check matters only to the Vec3 form; the
    // other two turn an empty feedback away earlier.
    auto report = [&](const T& value) {
        if (feedback) feedback(value);
    };
    float t = 0;
    report(startVal + (endVal - startVal) * curve.Evaluate(t));
    co_await Platform::WaitFrames(1);
    while (true) {
        t += Platform::Time::DeltaTime() * speed;
        // Reached only with a positive speed; at 2 it takes about half a second.
        if (t >= 1) {
            // Bypasses the curve, so one that does not finish at 1 still lands exactly on endVal.
            report(endVal);
            if (endFeedback) endFeedback();
            co_return;
        }
        report(startVal + (endVal - startVal) * curve.Evaluate(t));
        co_await Platform::WaitFrames(1);
    }
}

// form is kept as a bare pointer and must outlive the routine; both callers pass string literals.
Platform::Routine MissingFeedback(const char* form) {
    Platform::Log::Error(std::string("Lerper.") + form + " needs a feedback to report its values to");
    co_return;
}

}  // namespace

Platform::Routine Lerper::LerpFloatIE(float startVal, float endVal, float speed, Platform::AnimationCurve curve,
                                      std::function<void(float)> feedback, EndFeedback endFeedback) {
    if (!feedback) return MissingFeedback("LerpFloatIE");
    return Step<float>(startVal, endVal, speed, std::move(curve), std::move(feedback), std::move(endFeedback));
}

Platform::Routine Lerper::LerpVector3IE(Vec3 startVal, Vec3 endVal, float speed, Platform::AnimationCurve curve,
                                        std::function<void(Vec3)> feedback, EndFeedback endFeedback) {
    return Step<Vec3>(startVal, endVal, speed, std::move(curve), std::move(feedback), std::move(endFeedback));
}

Platform::Routine Lerper::LerpColorIE(Color startVal, Color endVal, float speed, Platform::AnimationCurve curve,
                                      std::function<void(Color)> feedback, EndFeedback endFeedback) {
    if (!feedback) return MissingFeedback("LerpColorIE");
    return Step<Color>(startVal, endVal, speed, std::move(curve), std::move(feedback), std::move(endFeedback));
}

void Lerper::LerpVector3(Platform::RoutineHandle& routine, Platform::Component& owner, Vec3 startVal, Vec3 endVal,
                         float speed, Platform::AnimationCurve curve, std::function<void(Vec3)> feedback,
                         EndFeedback endFeedback) {
    // Must come before the handle is overwritten, or the older run would keep reporting its values
    // beside the new one.
    owner.StopRoutine(routine);
    routine = owner.StartRoutine(LerpVector3IE(startVal, endVal, speed, std::move(curve), std::move(feedback),
                                               std::move(endFeedback)),
                                 "Lerper.LerpVector3");
}

}  // namespace VeskPack::Help

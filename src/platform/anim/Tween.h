#pragma once
// Tweens: a value moved from where it is to a target over a duration, eased, on the engine's
// frame time. A tween starts on the next frame (after its delay), reads its start value then,
// and is stepped by the TweenManager before the components' Updates.
//
//   Tween::Move(transform, {2, 3, 0}, 0.5f).SetEase(Ease::OutQuad).OnComplete([] { ... });
//   Tween::AnchorPosY(rect, 120, 0.3f).OnUpdate([this] { UpdateLevelStates(); });
//   Tween::Kill(rect->Object());  // every tween of that object
//
// A tween of a scene object or component dies quietly (no OnComplete) when its target is
// destroyed. Scaled time is the default; SetUnscaledTime() keeps a tween running while the
// game is paused by a time scale of 0. The handle is weak: using it after the tween ended
// does nothing.
#include <functional>
#include <memory>
#include <optional>

#include "platform/anim/AnimationCurve.h"
#include "platform/anim/Easing.h"
#include "platform/engine/Math.h"

namespace Platform {

class EngineObject;
class Transform;
class RectTransform;
class Image;
class Graphic;
class CanvasGroup;

enum class LoopType { Restart, Yoyo };

// The state of one running tween; owned by the TweenManager, read through a Tween handle.
struct TweenData {
    float duration = 0;
    float delay = 0;
    float elapsed = 0;           // inside the current loop
    int loops = 1;               // -1 repeats for ever
    int loopsDone = 0;
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;   // the usual default of tweening libraries
    std::optional<AnimationCurve> curve;  // replaces the ease when set
    bool unscaled = false;
    bool started = false;
    bool finished = false;       // completed or killed; swept by the manager
    const EngineObject* target = nullptr;  // for Kill(target); may be null
    std::shared_ptr<bool> life;  // the target's life token; null for tweens without a target
    std::function<void()> begin;           // reads the start value
    std::function<void(float)> apply;      // sets the value at an eased progress
    std::function<void()> onComplete;
    std::function<void()> onUpdate;

    bool TargetAlive() const { return !life || *life; }
    float Eased(float t) const { return curve ? curve->Evaluate(t) : Easing::Evaluate(ease, t); }
};

class Tween {
public:
    Tween() = default;
    explicit Tween(std::weak_ptr<TweenData> data) : data(std::move(data)) {}

    // ---- making tweens ----
    static Tween Move(Transform& t, Vec3 worldTarget, float duration);
    static Tween MoveLocal(Transform& t, Vec3 localTarget, float duration);
    static Tween MoveLocalX(Transform& t, float x, float duration);
    static Tween MoveLocalY(Transform& t, float y, float duration);
    static Tween Scale(Transform& t, Vec3 target, float duration);
    static Tween Scale(Transform& t, float uniform, float duration);
    static Tween Rotate(Transform& t, float worldDegrees, float duration);       // z rotation
    static Tween RotateLocal(Transform& t, float localDegrees, float duration);  // local euler z
    static Tween AnchorPos(RectTransform& r, Vec2 target, float duration);
    static Tween AnchorPosX(RectTransform& r, float x, float duration);
    static Tween AnchorPosY(RectTransform& r, float y, float duration);
    static Tween SizeDelta(RectTransform& r, Vec2 target, float duration);
    // Any value reached through a getter and a setter; owner (optional) ties the tween's life
    // to an object.
    static Tween To(std::function<float()> get, std::function<void(float)> set, float target, float duration,
                    const EngineObject* owner = nullptr);
    static Tween To(std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 target, float duration,
                    const EngineObject* owner = nullptr);
    static Tween To(std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 target, float duration,
                    const EngineObject* owner = nullptr);
    static Tween To(std::function<Color()> get, std::function<void(Color)> set, Color target, float duration,
                    const EngineObject* owner = nullptr);
    // The fill amount of an image-like thing (0..1), by getter and setter.
    static Tween FillAmount(std::function<float()> get, std::function<void(float)> set, float target, float duration,
                            const EngineObject* owner = nullptr);
    // Only the alpha of a colour; the other channels stay as they are while it runs.
    static Tween Fade(std::function<Color()> get, std::function<void(Color)> set, float alpha, float duration,
                      const EngineObject* owner = nullptr);
    // User-interface shorthands: an image's fill, a graphic's colour or alpha, a group's alpha.
    static Tween FillAmount(Image& image, float target, float duration);
    static Tween ColorTo(Graphic& graphic, Color target, float duration);
    static Tween Fade(Graphic& graphic, float alpha, float duration);
    static Tween Fade(CanvasGroup& group, float alpha, float duration);
    // Nothing but time: a delay with an OnComplete, or a driver for OnUpdate.
    static Tween Wait(float duration, const EngineObject* owner = nullptr);

    // Kills every tween of an object (a transform's tweens belong to its scene object).
    static int Kill(const EngineObject& target, bool complete = false);
    static int Kill(const Transform& t, bool complete = false);
    static int KillAll(bool complete = false);

    // ---- settings (each returns the handle for chaining) ----
    Tween& SetEase(Ease ease);
    Tween& SetEase(const AnimationCurve& curve);  // the curve's value at progress 0..1
    Tween& SetDelay(float seconds);
    Tween& SetUnscaledTime(bool unscaled = true);
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);  // -1 for ever
    Tween& OnComplete(std::function<void()> fn);  // once, when it ends by itself or Kill(true)
    Tween& OnUpdate(std::function<void()> fn);    // after every step that changed the value

    // ---- control ----
    // Stops the tween; with complete, it jumps to its end first and calls OnComplete.
    void Kill(bool complete = false);
    bool IsActive() const;  // running or waiting for its delay
    float Elapsed() const;  // seconds into the current loop
    float Duration() const;

private:
    std::shared_ptr<TweenData> Live() const;
    std::weak_ptr<TweenData> data;
};

}  // namespace Platform

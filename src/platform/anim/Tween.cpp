/*
 * Builds tweens and implements the handle that configures and stops them. Each value factory packs
 * a getter, a setter and an end value into closures on a shared record: begin captures the start
 * value, apply writes the blend for an eased progress. The record goes to the TweenManager, which
 * steps it on later frames, while the caller gets a weak handle. Settings and control calls on a
 * handle go through Live, so they do nothing once the tween has finished.
 */
#include "platform/anim/Tween.h"

#include <cmath>

#include "platform/anim/TweenManager.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"

namespace Platform {

namespace {

// Negative, infinite and NaN times become 0: no delay, or a tween that ends on its first step.
float SafeDuration(float d) { return std::isfinite(d) && d > 0 ? d : 0.0f; }

// One overload per value type lets Make stay generic. The float version does not clamp, so an ease
// that overshoots carries through: 0 to 10 at 1.1 gives 11.
float LerpValue(float a, float b, float t) { return Mathf::LerpUnclamped(a, b, t); }
Vec2 LerpValue(Vec2 a, Vec2 b, float t) { return Vec2::Lerp(a, b, t); }
Vec3 LerpValue(Vec3 a, Vec3 b, float t) { return Vec3::Lerp(a, b, t); }
Color LerpValue(Color a, Color b, float t) { return Color::Lerp(a, b, t); }

std::shared_ptr<TweenData> NewData(const EngineObject* target, float duration) {
    auto d = std::make_shared<TweenData>();
    d->duration = SafeDuration(duration);
    d->target = target;
    // Taken while the target is alive, so the manager can later tell that it is gone without
    // touching the pointer.
    if (target) d->life = target->LifeToken();
    return d;
}

// The start value is read when the tween starts, not when it is made.
template <class V>
Tween Make(const EngineObject* target, std::function<V()> get, std::function<void(V)> set, V end, float duration) {
    auto d = NewData(target, duration);
    // Shared by both closures: begin writes it and apply reads it on later steps, long after this
    // call has returned. Without a getter it keeps its value-initialised content, 0 for a float.
    auto start = std::make_shared<V>();
    d->begin = [get, start] {
        if (get) *start = get();
    };
    d->apply = [set, start, end](float e) {
        if (set) set(LerpValue(*start, end, e));
    };
    return TweenManager::Get().Add(std::move(d));
}

// Transform tweens reach the transform through the object each time: AddRectTransform
// replaces an object's transform.
template <class V>
Tween OnTransform(Transform& t, V (*get)(Transform&), void (*set)(Transform&, V), V end, float duration) {
    // The scene object is both what the closures capture and the tween's target, so its life token
    // covers the raw pointer and Kill by object finds the tween.
    SceneObject* o = &t.Object();
    return Make<V>(o, [o, get] { return get(o->GetTransform()); }, [o, set](V v) { set(o->GetTransform(), v); },
                   end, duration);
}

template <class V>
Tween OnRect(RectTransform& r, V (*get)(RectTransform&), void (*set)(RectTransform&, V), V end, float duration) {
    SceneObject* o = &r.Object();
    // Looked up on every use, since the object's transform can be replaced. If there is no
    // RectTransform, the start value is V{} and writes are skipped.
    auto rect = [o]() -> RectTransform* { return o->GetRectTransform(); };
    return Make<V>(o, [rect, get] { return rect() ? get(*rect()) : V{}; },
                   [rect, set](V v) {
                       if (rect()) set(*rect(), v);
                   },
                   end, duration);
}

}  // namespace

Tween Tween::Move(Transform& t, Vec3 target, float duration) {
    // V is named explicitly because a captureless lambda converts to a function pointer, but the
    // template argument cannot be deduced through that conversion.
    return OnTransform<Vec3>(t, [](Transform& x) { return x.Position(); },
                             [](Transform& x, Vec3 v) { x.SetPosition(v); }, target, duration);
}
Tween Tween::MoveLocal(Transform& t, Vec3 target, float duration) {
    return OnTransform<Vec3>(t, [](Transform& x) { return x.LocalPosition(); },
                             [](Transform& x, Vec3 v) { x.SetLocalPosition(v); }, target, duration);
}
Tween Tween::MoveLocalX(Transform& t, float x, float duration) {
    return OnTransform<float>(t, [](Transform& tr) { return tr.LocalPosition().x; },
                              [](Transform& tr, float v) {
                                  // The other axes are read afresh at each step, so a MoveLocalY
                                  // tween can run on the same object at the same time.
                                  Vec3 p = tr.LocalPosition();
                                  tr.SetLocalPosition({v, p.y, p.z});
                              },
                              x, duration);
}
Tween Tween::MoveLocalY(Transform& t, float y, float duration) {
    return OnTransform<float>(t, [](Transform& tr) { return tr.LocalPosition().y; },
                              [](Transform& tr, float v) {
                                  Vec3 p = tr.LocalPosition();
                                  tr.SetLocalPosition({p.x, v, p.z});
                              },
                              y, duration);
}
Tween Tween::Scale(Transform& t, Vec3 target, float duration) {
    return OnTransform<Vec3>(t, [](Transform& x) { return x.LocalScale(); },
                             [](Transform& x, Vec3 v) { x.SetLocalScale(v); }, target, duration);
}
Tween Tween::Scale(Transform& t, float uniform, float duration) {
    return Scale(t, Vec3{uniform, uniform, uniform}, duration);
}
Tween Tween::Rotate(Transform& t, float degrees, float duration) {
    // Angles are blended as plain numbers, with no shortest way round: a start reading of 350 and
    // a target of 10 pass through 180 at half progress.
    return OnTransform<float>(t, [](Transform& x) { return x.Rotation(); },
                              [](Transform& x, float v) { x.SetRotation(v); }, degrees, duration);
}
Tween Tween::RotateLocal(Transform& t, float degrees, float duration) {
    return OnTransform<float>(t, [](Transform& x) { return x.LocalEulerAngles().z; },
                              [](Transform& x, float v) {
                                  // The x and y angles are re-read at each step, so only z is
                                  // driven by this tween.
                                  Vec3 e = x.LocalEulerAngles();
                                  x.SetLocalEulerAngles({e.x, e.y, v});
                              },
                              degrees, duration);
}

Tween Tween::AnchorPos(RectTransform& r, Vec2 target, float duration) {
    return OnRect<Vec2>(r, [](RectTransform& x) { return x.anchoredPosition; },
                        [](RectTransform& x, Vec2 v) { x.anchoredPosition = v; }, target, duration);
}
Tween Tween::AnchorPosX(RectTransform& r, float x, float duration) {
    return OnRect<float>(r, [](RectTransform& t) { return t.anchoredPosition.x; },
                         [](RectTransform& t, float v) { t.anchoredPosition.x = v; }, x, duration);
}
Tween Tween::AnchorPosY(RectTransform& r, float y, float duration) {
    return OnRect<float>(r, [](RectTransform& t) { return t.anchoredPosition.y; },
                         [](RectTransform& t, float v) { t.anchoredPosition.y = v; }, y, duration);
}
Tween Tween::SizeDelta(RectTransform& r, Vec2 target, float duration) {
    return OnRect<Vec2>(r, [](RectTransform& x) { return x.sizeDelta; },
                        [](RectTransform& x, Vec2 v) { x.sizeDelta = v; }, target, duration);
}

Tween Tween::To(std::function<float()> get, std::function<void(float)> set, float target, float duration,
                const EngineObject* owner) {
    // Without an owner there is no life token, so whatever the getter and setter capture must
    // outlive the tween, or the tween must be killed first. The same holds for the other getter
    // and setter forms.
    return Make<float>(owner, std::move(get), std::move(set), target, duration);
}
Tween Tween::To(std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 target, float duration,
                const EngineObject* owner) {
    return Make<Vec2>(owner, std::move(get), std::move(set), target, duration);
}
Tween Tween::To(std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 target, float duration,
                const EngineObject* owner) {
    return Make<Vec3>(owner, std::move(get), std::move(set), target, duration);
}
Tween Tween::To(std::function<Color()> get, std::function<void(Color)> set, Color target, float duration,
                const EngineObject* owner) {
    return Make<Color>(owner, std::move(get), std::move(set), target, duration);
}
Tween Tween::FillAmount(std::function<float()> get, std::function<void(float)> set, float target, float duration,
                        const EngineObject* owner) {
    return Make<float>(owner, std::move(get), std::move(set), target, duration);
}

Tween Tween::Fade(std::function<Color()> get, std::function<void(Color)> set, float alpha, float duration,
                  const EngineObject* owner) {
    auto d = NewData(owner, duration);
    // Only the starting alpha is kept. The colour itself is fetched at each step, so changes made
    // to red, green or blue meanwhile are not overwritten.
    auto start = std::make_shared<float>(0.0f);
    d->begin = [get, start] {
        if (get) *start = get().a;
    };
    d->apply = [get, set, start, alpha](float e) {
        // Both functions are needed to change one channel; lacking either, the tween still runs
        // its time and makes its callbacks.
        if (!get || !set) return;
        Color c = get();
        c.a = Mathf::LerpUnclamped(*start, alpha, e);
        set(c);
    };
    return TweenManager::Get().Add(std::move(d));
}

// The component's life token guards these pointers: a destroyed target ends the tween first.
Tween Tween::FillAmount(Image& image, float target, float duration) {
    Image* i = &image;
    // The component is the target here, not its scene object, so a Kill by target must be given
    // the component to match this tween.
    return FillAmount([i] { return i->fillAmount; }, [i](float v) { i->fillAmount = v; }, target, duration, i);
}
Tween Tween::ColorTo(Graphic& graphic, Color target, float duration) {
    Graphic* g = &graphic;
    return To([g] { return g->color; }, [g](Color c) { g->color = c; }, target, duration, g);
}
Tween Tween::Fade(Graphic& graphic, float alpha, float duration) {
    Graphic* g = &graphic;
    return Fade([g] { return g->color; }, [g](Color c) { g->color = c; }, alpha, duration, g);
}
Tween Tween::Fade(CanvasGroup& group, float alpha, float duration) {
    CanvasGroup* c = &group;
    return To([c] { return c->alpha; }, [c](float v) { c->alpha = v; }, alpha, duration, c);
}

Tween Tween::Wait(float duration, const EngineObject* owner) {
    // With begin and apply left empty, a step only counts time and calls OnUpdate and OnComplete.
    auto d = NewData(owner, duration);
    d->ease = Ease::Linear;
    return TweenManager::Get().Add(std::move(d));
}

int Tween::Kill(const EngineObject& target, bool complete) { return TweenManager::Get().KillTarget(&target, complete); }
// Transform tweens are recorded under their scene object, so that is the target to look for.
int Tween::Kill(const Transform& t, bool complete) { return Kill(t.Object(), complete); }
int Tween::KillAll(bool complete) { return TweenManager::Get().KillAll(complete); }

// Null for an empty handle, a record already swept, or one that is finished but still waiting for
// the sweep. The returned pointer keeps the record alive while the caller uses it.
std::shared_ptr<TweenData> Tween::Live() const {
    auto d = data.lock();
    return d && !d->finished ? d : nullptr;
}

Tween& Tween::SetEase(Ease ease) {
    if (auto d = Live()) {
        d->ease = ease;
        // A curve takes precedence over the ease in Eased, so it must be cleared for the new ease
        // to have effect.
        d->curve.reset();
    }
    return *this;
}
Tween& Tween::SetEase(const AnimationCurve& curve) {
    // The curve is copied into the record, so the caller's may go away.
    if (auto d = Live()) d->curve = curve;
    return *this;
}
Tween& Tween::SetDelay(float seconds) {
    // The manager counts this field down, so a new value replaces the remaining wait. Once the
    // start value has been read, the call is ignored.
    if (auto d = Live(); d && !d->started) d->delay = SafeDuration(seconds);
    return *this;
}
Tween& Tween::SetUnscaledTime(bool unscaled) {
    if (auto d = Live()) d->unscaled = unscaled;
    return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type) {
    if (auto d = Live()) {
        // Any negative count is stored as -1, for ever; 0 becomes 1, so the tween plays at least
        // once.
        d->loops = loops < 0 ? -1 : std::max(loops, 1);
        d->loopType = type;
    }
    return *this;
}
Tween& Tween::OnComplete(std::function<void()> fn) {
    // There is one slot, so a second call replaces the earlier callback.
    if (auto d = Live()) d->onComplete = std::move(fn);
    return *this;
}
Tween& Tween::OnUpdate(std::function<void()> fn) {
    if (auto d = Live()) d->onUpdate = std::move(fn);
    return *this;
}

void Tween::Kill(bool complete) {
    // The local pointer holds the record through the call, since the manager's sweep may drop its
    // own reference to it.
    if (auto d = Live()) TweenManager::Get().Kill(*d, complete);
}
bool Tween::IsActive() const { return Live() != nullptr; }
float Tween::Elapsed() const {
    auto d = Live();
    // Reads 0 during the delay and again once the tween has finished.
    return d ? d->elapsed : 0.0f;
}
float Tween::Duration() const {
    auto d = Live();
    return d ? d->duration : 0.0f;
}

}  // namespace Platform

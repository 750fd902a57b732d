/*
 * Describes clip documents and poses an object tree from them. Apply resolves each path from the
 * root, evaluates the curve or picks the sprite key, and hands the value to AnimationBindings.
 * That tries the built-in transform and activity properties first, then the setters other modules
 * registered. Events are only stored here; Apply does not fire them.
 */
#include "platform/anim/AnimationClip.h"

#include <map>

#include "platform/anim/CurveFields.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"

namespace Platform {

QM_REGISTER_ASSET(AnimationClip);

namespace {
// A multimap lets several setters share a property name, and equal names keep their registration
// order. The function-local static exists by the first call, so static initialisers in other
// source files can register in whatever order they run.
std::multimap<std::string, AnimationBindings::FloatSetter>& FloatSetters() {
    static std::multimap<std::string, AnimationBindings::FloatSetter> m;
    return m;
}
std::vector<AnimationBindings::SpriteSetter>& SpriteSetters() {
    static std::vector<AnimationBindings::SpriteSetter> v;
    return v;
}

// Transform and activity: every object has them.
bool ApplyBuiltIn(SceneObject& o, const std::string& property, float value) {
    Transform& t = o.GetTransform();
    if (property == "active") {
        // A curve has only floats, so activity switches at the halfway point: 0.5 is still
        // inactive, 0.51 is active.
        o.SetActive(value > 0.5f);
        return true;
    }
    size_t dot = property.find('.');
    if (dot == std::string::npos) {
        // A bare "rotation" sets the z angle; x and y are read back and kept.
        if (property == "rotation") {
            Vec3 e = t.LocalEulerAngles();
            e.z = value;
            t.SetLocalEulerAngles(e);
            return true;
        }
        return false;
    }
    std::string group = property.substr(0, dot);
    // Exactly one character may follow the dot: "position.x" has size 10 and its dot at 8, so the
    // axis is 'x', while "position.xy" yields '?'.
    char axis = property.size() == dot + 2 ? property[dot + 1] : '?';
    auto set = [&](Vec3 v) {
        if (axis == 'x') v.x = value;
        else if (axis == 'y') v.y = value;
        else if (axis == 'z') v.z = value;
        return v;
    };
    // Refusing other suffixes here lets a name such as "color.r" go on to the registered setters.
    if (axis != 'x' && axis != 'y' && axis != 'z') return false;
    if (group == "position") t.SetLocalPosition(set(t.LocalPosition()));
    else if (group == "rotation") t.SetLocalEulerAngles(set(t.LocalEulerAngles()));
    else if (group == "scale") t.SetLocalScale(set(t.LocalScale()));
    else if (group == "anchoredPosition" && o.GetRectTransform()) {
        Vec3 p = set({o.GetRectTransform()->anchoredPosition, 0});
        o.GetRectTransform()->anchoredPosition = p.XY();
    } else if (group == "sizeDelta" && o.GetRectTransform()) {
        Vec3 p = set({o.GetRectTransform()->sizeDelta, 0});
        o.GetRectTransform()->sizeDelta = p.XY();
    } else return false;
    return true;
}
}  // namespace

void AnimationBindings::RegisterFloat(const std::string& property, FloatSetter setter) {
    FloatSetters().emplace(property, std::move(setter));
}
void AnimationBindings::RegisterSprite(SpriteSetter setter) { SpriteSetters().push_back(std::move(setter)); }

bool AnimationBindings::ApplyFloat(SceneObject& o, const std::string& property, float value) {
    if (ApplyBuiltIn(o, property, value)) return true;
    auto [b, e] = FloatSetters().equal_range(property);
    // A setter that returns false passes the object on to the next; the first to accept it ends
    // the search.
    for (auto it = b; it != e; ++it)
        if (it->second(o, value)) return true;
    return false;
}

bool AnimationBindings::ApplySprite(SceneObject& o, const std::string& sprite) {
    for (auto& s : SpriteSetters())
        if (s(o, sprite)) return true;
    return false;
}

void ClipCurve::Describe(FieldVisitor& f) {
    f("path", path);
    f.Required("property", property);
    f.Required("curve", curve);
}
void SpriteKey::Describe(FieldVisitor& f) {
    f("time", time);
    f.Required("sprite", sprite);
}
void ClipSpriteTrack::Describe(FieldVisitor& f) {
    f("path", path);
    f("keys", keys);
}
void ClipEvent::Describe(FieldVisitor& f) {
    f("time", time);
    f.Required("function", function);
}

void AnimationClip::Describe(FieldVisitor& f) {
    f("length", length);
    f("loop", loop);
    f("curves", curves);
    f("sprites", sprites);
    f("events", events);
}

void AnimationClip::Apply(SceneObject& root, float t) const {
    for (const ClipCurve& c : curves) {
        SceneObject* target = c.path.empty() ? &root : root.Find(c.path);
        if (!target) continue;  // a missing child is simply not animated, as designers expect
        AnimationBindings::ApplyFloat(*target, c.property, c.curve.Evaluate(t));
    }
    for (const ClipSpriteTrack& track : sprites) {
        SceneObject* target = track.path.empty() ? &root : root.Find(track.path);
        if (!target || track.keys.empty()) continue;
        // Starting from the first key shows its sprite even before its time. The last listed key
        // that has been reached wins, so keys belong in time order: with keys at 0 and 0.5, t =
        // 0.4 gives the first and t = 0.5 the second.
        const SpriteKey* current = &track.keys.front();
        for (const SpriteKey& k : track.keys)
            if (k.time <= t + 1e-6f) current = &k;
        AnimationBindings::ApplySprite(*target, current->sprite);
    }
}

}  // namespace Platform

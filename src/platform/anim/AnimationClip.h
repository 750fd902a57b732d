#pragma once
// An animation clip: curves over time that drive properties of an object tree, sprite swaps
// and events that call a named method on the components of an animated object. Clips are
// data-asset documents:
//   {"type": "AnimationClip", "name": "Door.Open", "length": 1, "loop": false,
//    "curves":  [{"path": "Leaf", "property": "rotation.z", "curve": [[0, 0], [1, 90]]}],
//    "sprites": [{"path": "", "keys": [{"time": 0, "sprite": "door_closed"}, {"time": 0.5, "sprite": "door_open"}]}],
//    "events":  [{"time": 1, "function": "OnOpened"}]}
// A path is relative to the animator's object ("" is the object itself).
#include <functional>
#include <string>
#include <vector>

#include "platform/anim/AnimationCurve.h"
#include "platform/assets/DataAsset.h"

namespace Platform {

class SceneObject;

struct ClipCurve {
    std::string path;
    std::string property;  // "position.x", "rotation.z", "scale.y", "active", "color.a", "alpha", ...
    AnimationCurve curve;
    void Describe(FieldVisitor& f);
};

struct SpriteKey {
    float time = 0;
    std::string sprite;
    void Describe(FieldVisitor& f);
};

struct ClipSpriteTrack {
    std::string path;
    std::vector<SpriteKey> keys;
    void Describe(FieldVisitor& f);
};

struct ClipEvent {
    float time = 0;
    std::string function;
    void Describe(FieldVisitor& f);
};

class AnimationClip : public DataAsset {
public:
    QM_TYPE(AnimationClip)
    float length = 1;
    bool loop = false;
    std::vector<ClipCurve> curves;
    std::vector<ClipSpriteTrack> sprites;
    std::vector<ClipEvent> events;

    void Describe(FieldVisitor& f) override;
    // Sets every animated property of the tree under root to its value at clip time t.
    void Apply(SceneObject& root, float t) const;
};

// Properties that clips may animate. The engine knows transform and activity; the render and
// UI modules add colour, alpha and sprite bindings for their components.
class AnimationBindings {
public:
    // Returns false when the object has nothing the property applies to.
    using FloatSetter = std::function<bool(SceneObject&, float)>;
    using SpriteSetter = std::function<bool(SceneObject&, const std::string&)>;
    static void RegisterFloat(const std::string& property, FloatSetter setter);
    static void RegisterSprite(SpriteSetter setter);
    static bool ApplyFloat(SceneObject& object, const std::string& property, float value);
    static bool ApplySprite(SceneObject& object, const std::string& sprite);
};

}  // namespace Platform

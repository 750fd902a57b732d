#pragma once
// Scene components for paths: SplineComputer holds a spline in its object's local space;
// SplineFollower moves its own object along one at a follow speed and reports and sets its
// position as a fraction of the path (0..1).
#include "platform/anim/Spline.h"
#include "platform/assets/Field.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"

QM_ENUM_NAMES(Platform::SplineType, {Platform::SplineType::CatmullRom, "CatmullRom"},
              {Platform::SplineType::Bezier, "Bezier"}, {Platform::SplineType::Linear, "Linear"});

namespace Platform {

class SplineComputer : public Component {
public:
    QM_TYPE(SplineComputer)
    SplineType type = SplineType::CatmullRom;
    bool closed = false;
    std::vector<Vec3> points;        // local positions
    std::vector<Vec3> handlesIn;     // Bezier only, offsets
    std::vector<Vec3> handlesOut;

    void Describe(FieldVisitor& f) override;
    void OnAfterLoad() override { Rebuild(); }
    // Rebuilds the spline after points changed in code.
    void Rebuild();
    const Spline& LocalSpline() const { return spline; }
    Vec3 EvaluateWorld(float fraction) const;
    float WorldLength() const;  // length scaled by the object's uniform scale

private:
    Spline spline;
};

class SplineFollower : public Component {
public:
    QM_TYPE(SplineFollower)
    Ref<SplineComputer> spline;
    float followSpeed = 1;      // world units per second; negative runs backwards
    bool follow = true;         // moves every frame while true
    bool rotateToDirection = false;
    float startPercent = 0;     // fraction at start, 0..1
    // Raised on the frame an open path's end is reached.
    Event<> EndReached;

    void Describe(FieldVisitor& f) override;
    void Start() override;
    void Update() override;
    float GetPercent() const { return state.Fraction(); }
    void SetPercent(float fraction);  // moves the object there at once
    void Move(float dt);

private:
    void Place();
    PathFollowerState state;
    bool atEnd = false;
};

}  // namespace Platform

/*
 * Moves objects along a path that lives in another object's local space. The path component joins
 * its parallel lists into a spline and maps evaluated points to world space. The follower stores
 * just a fraction of the path: each step advances it, then position and optional rotation are
 * derived from it. Edits to the lists or flags show only after Rebuild.
 */
#include "platform/anim/SplineFollower.h"

#include <cmath>

#include "platform/assets/Field.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"

namespace Platform {

QM_REGISTER_COMPONENT(SplineComputer);
QM_REGISTER_COMPONENT(SplineFollower);

void SplineComputer::Describe(FieldVisitor& f) {
    f("type", type);
    f("closed", closed);
    f("points", points);
    f("handlesIn", handlesIn);
    f("handlesOut", handlesOut);
}

// Handles pair with points by index; a point without one keeps a default-constructed handle, and
// surplus handles are ignored.
void SplineComputer::Rebuild() {
    std::vector<SplinePoint> pts;
    for (size_t i = 0; i < points.size(); ++i) {
        SplinePoint p;
        p.position = points[i];
        if (i < handlesIn.size()) p.handleIn = handlesIn[i];
        if (i < handlesOut.size()) p.handleOut = handlesOut[i];
        pts.push_back(p);
    }
    spline = Spline(type, std::move(pts), closed);
}

Vec3 SplineComputer::EvaluateWorld(float fraction) const { return GetTransform().TransformPoint(spline.Evaluate(fraction)); }

float SplineComputer::WorldLength() const {
    Vec3 s = GetTransform().LossyScale();
    // Geometric mean of the x and y scales, so 2 and 8 give a factor of 4; a mirrored axis counts
    // by its size.
    return spline.Length() * std::sqrt(std::fabs(s.x * s.y));
}

void SplineFollower::Describe(FieldVisitor& f) {
    f("spline", spline);
    f("followSpeed", followSpeed);
    f("follow", follow);
    f("rotateToDirection", rotateToDirection);
    f("startPercent", startPercent);
}

void SplineFollower::Start() {
    if (spline) state.SetFraction(startPercent, spline->LocalSpline().Closed());
    Place();
}

void SplineFollower::Update() {
    if (follow) Move(Time::DeltaTime());
}

void SplineFollower::SetPercent(float fraction) {
    state.SetFraction(fraction, spline && spline->LocalSpline().Closed());
    atEnd = false;
    Place();
}

void SplineFollower::Move(float dt) {
    if (!spline) return;
    bool hit = state.Advance(followSpeed, dt, spline->WorldLength(), spline->LocalSpline().Closed());
    Place();
    // An open path reports a hit on every step that pushes against its end, so atEnd limits the
    // event to the first. It is set before raising, so a handler that calls SetPercent can clear
    // it.
    if (hit && !atEnd) {
        atEnd = true;
        EndReached.Raise();
    } else if (!hit) {
        atEnd = false;
    }
}

void SplineFollower::Place() {
    if (!spline) return;
    Vec3 p = spline->EvaluateWorld(state.Fraction());
    // The object keeps its own z.
    GetTransform().SetPosition({p.x, p.y, GetTransform().Position().z});
    if (rotateToDirection) {
        Vec3 t = spline->LocalSpline().Tangent(state.Fraction());
        if (t.x != 0 || t.y != 0) GetTransform().SetRotation(std::atan2(t.y, t.x) * Rad2Deg + spline->GetTransform().Rotation());
    }
}

}  // namespace Platform

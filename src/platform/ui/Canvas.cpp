/*
 * Sizes canvases to the screen, decides which of them sort on their own, and walks their objects
 * for drawing. A size change reaches the outermost canvases through RefreshAll, which
 * SyncScreenSize calls when Screen's size differs from the one last applied; a canvas enabled in
 * between sizes itself in OnEnable. SortedRootCanvases gives the drawing order, and Walk then
 * visits each canvas's own part of the hierarchy.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/assets/Field.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/render/Screen.h"

QM_ENUM_NAMES(Platform::Canvas::ScaleMode, {Platform::Canvas::ScaleMode::ConstantPixelSize, "ConstantPixelSize"},
              {Platform::Canvas::ScaleMode::ScaleWithScreenSize, "ScaleWithScreenSize"});

namespace Platform {
QM_REGISTER_COMPONENT(Canvas);

namespace {
// The screen size the canvases were last laid out for.
Vec2 appliedScreen{0, 0};

// Finds the nearest enabled canvas strictly above the object; disabled ones are passed over, so a
// canvas below one can count as outermost.
Canvas* ParentCanvas(const SceneObject& o) {
    for (SceneObject* p = o.Parent(); p; p = p->Parent())
        if (auto* c = p->GetComponent<Canvas>(); c && c->Enabled()) return c;
    return nullptr;
}

void WalkObject(SceneObject& o, const CanvasGroup::State& above, const Canvas::WalkEnter& enter,
                const Canvas::WalkLeave& leave) {
    // The folded state is handed down, so each object adds only its own groups instead of climbing
    // to the top again.
    CanvasGroup::State s = CanvasGroup::FoldObject(above, o);
    enter(o, s);
    for (size_t i = 0; i < o.ChildCount(); ++i) {
        SceneObject* child = o.Child(i);
        if (!child || !child->IsActiveInHierarchy() || child->IsDestroyed()) continue;
        // Such a canvas is listed by SortedRootCanvases and walked on its own; entering it here
        // would visit its objects twice.
        if (auto* c = child->GetComponent<Canvas>(); c && c->Enabled() && c->overrideSorting) continue;
        WalkObject(*child, s, enter, leave);
    }
    if (leave) leave(o);
}
}  // namespace

void Canvas::Walk(const WalkEnter& enter, const WalkLeave& leave) const {
    if (!Object().IsActiveInHierarchy()) return;
    // Starts from the groups above the canvas, so a nested canvas that sorts on its own still
    // follows them.
    CanvasGroup::State above = Object().Parent() ? CanvasGroup::Effective(*Object().Parent()) : CanvasGroup::State{};
    WalkObject(Object(), above, enter, leave);
}

void Canvas::Describe(FieldVisitor& f) {
    f("sortingOrder", sortingOrder);
    f("overrideSorting", overrideSorting);
    f("scaleMode", scaleMode);
    f("referenceResolution", referenceResolution);
    f("matchWidthOrHeight", matchWidthOrHeight);
    f("scaleFactor", scaleFactor);
}

void Canvas::OnEnable() {
    if (!ParentCanvas(Object())) ApplyScreenSize(Screen::Size());
}

bool Canvas::IsRootCanvas() const { return overrideSorting || !ParentCanvas(Object()); }

// The climb ends because a canvas that is not a root has an enabled canvas above it.
Canvas* Canvas::RootCanvas() const {
    Canvas* c = const_cast<Canvas*>(this);
    while (!c->IsRootCanvas()) c = ParentCanvas(c->Object());
    return c;
}

int Canvas::EffectiveSortingOrder() const {
    const Canvas* c = this;
    while (!c->IsRootCanvas()) c = ParentCanvas(c->Object());
    return c->sortingOrder;
}

float Canvas::ComputeScale(ScaleMode mode, Vec2 screen, Vec2 reference, float match, float constantFactor) {
    if (mode == ScaleMode::ConstantPixelSize) return constantFactor > 0 ? constantFactor : 1;
    // A scale of 1 for empty sizes avoids dividing by zero and taking the logarithm of zero or
    // less.
    if (reference.x <= 0 || reference.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
    float logW = std::log2(screen.x / reference.x);
    float logH = std::log2(screen.y / reference.y);
    // Twice the reference width at equal height gives logs 1 and 0; a match of 0.5 yields 2^0.5,
    // about 1.41.
    return std::pow(2.0f, Mathf::Lerp(logW, logH, match));
}

void Canvas::ApplyScreenSize(Vec2 screen) {
    if (ParentCanvas(Object())) return;  // nested canvases follow their parent
    appliedScale = ComputeScale(scaleMode, screen, referenceResolution, matchWidthOrHeight, scaleFactor);
    RectTransform& rt = Object().GetRectTransform() ? *Object().GetRectTransform() : Object().AddRectTransform();
    rt.anchorMin = rt.anchorMax = {0.5f, 0.5f};
    rt.pivot = {0.5f, 0.5f};
    // The size is in canvas units: a 540x960 screen at scale 0.5 gives 1080x1920, which the local
    // scale below brings back to screen pixels.
    rt.sizeDelta = screen / appliedScale;
    rt.anchoredPosition = {};
    // With a centred pivot, half the screen puts the bottom-left corner at the origin, as
    // ScreenToCanvas expects.
    rt.SetLocalPosition({screen * 0.5f, 0});
    rt.SetLocalEulerAngles({});
    rt.SetLocalScale({appliedScale, appliedScale, 1});
}

void Canvas::SetScreenSize(Vec2 pixels) {
    // A size that is not positive leaves Screen alone, but the canvases are still laid out again.
    if (pixels.x > 0 && pixels.y > 0) Screen::SetSize(static_cast<int>(std::lround(pixels.x)), static_cast<int>(std::lround(pixels.y)));
    RefreshAll();
}

Vec2 Canvas::ScreenSize() { return Screen::Size(); }

void Canvas::RefreshAll() {
    // Recorded before the engine check, so SyncScreenSize sees the size as handled even when there
    // is no engine.
    appliedScreen = Screen::Size();
    if (!Engine::Current()) return;
    for (Canvas* c : FindObjectsOfType<Canvas>())
        if (c->Enabled()) c->ApplyScreenSize(appliedScreen);
}

void Canvas::SyncScreenSize() {
    if (Screen::Size() != appliedScreen) RefreshAll();
}

std::vector<Canvas*> Canvas::SortedRootCanvases() {
    std::vector<Canvas*> out;
    if (!Engine::Current()) return out;
    for (Canvas* c : FindObjectsOfType<Canvas>())
        if (c->IsActiveAndEnabled() && c->IsRootCanvas()) out.push_back(c);
    std::stable_sort(out.begin(), out.end(),
                     [](Canvas* a, Canvas* b) { return a->EffectiveSortingOrder() < b->EffectiveSortingOrder(); });
    return out;
}

}  // namespace Platform

#pragma once
// A hidden object drawn in the scene by a sprite renderer. The renderer is on only while the
// object is Available. When the game's fade is switched on (HOAlphaAppearSpeed > 0), an object
// that is shown more than 3 seconds into the episode (by the cluster system) fades in along
// HOAlphaAppearCurve, and tools may target it only once it is more than half visible.
#include "game/episodes/HiddenObjectBehaviour.h"
#include "platform/engine/Routine.h"
#include "platform/render/SpriteRenderer.h"

namespace Quillmere {

class EpisodeClasterSystem;

class SpriteHiddenObject : public HiddenObjectBehaviour {
public:
    QM_TYPE(SpriteHiddenObject)
    ~SpriteHiddenObject() override;

    Platform::Ref<Platform::SpriteRenderer> SpriteRenderer;

    SpritePtr GetSprite() const override;
    void OnStateChanged(States state) override;
    // The base rule; and unless it waits for a spawner, more than half of its full opacity.
    bool IsActive() const override;
    // The object's place as seen through the UI camera: its position in the scene camera's
    // space scaled by (UI camera size / scene camera size), with that factor times its x scale.
    TransformDataForDummy GetTransformDataForDummy() const override;

    void OnEnable() override;
    void OnDisable() override;
    void Describe(Platform::FieldVisitor& f) override;

    // The picture's full opacity, captured on the first enable (-1 until then).
    float EndAlpha() const { return _endAlpha; }
    bool IsFading() const { return cor.IsRunning(); }

    // The cluster system that decides whether this object shows, and the index of its cell
    // (none: nullptr, -1). It is told whenever the object is shown, hidden or goes away by any
    // path, so that it never trusts a stale picture of the cell.
    void WatchedBy(EpisodeClasterSystem* system, int cell);

protected:
    // Tells the watching cluster system, if any, that this object's activity changed.
    void TellClaster();

    float _endAlpha = -1;
    Platform::RoutineHandle cor;
    Platform::Ref<EpisodeClasterSystem> claster;
    int clasterCell = -1;

private:
    Platform::Routine FadeIn();
};

}  // namespace Quillmere

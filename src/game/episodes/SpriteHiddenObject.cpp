/*
 * Shows a scene object through its sprite renderer, fades it in and reports its activity to a
 * watching cluster system. OnEnable captures the full opacity and starts FadeIn; IsActive compares
 * the renderer's current alpha with that captured value. Enabling, disabling and destruction all
 * go through TellClaster, which reaches a system only after WatchedBy has set one.
 */
#include "game/episodes/SpriteHiddenObject.h"

#include "game/core/GameManager.h"
#include "game/episodes/EpisodeClasterSystem.h"
#include "game/episodes/HiddenObjectHelper.h"
#include "game/episodes/Level.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/engine/Time.h"
#include "platform/render/Camera.h"

namespace Quillmere {
QM_REGISTER_COMPONENT(SpriteHiddenObject);

// Objects present when an episode starts appear at once, even with the fade on.
static constexpr float NoFadeLiveTime = 3;

SpritePtr SpriteHiddenObject::GetSprite() const {
    Platform::SpriteRenderer* renderer = SpriteRenderer.Get();
    return renderer ? renderer->sprite : nullptr;
}

void SpriteHiddenObject::OnStateChanged(States state) {
    if (Platform::SpriteRenderer* renderer = SpriteRenderer.Get()) renderer->SetEnabled(state == States::Available);
}

bool SpriteHiddenObject::IsActive() const {
    if (!HiddenObjectBehaviour::IsActive()) return false;
    // An object that starts out waiting for a spawner skips the opacity test, matching FadeIn,
    // which shows it at full opacity at once.
    if (defaultState == States::NotAvailable) return true;
    Platform::SpriteRenderer* renderer = SpriteRenderer.Get();
    // Without a captured full opacity there is nothing to compare with: the object counts as shown.
    if (!renderer || _endAlpha <= 0) return true;
    // With a captured opacity of 0.8, an alpha of 0.4 gives exactly 0.5 and is refused, while 0.48
    // gives 0.6 and passes.
    return renderer->color.a / _endAlpha > 0.5f;
}

TransformDataForDummy SpriteHiddenObject::GetTransformDataForDummy() const {
    const Platform::Camera* sceneCamera = HiddenObjectHelper::SceneCamera();
    const Platform::Camera* uiCamera = HiddenObjectHelper::UiCamera();
    // The zero test protects the division below; without both cameras the result is default data.
    if (!sceneCamera || !uiCamera || sceneCamera->orthographicSize == 0) return {};
    // With a UI size of 5 and a scene size of 10, k is 0.5: a local x of 4 becomes 2, and an x
    // scale of 1.2 becomes 0.6.
    float k = uiCamera->orthographicSize / sceneCamera->orthographicSize;
    Platform::Vec3 local = sceneCamera->GetTransform().InverseTransformPoint(GetTransform().Position());
    return {local * k, k * GetTransform().LossyScale().x};
}

// Its memory goes whether or not Awake ever ran: the cell must not count on it any more.
SpriteHiddenObject::~SpriteHiddenObject() { TellClaster(); }

void SpriteHiddenObject::WatchedBy(EpisodeClasterSystem* system, int cell) {
    claster = system;
    clasterCell = system ? cell : -1;
}

void SpriteHiddenObject::TellClaster() {
    if (EpisodeClasterSystem* system = claster.Get()) system->ObjectChanged(clasterCell);
}

void SpriteHiddenObject::OnEnable() {
    TellClaster();
    Platform::SpriteRenderer* renderer = SpriteRenderer.Get();
    // Captured before the speed test, so the half-visible rule has a reference even with the fade off.
    if (_endAlpha < -0.5f && renderer) _endAlpha = renderer->color.a;
    GameManager* game = GameManager::Instance();
    if (!game || game->HOAlphaAppearSpeed <= 0 || !renderer) return;
    // Stops an earlier fade, so that two routines never write the alpha at the same time.
    StopRoutine(cor);
    cor = StartRoutine(FadeIn(), "FadeIn");
}

void SpriteHiddenObject::OnDisable() {
    TellClaster();
    StopRoutine(cor);
}

Platform::Routine SpriteHiddenObject::FadeIn() {
    Platform::SpriteRenderer* renderer = SpriteRenderer.Get();
    if (!renderer) co_return;
    if (defaultState == States::NotAvailable) {
        HiddenObjectHelper::SetAlpha(renderer, _endAlpha);
        co_return;
    }
    HiddenObjectHelper::SetAlpha(renderer, 0);
    Level* level = Level::Of(*this);
    // The limit is inclusive: at exactly 3 seconds the object still appears at once.
    if (!level || level->CurrentLiveTime() <= NoFadeLiveTime) {
        HiddenObjectHelper::SetAlpha(renderer, _endAlpha);
        co_return;
    }
    float t = 0;
    while (t < 1) {
        GameManager* game = GameManager::Instance();
        if (!game) break;
        HiddenObjectHelper::SetAlpha(renderer, game->HOAlphaAppearCurve.Evaluate(t) * _endAlpha);
        // Speed is the share of the curve covered per second: at speed 2 and 0.1 second frames, t
        // grows by 0.2 and the fade takes five frames.
        t += Platform::Time::DeltaTime() * game->HOAlphaAppearSpeed;
        co_await Platform::WaitFrames(1);
        // Fetched again because the renderer may have gone during the wait.
        renderer = SpriteRenderer.Get();
        if (!renderer) co_return;
    }
    // Sets the exact final value, since t can step past 1 without the curve's end being drawn. A
    // missing GameManager also ends here, leaving the object fully shown.
    HiddenObjectHelper::SetAlpha(renderer, _endAlpha);
}

void SpriteHiddenObject::Describe(Platform::FieldVisitor& f) {
    HiddenObjectBehaviour::Describe(f);
    f("SpriteRenderer", SpriteRenderer);
}

}  // namespace Quillmere

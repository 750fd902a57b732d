#pragma once
// The smoke of a low-visibility episode, on the episode's root: the view is clear for the
// first PopUpBeforeLowVisOpenTime seconds of running play, then smoky for ActiveTime seconds,
// clear for DisableTime seconds, and so on (LowVisibilityManager::RemoteData). The clock runs
// only while play runs; a timer that has run out switches even while play is locked. Each
// change sets the animator bool "Activated" on SmokeAnimator and every animator of Smokes and
// is announced on the event hub (LowVisibilityStateChanged). The rhythm runs even when the
// remote switch is off; the rest of the game then ignores the component.
//
// Document form:
//   {"type": "EpisodeLowVisibility", "SmokeAnimator": {"ref": 12}, "Smokes": [{"ref": 14}]}
#include <vector>

#include "game/episodes/EpisodeSeams.h"
#include "platform/anim/Animator.h"
#include "platform/engine/Component.h"

namespace Quillmere {

class EpisodeLowVisibility : public Platform::Component, public IEpisodeLowVisibility {
public:
    QM_TYPE(EpisodeLowVisibility)

    // The animator bool that shows (true) or hides (false) the smoke.
    static constexpr const char* ActivatedParameter = "Activated";

    Platform::Ref<Platform::Animator> SmokeAnimator;          // optional
    std::vector<Platform::Ref<Platform::Animator>> Smokes;    // optional

    float timer() const override { return _timer; }
    bool isSmokeActivated() const override { return _isSmokeActivated; }

    // Switches the smoke on (true) or off (false) and starts the time to the next change.
    virtual void ChangeState(bool state);

    void Start() override;
    void Update() override;
    void Describe(Platform::FieldVisitor& f) override;

protected:
    float _timer = 0;
    bool _isSmokeActivated = false;
};

}  // namespace Quillmere

/*
 * Maps a tapped interactive to one of four serialized sounds by testing its runtime type, and
 * plays the match when the event hub reports a press. Start subscribes through
 * EventsManager::Instance(), so the hub must exist by then; the stored token keeps the link until
 * OnDestroy resets it.
 */
#include "game/camera/AudioOnInteractiveClick.h"

#include "game/core/EventsManager.h"
#include "game/episodes/HiddenObjectBehaviour.h"
#include "game/episodes/LogicTaskSpawner.h"
#include "game/episodes/MultiSpawner.h"
#include "game/episodes/OnceSpawner.h"
#include "platform/assets/TypeRegistry.h"

namespace Quillmere {
QM_REGISTER_COMPONENT(AudioOnInteractiveClick);

VeskPack::Audio::AudioField* AudioOnInteractiveClick::SoundFor(IInteractive* clicked) {
    if (!clicked) return nullptr;
    // The casts run in order and the first match wins, which matters for a class that derives from
    // more than one of these types.
    if (dynamic_cast<MultiSpawner*>(clicked)) return &On_ak_Click;
    if (dynamic_cast<LogicTaskSpawner*>(clicked)) return &On_LogicTask_Click;
    if (dynamic_cast<OnceSpawner*>(clicked)) return &On_aa_Click;
    if (dynamic_cast<HiddenObjectBehaviour*>(clicked)) return &On_item_Click;
    return nullptr;
}

void AudioOnInteractiveClick::OnInteractiveDown(IInteractive* clicked) {
    if (VeskPack::Audio::AudioField* sound = SoundFor(clicked)) sound->Play(1.0f);
}

void AudioOnInteractiveClick::Start() {
    interactiveDown = EventsManager::Instance()->InteractiveDown.Add([this](IInteractive* i) { OnInteractiveDown(i); });
}

void AudioOnInteractiveClick::Describe(Platform::FieldVisitor& f) {
    f("On_ak_Click", On_ak_Click);
    f("On_aa_Click", On_aa_Click);
    f("On_item_Click", On_item_Click);
    f("On_LogicTask_Click", On_LogicTask_Click);
}

}  // namespace Quillmere

#pragma once
// A prop that the player taps once (a chest, a bush): its play animation runs and, at its end,
// reveals one hidden object (NotAvailable -> Available, without a WillAvailable phase).
//   NULL -> NotPlayedYet (episode Init) -> IsPlaying (tap or ForcePlayAnimation)
//        -> Played (end of the play animation, a restore, or its object's collection when
//           DisableDummyOnCollectedObject)
// The prop's Animator sits on the same scene object and has the states "Base Layer." +
// idleAnimName and "Base Layer." + playAnimName; the play clip ends with the animation event
// "OnEndAnimation". A played prop restored from a save shows the play state's last pose.
// The state is saved as {"S":n}.
//
// Document form:
//   {"type": "OnceSpawner", "Animator": {"ref": 11}, "HiddenObject": {"ref": 23},
//    "Collider": {"ref": 12}, "Dummy": {"ref": 30}, "OverridePositionForTool": {"ref": 31},
//    "idleAnimName": "Idle", "playAnimName": "Play", "DisableDummyOnCollectedObject": false}
#include <string>

#include "game/episodes/EpisodeSeams.h"
#include "game/episodes/IInteractive.h"
#include "game/episodes/ISavable.h"
#include "platform/anim/Animator.h"
#include "platform/assets/Field.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/physics/Collider2D.h"

namespace Quillmere {

class HiddenObjectBehaviour;

class OnceSpawner : public Platform::Component,
                    public SaveSystem::ISavable,
                    public IInteractive,
                    public IKindSpawner {
public:
    QM_TYPE(OnceSpawner)

    enum class States : int { NULL_ = 0, NotPlayedYet = 1, IsPlaying = 2, Played = 3 };

    // The save record: the state as the text {"S":n}.
    struct SaveData : SaveSystem::ISaveData {
        int S = 0;
        std::string DeserializeData() const;
        // Reads "S"; false (S unchanged) when the text is not JSON or has no whole number "S".
        bool SerializeData(const std::string& text);
    };

    Platform::Ref<Platform::Animator> Animator;
    std::string idleAnimName = "Idle";
    std::string playAnimName = "Play";
    Platform::Ref<Platform::SceneObject> OverridePositionForTool;  // where tools aim instead
    Platform::Ref<HiddenObjectBehaviour> HiddenObject;             // the object this prop reveals
    Platform::Ref<Platform::SceneObject> Dummy;                    // the object's picture drawn on the prop
    bool DisableDummyOnCollectedObject = false;                    // keep Dummy until the object is tapped
    States CurrentState = States::NULL_;
    Platform::Ref<Platform::BoxCollider2D> Collider;               // enabled only in NotPlayedYet

    // IKindSpawner
    Kinds SpawnerKind() const override { return Kinds::Once; }
    HiddenObjectBehaviour* KindObject() const override { return HiddenObject.Get(); }
    void Init() override;

    void SetState(States state);
    // Starts the play animation without a tap (designer-bound events).
    void ForcePlayAnimation();
    // Called by the play animation's last event.
    virtual void OnEndAnimation();
    bool IsItemCollected() const;

    // IInteractive
    void OnClick() override;
    Platform::Vec3 GetPositionForTool() const override;
    Platform::Transform& GetTransform() const override { return Component::GetTransform(); }
    bool IsActive() const override { return CurrentState == States::NotPlayedYet; }

    // ISavable. A text without a state 1..3 keeps the current state, with a warning; an object
    // already collected always restores its prop as Played.
    std::string GetData() override { return saveData.DeserializeData(); }
    void SetData(const std::string& text) override;
    const SaveData& SaveRecord() const { return saveData; }

    void Describe(Platform::FieldVisitor& f) override;

protected:
    SaveData saveData;

private:
    void PlayState(const std::string& name, float normalizedTime);
    // One frame after Played: the prop's picture of the object goes, unless it must stay until
    // the object is tapped.
    Platform::Routine HideDummyNextFrame();
    void HideDummy();
    Platform::Subscription objectStateChanged;  // scoped: as long as the spawner exists
};

}  // namespace Quillmere

QM_ENUM_NAMES(Quillmere::OnceSpawner::States, {Quillmere::OnceSpawner::States::NULL_, "NULL"},
              {Quillmere::OnceSpawner::States::NotPlayedYet, "NotPlayedYet"},
              {Quillmere::OnceSpawner::States::IsPlaying, "IsPlaying"},
              {Quillmere::OnceSpawner::States::Played, "Played"});

#pragma once
// A once-spawner of a room puzzle: at the end of its play animation it also plays the puzzle's
// effect (a shine, particles), unless PlayEffectOnEndAnimation is off. The episode lists it
// apart from the plain once-spawners of its object's kind.
//
// Document form: the fields of OnceSpawner, and
//   {"type": "LogicTaskSpawner", ..., "PlayEffectOnEndAnimation": true, "EffectPlayer": {"ref": 50}}
#include "game/episodes/LogicRoomEffectPlayer.h"
#include "game/episodes/OnceSpawner.h"

namespace Quillmere {

class LogicTaskSpawner : public OnceSpawner {
public:
    QM_TYPE(LogicTaskSpawner)

    bool PlayEffectOnEndAnimation = true;
    Platform::Ref<LogicRoomEffectPlayer> EffectPlayer;

    Kinds SpawnerKind() const override { return Kinds::LogicTask; }
    void OnEndAnimation() override;
    void Describe(Platform::FieldVisitor& f) override;
};

}  // namespace Quillmere

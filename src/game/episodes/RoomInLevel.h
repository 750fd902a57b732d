#pragma once
// A room of the level: a user-interface view with hidden objects of its own that opens from a
// door in the scene (OpenRoomObject). On its first frame it remembers its parent and collects
// its pictures (UiHiddenObject) and puzzle containers (IRoomLogicObjects, see EpisodeSeams.h)
// among its active child objects. ActiveObjects are decorations shown only while the room
// still has items to find; the room window drives them through SetActiveRoom.
#include <vector>

#include "game/episodes/EpisodeSeams.h"
#include "game/episodes/InterfaceRef.h"
#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"

namespace Quillmere {

class UiHiddenObject;

class RoomInLevel : public Platform::Component {
public:
    QM_TYPE(RoomInLevel)

    std::vector<Platform::Ref<Platform::SceneObject>> ActiveObjects;

    Platform::SceneObject* defaultParent() const { return _defaultParent.Get(); }
    const std::vector<Platform::Ref<UiHiddenObject>>& objects() const { return _objects; }
    const std::vector<InterfaceRef<IRoomLogicObjects>>& logicObjects() const { return _logicObjects; }

    // notCompleted: the room window reports that the open room still has items to find.
    void SetActiveRoom(bool notCompleted);
    // The room knows its pictures and every one is Collected.
    bool AllObjectsCollected() const;

    void Start() override;
    void Describe(Platform::FieldVisitor& f) override;

private:
    Platform::Ref<Platform::SceneObject> _defaultParent;
    std::vector<Platform::Ref<UiHiddenObject>> _objects;
    std::vector<InterfaceRef<IRoomLogicObjects>> _logicObjects;
};

}  // namespace Quillmere

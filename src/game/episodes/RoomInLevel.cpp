/*
 * Lists a room's pictures and puzzle containers in Start and works out completion from that list
 * on each call. Pictures added to the room after Start are not counted.
 */
#include "game/episodes/RoomInLevel.h"

#include "game/episodes/UiHiddenObject.h"
#include "platform/assets/TypeRegistry.h"

namespace Quillmere {
QM_REGISTER_COMPONENT(RoomInLevel);

void RoomInLevel::Start() {
    // Cleared first, so that running Start again does not list a child twice.
    _objects.clear();
    _logicObjects.clear();
    for (UiHiddenObject* o : Object().GetComponentsInChildren<UiHiddenObject>(false)) _objects.emplace_back(o);
    for (IRoomLogicObjects* l : Object().GetComponentsInChildren<IRoomLogicObjects>(false)) _logicObjects.emplace_back(l);
    _defaultParent = Object().Parent();
}

void RoomInLevel::SetActiveRoom(bool notCompleted) {
    for (auto& o : ActiveObjects)
        if (o) o->SetActive(notCompleted);
}

bool RoomInLevel::AllObjectsCollected() const {
    // Before its first frame the room knows no pictures: not completed.
    if (_objects.empty()) return false;
    // References that no longer resolve are skipped, so a destroyed picture cannot keep the room
    // incomplete.
    for (auto& o : _objects)
        if (o && o->CurrentState() != HiddenObjectStates::Collected) return false;
    return true;
}

void RoomInLevel::Describe(Platform::FieldVisitor& f) { f("ActiveObjects", ActiveObjects); }

}  // namespace Quillmere

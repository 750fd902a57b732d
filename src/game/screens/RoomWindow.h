#pragma once
// The room window: shows a room of the level (a UI view with its own pictures to find) over the
// level, with one entry per picture that ticks when the picture is collected. When every picture
// is collected the completed overlay opens: with confetti and a sound the moment it happens, at
// once (and silently) when a room that was already complete is opened again.
//
// Only the entries of the open room count: surplus entries of a larger room opened before are
// hidden and drop their objects. The room is handed back to its place in the level when the
// window closes, and the window closes at once when the player leaves the level, so no room is
// left inside the canvas after going home.
#include <vector>

#include "game/audio/AudioField.h"
#include "game/core/CoreTypes.h"
#include "game/episodes/RoomInLevel.h"
#include "game/screens/RoomUiItemField.h"
#include "game/ui/WindowBehaviour.h"
#include "platform/engine/Event.h"

namespace Quillmere {

class RoomWindow : public VeskPack::UI::WindowBehaviour {
public:
    QM_TYPE(RoomWindow)

    // Where a closed room waits in the level's world, out of every view.
    static constexpr Platform::Vec3 ParkedPosition{1000, 1000, 1000};

    Platform::Ref<Platform::SceneObject> RoomFolder;
    Platform::Ref<RoomUiItemField> ItemField;  // entry template
    Platform::Ref<Platform::SceneObject> FieldsFolder;
    Platform::Ref<VeskPack::UI::Window> CompletedWindow;
    VeskPack::Audio::AudioField AudioOnComplete;
    std::vector<Platform::Ref<RoomUiItemField>> fields;
    bool alreadyCompleted = false;

    RoomInLevel* openedRoom() const { return _openedRoom.Get(); }
    // No entry of the open room is still to find.
    bool isCompleted() const;
    // The entries of the open room.
    std::vector<RoomUiItemField*> RoomFields() const;

    using WindowBehaviour::Open;
    void Open(RoomInLevel& room);
    void InitFields();
    void UpdateFields(const SpritePtr& sprite);
    void UpdateFieldsIn();

    void OnOpen() override;
    void OnClosed() override;
    void Start() override;
    void OnDestroy() override;
    void Describe(Platform::FieldVisitor& f) override;

private:
    void UpdateActiveObjects();
    void ReturnRoom();
    Platform::Ref<RoomInLevel> _openedRoom;
    size_t roomFieldCount = 0;
    Platform::SubscriptionBag hub;
};

}  // namespace Quillmere

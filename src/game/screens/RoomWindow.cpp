/*
 * Borrows a room from the level, shows it in the window's folder and tracks its pictures through a
 * pool of list entries. Open moves the room in and InitFields binds its objects to entries; each
 * collected object then leads to UpdateFieldsIn, which refreshes the entries and the completed
 * overlay. OnClosed gives the room back and restores the tool bar and banner. The first
 * roomFieldCount entries belong to the open room, and alreadyCompleted remembers the last result
 * so that the celebration plays on the change only.
 */
#include "game/screens/RoomWindow.h"

#include "game/core/EventsManager.h"
#include "game/core/LevelManager.h"
#include "game/episodes/UiHiddenObject.h"
#include "game/screens/ConfettiManager.h"
#include "game/screens/InLevelServices.h"
#include "platform/assets/Document.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/engine/Log.h"

namespace Quillmere {
QM_REGISTER_COMPONENT(RoomWindow);

using WindowState = VeskPack::UI::Window::WindowStatesRead;

std::vector<RoomUiItemField*> RoomWindow::RoomFields() const {
    std::vector<RoomUiItemField*> out;
    // The pool keeps its largest size, so the count, not the size of fields, limits the walk.
    for (size_t i = 0; i < fields.size() && i < roomFieldCount; ++i)
        if (RoomUiItemField* f = fields[i].Get()) out.push_back(f);
    return out;
}

// True as well when there are no entries. An object in WillCollected counts as done here, although
// it is not yet Collected.
bool RoomWindow::isCompleted() const {
    for (RoomUiItemField* f : RoomFields())
        if (f->available()) return false;
    return true;
}

void RoomWindow::Start() {
    EventsManager* events = EventsManager::Instance();
    hub += events->HiddenObjectCollected.Add([this](const SpritePtr& s) { UpdateFields(s); });
    hub += events->LevelWon.Add([this] { Close(); });
    hub += events->LevelLoaded.Add([this](LevelSO*, ILevelScene*, std::shared_ptr<EpisodeData>) {
        // Taken before UpdateFieldsIn, so progress that comes with a loaded level does not set off
        // confetti and sound.
        alreadyCompleted = isCompleted();
        UpdateFieldsIn();
    });
    // Leaving the level (or loading another) with a room open: the room goes back at once, so
    // it is unloaded with its level instead of staying in the canvas.
    hub += events->StartGoingToMenu.Add([this] {
        if (openedRoom() && Window()) Window()->Close_Instantly();
    });
    hub += events->LevelStartLoad.Add([this](LevelSO*, ILevelScene*, std::shared_ptr<EpisodeData>) {
        if (openedRoom() && Window()) Window()->Close_Instantly();
    });
}

void RoomWindow::OnDestroy() { hub.Clear(); }

void RoomWindow::Open(RoomInLevel& room) {
    // Only one room can be borrowed at a time: replacing _openedRoom would lose the way to return
    // the first one.
    if (openedRoom()) {
        Platform::Log::Error("Room already opened!");
        return;
    }
    WindowBehaviour::Open();
    if (Platform::SceneObject* folder = RoomFolder.Get()) {
        // The parent changes first, because the local position and scale below are relative to the
        // new folder.
        room.Object().SetParent(folder);
        room.GetTransform().SetLocalPosition({0, 0, 0});
        room.GetTransform().SetLocalScale({1, 1, 1});
    }
    _openedRoom = &room;
    UpdateActiveObjects();
    InitFields();
    InLevelServices::Tools().SetToolBarKind(ToolBarKinds::RoomLevel);
}

// Binds the room's objects to entries in order, reusing old entries and creating the lacking ones.
// After a room of 5 objects, a room of 2 uses entries 0 and 1, while entries 2 to 4 are cleared
// and hidden.
void RoomWindow::InitFields() {
    RoomInLevel* room = openedRoom();
    std::vector<UiHiddenObject*> objects;
    if (room)
        for (const auto& o : room->objects())
            if (UiHiddenObject* h = o.Get()) objects.push_back(h);
    for (size_t i = 0; i < objects.size(); ++i) {
        if (i >= fields.size()) {
            RoomUiItemField* prefab = ItemField.Get();
            Platform::SceneObject* folder = FieldsFolder.Get();
            Platform::SceneObject* copy = prefab && folder ? Platform::Instantiate(prefab->Object(), folder) : nullptr;
            RoomUiItemField* field = copy ? copy->GetComponent<RoomUiItemField>() : nullptr;
            if (!field) {
                Platform::Log::Error("Room window \"" + Object().Path() + "\" has no entry template or folder");
                break;
            }
            fields.emplace_back(field);
        }
        if (RoomUiItemField* f = fields[i].Get()) f->Init(objects[i]);
    }
    // The smaller number matters when an entry could not be created: with 5 objects and 3 entries
    // the count stays 3, within the pool.
    roomFieldCount = std::min(objects.size(), fields.size());
    for (size_t i = roomFieldCount; i < fields.size(); ++i)
        if (RoomUiItemField* f = fields[i].Get()) {
            f->Clear();
            f->Object().SetActive(false);
        }
    // Set from the new entries before the refresh, so the result of the previous room cannot make
    // this one celebrate.
    alreadyCompleted = isCompleted();
    UpdateFieldsIn();
}

void RoomWindow::UpdateFields(const SpritePtr&) {
    VeskPack::UI::Window* window = Window();
    if (window && !window->IsClosedOrClosing()) UpdateFieldsIn();
}

// Compares the completion now with alreadyCompleted: a change from false to true plays confetti
// and sound, while an unchanged true opens the overlay at once.
void RoomWindow::UpdateFieldsIn() {
    VeskPack::UI::Window* overlay = CompletedWindow.Get();
    if (overlay) overlay->Close_Instantly();
    for (RoomUiItemField* f : RoomFields()) f->UpdateUI();
    bool completed = isCompleted();
    if (completed) {
        if (completed == alreadyCompleted) {
            if (overlay) overlay->Open_Instantly();
        } else {
            if (ConfettiManager* confetti = ConfettiManager::Instance()) confetti->Play();
            AudioOnComplete.Play(1.0f);
        }
    }
    // Stricter than isCompleted: with two entries Collected and one WillCollected, the room is
    // complete and celebrates, but the overlay stays closed until the third is Collected too.
    bool allCollected = true;
    for (RoomUiItemField* f : RoomFields()) allCollected &= f->collected();
    if (overlay) {
        if (!allCollected) overlay->Close_Instantly();
        else overlay->Open();
    }
    // Stored after the comparison above, ready for the next call.
    alreadyCompleted = completed;
    UpdateActiveObjects();
}

void RoomWindow::UpdateActiveObjects() {
    if (RoomInLevel* room = openedRoom()) room->SetActiveRoom(!isCompleted());
}

void RoomWindow::OnOpen() { InLevelServices::Ads().SetBannerVisible(false); }

void RoomWindow::ReturnRoom() {
    RoomInLevel* room = openedRoom();
    if (!room) return;
    // Must come before _openedRoom is cleared, since it reaches the room through that reference.
    UpdateActiveObjects();
    _openedRoom = nullptr;
    Platform::SceneObject* home = room->defaultParent();
    if (home && !home->IsDestroyed()) {
        room->Object().SetParent(home);
        // A world position, set after the parent so that the move to the level cannot change it.
        room->GetTransform().SetPosition(ParkedPosition);
    } else {
        // Its level is gone: nothing to give it back to.
        Platform::Destroy(&room->Object());
    }
}

void RoomWindow::OnClosed() {
    ReturnRoom();
    if (VeskPack::UI::Window* overlay = CompletedWindow.Get()) {
        // The overlay is closed and its routines stopped, so an opening still under way does not
        // carry on into the next room.
        overlay->Close_Instantly();
        overlay->StopAllRoutines();
    }
    LevelManager* manager = LevelManager::Instance();
    // Open switched the tool bar to the room kind; the current level's data decides which kind
    // returns. Without a manager or level data it is Challenge.
    bool carrier = manager && std::dynamic_pointer_cast<CarrierData>(manager->currentLevelData());
    InLevelServices::Tools().SetToolBarKind(carrier ? ToolBarKinds::Carrier : ToolBarKinds::Challenge);
    InLevelServices::Ads().SetBannerVisible(true);
}

void RoomWindow::Describe(Platform::FieldVisitor& f) {
    f("RoomFolder", RoomFolder);
    f("ItemField", ItemField);
    f("FieldsFolder", FieldsFolder);
    f("CompletedWindow", CompletedWindow);
    f("AudioOnComplete", AudioOnComplete);
}

}  // namespace Quillmere

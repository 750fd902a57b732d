#pragma once
// The level progress pop-up: how many of the episode's items, spawners and room puzzles are
// done. The counts are made on a short-lived worker thread, two frames after a change (further
// changes during an update are not queued) and each time the pop-up opens.
//
// Hand-over: the main thread takes a snapshot of the states the counts need, then starts the
// worker on that snapshot alone, so nothing the frames change is read off the main thread. The
// worker writes its own result and sets an atomic completion flag, which the routine polls once
// a frame. Both share the job, so a pop-up destroyed meanwhile leaves the worker nothing freed to
// write into. Where threads are not available the same count runs on the main thread.
#include <array>
#include <atomic>
#include <memory>
#include <vector>

#include "game/core/CoreTypes.h"
#include "game/screens/GroupInfoField.h"
#include "game/ui/WindowBehaviour.h"
#include "platform/engine/Event.h"
#include "platform/engine/Routine.h"

namespace Quillmere {

class LevelEpisode;

class LevelItemsInfoPopUp : public VeskPack::UI::WindowBehaviour {
public:
    QM_TYPE(LevelItemsInfoPopUp)

    struct Data {
        std::array<int, 2> Items{0, 0};  // done, total
        std::array<int, 2> Spawners{0, 0};
        std::array<int, 2> LogicRoomSpawners{0, 0};
    };
    // What the count needs, copied on the main thread.
    struct Snapshot {
        std::vector<bool> itemNotAvailable;  // one per default-available sprite object
        std::vector<bool> spawnerDone;       // once spawners (item collected) and multi spawners (no longer active)
        std::vector<bool> logicDone;         // logic-task spawners no longer active
    };

    Platform::Ref<GroupInfoField> ItemsField;
    Platform::Ref<GroupInfoField> SpawnersField;
    Platform::Ref<GroupInfoField> LogicRoomSpawnersField;
    Platform::RoutineHandle updateInfoCor;
    Data doneData;

    // False runs the count on the main thread (the polled same-thread form).
    static inline bool UseWorkerThread = true;

    bool callculateIsDone() const;
    void UpdateInfo();

    static Snapshot TakeSnapshot(const LevelEpisode& episode);
    static Data Count(const Snapshot& snapshot);

    void OnOpen() override { UpdateInfo(); }
    void OnEnable() override;
    void OnDisable() override;
    void Describe(Platform::FieldVisitor& f) override;

private:
    struct Job {
        Snapshot snapshot;
        Data result;
        std::atomic<bool> done{false};
    };
    Platform::Routine UpdateInfoRoutine();
    void Show();
    std::shared_ptr<Job> job;
    bool recountPending = false;  // a state change arrived while a count was running
    Platform::Subscription stateChanged;
};

}  // namespace Quillmere

/*
 * Counts how much of the current episode is finished and shows each group as "done/total".
 * UpdateInfo starts a routine that waits two frames, copies the needed states into a Snapshot on
 * the main thread and hands them to Count, normally on a worker thread. The routine polls the
 * job's flag, copies the result into doneData and lets Show write the fields. A change that
 * arrives during a count sets recountPending, which sends the routine round again.
 */
#include "game/screens/LevelItemsInfoPopUp.h"

#include <thread>

#include "game/core/EventsManager.h"
#include "game/core/LevelManager.h"
#include "game/episodes/Level.h"
#include "game/episodes/LevelEpisode.h"
#include "game/episodes/LogicTaskSpawner.h"
#include "game/episodes/MultiSpawner.h"
#include "game/episodes/OnceSpawner.h"
#include "game/episodes/SpriteHiddenObject.h"
#include "platform/assets/Field.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/text/Format.h"

namespace Quillmere {
QM_REGISTER_COMPONENT(LevelItemsInfoPopUp);

namespace {
// A null reference or a spawner that is not IInteractive fails the cast and counts as not done,
// though it still adds to the total.
bool NoLongerActive(IKindSpawner* spawner) {
    auto* interactive = dynamic_cast<IInteractive*>(spawner);
    return interactive && !interactive->IsActive();
}
}  // namespace

// False until a first job exists, and false again once a new pass replaces the job. It can turn
// true slightly before doneData changes, because the routine copies the result only when it next
// resumes.
bool LevelItemsInfoPopUp::callculateIsDone() const { return job && job->done.load(std::memory_order_acquire); }

LevelItemsInfoPopUp::Snapshot LevelItemsInfoPopUp::TakeSnapshot(const LevelEpisode& episode) {
    Snapshot s;
    for (SpriteHiddenObject* o : episode.DefaultAvailableSpriteObjects())
        s.itemNotAvailable.push_back(o->CurrentState() != HiddenObjectStates::Available);
    for (const HiddenObjectViewer& kind : episode.HiddenObjects) {
        for (const auto& ref : kind.OnceSpawners) {
            auto* once = dynamic_cast<OnceSpawner*>(ref.Get());
            s.spawnerDone.push_back(once && once->IsItemCollected());
        }
        for (const auto& ref : kind.MultiSpawners) s.spawnerDone.push_back(NoLongerActive(ref.Get()));
        for (const auto& ref : kind.LogicTaskSpawners) s.logicDone.push_back(NoLongerActive(ref.Get()));
    }
    return s;
}

LevelItemsInfoPopUp::Data LevelItemsInfoPopUp::Count(const Snapshot& s) {
    auto count = [](const std::vector<bool>& flags) {
        int done = 0;
        for (bool f : flags) done += f;
        return std::array<int, 2>{done, static_cast<int>(flags.size())};
    };
    // The order must match the fields of Data: items, spawners, logic room spawners.
    return {count(s.itemNotAvailable), count(s.spawnerDone), count(s.logicDone)};
}

void LevelItemsInfoPopUp::OnEnable() {
    WindowBehaviour::OnEnable();
    stateChanged = EventsManager::Instance()->HiddenObjectStateChanged.Add(
        [this](IHiddenObject*, HiddenObjectStates) { UpdateInfo(); });
}

void LevelItemsInfoPopUp::OnDisable() {
    WindowBehaviour::OnDisable();
    stateChanged.Reset();
}

void LevelItemsInfoPopUp::UpdateInfo() {
    // A routine stopped by a deactivation leaves a dead handle, never a stuck one. A change that
    // comes while a count runs is not dropped: the running routine counts once more at its end.
    if (!Object().IsActiveInHierarchy()) return;
    if (updateInfoCor.IsRunning()) {
        recountPending = true;
        return;
    }
    // Clears a request left over from a routine that was stopped before it could recount.
    recountPending = false;
    updateInfoCor = StartRoutine(UpdateInfoRoutine(), "LevelItemsInfoPopUp.UpdateInfo");
}

Platform::Routine LevelItemsInfoPopUp::UpdateInfoRoutine() {
    do {
        co_await Platform::WaitFrames(2);
        // Cleared after the wait and before the snapshot: changes during the two frames are in the
        // snapshot anyway, so only later ones need another pass.
        recountPending = false;
        LevelManager* manager = LevelManager::Instance();
        auto* level = manager ? dynamic_cast<Level*>(manager->currentLevel()) : nullptr;
        LevelEpisode* episode = level ? level->CurrentEpisode() : nullptr;
        if (!episode) co_return;
        // Each pass gets its own job, held by the lambda too, so the detached worker can finish
        // after the pop-up has gone.
        auto work = std::make_shared<Job>();
        work->snapshot = TakeSnapshot(*episode);
        job = work;
        work->done.store(false, std::memory_order_release);
        auto run = [work] {
            work->result = Count(work->snapshot);
            // The result must be written before this release store; the acquire load in the poll
            // then guarantees that the main thread sees all of it.
            work->done.store(true, std::memory_order_release);
        };
        if (UseWorkerThread) std::thread(run).detach();
        else run();
        std::function<bool()> finished = [work] { return work->done.load(std::memory_order_acquire); };
        co_await Platform::WaitUntil(finished);
        doneData = work->result;
        Show();
    } while (recountPending);
}

void LevelItemsInfoPopUp::Show() {
    auto show = [](GroupInfoField* field, const std::array<int, 2>& counts) {
        if (!field) return;
        // A group with nothing to count is hidden instead of showing "0/0"; counts of {3, 7} show
        // "3/7".
        field->Object().SetActive(counts[1] > 0);
        if (Platform::Text* text = field->CountText.Get()) text->SetText(Platform::Format("{0}/{1}", counts[0], counts[1]));
    };
    show(ItemsField.Get(), doneData.Items);
    show(SpawnersField.Get(), doneData.Spawners);
    show(LogicRoomSpawnersField.Get(), doneData.LogicRoomSpawners);
}

void LevelItemsInfoPopUp::Describe(Platform::FieldVisitor& f) {
    f("ItemsField", ItemsField);
    f("SpawnersField", SpawnersField);
    f("LogicRoomSpawnersField", LogicRoomSpawnersField);
}

}  // namespace Quillmere

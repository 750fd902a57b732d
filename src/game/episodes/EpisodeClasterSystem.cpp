/*
 * Limits how many hidden objects of an episode show at once. InitClasters lays a grid over the
 * episode and gives each cell the default available objects inside it; the cell bundles near ones
 * into groups, where only the first available member may show and only while the cell's budget
 * lasts. A state change marks the object's cell through the grouped map. A routine visiting one
 * cell per frame, and a full pass in the frame after a collection, then re-evaluate the cells that
 * were marked or whose budget differs.
 */
#include "game/episodes/EpisodeClasterSystem.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <stdexcept>

#include "game/core/EventsManager.h"
#include "game/episodes/LevelEpisode.h"
#include "game/episodes/SpriteHiddenObject.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"

namespace Platform {
void FieldCodec<Quillmere::Vector2Int>::Read(const Json& j, Quillmere::Vector2Int& v, FieldContext& ctx) {
    // Anything but a list of two leaves the target untouched.
    if (!j.is_array() || j.size() != 2) return ctx.Error("expected [x, y]");
    Quillmere::Vector2Int read = v;
    ctx.fieldPath.push_back("x");
    FieldCodec<int>::Read(j[0], read.x, ctx);
    // The path entry is renamed rather than pushed again, so an error in the second number is
    // reported under y and one pop restores the path.
    ctx.fieldPath.back() = "y";
    FieldCodec<int>::Read(j[1], read.y, ctx);
    ctx.fieldPath.pop_back();
    v = read;
}
}  // namespace Platform

namespace Quillmere {
QM_REGISTER_COMPONENT(EpisodeClasterSystem);

using States = HiddenObjectStates;
using Claster = EpisodeClasterSystem::Claster;

namespace {

// Each element gets a fresh non-negative key from a newly seeded generator; a stable sort by
// the keys gives the order.
template <class T> void Shuffle(std::vector<T>& list, uint64_t seed) {
    Platform::Random generator(seed);
    std::vector<std::pair<uint64_t, T>> keyed;
    keyed.reserve(list.size());
    for (auto& e : list) keyed.emplace_back(generator.Next() >> 1, std::move(e));
    // Equal keys keep their earlier order, so the result depends only on the seed and the incoming
    // order.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < list.size(); ++i) list[i] = std::move(keyed[i].second);
}

bool IsAvailable(const SpriteHiddenObject* o) { return o && o->CurrentState() == States::Available; }

}  // namespace

void Claster::ClasterGeneralSettings::Describe(Platform::FieldVisitor& f) {
    f("ActiveAllObjectCount", ActiveAllObjectCount);
    f("EpisodeSize", EpisodeSize);
    f("Count", Count);
    f("MaxActiveObjects", MaxActiveObjects);
    f("GroupRadius", GroupRadius);
}

bool Claster::IsIn(Platform::Vec3 p) const {
    // The borders are excluded: with Position.x 0 and Size.x 4, an x of 1.9 is inside and 2 is
    // not. An object exactly on a border belongs to no cell and stays ungrouped.
    return std::fabs(p.x - Position.x) < Size.x / 2 && std::fabs(p.y - Position.y) < Size.y / 2;
}

// Groups form greedily around whichever object the shuffle puts first. Distance is measured from
// that first object, not along a chain: with GroupRadius 2 and objects at x 0, 1.5 and 3 in that
// order, the first takes the second, and the third starts its own group. Each pass removes at
// least the first object, so the list shrinks every time.
void Claster::InitHiddenObjects() {
    Shuffle(all, owner->ShuffleSeed());
    std::vector<Platform::Ref<SpriteHiddenObject>> remaining = all;
    groups.clear();
    while (!remaining.empty()) {
        if (static_cast<int>(groups.size()) >= MaxGroupsPerCell) {
            // Whatever is left stays ungrouped, so it is never hidden.
            Platform::Log::Error("Infinity cycle!!");
            break;
        }
        GroupedHiddenObjects group;
        SpriteHiddenObject* first = remaining.front().Get();
        Platform::Vec3 s = first ? first->GetTransform().Position() : Platform::Vec3{};
        group.objs.push_back(remaining.front());
        std::vector<Platform::Ref<SpriteHiddenObject>> rest;
        rest.reserve(remaining.size());
        for (size_t i = 1; i < remaining.size(); ++i) {
            SpriteHiddenObject* o = remaining[i].Get();
            // A first entry that no longer resolves has no position to measure from, so it forms a
            // group alone.
            if (first && o && Platform::Vec3::Distance(o->GetTransform().Position(), s) < _settings.GroupRadius)
                group.objs.push_back(remaining[i]);
            else
                rest.push_back(remaining[i]);
        }
        remaining = std::move(rest);
        const int index = owner->IndexOf(*this);
        for (auto& member : group.objs) {
            if (SpriteHiddenObject* o = member.Get()) {
                // Every grouped object starts switched off; UpdateShowObjects at the end decides
                // which ones return.
                o->Object().SetActive(false);
                owner->grouped[o] = index;
                o->WatchedBy(owner, index);
            }
        }
        groups.push_back(std::move(group));
    }
    UpdateShowObjects();
}

int Claster::StartBudget() const {
    Quillmere::LevelEpisode* episode = owner->LevelEpisode();
    int available = episode ? episode->AvailableObjectsCountCache : 0;
    // The count covers the whole episode, but the budget applies per cell. With
    // ActiveAllObjectCount 10, nine available objects give each cell 1000, while ten give it
    // MaxActiveObjects.
    return available < _settings.ActiveAllObjectCount ? 1000 : _settings.MaxActiveObjects;
}

void Claster::UpdateShowObjects() {
    int budget = StartBudget();
    lastBudget = budget;
    // Cleared first: a member that changes while the groups are walked marks the cell again.
    changed = false;
    bool flagsChanged = false;
    for (GroupedHiddenObjects& group : groups) {
        bool any = false;
        for (auto& member : group.objs) {
            SpriteHiddenObject* o = member.Get();
            if (!IsAvailable(o)) continue;
            // Only the first available member may show; the others wait their turn.
            o->Object().SetActive(!any && group.enabled);
            any = true;
        }
        if (!any) continue;  // nothing left to show: the group costs no budget
        // With a budget of 2 and four groups that still have available members, the first two are
        // enabled and the last two disabled. Once the first group is used up it is skipped, and
        // its share passes to the third.
        bool enabled = budget > 0;
        flagsChanged |= enabled != group.enabled;
        group.enabled = enabled;
        if (budget > 0) --budget;
    }
    // A flag that changed is applied only by the next refresh.
    if (flagsChanged) changed = true;
}

void Claster::UpdateShowObjectsIfChanged() {
    // The mark alone is not enough: objects collected in other cells can move the episode's count
    // across the threshold and so change this cell's budget.
    if (changed || StartBudget() != lastBudget) UpdateShowObjects();
}

void EpisodeClasterSystem::Init() {
    if (initialised) Platform::Log::Warning("Cluster system of \"" + Object().Path() + "\" was initialised again");
    // The routine and both subscriptions are dropped before the grid is rebuilt, so neither works
    // on cells that are being replaced.
    StopRoutine(refreshRoutine);
    willCollected.Reset();
    stateChanged.Reset();
    try {
        InitClasters();
    } catch (const std::exception&) {
        // The episode sets up its hidden objects itself when the grid fails, and the exception
        // still reaches the caller.
        if (Quillmere::LevelEpisode* episode = LevelEpisode()) episode->InitHiddenObjects();
        Platform::Log::Error("Level Episode refreshed via code error");
        throw;
    }
    // Done only after the whole grid exists, because IndexOf finds a cell by comparing its address
    // with its slot in clasters.
    for (Claster& cell : clasters) cell.InitHiddenObjects();
    initialised = true;
    refreshRoutine = StartRoutine(RefreshRoutine(), "EpisodeClasterSystem.Refresh");
    willCollected = EventsManager::Instance()->HiddenObjectWillCollected.Add(
        [this](const SpritePtr& sprite) { UpdateAllClasters(sprite); });
    stateChanged = EventsManager::Instance()->HiddenObjectStateChanged.Add([this](IHiddenObject* object, States) {
        // Objects that are in no group have no entry here, so their changes mark nothing.
        if (auto it = grouped.find(object); it != grouped.end()) ObjectChanged(it->second);
    });
}

void EpisodeClasterSystem::InitClasters() {
    // The objects of an earlier grid no longer report to it.
    for (Claster& cell : clasters)
        for (auto& group : cell.groups)
            for (auto& member : group.objs)
                if (SpriteHiddenObject* o = member.Get()) o->WatchedBy(nullptr, -1);
    clasters.clear();
    grouped.clear();
    gridCount = {};
    Quillmere::LevelEpisode* episode = LevelEpisode();
    if (!episode) throw std::runtime_error("no LevelEpisode on \"" + Object().Path() + "\"");
    const Vector2Int count = ClasterGeneralSettings.Count;
    // Returning here also keeps the divisions by the cell counts below away from zero.
    if (count.x <= 0 || count.y <= 0) {
        Platform::Log::Warning("Cluster system of \"" + Object().Path() + "\" has a grid without cells (" +
                               std::to_string(count.x) + " x " + std::to_string(count.y) + "); nothing is hidden");
        return;
    }
    // Widened before multiplying: 65536 x 65536 would overflow a 32-bit int and could slip past
    // the limit.
    long long cells = static_cast<long long>(count.x) * count.y;
    if (cells > MaxCells)
        throw std::length_error("cluster grid of " + std::to_string(count.x) + " x " + std::to_string(count.y) +
                                " cells is too large");
    const Platform::Vec2 episodeSize = ClasterGeneralSettings.EpisodeSize;
    const Platform::Vec2 size{episodeSize.x / count.x, episodeSize.y / count.y};
    std::vector<SpriteHiddenObject*> objects = episode->DefaultAvailableSpriteObjects();
    // World positions once: every cell tests every object.
    std::vector<Platform::Vec3> positions;
    positions.reserve(objects.size());
    for (SpriteHiddenObject* o : objects) positions.push_back(o ? o->GetTransform().Position() : Platform::Vec3{});
    clasters.reserve(static_cast<size_t>(cells));
    gridCount = count;
    for (int x = 0; x < count.x; ++x) {
        for (int y = 0; y < count.y; ++y) {
            Claster& cell = clasters.emplace_back();
            cell.owner = this;
            cell._settings = ClasterGeneralSettings;
            cell.Size = size;
            // The grid is centred on the origin: an episode width of 20 in 4 columns gives cells 5
            // wide with centres at -7.5, -2.5, 2.5 and 7.5.
            cell.Position = Platform::Vec2{size.x * x + size.x / 2 - episodeSize.x / 2,
                                           size.y * y + size.y / 2 - episodeSize.y / 2};
            cell.IndexPosition = {x, y};
            // The cell's objects in a fresh shuffled order. Shuffling only the cell's own objects
            // orders them as shuffling the whole list and then picking them would.
            for (size_t i = 0; i < objects.size(); ++i)
                if (objects[i] && cell.IsIn(positions[i])) cell.all.emplace_back(objects[i]);
            Shuffle(cell.all, ShuffleSeed());
        }
    }
}

void EpisodeClasterSystem::UpdateAllClasters(const SpritePtr&) {
    if (!initialised || !IsActiveAndEnabled()) return;
    // Waiting a frame lets the pass read the state that the rest of this frame leaves behind.
    StartRoutine(RefreshAllNextFrame(), "EpisodeClasterSystem.AfterCollect");
}

void EpisodeClasterSystem::UpdateAll() {
    for (Claster& cell : clasters) cell.UpdateShowObjectsIfChanged();
}

Platform::Routine EpisodeClasterSystem::RefreshRoutine() {
    for (;;) {
        // Indexes, not iterators: a refresh never changes the grid, but a new Init may.
        for (size_t i = 0; i < clasters.size(); ++i) {
            // One cell per frame spreads the work: a 3 x 4 grid needs 12 frames for a full round.
            clasters[i].UpdateShowObjectsIfChanged();
            co_await Platform::WaitFrames(1);
        }
        // A grid without cells still waits a frame per pass.
        if (clasters.empty()) co_await Platform::WaitFrames(1);
    }
}

Platform::Routine EpisodeClasterSystem::RefreshAllNextFrame() {
    co_await Platform::WaitFrames(1);
    UpdateAll();
}

uint64_t EpisodeClasterSystem::ShuffleSeed() { return Platform::Engine::Get().GetRandom().Next(); }

Quillmere::LevelEpisode* EpisodeClasterSystem::LevelEpisode() {
    if (!levelEpisodeLookedUp) {
        // Set even when nothing is found, so a failed look-up is not repeated.
        levelEpisodeLookedUp = true;
        _levelEpisode = GetComponent<Quillmere::LevelEpisode>();
    }
    return _levelEpisode.Get();
}

Claster* EpisodeClasterSystem::At(int x, int y) {
    // Both coordinates need their own check: in a 3 x 4 grid, (0, 4) would otherwise give index 4,
    // which is cell (1, 0).
    if (x < 0 || y < 0 || x >= gridCount.x || y >= gridCount.y) return nullptr;
    // Follows the build order, with x as the outer loop: in a 3 x 4 grid, (2, 1) is 2 * 4 + 1 = 9.
    size_t index = static_cast<size_t>(x) * gridCount.y + y;
    return index < clasters.size() ? &clasters[index] : nullptr;
}

bool EpisodeClasterSystem::IsClustered(const SpriteHiddenObject* object) const {
    return object && grouped.count(object) != 0;
}

int EpisodeClasterSystem::IndexOf(const Claster& cell) const {
    long long index = static_cast<long long>(cell.IndexPosition.x) * gridCount.y + cell.IndexPosition.y;
    // The address check gives -1 for a copy of a cell or a cell of another system, even when its
    // grid position is valid here.
    if (index < 0 || static_cast<size_t>(index) >= clasters.size() || &clasters[static_cast<size_t>(index)] != &cell)
        return -1;
    return static_cast<int>(index);
}

void EpisodeClasterSystem::ObjectChanged(int cell) {
    // An index outside the grid, such as the -1 from IndexOf, is ignored.
    if (cell >= 0 && static_cast<size_t>(cell) < clasters.size()) clasters[static_cast<size_t>(cell)].MarkChanged();
}

void EpisodeClasterSystem::OnDestroy() {
    // Both callbacks capture this, so they must not outlive the component.
    willCollected.Reset();
    stateChanged.Reset();
    initialised = false;
}

void EpisodeClasterSystem::Describe(Platform::FieldVisitor& f) { f("ClasterGeneralSettings", ClasterGeneralSettings); }

}  // namespace Quillmere

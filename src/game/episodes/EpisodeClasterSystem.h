#pragma once
// Thins out the pictures of a carrier episode. The episode's area (EpisodeSize, centred on the
// world origin) is cut into a Count.x by Count.y grid of cells; the objects of a cell that lie
// within GroupRadius of a group's first object form a group. A cell shows at most one object
// per group and at most MaxActiveObjects groups, every group once fewer than
// ActiveAllObjectCount objects of the episode are available. Objects are hidden and shown by
// deactivating and activating their scene objects; their states are untouched, so they still
// count for the win. Only pictures available from the start take part: objects that spawners
// bring in, and objects on a cell border or outside the area, are never hidden.
//
// Timing: a routine refreshes one cell per frame, for ever; one frame after each
// HiddenObjectWillCollected every cell is refreshed. A refresh applies the decision of the
// cell's previous refresh, then decides anew, so a found object's group shows its next member
// on the second refresh after the tap.
//
// A refresh of a cell whose inputs are as they were at its last refresh (no member changed its
// state, its activity or went away, the same budget, and that refresh changed no group's flag)
// would set every object as it already is, so the routines pass over such a cell at no cost.
//
// Document form, on the root of a carrier episode template beside CarrierLevelEpisode:
//   {"type": "EpisodeClasterSystem",
//    "ClasterGeneralSettings": {"ActiveAllObjectCount": 10, "EpisodeSize": [40, 24],
//                               "Count": [4, 3], "MaxActiveObjects": 2, "GroupRadius": 1.5}}
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "game/core/CoreTypes.h"
#include "game/episodes/EpisodeSeams.h"
#include "platform/assets/Field.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Math.h"
#include "platform/engine/Routine.h"

namespace Quillmere {

class LevelEpisode;
class SpriteHiddenObject;

// A pair of whole numbers; written [x, y] in documents.
struct Vector2Int {
    int x = 0, y = 0;
    bool operator==(const Vector2Int&) const = default;
};

class EpisodeClasterSystem : public Platform::Component, public IEpisodeClasterSystem {
public:
    QM_TYPE(EpisodeClasterSystem)

    // One cell of the grid.
    class Claster {
    public:
        // The designer's settings of an episode's grid.
        struct ClasterGeneralSettings {
            int ActiveAllObjectCount = 0;  // below this many available objects every group shows one
            Platform::Vec2 EpisodeSize;    // world size of the covered area, centred on the origin
            Vector2Int Count{1, 1};        // cells along x and y (both at least 1 to have cells)
            int MaxActiveObjects = 1;      // groups per cell that may show an object
            float GroupRadius = 0;         // closer than this to a group's first object: same group
            void Describe(Platform::FieldVisitor& f);
        };

        // Objects close to each other, of which at most one is shown.
        struct GroupedHiddenObjects {
            std::vector<Platform::Ref<SpriteHiddenObject>> objs;  // in the order they joined
            bool enabled = false;                                 // whether the group may show an object
        };

        Platform::Vec2 Size;
        Platform::Vec2 Position;  // the cell's centre
        Vector2Int IndexPosition;
        std::vector<Platform::Ref<SpriteHiddenObject>> all;
        std::vector<GroupedHiddenObjects> groups;
        ClasterGeneralSettings _settings;
        EpisodeClasterSystem* owner = nullptr;

        // Strictly inside the cell in x and y: a point on a border belongs to no cell.
        bool IsIn(Platform::Vec3 position) const;
        // Shuffles the cell's objects, groups them by radius, hides every grouped object and
        // refreshes the cell once.
        void InitHiddenObjects();
        // Applies each group's flag, then gives the flag to as many groups as the budget allows.
        void UpdateShowObjects();
        // The same refresh, skipped when it would change nothing: what the routines call.
        void UpdateShowObjectsIfChanged();
        // Something the refresh reads changed (a member's state or activity, or the groups by
        // hand): the next refresh of the cell looks at every group again.
        void MarkChanged() { changed = true; }
        bool Changed() const { return changed; }

    private:
        // The budget the cell starts from now: the lift near the episode's end, else the cap.
        int StartBudget() const;

        bool changed = true;    // inputs moved since the last refresh, or it changed a flag
        int lastBudget = -1;    // the start budget of the last refresh
    };
    using ClasterGeneralSettingsType = Claster::ClasterGeneralSettings;

    // Most groups a cell forms; whatever is left after them stays ungrouped and visible.
    static constexpr int MaxGroupsPerCell = 101;
    // Largest grid that is built; a larger one fails like any other error while building cells.
    static constexpr long long MaxCells = 1 << 20;

    Claster::ClasterGeneralSettings ClasterGeneralSettings;
    // The grid, x-major: the cell (x, y) is clasters[x * Count.y + y].
    std::vector<Claster> clasters;

    // IEpisodeClasterSystem: builds the grid and the groups, shows the first objects, starts the
    // refresh routine and listens for collections. An error while building the cells
    // re-initialises the episode's objects, logs "Level Episode refreshed via code error" and is
    // passed on.
    void Init() override;
    // Handler of HiddenObjectWillCollected: every cell is refreshed one frame later.
    void UpdateAllClasters(const SpritePtr& sprite);

    // The episode on the same scene object, looked up once.
    Quillmere::LevelEpisode* LevelEpisode();
    Claster* At(int x, int y);
    bool Initialised() const { return initialised; }
    // Whether the object belongs to a group of some cell (the system decides whether it shows).
    bool IsClustered(const SpriteHiddenObject* object) const;
    // A grouped object tells its cell (by its index in clasters) that its activity changed or
    // that it goes away; the next refresh of that cell looks at it again.
    void ObjectChanged(int cell);

    void OnDestroy() override;
    void Describe(Platform::FieldVisitor& f) override;

private:
    void InitClasters();
    // The cell's index in clasters, or -1 for a cell not of this grid.
    int IndexOf(const Claster& cell) const;
    void UpdateAll();
    Platform::Routine RefreshRoutine();
    Platform::Routine RefreshAllNextFrame();
    // A fresh seed for each shuffle, drawn from the engine's random source.
    uint64_t ShuffleSeed();

    Platform::Ref<Quillmere::LevelEpisode> _levelEpisode;
    bool levelEpisodeLookedUp = false;
    bool initialised = false;
    Vector2Int gridCount;  // the grid as built
    Platform::RoutineHandle refreshRoutine;
    Platform::Subscription willCollected;  // scoped: ends with this system
    Platform::Subscription stateChanged;   // any member's state change marks its cell
    // Every grouped object and the index of its cell in clasters.
    std::unordered_map<const IHiddenObject*, int> grouped;
};

}  // namespace Quillmere

namespace Platform {
template <> struct FieldCodec<Quillmere::Vector2Int> {
    static void Read(const Json& j, Quillmere::Vector2Int& v, FieldContext& ctx);
    static Json Write(const Quillmere::Vector2Int& v, FieldContext&) { return Json::array({v.x, v.y}); }
};
}  // namespace Platform

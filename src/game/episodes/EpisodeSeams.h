#pragma once
// Where the later parts of an episode attach. Each is a small contract that the part's
// component implements; the episode finds it on its scene objects:
//   IEpisodeClasterSystem  the object-cluster system on the episode's root, initialised by
//                          LevelEpisode::AfterInit (carrier episodes only)
//   IEpisodeLowVisibility  the low-visibility (smoke) component on the episode's root
//   IKindSpawner           once-, logic-task and multi-spawners, grouped by FindHiddenObjects
//                          with the kind of their object and initialised with that kind
//   IRoomLogicObjects      the puzzle containers of a room view, collected by RoomInLevel
// Spawners and room puzzles that keep state implement SaveSystem::ISavable as well, which is
// all the carrier episode's save needs.
#include <string>

namespace Quillmere {

class HiddenObjectBehaviour;

class IEpisodeClasterSystem {
public:
    virtual ~IEpisodeClasterSystem() = default;
    virtual void Init() = 0;
};

class IEpisodeLowVisibility {
public:
    virtual ~IEpisodeLowVisibility() = default;
    // Seconds to the next change of the smoke, and whether the smoke is on now.
    virtual float timer() const = 0;
    virtual bool isSmokeActivated() const = 0;
    // The time to the next change as "mm:ss" (whole minutes and seconds, each truncated).
    virtual std::string timerText() const;
    // Whether the remote configuration switched low visibility on for this run.
    static bool SwitchedOn();
    static void SetSwitchedOn(bool on);
};

class IKindSpawner {
public:
    enum class Kinds { Once, LogicTask, Multi };
    virtual ~IKindSpawner() = default;
    virtual Kinds SpawnerKind() const = 0;
    // The object whose sprite names the spawner's kind (a multi-spawner's first object).
    virtual HiddenObjectBehaviour* KindObject() const = 0;
    virtual void Init() = 0;
};

class IRoomLogicObjects {
public:
    virtual ~IRoomLogicObjects() = default;
};

}  // namespace Quillmere

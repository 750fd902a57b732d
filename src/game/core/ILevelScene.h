#pragma once
// What the level manager needs from the level in a loaded level scene. The scene's first root
// object carries the component that implements it (the episodes' Level:
// `class Level : public Platform::Component, public ILevelScene`).
#include <memory>

#include "game/core/EpisodeData.h"

namespace Quillmere {

class LevelSO;

class ILevelScene {
public:
    virtual ~ILevelScene() = default;
    // Builds the episode the descriptor names (the carrier episode the level's counter designates,
    // or the matching challenge). Called after every load, and again on a reload of the same scene.
    // False (logged) when there is no episode to play; the level manager then leaves the load.
    virtual bool Init(LevelSO* level, std::shared_ptr<EpisodeData> data) = 0;
    // Collected / all hidden objects of the current episode; NaN (never a win) when it has none.
    virtual float ObjectsProgress() const = 0;
    // Writes the carrier episode's object states into the save (before the menu unloads the scene).
    virtual void SaveEpisodeState() = 0;
    // Marks the current episode started (a challenge starts when its start window closes).
    virtual void SetEpisodeStarted() = 0;
};

}  // namespace Quillmere

#pragma once
// The event hub: the game's parts announce collection, tool use, level loading and winning
// through it without knowing each other. Reached through EventsManager::Instance(), so it
// exists as soon as anything asks. Listeners keep the Subscription that Add() returns as a
// member, so a destroyed listener is removed with it. Main thread only; raising is synchronous.
#include <memory>

#include "game/core/CoreTypes.h"
#include "game/core/GeneralSingleton.h"
#include "platform/engine/Event.h"

namespace Quillmere {

class EventsManager : public VeskPack::GeneralSingleton<EventsManager> {
public:
    QM_TYPE(EventsManager)

    // The collect routine of the level, at its start; payload: the object's sprite.
    Platform::Event<SpritePtr> HiddenObjectWillCollected;
    // The collect routine of the level, once the object is collected.
    Platform::Event<SpritePtr> HiddenObjectCollected;
    // A tappable object was pressed.
    Platform::Event<IInteractive*> InteractiveDown;
    // A movable puzzle piece was pressed (true) or released (false).
    Platform::Event<bool, MovableObject*> MovableObjectStateChanged;
    // Every state change of a hidden object, with its new state.
    Platform::Event<IHiddenObject*, HiddenObjectStates> HiddenObjectStateChanged;
    // A tool given as a present.
    Platform::Event<LevelToolSO*> ToolPresent;
    // A tool item acquired through the item system.
    Platform::Event<LevelToolSO*> PurchaseTool;
    // The tools manager started or ended a tool.
    Platform::Event<ToolData*> StartUseTool;
    Platform::Event<ToolData*> EndUseTool;
    // The level manager leaves a level for the menu, or the menu for a level.
    Platform::Event<> StartGoingToMenu;
    Platform::Event<> StartGoingToLevel;
    // Before the scene is loaded: the level and scene as they are before the load (the previous
    // level's, or none) and the new episode descriptor; listeners use only the descriptor.
    Platform::Event<LevelSO*, ILevelScene*, std::shared_ptr<EpisodeData>> LevelStartLoad;
    // After the episode is initialised: the new level, its scene and the descriptor.
    Platform::Event<LevelSO*, ILevelScene*, std::shared_ptr<EpisodeData>> LevelLoaded;
    // The current episode was won.
    Platform::Event<> LevelWon;
    // The smoke of a low-visibility episode came (true) or went (false).
    Platform::Event<bool> LowVisibilityStateChanged;
};

}  // namespace Quillmere

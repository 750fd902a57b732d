#pragma once
// Names the event hub and the level flow pass around, declared here so that the core needs none
// of the folders that define them:
//   IHiddenObject, IInteractive, MovableObject  hidden objects and tappables (episodes)
//   LevelToolSO, ToolData                        tool definitions and running tools (tools);
//                                                ToolsManager keeps `using ToolData = Quillmere::ToolData;`
//   ILevelScene                                  what the level manager calls on a level scene
// and the states of a hidden object, which IHiddenObject exposes as `using States = HiddenObjectStates;`.
#include <memory>

#include "platform/assets/Field.h"

namespace Platform {
struct Sprite;
}

namespace Quillmere {

class IHiddenObject;
class IInteractive;
class MovableObject;
class LevelToolSO;
struct ToolData;
class ILevelScene;
class LevelSO;
class EpisodeData;

// A sprite as the game passes it around: a named resource of a pack.
using SpritePtr = std::shared_ptr<Platform::Sprite>;

// States of a hidden object; NULL_ (written "NULL") means "use the default".
enum class HiddenObjectStates : int {
    NULL_ = 0,
    NotAvailable = 1,
    WillAvailable = 2,
    Available = 3,
    WillCollected = 4,
    Collected = 5,
};

}  // namespace Quillmere

QM_ENUM_NAMES(Quillmere::HiddenObjectStates, {Quillmere::HiddenObjectStates::NULL_, "NULL"},
              {Quillmere::HiddenObjectStates::NotAvailable, "NotAvailable"},
              {Quillmere::HiddenObjectStates::WillAvailable, "WillAvailable"},
              {Quillmere::HiddenObjectStates::Available, "Available"},
              {Quillmere::HiddenObjectStates::WillCollected, "WillCollected"},
              {Quillmere::HiddenObjectStates::Collected, "Collected"});

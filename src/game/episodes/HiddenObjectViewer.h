#pragma once
// One kind of item of an episode: every hidden object whose sprite has the same name, with
// the spawners that bring objects of that kind in. The panel shows one entry per kind with
// these counts; the name is the localized "HO." + sprite name, else the sprite name.
#include <string>
#include <vector>

#include "game/core/CoreTypes.h"
#include "game/episodes/EpisodeSeams.h"
#include "game/episodes/InterfaceRef.h"
#include "platform/engine/Object.h"

namespace Quillmere {

class HiddenObjectBehaviour;

class HiddenObjectViewer {
public:
    std::string name = "SD";  // sprite name + " : <" + object count + ">", for listings
    SpritePtr Sprite;         // its name is the kind's key (the SpriteID of its objects)
    std::vector<Platform::Ref<HiddenObjectBehaviour>> HiddenObjects;
    std::vector<InterfaceRef<IKindSpawner>> OnceSpawners;
    std::vector<InterfaceRef<IKindSpawner>> LogicTaskSpawners;
    std::vector<InterfaceRef<IKindSpawner>> MultiSpawners;
    std::string cachedLocalizedName;

    std::string SpriteName() const;
    int AllObjects() const { return static_cast<int>(HiddenObjects.size()); }
    int AvailableObjectCount() const;
    int CollectedObjectCount() const;
    int WillOrAlreadyCollectedObjectCount() const;
    int NotCollectedYetCount() const { return AllObjects() - CollectedObjectCount(); }

    std::vector<HiddenObjectBehaviour*> CollectedObjects() const;
    std::vector<HiddenObjectBehaviour*> AvailableObjects() const;
    std::vector<HiddenObjectBehaviour*> DefaultAvailableObjects() const;
    std::vector<HiddenObjectBehaviour*> WillOrAlreadyCollectedObject() const;
    std::vector<HiddenObjectBehaviour*> NotCollectedYetItems() const;

    // The cached name, computed first when empty.
    const std::string& localizedName();
    std::string GetLocalizedName() const;
};

}  // namespace Quillmere

#pragma once
// The level flow on the "Orchard" fixture pack, whose episode shows every cluster and spawner
// component in its document form: a cluster system over four cherries (one shown at a time)
// and a plum on the cell border, the chest (once-spawner) revealing "Plum2", the puzzle
// (logic-task spawner with a shine and sparks) revealing "Pear1", the basket (multi-spawner)
// releasing three apples, and the clock (time spawner) releasing two keys.
#include <string>

#include "EpisodeWorld.h"
#include "game/episodes/LogicTaskSpawner.h"
#include "game/episodes/MultiSpawner.h"
#include "game/episodes/TimeSpawner.h"

namespace QmTest {

class OrchardWorld : public EpisodeWorld {
public:
    OrchardWorld() : EpisodeWorld("Orchard") {}
    template <class T = Quillmere::OnceSpawner> T* Spawner(const std::string& name) const {
        return episode()->Object().Find(name)->GetComponent<T>();
    }
    Quillmere::OnceSpawner* Chest() const { return Spawner("Chest"); }
    Quillmere::LogicTaskSpawner* Puzzle() const { return Spawner<Quillmere::LogicTaskSpawner>("Puzzle"); }
    Quillmere::MultiSpawner* Basket() const { return Spawner<Quillmere::MultiSpawner>("Basket"); }
    Quillmere::TimeSpawner* Clock() const { return Spawner<Quillmere::TimeSpawner>("Clock"); }
    // A hidden object of the episode by its object's name, wherever it sits.
    Quillmere::HiddenObjectBehaviour* Object(const std::string& name) const {
        for (auto& kind : episode()->HiddenObjects)
            for (auto& o : kind.HiddenObjects)
                if (o && o->Object().Name() == name) return o.Get();
        ADD_FAILURE() << "no hidden object " << name;
        return nullptr;
    }
    Quillmere::CarrierLevelEpisode* Carrier() const { return dynamic_cast<Quillmere::CarrierLevelEpisode*>(episode()); }
    // The saved text of a savable object of the episode, by its object's name.
    std::string& SavedText(const std::string& name) {
        auto& objects = Carrier()->SaveableObjects;
        for (size_t i = 0; i < objects.size(); ++i) {
            auto* c = dynamic_cast<Platform::Component*>(objects[i].Get());
            if (c && c->Object().Name() == name) return Record()->EpisodeData.Datas[i];
        }
        ADD_FAILURE() << "no savable " << name;
        static std::string none;
        return none;
    }
    // Saves, changes the record with edit, and loads the same episode again.
    template <class Edit> bool Restart(Edit edit) {
        VeskSaveSystem::SaveManager::Instance()->RaiseSaveStarted();
        edit();
        levelManager->Reload();
        return StepUntilRunning();
    }
};

}  // namespace QmTest

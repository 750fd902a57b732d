#pragma once
// A game world with the level flow running on a small pack of the episode fixtures ("Meadow"
// unless another is named): a level manager and game manager, the level definition of the same
// name and the sprites the templates name. Meadow's first episode has a once-spawner, the
// chest, that reveals "Pear2"; Orchard's episode shows every cluster and spawner component.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../fixtures/GameWorld.h"
#include "game/boot/AssetBundlesManager.h"
#include "game/boot/FolderAssetBundleLoader.h"
#include "game/core/EventsManager.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/episodes/CarrierLevelEpisode.h"
#include "game/episodes/EpisodePorts.h"
#include "game/episodes/HiddenObjectBehaviour.h"
#include "game/episodes/Level.h"
#include "game/episodes/OnceSpawner.h"
#include "game/episodes/SpriteHiddenObject.h"
#include "platform/assets/Assets.h"
#include "platform/render/Sprite.h"

namespace QmTest {

// Records the events of the collect routine and the win.
struct EventLog {
    std::vector<std::string> lines;
    Platform::SubscriptionBag subscriptions;
    explicit EventLog(Quillmere::EventsManager& hub) {
        subscriptions += hub.HiddenObjectWillCollected.Add([this](Quillmere::SpritePtr s) { lines.push_back("Will " + s->name); });
        subscriptions += hub.HiddenObjectCollected.Add([this](Quillmere::SpritePtr s) { lines.push_back("Collected " + s->name); });
        subscriptions += hub.LevelWon.Add([this] { lines.push_back("Won"); });
    }
    int Count(const std::string& prefix) const {
        int n = 0;
        for (auto& l : lines) n += l.rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }
};

class EpisodeWorld {
public:
    // The level and its pack share the pack folder's name ("Meadow" or "Orchard").
    explicit EpisodeWorld(const std::string& pack = "Meadow") {
        Quillmere::EpisodePorts::Reset();
        for (const char* name : {"Apple", "Pear", "Key", "Cherry", "Plum", "Leaf1", "Leaf2"})
            Platform::Assets::Get().AddResource<Platform::Sprite>(name, Platform::Sprite::Solid(name, 8, 8, Platform::Color::White()));
        auto level = std::make_unique<Quillmere::LevelSO>();
        level->SetAssetName(pack);
        level->Scene = pack;
        auto challenge = std::make_shared<Quillmere::ChallengeData>();
        challenge->ItemName = "Apple";
        challenge->Count = 3;
        challenge->Time = 90;
        challenge->GroupIndex = 4;
        level->ChallengeDatas.push_back(challenge);
        levelSO = static_cast<Quillmere::LevelSO*>(Platform::Assets::Get().AddAsset(std::move(level)));
        challenge->Level = levelSO;

        // The pack is on the device, as a finished download leaves it.
        std::filesystem::path packs = std::filesystem::path(QM_SOURCE_DIR) / "tests/game/fixtures/episodes";
        std::filesystem::path device = world().dataDir() / "Packs";
        std::filesystem::create_directories(device);
        std::filesystem::copy(packs / pack, device / pack, std::filesystem::copy_options::recursive);
        Quillmere::AssetBundlesManager::SetAssetBundleLoader(
            std::make_unique<Quillmere::FolderAssetBundleLoader>(packs, device));
        auto* managers = Platform::SceneObject::Create("Managers");
        gameManager = managers->AddComponent<Quillmere::GameManager>();
        gameManager->Levels = {levelSO};
        levelManager = managers->AddComponent<Quillmere::LevelManager>();
        world().Step();
    }
    ~EpisodeWorld() { Quillmere::EpisodePorts::Reset(); }

    TestWorld& world() { return game.world; }
    Quillmere::EventsManager& hub() { return *Quillmere::EventsManager::Instance(); }

    // Loads the level with the descriptor and steps until play runs.
    bool Load(std::shared_ptr<Quillmere::EpisodeData> data) {
        levelManager->LoadLevel(levelSO, std::move(data), false);
        return StepUntilRunning();
    }
    bool StepUntilRunning() {
        for (int i = 0; i < 120; ++i) {
            world().Step();
            if (Quillmere::LevelManager::IsGameRunning() && !levelManager->IsLoading()) {
                world().StepSeconds(0.3);  // the load routine's end: LevelLoaded and the game canvas
                return true;
            }
        }
        return false;
    }
    Quillmere::Level* level() const { return dynamic_cast<Quillmere::Level*>(levelManager->currentLevel()); }
    Quillmere::LevelEpisode* episode() const { return level() ? level()->CurrentEpisode() : nullptr; }
    Quillmere::HiddenObjectBehaviour* Object(const std::string& name) const {
        Platform::SceneObject* o = episode() ? episode()->Object().Find(name) : nullptr;
        return o ? o->GetComponent<Quillmere::HiddenObjectBehaviour>() : nullptr;
    }
    Quillmere::OnceSpawner* Chest() const {
        Platform::SceneObject* o = episode() ? episode()->Object().Find("Chest") : nullptr;
        return o ? o->GetComponent<Quillmere::OnceSpawner>() : nullptr;
    }
    // Plays the chest's animation to its end, which reveals its object.
    void PlayChest() {
        Chest()->ForcePlayAnimation();
        world().StepSeconds(0.6);
    }
    std::shared_ptr<Quillmere::CarrierLevelEpisode::NewLevelSaveData> Record() {
        return VeskSaveSystem::SaveManager::GetData<Quillmere::CarrierLevelEpisode::NewLevelSaveData>(levelSO->ID());
    }
    // Taps every available object once, in kind order.
    void TapAllAvailable() {
        for (Quillmere::HiddenObjectBehaviour* o : episode()->AvailableObjects()) o->OnClick();
    }

    GameWorld game;
    Quillmere::LevelSO* levelSO = nullptr;
    Quillmere::GameManager* gameManager = nullptr;
    Quillmere::LevelManager* levelManager = nullptr;
};

}  // namespace QmTest

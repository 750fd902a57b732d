/*
 * Builds the level by hand in the constructor: sprites and fixture templates, then the level
 * asset, the level and its manager, and one world step at the end. The accessors all go through
 * the level's current episode and use it unchecked, so a test must have one, for instance through
 * InitCarrier, before it calls Object, Chest or PlayChest. A test that needs the bar installs a
 * FakePanel, which sits in the static EpisodePorts until the destructor resets them.
 */
#pragma once
// A game world with a Level built in code from the "Meadow" fixture templates, without the
// level flow: for the parts of episodes that do not need play to be running.
#include <memory>
#include <string>

#include "EpisodeWorld.h"

namespace QmTest {

// A panel that flies found objects for a given number of frames, or has no bar at all.
class FakePanel : public Quillmere::IHiddenObjectsPanel {
public:
    bool bar = true;
    int flightFrames = 5;
    // Checked before field, so a kind listed here gets null even when field is set; the other
    // kinds all share the one field object.
    std::vector<std::string> missing;  // kinds without an entry
    std::vector<std::string> calls;
    Platform::SceneObject* field = nullptr;

    bool hiddenObjectsBarEnabled() const override { return bar; }
    void ShowFieldInScroll(const std::string& id) override { calls.push_back("scroll " + id); }
    Platform::SceneObject* GetField(const std::string& id) override {
        for (auto& m : missing)
            if (m == id) return nullptr;
        return field;
    }
    // Not a coroutine itself, so the call is logged at once, before the returned flight has run a
    // single frame. flightFrames is read here too: changing it later does not alter a flight
    // already made.
    Platform::Routine MoveToField(Quillmere::IHiddenObject& obj, Platform::Ref<Platform::SceneObject>) override {
        calls.push_back("fly " + obj.SpriteID());
        return Fly(flightFrames);
    }
    // Static and given its count by value, so a running flight holds nothing of the panel.
    static Platform::Routine Fly(int frames) { co_await Platform::WaitFrames(frames); }
};

class LevelWorld {
public:
    LevelWorld() {
        for (const char* name : {"Apple", "Pear", "Key"})
            Platform::Assets::Get().AddResource<Platform::Sprite>(name, Platform::Sprite::Solid(name, 8, 8, Platform::Color::White()));
        Platform::Assets::Get().LoadFolder(std::filesystem::path(QM_SOURCE_DIR) / "tests/game/fixtures/episodes/Meadow");
        auto made = std::make_unique<Quillmere::LevelSO>();
        made->SetAssetName("Meadow");
        // The asset store takes over the level asset; so is just a pointer to it.
        so = static_cast<Quillmere::LevelSO*>(Platform::Assets::Get().AddAsset(std::move(made)));
        auto* root = Platform::SceneObject::Create("Level");
        level = root->AddComponent<Quillmere::Level>();
        level->CarrierPrefabs = {Template("Meadow.Episode0"), Template("Meadow.Episode1")};
        level->ChallengePrefabs = {Template("Meadow.ChallengeApple")};
        auto* managers = Platform::SceneObject::Create("Managers");
        gameManager = managers->AddComponent<Quillmere::GameManager>();
        gameManager->Levels = {so};
        panelField = Platform::SceneObject::Create("Field");
        world().Step();
    }
    // Runs before the members are destroyed, so the panel leaves the ports while the game world
    // still exists. Without it the panel would stay installed for the next test.
    ~LevelWorld() { Quillmere::EpisodePorts::Reset(); }

    static const Platform::Template* Template(const std::string& name) { return Platform::Assets::Get().FindTemplate(name); }
    TestWorld& world() { return game.world; }
    Quillmere::EventsManager& hub() { return *Quillmere::EventsManager::Instance(); }
    void InitCarrier() { level->Init(so, std::make_shared<Quillmere::CarrierData>()); }
    Quillmere::LevelEpisode* episode() const { return level->CurrentEpisode(); }
    // Gives null both for an unknown name and for an object without the component.
    Quillmere::HiddenObjectBehaviour* Object(const std::string& name) const {
        Platform::SceneObject* o = episode()->Object().Find(name);
        return o ? o->GetComponent<Quillmere::HiddenObjectBehaviour>() : nullptr;
    }
    Quillmere::OnceSpawner* Chest() const { return episode()->Object().Find("Chest")->GetComponent<Quillmere::OnceSpawner>(); }
    // Plays the chest's animation to its end, which reveals its object.
    void PlayChest() {
        Chest()->ForcePlayAnimation();
        world().StepSeconds(0.6);
    }
    // The key is the asset name the constructor gives so; the two must stay the same.
    std::shared_ptr<Quillmere::CarrierLevelEpisode::NewLevelSaveData> Record() {
        return VeskSaveSystem::SaveManager::GetData<Quillmere::CarrierLevelEpisode::NewLevelSaveData>("Meadow");
    }
    // The panel is shared with the ports, so a test can change bar, missing or flightFrames after
    // installing it and read calls later.
    std::shared_ptr<FakePanel> InstallPanel() {
        auto panel = std::make_shared<FakePanel>();
        panel->field = panelField;
        Quillmere::EpisodePorts::SetPanel(panel);
        return panel;
    }

    GameWorld game;
    Quillmere::LevelSO* so = nullptr;
    Quillmere::Level* level = nullptr;
    Quillmere::GameManager* gameManager = nullptr;
    Platform::SceneObject* panelField = nullptr;
};

}  // namespace QmTest

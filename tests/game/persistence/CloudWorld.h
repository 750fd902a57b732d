#pragma once
// Two devices and one account in one test: each device has its own data directory, device
// preferences and saved-games client; all of them share one account folder. Switching to a
// device points the process-wide data directory and preference store at its folders, as a
// second install on another phone would have them.
#include <map>
#include <memory>

#include "game/persistence/CloudSaveManager.h"
#include "game/persistence/GoogleCloudSaveProvider.h"
#include "game/persistence/SaveSerializer.h"
#include "game/persistence/SaveWorld.h"
#include "game/persistence/XORCipher.h"
#include "game/persistence/NrbfStringBlock.h"
#include "platform/services/FolderSavedGames.h"
#include "platform/services/ScriptedSavedGames.h"
#include "platform/store/DataDirectory.h"

namespace QmTest {

using VeskSaveSystem::GoogleCloudSave::CloudSaveData;
using VeskSaveSystem::GoogleCloudSave::CloudSaveManager;

// The choice window as the manager sees it: records what it was opened with.
struct ChoiceStub : VeskSaveSystem::GoogleCloudSave::ISaveChoice {
    bool opened = false;
    int opens = 0;
    std::shared_ptr<CloudSaveData> cloud, local;
    bool IsOpened() const override { return opened; }
    void Open(std::shared_ptr<CloudSaveData> c, std::shared_ptr<CloudSaveData> l) override {
        opened = true;
        ++opens;
        cloud = std::move(c);
        local = std::move(l);
    }
};

class CloudWorld {
public:
    struct Device {
        std::filesystem::path dataDir;
        std::unique_ptr<Platform::ScriptedSavedGames> games;  // a fake over the shared account folder
        CloudSaveManager* manager = nullptr;
    };

    CloudWorld() : findChoice(CloudSaveManager::FindChoice()) {
        CloudSaveManager::FindChoice() = [this]() -> VeskSaveSystem::GoogleCloudSave::ISaveChoice* { return &choice; };
        CloudSaveManager::RestartGame() = [this] { ++restarts; };
    }
    ~CloudWorld() {
        for (auto& [name, d] : devices)
            if (d.manager && !d.manager->IsDestroyed()) Platform::DestroyImmediate(&d.manager->Object());
        CloudSaveManager::FindChoice() = findChoice;
        CloudSaveManager::RestartGame() = nullptr;
        Platform::DataDirectory::SetCurrent(world().dataDir());
    }

    TestWorld& world() { return saves.world; }
    std::filesystem::path Account() const { return saves.world.dataDir() / "account"; }

    Device& Get(const std::string& name) {
        auto& d = devices[name];
        if (d.dataDir.empty()) {
            d.dataDir = saves.world.dataDir() / ("device-" + name);
            d.games = std::make_unique<Platform::ScriptedSavedGames>(std::make_unique<Platform::FolderSavedGames>(Account()));
        }
        return d;
    }
    // Starts the game on a device: its folders become the process's, and a new manager starts
    // up (the previous manager of that device is gone, as after a restart).
    CloudSaveManager* Start(const std::string& name, float autoSave = 30) {
        for (auto& [n, other] : devices) {
            if (other.manager && !other.manager->IsDestroyed()) Platform::DestroyImmediate(&other.manager->Object());
            other.manager = nullptr;
        }
        Device& d = Get(name);
        std::filesystem::create_directories(d.dataDir);
        Platform::DataDirectory::SetCurrent(d.dataDir);
        Platform::PreferenceStore::OpenCurrent(d.dataDir / "preferences.json");
        choice = ChoiceStub{};
        auto* m = saves.Make<CloudSaveManager>("Save Manager " + name);
        m->AutoSaveEachTimes = autoSave;
        auto* games = d.games.get();
        m->MakeProvider = [games] {
            return std::make_unique<VeskSaveSystem::GoogleCloudSave::GoogleCloudSaveProvider<CloudSaveData>>(games);
        };
        d.manager = m;
        return m;
    }
    // Steps until the start-up has decided (and the local load ended).
    void StartUp(CloudSaveManager* m) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!m->isDone && std::chrono::steady_clock::now() < deadline) {
            saves.world.Step();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        ASSERT_TRUE(m->isDone);
    }
    CloudSaveManager* Boot(const std::string& name, float autoSave = 30) {
        auto* m = Start(name, autoSave);
        StartUp(m);
        return m;
    }
    // Saves now (after an autosave that is still writing) and hands the upload's answers over.
    void SaveNow(CloudSaveManager* m) {
        saves.Settle(*m);
        m->Save(false);
        for (int i = 0; i < 4; ++i) saves.world.Step();
    }
    // The cloud copy as it is in the account now (null when none), read with the game's cipher.
    std::shared_ptr<CloudSaveData> CloudCopy() {
        Platform::FolderSavedGames reader(Account());
        reader.Authenticate(false, nullptr);
        std::shared_ptr<CloudSaveData> copy;
        reader.Open("Save0", Platform::SavedGameDataSource::ReadNetworkOnly,
                    Platform::SavedGameConflictStrategy::UseMostRecentlySaved,
                    [&](Platform::SavedGameRequestStatus, const Platform::SavedGameMetadata& meta) {
                        reader.Read(meta, [&](Platform::SavedGameRequestStatus, const Platform::SavedGamesService::Bytes& bytes) {
                            if (bytes.empty()) return;
                            auto decoded = VeskSaveSystem::NrbfStringBlock::Decode(bytes);
                            if (!decoded.Ok) return;
                            copy = std::make_shared<CloudSaveData>();
                            auto text = VeskSaveSystem::XORCipher::Transform(decoded.Text, "lantern");
                            if (!text || !VeskSaveSystem::SaveSerializer::Read(*text, *copy).Ok()) copy = nullptr;
                        });
                    });
        reader.Poll();
        reader.Poll();
        return copy;
    }
    void SetScript(const std::string& device, const std::string& text) {
        Platform::ScriptedSavedGames::Script s;
        std::string error;
        ASSERT_TRUE(Platform::ScriptedSavedGames::Parse(text, s, error)) << error;
        Get(device).games->SetScript(s);
    }

    std::function<VeskSaveSystem::GoogleCloudSave::ISaveChoice*()> findChoice;  // the real window's lookup
    SaveWorld saves;
    ChoiceStub choice;
    int restarts = 0;
    std::map<std::string, Device> devices;
};

class CloudTest : public ::testing::Test {
protected:
    CloudWorld cloud;
    TestWorld& world = cloud.world();
};

}  // namespace QmTest

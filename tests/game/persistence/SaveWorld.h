#pragma once
// The world of the save tests: a TestWorld (its data directory is a fresh temporary folder) with
// the device preference store inside it, helpers to make a save manager of a given class on an
// object of its own, to step until a save or load has ended, and to read the save's files.
#include <chrono>
#include <filesystem>
#include <thread>
#include <fstream>
#include <sstream>
#include <string>

#include "game/persistence/BaseSaveManager.h"
#include "platform/store/PreferenceStore.h"
#include "support/TestWorld.h"

namespace QmTest {

class SaveWorld {
public:
    SaveWorld() { Platform::PreferenceStore::OpenCurrent(world.dataDir() / "preferences.json"); }
    ~SaveWorld() { Platform::PreferenceStore::OpenCurrent(world.dataDir() / "closed.json"); }

    template <class M> M* Make(const std::string& name = "Saves") {
        auto* holder = Platform::SceneObject::CreateIn(*world.engine().ActiveScene(), name);
        return holder->AddComponent<M>();
    }
    // Steps frames until the manager is neither loading nor saving; the worker needs real time,
    // so a frame that finds it busy waits a millisecond (ten seconds at most in all).
    int Settle(VeskSaveSystem::SaveManager& m) {
        int frames = 0;
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        do {
            world.Step();
            ++frames;
            if (m.IsLoading || m.IsSaving) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        } while ((m.IsLoading || m.IsSaving) && std::chrono::steady_clock::now() < deadline);
        return frames;
    }

    std::filesystem::path Saves() const { return world.dataDir() / "Saves"; }
    std::filesystem::path File(const std::string& name = "DefaultSave.dat") const { return Saves() / name; }
    static std::string Read(const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static void Write(const std::filesystem::path& p, const std::string& text) {
        std::filesystem::create_directories(p.parent_path());
        std::ofstream out(p, std::ios::binary);
        out << text;
    }

    TestWorld world;
};

class SaveTest : public ::testing::Test {
protected:
    SaveWorld saves;
    TestWorld& world = saves.world;
};

}  // namespace QmTest

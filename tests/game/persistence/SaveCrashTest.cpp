// Kills the real executable (SIGKILL) at random moments while it saves again and again, and
// checks after every kill that the save file on disk is whole and holds at least the progress
// of the last save that had completed, and that the next start loads such a save.
//
// The game runs the fixture content "SaveLoop" (only the save manager) and its console command
// "saves.soak", which sets every bulk key and the progress to the step's number before each
// save, so a file that mixed two saves would show it. CI runs a few kills
// (QM_SAVE_CRASH_KILLS, default 12); the full run is
//   QM_SAVE_CRASH_KILLS=500 build/quillmere_tests --gtest_filter='SaveCrash.*'
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <random>
#include <regex>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "game/persistence/CloudSaveData.h"
#include "game/persistence/GameProcess.h"
#include "game/persistence/SaveSerializer.h"
#include "game/persistence/XORCipher.h"

namespace {
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int BulkKeys = 3000;

// What the log of one run said: the soak's steps, what the start-up loaded, and any problem.
struct Seen {
    bool ready = false;        // the save manager's start-up has begun: console commands exist
    int begun = 0, saved = 0;  // the last step that began, and the last one that ended saved
    int loadedProgress = -1;   // what the start-up loaded, from the soak's first line
    bool loadedWhole = false;
    std::vector<std::string> problems;  // read errors, backups, failed saves
};

class Watch {
public:
    void Line(const std::string& line) {
        static const std::regex begins(R"(soak step (\d+) begins)"), saved(R"(soak step (\d+) saved)"),
            resumes(R"(soak resumes after step (\d+); bulk keys at that step: (\d+) of (\d+))");
        std::smatch m;
        std::lock_guard lock(mutex);
        if (line.find("Waiting for _cloudSaveProvider.AuthenticateState") != std::string::npos) seen.ready = true;
        else if (std::regex_search(line, m, begins)) seen.begun = std::stoi(m[1]);
        else if (std::regex_search(line, m, saved)) seen.saved = std::stoi(m[1]);
        else if (std::regex_search(line, m, resumes)) {
            seen.loadedProgress = std::stoi(m[1]);
            seen.loadedWhole = m[2] == m[3];
        } else if (line.find("deserialization") != std::string::npos || line.find("backup") != std::string::npos ||
                   line.find("Not saved") != std::string::npos || line.find("soak step") != std::string::npos ||
                   line.find("[exception]") != std::string::npos)
            seen.problems.push_back(line);
    }
    Seen Now() {
        std::lock_guard lock(mutex);
        return seen;
    }

private:
    std::mutex mutex;
    Seen seen;
};

// The save file as it is on disk now: its progress, and whether every bulk key agrees with it.
struct OnDisk {
    bool read = false;
    int progress = 0;
    int agreeing = 0;
};
OnDisk ReadFile(const fs::path& dataDir) {
    OnDisk d;
    FILE* f = std::fopen((dataDir / "Saves" / "DefaultSave.dat").c_str(), "rb");
    if (!f) return d;
    std::string raw;
    char chunk[65536];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) raw.append(chunk, n);
    std::fclose(f);
    if (raw.empty()) {
        d.read = true;  // the empty file of a first start killed before its first save
        return d;
    }
    auto text = VeskSaveSystem::XORCipher::Transform(raw, "lantern");
    VeskSaveSystem::GoogleCloudSave::CloudSaveData save;
    if (!text || !VeskSaveSystem::SaveSerializer::Read(*text, save).Ok()) return d;
    d.read = true;
    auto& ints = save.LikePlayerPrefs().intData;
    d.progress = ints.count("Soak.Progress") ? ints["Soak.Progress"] : 0;
    for (int k = 0; k < BulkKeys; ++k) {
        auto it = ints.find("Soak.Bulk." + std::to_string(k));
        if (it != ints.end() && it->second == d.progress) ++d.agreeing;
    }
    return d;
}

TEST(SaveCrash, KilledAtRandomMomentsTheSaveIsAlwaysWhole) {
    int kills = 12;
    if (const char* k = std::getenv("QM_SAVE_CRASH_KILLS")) kills = std::max(1, std::atoi(k));
    const fs::path content = fs::path(QM_SOURCE_DIR) / "tests" / "game" / "persistence" / "fixtures" / "SaveLoop";
    const fs::path dataDir = fs::temp_directory_path() / ("quillmere-crash-" + std::to_string(::getpid()));
    fs::remove_all(dataDir);
    fs::create_directories(dataDir);
    std::mt19937 random(static_cast<unsigned>(std::random_device{}()));
    std::uniform_int_distribution<int> delayMs(0, 400);

    int inWrite = 0, duringStartUp = 0, betweenSaves = 0, restartsChecked = 0;
    int lastCompleted = 0, highest = 0;
    for (int k = 0; k < kills; ++k) {
        SCOPED_TRACE("kill " + std::to_string(k + 1));
        Watch watch;
        QmTest::GameProcess game(dataDir, content, {"SAVEDGAMES_SERVICE=offline", "SAVE_CIPHERPASSWORD=lantern"},
                                 [&watch](const std::string& line) { watch.Line(line); });
        ASSERT_TRUE(game.Started());
        auto start = Clock::now();
        while (!watch.Now().ready && Clock::now() - start < std::chrono::seconds(20))
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_TRUE(watch.Now().ready) << "the game did not start";
        game.Send("saves.soak 100000000 " + std::to_string(BulkKeys));
        // The first kill waits for the loop to begin; later ones may land during the load.
        if (k == 0) {
            while (watch.Now().saved < 2 && Clock::now() - start < std::chrono::seconds(20))
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(random)));
        auto before = watch.Now();
        game.Kill();
        auto seen = watch.Now();
        // The loop's first line says what the start-up loaded: at least the last completed save
        // of the run before, and whole.
        if (seen.loadedProgress >= 0) {
            ++restartsChecked;
            EXPECT_GE(seen.loadedProgress, lastCompleted) << "the restart lost a completed save";
            EXPECT_TRUE(seen.loadedWhole) << "the restart loaded a save that mixes two";
        }
        for (const auto& p : seen.problems) ADD_FAILURE() << "the log says: " << p;
        if (seen.begun == 0) ++duringStartUp;
        else if (before.begun > before.saved) ++inWrite;
        else ++betweenSaves;

        OnDisk disk = ReadFile(dataDir);
        ASSERT_TRUE(disk.read) << "the save file cannot be read after the kill";
        lastCompleted = std::max(lastCompleted, seen.saved);
        EXPECT_GE(disk.progress, lastCompleted) << "the file lost a completed save";
        EXPECT_LE(disk.progress, std::max(seen.begun, lastCompleted)) << "the file holds a save that never began";
        if (disk.progress > 0) EXPECT_EQ(disk.agreeing, BulkKeys) << "the file mixes two saves";
        lastCompleted = std::max(lastCompleted, disk.progress);
        highest = std::max(highest, disk.progress);
        if (HasFailure()) break;
    }
    std::printf("[ save crash ] %d kills: %d inside a write, %d between saves, %d during the start-up; "
                "%d restarts checked; %d saves reached\n",
                kills, inWrite, betweenSaves, duringStartUp, restartsChecked, highest);
    RecordProperty("kills", kills);
    RecordProperty("inside_a_write", inWrite);
    RecordProperty("saves_reached", highest);
    EXPECT_GT(highest, 0);
    fs::remove_all(dataDir);
}

}  // namespace

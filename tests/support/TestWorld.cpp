#include "support/TestWorld.h"

#include <atomic>
#include <cmath>
#include <unistd.h>

#include "platform/engine/Services.h"
#include "platform/services/Settings.h"
#include "platform/store/DataDirectory.h"
#include "platform/store/PreferenceStore.h"

namespace QmTest {

TestWorld::TestWorld(double step, uint64_t seed) : frameStep(step) {
    logSink = std::make_shared<Platform::MemoryLogSink>();
    Platform::Log::AddSink(logSink);
    // Nothing an earlier world or test set in a process-wide service is seen here.
    Platform::Services::ResetAll();
    engineHolder = std::make_unique<Platform::Engine>();
    auto clock = std::make_unique<Platform::FakeClock>();
    fakeClock = clock.get();
    engineHolder->SetClock(std::move(clock));
    engineHolder->GetRandom().Seed(seed);
    static std::atomic<int> counter{0};
    dataDirectory = std::filesystem::temp_directory_path() /
                    ("quillmere-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(dataDirectory);
    std::filesystem::create_directories(dataDirectory);
    // Everything that writes device files goes to this world's own folder.
    Platform::DataDirectory::SetCurrent(dataDirectory);
    Platform::PreferenceStore::OpenCurrent(dataDirectory / Platform::PreferenceStore::FileName);
}

TestWorld::~TestWorld() {
    engineHolder.reset();
    Platform::Services::ResetAll();
    // Leaves a clean, saved store behind so the next world's switch writes nothing here.
    Platform::PreferenceStore::OpenCurrent(dataDirectory / Platform::PreferenceStore::FileName);
    Platform::Log::RemoveSink(logSink);
    std::error_code ec;
    std::filesystem::remove_all(dataDirectory, ec);
}

void TestWorld::Step(int frames) {
    for (int i = 0; i < frames; ++i) engineHolder->Tick(frameStep);
}

void TestWorld::StepSeconds(double seconds) {
    int frames = static_cast<int>(std::ceil(seconds / frameStep - 1e-9));
    Step(frames);
}

}  // namespace QmTest

#pragma once
// The fixture of every engine and game test: a headless engine with a fixed frame step, a fake
// clock that advances with the frames, a seeded random source, a temporary data directory that
// is removed afterwards, and a captured log.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace QmTest {

class TestWorld {
public:
    explicit TestWorld(double frameStep = 1.0 / 60.0, uint64_t seed = 12345);
    ~TestWorld();

    Platform::Engine& engine() { return *engineHolder; }
    Platform::FakeClock& clock() { return *fakeClock; }
    Platform::MemoryLogSink& log() { return *logSink; }
    const std::filesystem::path& dataDir() const { return dataDirectory; }

    void Step(int frames = 1);
    // Steps whole frames until at least this much unscaled time has passed.
    void StepSeconds(double seconds);
    double frameStep;

private:
    std::shared_ptr<Platform::MemoryLogSink> logSink;
    std::unique_ptr<Platform::Engine> engineHolder;
    Platform::FakeClock* fakeClock = nullptr;
    std::filesystem::path dataDirectory;
};

// A gtest fixture holding a TestWorld.
class WorldTest : public ::testing::Test {
protected:
    TestWorld world;
};

}  // namespace QmTest

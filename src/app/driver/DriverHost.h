#pragma once
// What the automation driver needs from the running game: a way to run one frame, the injected
// input source that its taps and drags go through (the same path as a finger), the frame step,
// and a screenshot of the last frame. The application fills one in; tests fill one in over a
// bare engine.
#include <functional>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/input/Input.h"

namespace Quillmere::App {

struct DriverHost {
    Platform::Engine* engine = nullptr;
    Platform::InjectedInput* input = nullptr;
    double frameStep = 1.0 / 60.0;
    // Runs one whole frame (engine tick and drawing) with this step in seconds.
    std::function<void(double dt)> frame;
    // Writes the last frame to a PNG file; false with a reason when it cannot. Empty: no screenshots.
    std::function<bool(const std::string& path, std::string& error)> screenshot;
};

// Makes a run repeatable: a fake clock that follows the frames and a seeded random source.
// Headless script runs call this before loading content.
void MakeDeterministic(Platform::Engine& engine, uint64_t seed);

}  // namespace Quillmere::App

/*
 * Hands the engine a fake clock it then owns and reseeds its existing random source in place.
 */
#include "app/driver/DriverHost.h"

#include <memory>

#include "platform/engine/Clock.h"

namespace Quillmere::App {

void MakeDeterministic(Platform::Engine& engine, uint64_t seed) {
    engine.SetClock(std::make_unique<Platform::FakeClock>());
    engine.GetRandom().Seed(seed);
}

}  // namespace Quillmere::App

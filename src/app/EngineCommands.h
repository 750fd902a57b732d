#pragma once
// Developer console commands about the engine itself: loaded scenes, an object's tree, time.
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/engine/Subscription.h"

namespace Quillmere::App {
// Registers "scenes", "object PATH", "time" and "timescale X" for as long as the bag lives.
[[nodiscard]] Platform::SubscriptionBag RegisterEngineCommands();

// A finite decimal number that takes up the whole text (no NaN, no infinity, no trailing bytes).
bool ParseFiniteNumber(std::string_view text, double& out);
// Outside text for a message: at most limit bytes, control bytes shown as '?'.
std::string Shorten(std::string_view text, size_t limit = 64);
}  // namespace Quillmere::App

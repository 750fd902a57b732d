#pragma once
// Numbers read from outside text (settings, the command line, console and driver arguments) and
// narrowed from stored documents (the preference store): one reading for all. A text must be the
// whole number (no blanks, no trailing letters, no locale), finite (no NaN or infinity), and fit
// the type; anything else is "not a number" and the caller keeps its default.
#include <cstdint>
#include <string_view>

namespace Platform {

bool ParseNumber(std::string_view text, int& out);
bool ParseNumber(std::string_view text, long long& out);
bool ParseNumber(std::string_view text, float& out);
bool ParseNumber(std::string_view text, double& out);

// A stored number into a narrower type; false when it does not fit (or is not finite).
bool NarrowNumber(long long value, int& out);
bool NarrowNumber(std::uint64_t value, int& out);
bool NarrowNumber(double value, float& out);

}  // namespace Platform

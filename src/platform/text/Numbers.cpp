/*
 * Reads whole texts as numbers and moves wide numbers into narrower types. The output is written
 * only on success, so a caller's default survives a refusal. Integers go straight through
 * ParseWhole; floating types take ParseReal, which adds a finiteness test on top of it.
 */
#include "platform/text/Numbers.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace Platform {

namespace {
template <class T> bool ParseWhole(std::string_view text, T& out) {
    const char* first = text.data();
    const char* last = first + text.size();
    if (first != last && *first == '+') ++first;  // from_chars takes no plus sign
    T value{};
    auto r = std::from_chars(first, last, value);
    // Requiring r.ptr to reach the end refuses trailing characters: "12px" stops at "p" and fails.
    if (first == last || r.ec != std::errc() || r.ptr != last) return false;
    out = value;
    return true;
}
template <class T> bool ParseReal(std::string_view text, T& out) {
    T value{};
    // from_chars accepts "inf" and "nan" for floating types, so they are refused here.
    if (!ParseWhole(text, value) || !std::isfinite(value)) return false;
    out = value;
    return true;
}
}  // namespace

bool ParseNumber(std::string_view text, int& out) { return ParseWhole(text, out); }
bool ParseNumber(std::string_view text, long long& out) { return ParseWhole(text, out); }
bool ParseNumber(std::string_view text, float& out) { return ParseReal(text, out); }
bool ParseNumber(std::string_view text, double& out) { return ParseReal(text, out); }

bool NarrowNumber(long long value, int& out) {
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return false;
    out = static_cast<int>(value);
    return true;
}

bool NarrowNumber(std::uint64_t value, int& out) {
    if (value > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return false;
    out = static_cast<int>(value);
    return true;
}

bool NarrowNumber(double value, float& out) {
    // The negated <= also refuses NaN, because comparing with NaN is false.
    if (!(std::fabs(value) <= static_cast<double>(std::numeric_limits<float>::max()))) return false;
    out = static_cast<float>(value);
    return true;
}

}  // namespace Platform

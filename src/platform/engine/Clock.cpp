/*
 * Turns the system clock into the engine's DateTime, either as local calendar parts or straight
 * from milliseconds since the Unix epoch.
 */
#include "platform/engine/Clock.h"

#include <chrono>
#include <ctime>

namespace Platform {
namespace {
DateTime FromTm(const std::tm& t, int ms) {
    // A tm counts years from 1900 and months from 0, so 126 and 0 become January 2026.
    return DateTime::FromParts(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, ms);
}
}  // namespace

DateTime SystemClock::Now() const {
    auto now = std::chrono::system_clock::now();
    std::time_t tt = std::chrono::system_clock::to_time_t(now);
    int ms = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
    std::tm local{};
    localtime_r(&tt, &local);
    return FromTm(local, ms);
}

DateTime SystemClock::UtcNow() const {
    auto now = std::chrono::system_clock::now();
    return DateTime::FromUnixMilliseconds(
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count());
}

}  // namespace Platform

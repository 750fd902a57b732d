#pragma once
// A calendar date and time without a time zone (the engine's clocks hand out local time),
// with millisecond resolution. Text form is the general form "MM/dd/yyyy HH:mm:ss".
#include <cstdint>
#include <string>
#include <string_view>

namespace Platform {

class DateTime {
public:
    constexpr DateTime() = default;
    static DateTime FromParts(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int ms = 0);
    static DateTime FromUnixMilliseconds(int64_t ms) { DateTime d; d.ms = ms; return d; }
    int64_t UnixMilliseconds() const { return ms; }

    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const;
    int Minute() const;
    int Second() const;
    int Millisecond() const;
    int DayOfWeek() const;  // 0 = Sunday
    DateTime Date() const;  // midnight of the same day

    DateTime AddMilliseconds(int64_t v) const { return FromUnixMilliseconds(ms + v); }
    DateTime AddSeconds(double s) const { return AddMilliseconds(static_cast<int64_t>(s * 1000.0)); }
    DateTime AddMinutes(double m) const { return AddSeconds(m * 60); }
    DateTime AddHours(double h) const { return AddSeconds(h * 3600); }
    DateTime AddDays(double d) const { return AddSeconds(d * 86400); }
    // Seconds from other to this.
    double SecondsSince(const DateTime& other) const { return (ms - other.ms) / 1000.0; }

    auto operator<=>(const DateTime&) const = default;

    std::string ToString() const;
    // Reads the general form (also "yyyy-MM-ddTHH:mm:ss"); false when unreadable.
    static bool TryParse(std::string_view text, DateTime& out);
    // Reads the general form; an unreadable date counts as 1 January 2000.
    static DateTime ParseOrDefault(std::string_view text);

private:
    int64_t ms = 0;
};

}  // namespace Platform

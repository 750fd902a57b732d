/*
 * Converts between calendar parts, text and a count of milliseconds from 1970-01-01. Everything is
 * derived from that one count: the getters split it into whole days and a rest, and the day number
 * is turned into a date by arithmetic on 400-year cycles. Division rounds down throughout, so
 * dates before 1970 work the same way.
 */
#include "platform/engine/DateTime.h"

#include <cstdio>

namespace Platform {
namespace {
// Days from 1970-01-01 for a civil date (proleptic Gregorian).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, so January and February belong to the year before and a leap
    // day falls at the year's end.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Day of the March-based year: 1 March gives 0 and 29 February gives 337 + 28 = 365.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // A 400-year cycle has 146097 days, and the constant shifts day 0 to 1970-01-01: 4 * 146097 +
    // 135080 - 719468 = 0.
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}
void CivilFromDays(int64_t z, int& year, int& month, int& day) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes the leap days out before dividing by 365; for 1970-01-01, (135080 - 92 + 3 - 0) / 365
    // gives year 369 of its cycle.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t y = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(y + (month <= 2));
}
// Plain division rounds towards zero; this gives -1 for -1 ms over a day, so that instant falls on
// 31 December 1969.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }
constexpr int64_t MsPerDay = 86400000;
bool ValidDate(int y, int m, int d, int h, int mi, int s) {
    if (m < 1 || m > 12 || d < 1 || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 59) return false;
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    int max = days[m - 1] + (m == 2 && leap ? 1 : 0);
    return d <= max;
}
}  // namespace

DateTime DateTime::FromParts(int year, int month, int day, int hour, int minute, int second, int millis) {
    // Parts are not checked here; TryParse runs ValidDate before it calls this.
    int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    return FromUnixMilliseconds(days * MsPerDay + ((hour * 60LL + minute) * 60LL + second) * 1000LL + millis);
}

int DateTime::Year() const { int y, m, d; CivilFromDays(FloorDiv(ms, MsPerDay), y, m, d); return y; }
int DateTime::Month() const { int y, m, d; CivilFromDays(FloorDiv(ms, MsPerDay), y, m, d); return m; }
int DateTime::Day() const { int y, m, d; CivilFromDays(FloorDiv(ms, MsPerDay), y, m, d); return d; }
int DateTime::Hour() const { return static_cast<int>((ms - FloorDiv(ms, MsPerDay) * MsPerDay) / 3600000); }
int DateTime::Minute() const { return static_cast<int>((ms - FloorDiv(ms, MsPerDay) * MsPerDay) / 60000 % 60); }
int DateTime::Second() const { return static_cast<int>((ms - FloorDiv(ms, MsPerDay) * MsPerDay) / 1000 % 60); }
int DateTime::Millisecond() const { return static_cast<int>(ms - FloorDiv(ms, 1000) * 1000); }
int DateTime::DayOfWeek() const {
    int64_t days = FloorDiv(ms, MsPerDay);  // 1970-01-01 was a Thursday
    // Day 0 gives 4, a Thursday, and day -1 gives (-1 + 7 + 4) % 7 = 3, a Wednesday.
    return static_cast<int>(((days % 7) + 7 + 4) % 7);
}
DateTime DateTime::Date() const { return FromUnixMilliseconds(FloorDiv(ms, MsPerDay) * MsPerDay); }

std::string DateTime::ToString() const {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d:%02d", Month(), Day(), Year(), Hour(), Minute(), Second());
    return buf;
}

bool DateTime::TryParse(std::string_view text, DateTime& out) {
    std::string s(text);
    int y, m, d, h = 0, mi = 0, sec = 0;
    char tail = 0;
    bool ok = false;
    // The extra %c makes the count 7 when text follows the seconds, which rejects it. Each later
    // attempt clears the time parts first, since a failed scan may have filled some.
    if (std::sscanf(s.c_str(), "%d/%d/%d %d:%d:%d%c", &m, &d, &y, &h, &mi, &sec, &tail) == 6) ok = true;
    else if (h = mi = sec = 0; std::sscanf(s.c_str(), "%d/%d/%d%c", &m, &d, &y, &tail) == 3) ok = true;
    else if (h = mi = sec = 0; std::sscanf(s.c_str(), "%d-%d-%dT%d:%d:%d", &y, &m, &d, &h, &mi, &sec) >= 3) ok = true;
    // On failure out keeps its old value.
    if (!ok || !ValidDate(y, m, d, h, mi, sec)) return false;
    out = FromParts(y, m, d, h, mi, sec);
    return true;
}

DateTime DateTime::ParseOrDefault(std::string_view text) {
    DateTime d;
    if (TryParse(text, d)) return d;
    return FromParts(2000, 1, 1);
}

}  // namespace Platform

/*
 * Converts between calendar parts, a count of 100-nanosecond ticks and the fixed 19-character
 * text, and reads the local wall clock into the same ticks. Day counts go through daysFromCivil()
 * and its inverse civilFromDays(), both built on years that begin in March. fromParts() clamps bad
 * parts, while parseCultureText() rejects them before it calls fromParts(), so damaged text does
 * not turn into a nearby date. toCultureText() clamps the ticks first and drops the fraction of a
 * second.
 */
#include "platform/clock.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace zubo {

namespace {

constexpr int64_t kSecondsPerDay = 86'400;
constexpr int64_t kTicksPerDay = kSecondsPerDay * DateTime::kTicksPerSecond;
constexpr int kMinYear = 1;
constexpr int kMaxYear = 9999;

// Rounds towards negative infinity where plain division rounds towards zero: floorDiv(-1, 400) is
// -1, not 0, which keeps the remainder taken from it non-negative.
constexpr int64_t floorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// Days from 0001-01-01 in the proleptic Gregorian calendar (era arithmetic:
// 400-year cycles of 146097 days, years counted from March so the leap day is last).
constexpr int64_t daysFromCivil(int64_t y, int64_t m, int64_t d) {
    // January and February belong to the previous March-based year. 2024-02-29 becomes year 2023
    // with doy = (153 * 11 + 2) / 5 + 28 = 365, the last day of that year.
    y -= m <= 2;
    const int64_t era = floorDiv(y, 400);
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    constexpr int64_t kDaysTo0001 = 306;  // 0000-03-01 to 0001-01-01
    return era * 146097 + doe - kDaysTo0001;
}

struct Civil {
    int year, month, day;
};

constexpr Civil civilFromDays(int64_t days) {
    const int64_t z = days + 306;
    const int64_t era = floorDiv(z, 146097);
    const int64_t doe = z - era * 146097;
    // The corrections take out the leap days before dividing by 365, so a leap year's last day
    // stays in its year: doe 1460 gives 1459 / 365 = 3, where 1460 / 365 would give 4.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int64_t d = doy - (153 * mp + 2) / 5 + 1;
    const int64_t m = mp < 10 ? mp + 3 : mp - 9;
    return {int(yoe + era * 400 + (m <= 2)), int(m), int(d)};
}

static_assert(daysFromCivil(1, 1, 1) == 0);
static_assert(civilFromDays(0).year == 1 && civilFromDays(0).month == 1 && civilFromDays(0).day == 1);

constexpr bool isLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// The month must be 1..12 already, because it indexes the table directly.
constexpr int daysInMonth(int y, int m) {
    constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && isLeap(y) ? 29 : kDays[m - 1];
}

constexpr int clampTo(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

// Parts out of range are clamped, so no caller can push the tick count towards overflow.
constexpr int64_t ticksFromParts(int year, int month, int day, int hour, int minute, int second) {
    year = clampTo(year, kMinYear, kMaxYear);
    month = clampTo(month, 1, 12);
    // The day comes last because its limit depends on the clamped year and month: 2023-02-31
    // becomes 2023-02-28.
    day = clampTo(day, 1, daysInMonth(year, month));
    const int64_t seconds =
        int64_t(clampTo(hour, 0, 23)) * 3600 + clampTo(minute, 0, 59) * 60 + clampTo(second, 0, 59);
    return daysFromCivil(year, month, day) * kTicksPerDay + seconds * DateTime::kTicksPerSecond;
}

constexpr int64_t kMaxTicks = ticksFromParts(kMaxYear, 12, 31, 23, 59, 59);
static_assert(kMaxTicks == 3'155'378'975'990'000'000);  // one second before year 10000

// Reads exactly `width` decimal digits at `pos`; -1 when any is not a digit.
int digits(const std::string& s, size_t pos, size_t width) {
    int v = 0;
    // There is no bounds check here; the caller has to make sure that pos + width lies within the
    // text.
    for (size_t i = pos; i < pos + width; ++i) {
        if (s[i] < '0' || s[i] > '9') return -1;
        v = v * 10 + (s[i] - '0');
    }
    return v;
}

}  // namespace

DateTime DateTime::fromParts(int year, int month, int day, int hour, int minute, int second) {
    return {ticksFromParts(year, month, day, hour, minute, second)};
}

std::string toCultureText(DateTime t) {
    // Clamping before the division keeps the remainder non-negative and the year within four
    // digits.
    const int64_t ticks = t.ticks < 0 ? 0 : (t.ticks > kMaxTicks ? kMaxTicks : t.ticks);
    const int64_t days = ticks / kTicksPerDay;
    const int64_t seconds = (ticks % kTicksPerDay) / DateTime::kTicksPerSecond;
    const Civil c = civilFromDays(days);
    char text[80];  // room for any int, to keep the compiler's truncation check quiet
    std::snprintf(text, sizeof text, "%02d/%02d/%04d %02d:%02d:%02d", c.month, c.day, c.year,
                  int(seconds / 3600), int(seconds / 60 % 60), int(seconds % 60));
    return text;
}

std::optional<DateTime> parseCultureText(const std::string& text) {
    // "MM/dd/yyyy HH:mm:ss"
    if (text.size() != 19 || text[2] != '/' || text[5] != '/' || text[10] != ' ' || text[13] != ':' ||
        text[16] != ':') {
        return std::nullopt;
    }
    const int month = digits(text, 0, 2), day = digits(text, 3, 2), year = digits(text, 6, 4);
    const int hour = digits(text, 11, 2), minute = digits(text, 14, 2), second = digits(text, 17, 2);
    // The -1 from digits() fails the lower bounds. The month is tested before the day, so
    // daysInMonth() is not reached with a month outside its table.
    if (year < kMinYear || month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month) || hour < 0 ||
        hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) {
        return std::nullopt;
    }
    return DateTime::fromParts(year, month, day, hour, minute, second);
}

DateTime SystemClock::now() const {
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    // Floor, not truncation, so the fraction is non-negative even for a time before the epoch.
    const auto whole = std::chrono::floor<std::chrono::seconds>(since);
    const auto fraction = std::chrono::duration_cast<std::chrono::nanoseconds>(since - whole).count();
    const std::time_t seconds = std::time_t(whole.count());
    std::tm local{};
    localtime_r(&seconds, &local);
    // tm counts years from 1900 and months from 0. A leap second reported as 60 is clamped to 59.
    const DateTime t = DateTime::fromParts(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                                           local.tm_hour, local.tm_min, local.tm_sec);
    // Nanoseconds become ticks by dropping the last two digits: 123,456,789 ns adds 1,234,567
    // ticks.
    return {t.ticks + int64_t(fraction) / 100};
}

}  // namespace zubo

// Local date-time and the device culture's text form of it.
//
// A DateTime is whole and fractional seconds of local wall-clock time since
// 0001-01-01 00:00:00, kept in 64 bits so that no date text overflows.
// The culture text is the general date-and-time form: short date, a space,
// long time, to whole seconds (for the invariant culture used here:
// "MM/dd/yyyy HH:mm:ss", e.g. "12/23/2026 04:16:02").
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace zubo {

struct DateTime {
    int64_t ticks = 0;  // 100-nanosecond units since 0001-01-01 00:00:00 local time

    static constexpr int64_t kTicksPerSecond = 10'000'000;
    // Proleptic Gregorian. Parts outside their ranges (year 1..9999, month 1..12,
    // day of that month, hour 0..23, minute and second 0..59) are clamped into them.
    static DateTime fromParts(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
    double secondsSince(DateTime earlier) const {
        // Ticks of one sign subtract exactly; of mixed signs they could overflow, so go through double.
        const double d = (ticks < 0) == (earlier.ticks < 0) ? double(ticks - earlier.ticks)
                                                            : double(ticks) - double(earlier.ticks);
        return d / double(kTicksPerSecond);
    }
    // Saturates at the ends of the 64-bit range instead of overflowing.
    DateTime plusSeconds(double s) const {
        const double limit = 9.2e18;  // just inside int64_t
        const double step = s * double(kTicksPerSecond);
        if (!(step == step)) return *this;  // NaN
        if (step >= limit - double(ticks)) return {int64_t(limit)};
        if (step <= -limit - double(ticks)) return {-int64_t(limit)};
        return {ticks + int64_t(step)};
    }
    auto operator<=>(const DateTime&) const = default;
};

// Device culture's text form, and its parser. Parsing returns nothing for a
// text that is not in that form (an old culture, a damaged value): exactly
// "MM/dd/yyyy HH:mm:ss" with two-digit fields, a four-digit year 0001..9999 and
// an existing calendar day and time. A DateTime outside those years is written
// as the nearest end of the range.
std::string toCultureText(DateTime t);
std::optional<DateTime> parseCultureText(const std::string& text);

// The device's local clock.
class LocalClock {
public:
    virtual ~LocalClock() = default;
    virtual DateTime now() const = 0;
};

// The desktop's real clock.
class SystemClock final : public LocalClock {
public:
    DateTime now() const override;
};

// A clock that tests and the headless host set and advance by hand.
class ManualClock final : public LocalClock {
public:
    explicit ManualClock(DateTime start = DateTime::fromParts(2026, 1, 1, 12)) : now_(start) {}
    DateTime now() const override { return now_; }
    void set(DateTime t) { now_ = t; }
    void advance(double seconds) { now_ = now_.plusSeconds(seconds); }

private:
    DateTime now_;
};

}  // namespace zubo

// Local date-times and the minute count the save file keeps.
#include "core/CalendarTime.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <limits>
#include <optional>
#include <random>
#include <string>

namespace {

using namespace std::chrono;

// Pins down the conversion between DateTime and a count of minutes held in a double, in both
// directions. ToMinutes counts from MinValue, which is 0, while FromMinutes rounds to the nearest
// millisecond and holds the result between MinValue and MaxValue. The last test sets TZ through
// the TimeZone guard, so that Now can be compared with system_clock plus a known offset.
TEST(CalendarTime, CountsMinutesFromTheFirstDayOfYearOne) {
    EXPECT_EQ(CalendarTime::ToMinutes(CalendarTime::MinValue()), 0.0);
    EXPECT_EQ(CalendarTime::ToMinutes(CalendarTime::FromCalendar(1, 1, 2)), 1440.0);
    // 2024-02-29 13:45:30.250 is 63844811130250 ms after 0001-01-01 (leap days included).
    const DateTime leap_day = CalendarTime::FromCalendar(2024, 2, 29, 13, 45, 30, 250);
    EXPECT_EQ(CalendarTime::ToMinutes(leap_day), 63844811130250.0 / 60000.0);
    EXPECT_EQ(CalendarTime::FromMinutes(63844811130250.0 / 60000.0), leap_day);
    // One millisecond short of 3652059 whole days, which makes MaxValue the last millisecond of
    // the year 9999.
    EXPECT_EQ((CalendarTime::MaxValue() - CalendarTime::MinValue()).count(), 315537897599999);
}

TEST(CalendarTime, MinutesTurnBackIntoTheSameMillisecond) {
    // A fixed seed, so a failing index i stands for the same moment on the next run.
    std::mt19937_64 rng(7);
    std::uniform_int_distribution<milliseconds::rep> any_ms(
        0, (CalendarTime::MaxValue() - CalendarTime::MinValue()).count());
    for (int i = 0; i < 10000; ++i) {
        const DateTime t = CalendarTime::MinValue() + milliseconds(any_ms(rng));
        // Exact equality is possible because a double near the top of the range, about 5.26e9
        // minutes, still has steps of about 1e-6, while a millisecond is about 1.7e-5 minutes.
        ASSERT_EQ(CalendarTime::FromMinutes(CalendarTime::ToMinutes(t)), t) << i;
    }
    // Between milliseconds the nearest one is taken.
    EXPECT_EQ(CalendarTime::FromMinutes(1.0 / 60000.0 * 0.6), CalendarTime::MinValue() + milliseconds(1));
    EXPECT_EQ(CalendarTime::FromMinutes(1.0 / 60000.0 * 0.4), CalendarTime::MinValue());
}

TEST(CalendarTime, CountsFromOutsideAreKeptInTheCalendarsRange) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(CalendarTime::FromMinutes(-1.0), CalendarTime::MinValue());
    EXPECT_EQ(CalendarTime::FromMinutes(-inf), CalendarTime::MinValue());
    // NaN is neither below nor above the range, so it needs an answer of its own: the lower end.
    EXPECT_EQ(CalendarTime::FromMinutes(nan), CalendarTime::MinValue());
    EXPECT_EQ(CalendarTime::FromMinutes(1e300), CalendarTime::MaxValue());
    EXPECT_EQ(CalendarTime::FromMinutes(inf), CalendarTime::MaxValue());
}

// Sets TZ for one scope, so the local time zone is known.
class TimeZone {
public:
    explicit TimeZone(const char* zone) {
        // Copied into a string before setenv runs, since that call may invalidate the pointer
        // getenv returned.
        if (const char* old = std::getenv("TZ"))
            old_ = old;
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    // A variable that was absent is removed again, because an empty TZ is not the same as none.
    ~TimeZone() {
        if (old_)
            ::setenv("TZ", old_->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }

private:
    std::optional<std::string> old_;
};

TEST(CalendarTime, NowIsTheLocalWallClock) {
    // Fixed offsets, so the test does not depend on the zone database or daylight saving.
    const std::pair<const char*, minutes> zones[] = {
        {"UTC0", hours(0)}, {"XYZ-5:30", hours(5) + minutes(30)}, {"ABC+8", hours(-8)}};
    // The sign in TZ is the reverse of the usual one: XYZ-5:30 lies east of Greenwich, so its
    // local time is UTC plus 5:30, and ABC+8 is UTC minus 8.
    for (const auto& [zone, offset] : zones) {
        TimeZone tz(zone);
        // Rounded down to whole milliseconds like Now's result. Otherwise a Now from the same
        // millisecond could appear earlier than this reading.
        const auto before = floor<milliseconds>(system_clock::now());
        const DateTime now = CalendarTime::Now();
        const auto after = floor<milliseconds>(system_clock::now());
        // The two sides belong to different clock types, so they are compared by their counts
        // since the epoch, with the zone's offset added to the UTC side.
        EXPECT_GE(now.time_since_epoch(), before.time_since_epoch() + offset) << zone;
        EXPECT_LE(now.time_since_epoch(), after.time_since_epoch() + offset) << zone;
    }
}

} // namespace

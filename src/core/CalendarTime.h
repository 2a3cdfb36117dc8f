// Calendar date-times as the save file counts them: local wall-clock time from 0001-01-01.
#pragma once

#include <chrono>

// A local date-time (no time zone attached) to the millisecond, on the proleptic Gregorian
// calendar.
using DateTime = std::chrono::local_time<std::chrono::milliseconds>;

class CalendarTime {
public:
    // 0001-01-01 00:00:00, the origin of the minute count.
    static constexpr DateTime MinValue() {
        using namespace std::chrono;
        return DateTime(local_days(year(1) / January / 1));
    }

    // 9999-12-31 23:59:59.999, the latest date-time a minute count is turned into.
    static constexpr DateTime MaxValue() {
        using namespace std::chrono;
        return DateTime(local_days(year(9999) / December / 31)) + days(1) - milliseconds(1);
    }

    static DateTime FromCalendar(int year, unsigned month, unsigned day, int hour = 0, int minute = 0,
                                 int second = 0, int millisecond = 0);

    // The current local date-time (the system's time zone, TZ honoured), to the millisecond.
    static DateTime Now();

    // Minutes, with fraction, from MinValue to `time`.
    static double ToMinutes(DateTime time);

    // The date-time `minutes` after MinValue, rounded to the nearest millisecond. A count from
    // outside (a save file) may be anything, so it is kept inside MinValue..MaxValue: negative
    // counts and NaN give MinValue, counts past the year 9999 give MaxValue.
    // FromMinutes(ToMinutes(t)) == t for every t in range.
    static DateTime FromMinutes(double minutes);
};

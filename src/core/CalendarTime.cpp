// Local date-times and their minute counts.
#include "core/CalendarTime.h"

#include <cmath>
#include <ctime>

using namespace std::chrono;

DateTime CalendarTime::FromCalendar(int year, unsigned month, unsigned day, int hour, int minute, int second,
                                    int millisecond) {
    const local_days date(std::chrono::year(year) / std::chrono::month(month) / std::chrono::day(day));
    return DateTime(date) + hours(hour) + minutes(minute) + seconds(second) + milliseconds(millisecond);
}

DateTime CalendarTime::Now() {
    const auto now = floor<milliseconds>(system_clock::now());
    const std::time_t whole_seconds = system_clock::to_time_t(floor<seconds>(now));
    // The C library knows the zone rules (and TZ); its offset for this instant turns the
    // system time into wall-clock time.
    std::tm local{};
    localtime_r(&whole_seconds, &local);
    return DateTime(now.time_since_epoch() + seconds(local.tm_gmtoff));
}

double CalendarTime::ToMinutes(DateTime time) {
    return static_cast<double>((time - MinValue()).count()) / 60000.0;
}

DateTime CalendarTime::FromMinutes(double minutes) {
    if (!(minutes > 0.0))
        return MinValue();
    const double max_ms = static_cast<double>((MaxValue() - MinValue()).count());
    const double ms = std::round(minutes * 60000.0);
    if (ms >= max_ms)
        return MaxValue();
    return MinValue() + milliseconds(static_cast<milliseconds::rep>(ms));
}

// The day's seed picks the kind of board (its width, the value to make, the things on it) and seeds the
// search; the few days whose first search finds no board that passes the gates search again with the
// next seed of the same day, and past those a board kind that always yields one is used.
#include "level/DailyLevel.h"

#include <limits>
#include <utility>

namespace {

bool IsLeap(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysIn(int year, int month) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeap(year) ? 29 : days[month - 1];
}

// splitmix64's mixing step: neighbouring days get unrelated kinds of boards.
std::uint64_t Mix(std::uint64_t x) {
    x += 0x9e3779b97f4a7c15ULL;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

// A phone-sized board of a kind drawn from `mix`, small enough to make in a blink on the device.
GeneratorOptions KindOfBoard(std::uint64_t seed, std::uint64_t mix) {
    GeneratorOptions o;
    o.Seed = seed;
    o.Width = 7 + static_cast<int>(mix % 3);
    static constexpr int targets[] = {64, 128, 256, 512, 1024, 2048};
    o.Target = targets[(mix >> 8) % 6];
    o.Merges = o.Target >= 1024 ? 4 : 3;
    o.Decoys = 2 + static_cast<int>((mix >> 16) % 2);
    o.Walls = o.Width - 2;
    switch ((mix >> 24) % 5) {
        case 1:
            o.Switches = 2;
            break;
        case 2:
            o.Obstacles = 2;
            break;
        case 3:
            o.Coins = 2;
            o.Chests = 1;
            break;
        case 4:
            o.Switches = 2;
            o.Obstacles = 2;
            o.Coins = 1;
            break;
        default:
            break;
    }
    o.MinPar = 8;
    o.MaxPar = 10 + o.Width - 7;
    o.Candidates = 4000;
    return o;
}

} // namespace

std::uint64_t DailySeed(int year, int month, int day) {
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysIn(year, month))
        return 0;
    return static_cast<std::uint64_t>(year) * 10000 + static_cast<std::uint64_t>(month) * 100 +
           static_cast<std::uint64_t>(day);
}

DailyLevelMaker::DailyLevelMaker(int year, int month, int day)
    : _year(year), _month(month), _day(day), _seed(DailySeed(year, month, day)) {
    if (_seed == 0)
        _attempt = kDone;
    else
        StartAttempt();
}

// The day's kinds of board in turn, each searched with the next seed of the day; past those the
// plainest kind: a 7-wide board and three merges, which the search always brings through.
void DailyLevelMaker::StartAttempt() {
    const std::uint64_t search = _seed * 16 + static_cast<std::uint64_t>(_attempt);
    if (_attempt < kAttempts) {
        _search = LevelSearch(KindOfBoard(search, Mix(search)));
        return;
    }
    GeneratorOptions plain;
    plain.Seed = search;
    plain.MinPar = 8;
    plain.MaxPar = 10;
    plain.Candidates = 20000;
    _search = LevelSearch(plain);
}

bool DailyLevelMaker::Advance(int boards) {
    while (_attempt != kDone && boards > 0) {
        const bool ended = _search->Advance(1);
        --boards;
        if (!ended)
            continue;
        _made = _search->TakeResult();
        if ((_made && _made->PassesGates) || _attempt == kAttempts) {
            _attempt = kDone;
            _search.reset();
        } else {
            ++_attempt;
            StartAttempt();
        }
    }
    return _attempt == kDone;
}

std::optional<DailyLevel> DailyLevelMaker::Take() {
    if (_attempt != kDone || !_made)
        return std::nullopt;
    DailyLevel daily;
    daily.Year = _year;
    daily.Month = _month;
    daily.Day = _day;
    daily.Seed = _seed;
    daily.Text = _made->Text;
    daily.Level = std::move(_made->Level);
    daily.Par = _made->Rating.Par;
    _made.reset();
    return daily;
}

std::optional<DailyLevel> MakeDailyLevel(int year, int month, int day) {
    DailyLevelMaker maker(year, month, day);
    while (!maker.Advance(std::numeric_limits<int>::max())) {}
    return maker.Take();
}

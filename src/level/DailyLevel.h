// DailyLevel: the board of the day, made from the date alone, so that everyone gets the same board on
// the same day without a server.
#pragma once

#include "level/LevelGenerator.h"

#include <cstdint>
#include <optional>
#include <string>

struct DailyLevel {
    int Year = 0;
    int Month = 0;
    int Day = 0;
    std::uint64_t Seed = 0; // the day's seed, yyyymmdd: what a trace names
    std::string Text;       // the level file, as the game reads it
    LevelData Level;
    int Par = 0; // swipes of the shortest win
};

// The seed of a calendar day, or 0 for a day that does not exist (month 13, 30 February …).
std::uint64_t DailySeed(int year, int month, int day);

// The board of that day: generated from its seed, passing the same gates as the pack's hard part.
// A pure function of the date: the same on every machine, build and run. nullopt for a day that does
// not exist.
std::optional<DailyLevel> MakeDailyLevel(int year, int month, int day);

// The same board made a few candidate boards at a time (see LevelSearch): the game makes the day's
// board between frames while the title shows, instead of in the frame the button is pressed.
class DailyLevelMaker {
public:
    DailyLevelMaker(int year, int month, int day);

    // Rates up to `boards` more candidates; answers whether the board is made (or cannot be).
    bool Advance(int boards);
    // MakeDailyLevel's answer, once Advance said it is over; once only.
    std::optional<DailyLevel> Take();

private:
    static constexpr int kAttempts = 4;
    static constexpr int kDone = kAttempts + 1;
    void StartAttempt();

    int _year;
    int _month;
    int _day;
    std::uint64_t _seed;
    int _attempt = 0; // 0 to kAttempts - 1 the day's kinds, kAttempts the plain kind
    std::optional<LevelSearch> _search;
    std::optional<GeneratedLevel> _made;
};

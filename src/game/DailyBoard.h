// DailyBoard: the board of the day: which day the game counts as today, the day's board made from its
// date, and playing it from the title screen.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "core/LevelStars.h"
#include "engine/scene/template.h"
#include "level/DailyLevel.h"

// A calendar day, as the stars file and the trace name it ("2027-01-03").
struct CalendarDay {
    int Year = 0;
    int Month = 0;
    int Day = 0;

    std::string Name() const;
    // The day `text` names in the YYYY-MM-DD form, when it is a day of the calendar (years 1 to 9999).
    static std::optional<CalendarDay> Parse(const std::string& text);
    // The local date now (the system's time zone, TZ honoured).
    static CalendarDay Today();
    bool operator==(const CalendarDay&) const = default;
};

// Lives in the world (a slot), like the game's other process-wide state. The day is the one given
// (`--date`, so that headless runs repeat) or else the local date at the moment the board is first
// asked for; a game left running past midnight keeps the board it made until it is started again,
// so a win is kept for the day whose board was played.
class DailyBoard {
public:
    static DailyBoard& Get();

    // Fixes the day the game counts as today.
    void UseDay(CalendarDay day);
    CalendarDay Day();

    // The day's board, made on first use (a pure function of the date: the same board for everyone on
    // that day, with no server), or nullptr when none could be made.
    const DailyLevel* Board();
    // Makes some of the day's board while the title shows, for about `budget`, so that the press of
    // its button does not wait for the whole search (a few hundred milliseconds on a desktop, more
    // on a phone). What is left when the button is pressed is made then.
    void PrepareAhead(std::chrono::steady_clock::duration budget);
    // Whether the day's board is made (or known to be impossible), so that Board answers at once.
    bool Made() const { return _made; }

    // Plays the day's board from the title screen, without moving the player's own level. False, and
    // nothing happens, outside the menu, while a board loads, or when the day has no board.
    bool Play();

    // The best the player has won the day's board with, from the stars file.
    std::optional<LevelBest> Best();

private:
    DailyLevelMaker& Maker();
    // Takes the made board and its template from the maker.
    void Finish();

    std::optional<CalendarDay> _day;
    std::optional<DailyLevelMaker> _maker;
    std::optional<DailyLevel> _board;
    engine::TemplatePtr _template;
    bool _made = false;
};

// DailyBoard: the day, its board and its template, and the press that plays it.
#include "game/DailyBoard.h"

#include <chrono>
#include <cstdio>
#include <limits>

#include "board/LevelTemplate.h"
#include "core/CalendarTime.h"
#include "core/GameTrace.h"
#include "engine/run/log.h"
#include "engine/run/world.h"
#include "game/GameManager.h"
#include "game/GameState.h"
#include "game/PlayerTools.h"

// Turns a date into one playable board and hands it to GameManager. Day settles the date, Maker
// opens a search for it, and PrepareAhead in small steps or Board in one go advance that same
// search until Finish stores the board and its template. Once _made is set the search does not run
// again until UseDay picks another day.
std::string CalendarDay::Name() const {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", Year, Month, Day);
    return text;
}

std::optional<CalendarDay> CalendarDay::Parse(const std::string& text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-')
        return std::nullopt;
    int parts[3] = {0, 0, 0};
    int part = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (i == 4 || i == 7) {
            ++part;
            continue;
        }
        if (text[i] < '0' || text[i] > '9')
            return std::nullopt;
        // The dashes at 4 and 7 move on to the next part, so "2027" builds up as 2, 20, 202, 2027.
        parts[part] = parts[part] * 10 + (text[i] - '0');
    }
    const CalendarDay day{parts[0], parts[1], parts[2]};
    // The checks so far let 2027-13-40 through; a seed of 0 is what turns such a date away.
    if (DailySeed(day.Year, day.Month, day.Day) == 0)
        return std::nullopt;
    return day;
}

CalendarDay CalendarDay::Today() {
    const std::chrono::year_month_day date{std::chrono::floor<std::chrono::days>(CalendarTime::Now())};
    return {static_cast<int>(date.year()), static_cast<int>(static_cast<unsigned>(date.month())),
            static_cast<int>(static_cast<unsigned>(date.day()))};
}

DailyBoard& DailyBoard::Get() {
    return engine::world().ensure_slot<DailyBoard>();
}

void DailyBoard::UseDay(CalendarDay day) {
    // Naming the same day again keeps a finished or half-made board; another day drops everything
    // derived from the old date, including the board that Board's pointer refers to.
    if (_day == day)
        return;
    _day = day;
    _maker.reset();
    _board.reset();
    _template.reset();
    _made = false;
}

CalendarDay DailyBoard::Day() {
    if (!_day)
        _day = CalendarDay::Today();
    return *_day;
}

const DailyLevel* DailyBoard::Board() {
    if (!_made) {
        // Carries on from whatever steps PrepareAhead has already taken, as both share one maker.
        while (!Maker().Advance(std::numeric_limits<int>::max())) {}
        Finish();
    }
    return _board ? &*_board : nullptr;
}

void DailyBoard::PrepareAhead(std::chrono::steady_clock::duration budget) {
    if (_made || GameManager::instance().GameState() != GameState::Menu)
        return;
    DailyLevelMaker& maker = Maker();
    const auto until = std::chrono::steady_clock::now() + budget;
    // The clock is read after each step, so even a zero budget makes one step of progress.
    do {
        if (maker.Advance(1)) {
            Finish();
            return;
        }
    } while (std::chrono::steady_clock::now() < until);
}

DailyLevelMaker& DailyBoard::Maker() {
    if (!_maker) {
        const CalendarDay day = Day();
        _maker.emplace(day.Year, day.Month, day.Day);
    }
    return *_maker;
}

void DailyBoard::Finish() {
    // Set even when no board comes out, so a failed search is not repeated on every call.
    _made = true;
    _board = _maker->Take();
    _maker.reset();
    const CalendarDay day = Day();
    if (_board) {
        // A copy: the title and file name go into the template, while _board keeps its level as
        // made.
        LevelData level = _board->Level;
        // The title screen and the win card name the board by its day.
        level.Title = "The board of " + day.Name();
        level.SourceFile = "daily/" + day.Name() + ".level";
        _template = MakeLevelTemplate(std::move(level));
    } else {
        engine::log_warning("No board of the day could be made for " + day.Name());
    }
}

bool DailyBoard::Play() {
    GameManager& game = GameManager::instance();
    // Tested before Board, which may have to run the whole search.
    if (game.GameState() != GameState::Menu || game.IsLevelLoading())
        return false;
    const DailyLevel* board = Board();
    if (!board)
        return false;
    // Told before the board is placed, as level_select is before its load.
    if (GameTrace::Active())
        GameTrace::Emit("daily", {{"date", Day().Name()}, {"seed", board->Seed}, {"par", board->Par}});
    return game.PlayDaily(_template);
}

std::optional<LevelBest> DailyBoard::Best() {
    const StarsRecord& stars = PlayerTools::instance().Stars();
    const auto it = stars.Daily.find(Day().Name());
    return it == stars.Daily.end() ? std::nullopt : std::optional<LevelBest>(it->second);
}

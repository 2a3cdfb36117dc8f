// The player's persistent record: levels won, coins and stored settings.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/CalendarTime.h"

// Every field but appQuitDateTime is stored in the save file, under its own name, in this
// order. Fields the game does not use are still kept, so a file's values survive a round trip.
class PlayerProgress {
public:
    // The highest Level a record holds: the one whose shown number, Level + 1, still fits in 32
    // bits. A record read with a Level below 0 or above this is not a player record.
    static constexpr std::int32_t MaxLevel = 2147483646;

    std::int32_t Level = 0; // levels won; also the position in the endless level sequence
    std::int32_t globalLevelDoneCount = 0;
    bool tutorialDone = false;
    std::int32_t startingUnits = 1;
    std::int32_t coins = 0;
    bool musicOn = true;
    bool sfxOn = true;
    bool hapticOn = true;
    double appQuitTime = 0.0; // minutes from 0001-01-01 00:00:00 to the local time of the last pause or quit
    DateTime appQuitDateTime = CalendarTime::MinValue(); // appQuitTime as a date-time; never stored
    std::int32_t finishedTutorials = 0;
    bool antiResurection = false;

    // The level number the player sees and analytics receive.
    std::int32_t GUILevel() const;
    std::int32_t NextGUILevel() const;

    // A level won: Level goes up by one, and stays at MaxLevel once there, so a long enough run
    // never wraps it to a negative number the next start could not use.
    void CountWin();

    // Sets appQuitDateTime from appQuitTime, to the millisecond.
    void FillData();

    // The compact JSON object of the stored fields, in order; appQuitTime is written so that
    // it reads back to exactly the same double.
    std::string ToJson() const;

    // The record in `text`, or none when it is not a JSON object of this record's shape (a
    // member of the wrong kind, an integer outside 32 bits, a Level outside 0 to MaxLevel). Missing members
    // keep their defaults; members the record does not know are ignored.
    static std::optional<PlayerProgress> FromJson(std::string_view text);

    bool operator==(const PlayerProgress&) const = default;
};

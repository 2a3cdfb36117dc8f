// Sound: the game's sound effects, by the value that numbers their clip arrays.
#pragma once

#include <cstdint>
#include <string_view>

// Stored as a 32-bit integer; value N plays a clip of the configuration's clip array N.
enum class Sound : std::int32_t {
    Null = 0,
    Merge = 1,
    WallHit = 2,
    Coin = 3,
    Swipe = 4,
    Win = 5,
    Lose = 6,
};

// The enumerator's name ("Win"), for the trace; "" for a value outside the enumeration.
constexpr std::string_view SoundName(Sound sound) {
    switch (sound) {
        case Sound::Null:
            return "Null";
        case Sound::Merge:
            return "Merge";
        case Sound::WallHit:
            return "WallHit";
        case Sound::Coin:
            return "Coin";
        case Sound::Swipe:
            return "Swipe";
        case Sound::Win:
            return "Win";
        case Sound::Lose:
            return "Lose";
    }
    return "";
}

// RandomPlayer: a seeded player that does anything a finger, the back key or the system might do.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "app/InputScript.h"

namespace engine {
struct Screen;
}

// Each gesture is one or a few script actions, so a run of them is a script that plays again with
// --script: swipes as scripts write them, drags of any length from anywhere, quick flicks (press,
// one frame of movement, release), taps anywhere, presses of a button on screen (restarts, retries
// and the menu's among them), the back key, the application's pause and, later, its resume, and
// waits (frames, a few seconds, until idle). The same seed and screens give the same gestures.
class RandomPlayer {
public:
    explicit RandomPlayer(std::uint64_t seed) : random_(seed) {}

    // The next gesture, chosen from what is on `screen` now (the buttons a finger could press).
    std::vector<ScriptAction> Next(const engine::Screen& screen);

    // A whole number from `low` to `high`, both included, from the player's own source.
    int Uniform(int low, int high);

private:
    float Coordinate(float size);
    ScriptAction At(ScriptAction::Kind kind, float x, float y) const;

    std::mt19937_64 random_;
    bool paused_ = false;
};

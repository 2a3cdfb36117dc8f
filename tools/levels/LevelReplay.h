// LevelReplay: a level's winning swipes played through the whole game, headless, each checked against the
// grid model.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "level/LevelData.h"

class AudioConfiguration;

// The solver plans on the grid (LevelGridModel); the game moves the ball with sphere casts against
// colliders. Playing a plan as a player's swipes and comparing every resting place keeps the two
// honest: a disagreement is a bug in one of them.
struct ReplayResult {
    // The game reached GameOverWin after exactly the last swipe and not before, raised the player's
    // level, and every swipe left the ball where the grid model said.
    bool Won = false;
    // Swipes played; a replay stops at the first one that goes wrong.
    int Swipes = 0;
    // Slides the game reported (a turn at a direction switch starts another).
    int Moves = 0;
    // When not Won, one line: which swipe, what the game did and what the grid model expected.
    std::string Problem;
    // Warnings and errors the game logged, and notes from the script player; an error fails the replay.
    std::vector<std::string> Notes;
};

// Builds the game as `doubleroll --headless --levels FILE` does, with level.SourceFile as the only
// level, a fresh temporary data folder (removed afterwards) and a fixed seed; starts the level with
// a tap and plays the moves as swipes, each followed by `idle`. Every replay has a world of its
// own, gone when it returns (a world that was current before is current again); the game trace's
// sink is the replay's for as long as it runs, and none is installed afterwards.
class LevelReplayer {
public:
    explicit LevelReplayer(std::filesystem::path assetsDir);
    ~LevelReplayer();

    ReplayResult Replay(const LevelData& level, const std::vector<LevelDirection>& moves);

private:
    std::filesystem::path assetsDir_;
    // Synthesising the game's sounds is most of a world's start and gives the same clips for every
    // level, so they are made in the first replay and lent to the later ones.
    std::shared_ptr<AudioConfiguration> sounds_;
};

// SoakChecks: what must hold at every frame of a game played at random, checked as each frame renders.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace engine {
class World;
}

// Installed as the world's render hook (a headless world draws nothing, so the hook is free): the
// checks see each frame as a screen would, after its update, tweens, routines and late update. It
// also takes the world's trace sink, to hear panels shown and hidden (so no --trace beside it).
//
// Every frame: no emergency singleton or missing template was stood in for (core/Emergencies.h);
// coins never go down but by what the player spends (hints) or undoes; Level rises by exactly one at
// each win of the player's own level (not one played again) and by nothing else; while a level is
// played no panel of another state is on screen (the HUD and the pause card belong to play); the game
// is never stuck: it is not busy (a ball moving, a level loading, a level routine pending) for more
// than StuckSeconds of game time on end, not in a state between screens for that long, and its time
// is not stopped without the pause card to resume it.
class SoakChecks {
public:
    static constexpr double StuckSeconds = 30.0;
    // Unscaled seconds that time may stand still with no pause card on screen (its fades included).
    static constexpr double FrozenSeconds = 10.0;

    explicit SoakChecks(engine::World& world);
    ~SoakChecks();
    SoakChecks(const SoakChecks&) = delete;
    SoakChecks& operator=(const SoakChecks&) = delete;

    // Before the first frame, once the game has read its save: it holds `expected` (the JSON of the
    // record the last run left).
    void CheckStartRecord(const std::string& expected);
    // Right after the application pause wrote the save: the file decodes to the record in memory.
    void CheckSaveMatchesRecord();

    const std::optional<std::string>& Failure() const { return failure_; }
    std::uint64_t Checks() const { return checks_; }
    std::uint64_t Frames() const { return frames_; }

private:
    static void OnRender(void* self);
    void CheckFrame();
    // Counts the check; the first one that fails is the run's failure, told by `describe()`.
    template <class Describe>
    void Check(bool holds, Describe describe);

    engine::World& world_;
    std::optional<std::string> failure_;
    std::uint64_t checks_ = 0;
    std::uint64_t frames_ = 0;
    bool started_ = false;
    std::int32_t startLevel_ = 0;
    std::int32_t wins_ = 0;
    std::int64_t lastCoins_ = 0;
    std::int32_t lastState_ = -1;
    double busySeconds_ = 0.0;
    double betweenSeconds_ = 0.0;
    double frozenSeconds_ = 0.0;
    // Each panel's last show (true) or hide (false) begun, by its name, as the game traces them.
    std::map<std::string, bool> panelsShown_;
};

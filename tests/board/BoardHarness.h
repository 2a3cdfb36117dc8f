// BoardHarness: a headless world holding one level board in play, a scripted finger, and the trace it leaves.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "board/Ball.h"
#include "board/LevelManager.h"
#include "board/LevelTemplate.h"
#include "core/GameTrace.h"
#include "core/GameplayConfiguration.h"
#include "engine/headless/recording_audio.h"
#include "engine/headless/recording_haptics.h"
#include "engine/run/runner.h"
#include "engine/run/time.h"
#include "engine/run/world.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/services/audio.h"
#include "engine/services/haptics.h"
#include "game/GameManager.h"
#include "level/LevelFormat.h"
#include "support/TestSupport.h"

namespace board_test {

inline std::filesystem::path Fixture(std::string_view name) {
    return std::filesystem::path(DOUBLEROLL_TEST_FIXTURES) / "board" / name;
}

struct TraceEvent {
    std::string name;
    nlohmann::ordered_json fields;
    double time = 0.0; // game time when it happened
};

// The world, with the game manager, in the state a level is played in. The board is instantiated
// straight from a level file and taken up by the game as a board already in the scene.
class BoardHarness {
public:
    static constexpr float kSwipePixels = 200.0f;

    explicit BoardHarness(float dt = 1.0f / 60.0f) {
        runner_ = std::make_unique<engine::Runner>(TestWorldSettings(scratch_), dt);
        GameTrace::SetSink([this](std::string_view event, const GameTrace::Fields& fields) {
            trace.push_back({std::string(event), fields, engine::time().time()});
        });
        // The game takes the board in the scene instead of loading one from the level list.
        auto gameplay = std::make_shared<GameplayConfiguration>(GameplayConfiguration::instance());
        gameplay->DEBUG_LEVEL = true;
        GameplayConfiguration::set_instance(gameplay);
    }
    // The trace sink and the bus go with the world.
    ~BoardHarness() { runner_.reset(); }
    BoardHarness(const BoardHarness&) = delete;
    BoardHarness& operator=(const BoardHarness&) = delete;

    engine::Runner& runner() { return *runner_; }
    GameManager& game() { return GameManager::instance(); }
    LevelManager& level() { return *board_; }
    Ball& ball() { return *board_->MovingBall; }
    bool BallAlive() const { return static_cast<bool>(board_->MovingBall); }

    // Makes the board of `fixture` (a file under tests/fixtures/board) and lets the game start on
    // it: Menu, then PreGameplay and Gameplay.
    void Play(std::string_view fixture, int playerLevel = 0) {
        Load(fixture, playerLevel);
        StartLevel();
    }

    // Only makes the board: the game stays in Menu.
    void Load(std::string_view fixture, int playerLevel = 0) { LoadFile(Fixture(fixture), playerLevel); }

    void PlayFile(const std::filesystem::path& file) {
        LoadFile(file, 0);
        StartLevel();
    }

    void LoadFile(const std::filesystem::path& file, int playerLevel) {
        LevelParseResult parsed = LoadLevelFile(file.string());
        ASSERT_TRUE(parsed) << parsed.Error->ToString();
        levelData = *parsed.Level;
        game().Progress.Level = playerLevel;
        engine::SceneObject& root = engine::scene().instantiate(*MakeLevelTemplate(*parsed.Level));
        board_ = root.find_component<LevelManager>();
        ASSERT_TRUE(board_);
        // The game enters Menu at its start and takes the board up.
        runner_->run_frame();
        ASSERT_EQ(game().GameState(), GameState::Menu);
    }

    void StartLevel() {
        game().StartLevel();
        ASSERT_TRUE(runner_->run_until([this] { return game().GameState() == GameState::Gameplay; }, 10));
        // Settle: the first frames start every component.
        runner_->run_frames(2);
    }

    // A swipe from the middle of the screen: press, move (recognised in that frame), release.
    void Swipe(engine::Vector3 direction, float pixels = kSwipePixels) {
        const engine::Vector2 start{540.0f, 960.0f};
        runner_->press(start);
        Frame();
        runner_->move({start.x + direction.x * pixels, start.y + direction.z * pixels});
        Frame();
        runner_->release();
        Frame();
    }

    bool Resting() {
        return !BallAlive() || (!ball().IsMoving() && !ball().BlockInput() && level().MovesQueue().empty());
    }

    // Runs until the moving ball rests (or is gone) with nothing left in the queue.
    void Settle(int maxFrames = 600) {
        for (int i = 0; i < maxFrames && !Resting(); ++i)
            Frame();
        ASSERT_TRUE(Resting()) << "the ball did not come to rest";
        Frame();
    }

    // One frame; `onFrame` hears it.
    void Frame() {
        runner_->run_frame();
        if (onFrame)
            onFrame();
    }

    std::function<void()> onFrame;

    // The moving ball's cell in world x and z.
    engine::Vector3 BallCell() { return ball().transform().position(); }

    std::vector<std::string> TraceNames(std::initializer_list<std::string_view> only = {}) const {
        std::vector<std::string> names;
        for (const TraceEvent& e : trace) {
            bool keep = only.size() == 0;
            for (std::string_view o : only)
                keep = keep || e.name == o;
            if (keep)
                names.push_back(e.name);
        }
        return names;
    }
    std::vector<std::string> Sounds() const {
        std::vector<std::string> sounds;
        for (const TraceEvent& e : trace)
            if (e.name == "sound")
                sounds.push_back(e.fields.value("name", std::string()));
        return sounds;
    }
    const TraceEvent* Last(std::string_view name) const {
        for (auto it = trace.rbegin(); it != trace.rend(); ++it)
            if (it->name == name)
                return &*it;
        return nullptr;
    }
    std::vector<engine::HapticPulse> Pulses() { return runner_->haptics()->pulses().to_vector(); }
    void ClearRecords() {
        trace.clear();
        runner_->haptics()->clear();
    }

    LevelData levelData;
    std::vector<TraceEvent> trace;

private:
    ScratchFolder scratch_;
    std::unique_ptr<engine::Runner> runner_;
    engine::Ref<LevelManager> board_;
};

} // namespace board_test

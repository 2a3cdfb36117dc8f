// The pause pressed in the very frame a level's last slide ends (found by the soak player): the end
// card takes the pause card's place, and time runs again, as every other way out of the pause.
#include "scenes/GameRunFixture.h"

#include "engine/run/time.h"
#include "game/GameManager.h"

namespace {

// The HUD's buttons take presses a moment after it shows, so the level is played after a wait.
constexpr const char* kToPlay = "frames 2\ntap\nwait 1\n";

struct LevelEnd {
    const char* level;
    const char* swipe;
    GameState end;
    const char* card;
};

class PauseAtLevelEnd : public GameRun {
protected:
    // The frame the level ends in after `swipe` from the start, in a run of its own.
    std::int64_t EndFrame(const LevelEnd& c) {
        Start({c.level});
        Play(std::string(kToPlay) + c.swipe + "\nidle");
        std::int64_t frame = -1;
        for (const auto& e : Events("state"))
            if (e["from"] == "Gameplay")
                frame = e["frame"];
        TearDown();
        options = GameOptions();
        traceText.str("");
        return frame;
    }
};

TEST_F(PauseAtLevelEnd, APausePressedInTheFrameALevelEndsLetsTimeRunWithTheEndCard) {
    const LevelEnd cases[] = {
        {"one_merge.level", "swipe right", GameState::GameOverWin, "GameoverWin"},
        {"far_obstacle.level", "swipe up", GameState::GameOverLose, "GameoverLose"},
    };
    for (const LevelEnd& c : cases) {
        SCOPED_TRACE(c.level);
        const std::int64_t end = EndFrame(c);
        ASSERT_GT(end, 0);
        // The button's click comes at the release, the second frame of its tap: release in the end's frame.
        bool met = false;
        for (std::int64_t early = 4; early >= 0 && !met; --early) {
            Start({c.level});
            Play(std::string(kToPlay) + c.swipe);
            const auto now = static_cast<std::int64_t>(engine::time().frame_count());
            const std::int64_t wait = end - now - early;
            if (wait >= 0) {
                Play("frames " + std::to_string(wait) + "\nbutton Pause");
                std::int64_t paused = -1;
                std::int64_t ended = -2;
                for (const auto& e : Events("panel"))
                    if (e["name"] == "Pause" && e["shown"] == true)
                        paused = e["frame"];
                for (const auto& e : Events("state"))
                    if (e["from"] == "Gameplay")
                        ended = e["frame"];
                met = paused == ended;
            }
            if (!met) {
                TearDown();
                options = GameOptions();
                traceText.str("");
            }
        }
        ASSERT_TRUE(met) << "no frame had both the pause and the level's end";
        EXPECT_EQ(GameManager::instance().GameState(), c.end);
        Play("wait 3");
        EXPECT_EQ(engine::time().time_scale(), 1.0f) << "time runs again";
        bool card = false;
        for (const auto& e : Events("panel"))
            card = card || (e["name"] == c.card && e["shown"] == true);
        EXPECT_TRUE(card) << "the end card is up";
        TearDown();
        options = GameOptions();
        traceText.str("");
    }
}

} // namespace

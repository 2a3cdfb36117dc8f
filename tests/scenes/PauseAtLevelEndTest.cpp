// The pause pressed in the very frame a level ends, or in the frame the lose card comes (both found
// by the soak player): the card takes the pause card's place, and time runs again, as every other
// way out of the pause makes it; else the next level would wait under stopped time.
#include "scenes/GameRunFixture.h"

#include "engine/run/time.h"
#include "game/GameManager.h"

namespace {

// The HUD's buttons take presses a moment after it shows, so the level is played after a wait.
constexpr const char* kToPlay = "frames 2\ntap\nwait 1\n";

struct PauseCase {
    const char* name;
    const char* level;
    const char* play; // after kToPlay, up to where the pause is pressed
    // The moment the pause meets: the state leaving Gameplay, or this card's show.
    const char* shownCard;
    GameState end;
    const char* card;
};

class PauseAtLevelEnd : public GameRun {
protected:
    void Restart() {
        TearDown();
        options = GameOptions();
        traceText.str("");
    }
    // The frame of the moment in the trace so far; -1 before it.
    std::int64_t MomentFrame(const PauseCase& c) const {
        std::int64_t frame = -1;
        if (c.shownCard) {
            for (const auto& e : Events("panel"))
                if (e["name"] == c.shownCard && e["shown"] == true)
                    frame = e["frame"];
        } else {
            for (const auto& e : Events("state"))
                if (e["from"] == "Gameplay")
                    frame = e["frame"];
        }
        return frame;
    }
    std::int64_t PausedFrame() const {
        std::int64_t frame = -2;
        for (const auto& e : Events("panel"))
            if (e["name"] == "Pause" && e["shown"] == true)
                frame = e["frame"];
        return frame;
    }
};

TEST_F(PauseAtLevelEnd, APausePressedInTheFrameACardComesLetsTimeRunWithTheCard) {
    const PauseCase cases[] = {
        {"the win", "one_merge.level", "swipe right", nullptr, GameState::GameOverWin, "GameoverWin"},
        {"the loss", "far_obstacle.level", "swipe up", nullptr, GameState::GameOverLose, "GameoverLose"},
        {"the lose card", "far_obstacle.level", "swipe up\nidle", "GameoverLose", GameState::GameOverLose,
         "GameoverLose"},
    };
    for (const PauseCase& c : cases) {
        SCOPED_TRACE(c.name);
        Start({c.level});
        Play(std::string(kToPlay) + c.play + "\nidle\nwait 2");
        const std::int64_t moment = MomentFrame(c);
        ASSERT_GT(moment, 0);
        Restart();
        // The button clicks at its tap's release, its second frame: one of these waits puts the
        // release in the moment's frame.
        bool met = false;
        for (std::int64_t early = 4; early >= 0 && !met; --early) {
            Start({c.level});
            Play(std::string(kToPlay) + c.play);
            const std::int64_t wait =
                moment - static_cast<std::int64_t>(engine::time().frame_count()) - early;
            if (wait >= 0) {
                Play("frames " + std::to_string(wait) + "\nbutton Pause");
                met = PausedFrame() == MomentFrame(c);
            }
            if (!met)
                Restart();
        }
        ASSERT_TRUE(met) << "no frame had both the pause and the moment";
        EXPECT_EQ(GameManager::instance().GameState(), c.end);
        Play("wait 3");
        EXPECT_EQ(engine::time().time_scale(), 1.0f) << "time runs again";
        bool card = false;
        for (const auto& e : Events("panel"))
            card = card || (e["name"] == c.card && e["shown"] == true);
        EXPECT_TRUE(card) << "the card is up";
        Restart();
    }
}

} // namespace

// The ball's slide in detail: speed by distance, the eased path, the squash, the idle animation, and swipes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "board/BoardHarness.h"
#include "board/LevelTile.h"
#include "core/GameplayConfiguration.h"
#include "core/Layers.h"
#include "engine/anim/animator.h"
#include "engine/scene/transform.h"
#include "util/MathHelper.h"

namespace {

using board_test::BoardHarness;
using engine::HapticPulse;
using engine::Vector3;

// Puts the resting moving ball `cells` from the right wall of long.level's top row.
void PlaceFromRightWall(BoardHarness& h, int cells) {
    h.ball().transform().set_position(h.levelData.WorldPosition({13 - cells, 1}));
}

TEST(BallSlide, TheSpeedGrowsWithTheDistanceAndThePathFollowsTheCurve) {
    struct Case {
        int cells;
        float speedShare; // 0: BallMoveSpeedShortDistance, 1: BallMoveSpeed
    };
    for (const Case c : {Case{1, 1.0f / 7.0f}, Case{3, 3.0f / 7.0f}, Case{7, 1.0f}, Case{12, 1.0f}}) {
        BoardHarness h;
        h.Play("long.level");
        const GameplayConfiguration& config = GameplayConfiguration::instance();
        PlaceFromRightWall(h, c.cells);
        const Vector3 from = h.BallCell();
        const float speed = config.BallMoveSpeedShortDistance +
                            c.speedShare * (config.BallMoveSpeed - config.BallMoveSpeedShortDistance);
        const float duration = static_cast<float>(c.cells) / speed;

        struct Sample {
            double time;
            float x;
        };
        std::vector<Sample> samples;
        h.onFrame = [&] { samples.push_back({engine::time().time(), h.ball().transform().position().x}); };
        h.Swipe(Vector3::right());
        h.Settle();
        const double began = h.Last("slide")->time;
        const double ended = h.Last("wall_hit")->time;
        // The outcome comes in the first frame at or after the slide's time is up.
        EXPECT_GE(ended - began, duration - 1e-4) << c.cells;
        EXPECT_LT(ended - began, duration + h.runner().dt() + 1e-4) << c.cells;
        for (const Sample& s : samples) {
            const double age = s.time - began;
            if (age <= 0.0 || age >= duration)
                continue;
            const float expected =
                from.x + static_cast<float>(c.cells) *
                             config.BallMoveCurve.evaluate(static_cast<float>(age / duration));
            EXPECT_NEAR(s.x, expected, 1e-3f) << c.cells << " cells, " << age << " s in";
        }
        EXPECT_EQ(h.BallCell(), from + Vector3(static_cast<float>(c.cells), 0, 0));
    }
}

TEST(BallSlide, TheBodySquashesAcrossItsPathAndSpringsBackAtRest) {
    BoardHarness h;
    h.Play("long.level");
    const float squash = GameplayConfiguration::instance().BallMovementDeformationScale;
    h.Swipe(Vector3::right());
    h.runner().run_frames(6); // 0.1 s into a 0.5 s slide
    ASSERT_TRUE(h.ball().IsMoving());
    const Vector3 sliding = h.ball().Visual->local_scale();
    EXPECT_EQ(sliding.x, 1.0f);
    EXPECT_EQ(sliding.y, 1.0f);
    EXPECT_LT(sliding.z, 1.0f);
    EXPECT_GE(sliding.z, squash);
    h.Settle();
    h.runner().run_seconds(0.2f);
    EXPECT_EQ(h.ball().Visual->local_scale(), Vector3::one());

    h.Swipe(Vector3::back()); // along z the body narrows along x
    h.runner().run_frames(2);
    EXPECT_LT(h.ball().Visual->local_scale().x, 1.0f);
    EXPECT_EQ(h.ball().Visual->local_scale().z, 1.0f);
}

TEST(BallSlide, TheMovingBallFallsIntoItsIdleAnimationAfterEachRestAndOtherBallsNever) {
    BoardHarness h;
    h.Play("long.level");
    Ball* other = nullptr;
    for (Ball* ball : engine::scene().find_all<Ball>())
        if (ball != &h.ball())
            other = ball;
    ASSERT_TRUE(other);
    h.runner().run_seconds(0.5f);
    EXPECT_TRUE(h.ball().Animator->get_bool(Ball::_idle_b));
    EXPECT_TRUE(h.ball().Animator->in_state("Idle"));
    h.Swipe(Vector3::right());
    EXPECT_FALSE(h.ball().Animator->get_bool(Ball::_idle_b));
    h.Settle();
    // The wall hit sets it at once; it is cleared by the next slide only.
    EXPECT_TRUE(h.ball().Animator->get_bool(Ball::_wallHit_b));
    h.runner().run_seconds(0.5f);
    EXPECT_TRUE(h.ball().Animator->in_state("Idle"));
    EXPECT_FALSE(other->Animator->get_bool(Ball::_idle_b));
    EXPECT_TRUE(other->Animator->in_state("Static"));
}

// At rest a ball and its animator sleep out of the update walk, so a frame at rest costs the same
// on any board; whatever could change them wakes them: a squash of the body springs back as it
// did when every ball was updated every frame, and a slide wakes the moving ball's animator.
TEST(BallSlide, RestingBallsSleepUntilSomethingCanChangeThem) {
    BoardHarness h;
    h.Play("long.level");
    h.runner().run_seconds(0.5f);
    std::vector<Ball*> others;
    for (Ball* ball : engine::scene().find_all<Ball>())
        if (ball != &h.ball())
            others.push_back(ball);
    ASSERT_FALSE(others.empty());
    for (Ball* ball : others) {
        EXPECT_TRUE(ball->updates_asleep());
        EXPECT_TRUE(ball->Animator->updates_asleep());
    }
    // The moving ball counts down to its idle animation and so stays awake; its animator, idling
    // in a loop, sleeps.
    EXPECT_FALSE(h.ball().updates_asleep());
    EXPECT_TRUE(h.ball().Animator->updates_asleep());

    Ball& other = *others.front();
    other.Visual->set_local_scale({0.5f, 1.0f, 1.0f});
    EXPECT_FALSE(other.updates_asleep());
    h.runner().run_frames(1);
    EXPECT_GT(other.Visual->local_scale().x, 0.5f);
    h.runner().run_seconds(0.1f);
    EXPECT_EQ(other.Visual->local_scale(), Vector3::one());
    h.runner().run_frames(1);
    EXPECT_TRUE(other.updates_asleep());

    h.Swipe(Vector3::right());
    h.Settle();
    h.runner().run_seconds(0.6f);
    EXPECT_TRUE(h.ball().Animator->in_state("Idle"));
    EXPECT_TRUE(h.ball().Animator->updates_asleep());
    EXPECT_TRUE(other.updates_asleep());
}

// A sleeping ball watches its body; whichever of the two goes first, nothing is left watching a
// body that is gone (the board moving afterwards tells no one), as a merge's absorbed ball shows.
TEST(BallSlide, ASleepingBallLetsGoOfItsBodyWhicheverGoesFirst) {
    for (const bool bodyFirst : {true, false}) {
        SCOPED_TRACE(bodyFirst ? "the body first" : "the ball with its body");
        BoardHarness h;
        h.Play("long.level");
        h.runner().run_seconds(0.5f);
        Ball* other = nullptr;
        for (Ball* ball : engine::scene().find_all<Ball>())
            if (ball != &h.ball())
                other = ball;
        ASSERT_TRUE(other && other->updates_asleep());
        if (bodyFirst) {
            engine::scene().destroy(other->Visual->object());
            h.runner().run_frames(2);
            other->transform().set_position(other->transform().position() + Vector3(0.0f, 0.1f, 0.0f));
            h.runner().run_frames(2);
        }
        engine::scene().destroy(other->object());
        h.runner().run_frames(2);
        h.level().transform().set_position({0.5f, 0.0f, 0.0f});
        h.runner().run_frames(2);
        EXPECT_EQ(engine::scene().find_all<Ball>().size(), 1u);
    }
}

TEST(BallSlide, AMoveStartsBeforeMoveInDirectionReturns) {
    BoardHarness h;
    h.Play("long.level");
    h.ClearRecords();
    h.ball().MoveInDirection(Vector3::right());
    EXPECT_TRUE(h.ball().BlockInput());
    EXPECT_TRUE(h.ball().IsMoving());
    EXPECT_EQ(h.Sounds(), std::vector<std::string>{"Swipe"});
}

TEST(BallSlide, AMergeOutsideGameplayGivesNoPulseButAWallHitAlwaysDoes) {
    BoardHarness h;
    h.Load("merge_chain.level"); // Menu; the target is 16
    h.ClearRecords();
    h.ball().MoveInDirection(Vector3::right());
    h.Settle();
    EXPECT_EQ(h.ball().Value, 4);
    EXPECT_EQ(h.Sounds(), (std::vector<std::string>{"Swipe", "Merge"}));
    EXPECT_EQ(h.Pulses(), std::vector<HapticPulse>{});
    h.ball().MoveInDirection(Vector3::back());
    h.Settle();
    EXPECT_EQ(h.Pulses(), std::vector<HapticPulse>{HapticPulse::light});
    EXPECT_EQ(h.game().GameState(), GameState::Menu);
}

TEST(BallSlide, ACastThatMeetsNothingDoesNothingAndABallSentOnBySuchACastRests) {
    BoardHarness h;
    h.Play("switch.level");
    // Open the board under the switch's column: after the turn the cast meets nothing.
    const LevelCell switchCell = h.levelData.Switches[0].Cell;
    for (const auto& tile : h.level().Tiles) {
        const engine::Vector3 at = tile->transform().position();
        if (tile->object().layer() == Layers::WALL_INT && at.x == h.levelData.WorldPosition(switchCell).x &&
            at.z < h.levelData.WorldPosition(switchCell).z)
            engine::scene().destroy(tile->object());
    }
    h.runner().run_frame();
    h.ClearRecords();
    h.Swipe(Vector3::right());
    h.Settle();
    EXPECT_EQ(h.BallCell(), h.levelData.WorldPosition(switchCell));
    EXPECT_FALSE(h.ball().IsMoving());
    EXPECT_EQ(h.TraceNames({"slide", "turn", "wall_hit"}), (std::vector<std::string>{"slide", "turn"}));
    EXPECT_EQ(h.Sounds(), std::vector<std::string>{"Swipe"});
    // The ball can still be moved afterwards, off the switch.
    h.Swipe(Vector3::left());
    h.Settle();
    EXPECT_EQ(h.BallCell(), h.levelData.WorldPosition(h.levelData.MovingBall.Cell));
}

TEST(BallSlide, FindSlideEndNamesWhatTheCastMeetsAndTheRestingCellAndChangesNothing) {
    using Outcome = Ball::SlideOutcome;
    struct Case {
        const char* fixture;
        Vector3 direction;
        Outcome outcome;
        LevelCell target;
    };
    const Case cases[] = {
        {"long.level", Vector3::right(), Outcome::Wall, {13, 1}},
        {"long.level", Vector3::left(), Outcome::Wall, {1, 1}}, // already against the wall
        {"stops.level", Vector3::right(), Outcome::OtherBall, {3, 1}},
        {"every_piece.level", Vector3::right(), Outcome::Merge, {3, 1}},
        {"switch.level", Vector3::right(), Outcome::Switch, {3, 1}}, // onto the switch, not before it
        {"obstacle.level", Vector3::right(), Outcome::Obstacle, {2, 1}},
    };
    for (const Case& c : cases) {
        BoardHarness h;
        h.Play(c.fixture);
        h.ClearRecords();
        const Vector3 from = h.BallCell();
        const Ball::SlideEnd end = h.ball().FindSlideEnd(c.direction);
        EXPECT_EQ(end.outcome, c.outcome) << c.fixture;
        EXPECT_EQ(end.target, h.levelData.WorldPosition(c.target)) << c.fixture;
        EXPECT_TRUE(end.met) << c.fixture;
        if (c.outcome == Outcome::Merge) {
            ASSERT_TRUE(end.merged) << c.fixture;
            EXPECT_EQ(end.merged->transform().position(), end.target);
        } else {
            EXPECT_FALSE(end.merged) << c.fixture;
        }
        EXPECT_EQ(h.BallCell(), from) << c.fixture;
        EXPECT_FALSE(h.ball().IsMoving()) << c.fixture;
        EXPECT_TRUE(h.trace.empty()) << c.fixture;
    }

    // Off the board the cast meets nothing at all.
    BoardHarness h;
    h.Play("long.level");
    h.ball().transform().set_position({100.0f, 0.0f, 100.0f});
    const Ball::SlideEnd end = h.ball().FindSlideEnd(Vector3::right());
    EXPECT_EQ(end.outcome, Outcome::Nothing);
    EXPECT_FALSE(end.met);
}

TEST(SwipeDirection, TheVerticalShareWinsOnlyWhenStrictlyLarger) {
    struct Case {
        engine::Vector2 to;
        Vector3 direction;
    };
    const Case cases[] = {
        {{0, 100}, Vector3::forward()},   {{0, -100}, Vector3::back()},    {{100, 0}, Vector3::right()},
        {{-100, 0}, Vector3::left()},     {{100, 100}, Vector3::right()},  {{-100, 100}, Vector3::left()},
        {{100, -100}, Vector3::right()},  {{-100, -100}, Vector3::left()}, {{99, 100}, Vector3::forward()},
        {{-99, 100}, Vector3::forward()}, {{99, -100}, Vector3::back()},   {{-99, -100}, Vector3::back()},
        {{100, 99}, Vector3::right()},    {{-100, -99}, Vector3::left()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LevelManager::GetSwipeInputDir({500, 500}, {500 + c.to.x, 500 + c.to.y}), c.direction)
            << c.to.x << ", " << c.to.y;
}

} // namespace

// Whole boards played in the headless backend: slides, merges, stops, switches, obstacles and the queue.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/InputScript.h"
#include "app/ScriptPlayer.h"
#include "board/AssetsConfiguration.h"
#include "board/BoardHarness.h"
#include "board/CrushBall.h"
#include "board/LevelTile.h"
#include "core/GameplayConfiguration.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/transform.h"
#include "engine/services/haptics.h"
#include "gui/GuiMenuPanel.h"

namespace {

using board_test::BoardHarness;
using engine::HapticPulse;
using engine::Vector3;

const Vector3 kRight = Vector3::right();
const Vector3 kLeft = Vector3::left();
// Up on the screen is +z on the board: Swipe adds direction.z to the finger's y, so kUp drags from
// y 960 to 1160 and kDown to 760.
const Vector3 kUp = Vector3::forward();
const Vector3 kDown = Vector3::back();

// Board positions in these tests lie at height 0, and BallCell is compared with them exactly,
// without rounding.
constexpr Vector3 Cell(float x, float z) {
    return {x, 0.0f, z};
}

TEST(BoardPlay, AMergeThatReachesTheTargetWinsTheLevel) {
    BoardHarness h;
    h.Play("merge_win.level");
    EXPECT_EQ(h.level().LevelTarget, 4);
    // Read from the level data, because the partner is merged away by the swipe and the moving
    // ball should end on its cell.
    const Vector3 partner = h.levelData.WorldPosition(h.levelData.Balls[0].Cell);
    // Drops the records of starting the level, so the single "state" expected below is the change
    // to GameOverWin.
    h.ClearRecords();

    h.Swipe(kRight);
    h.Settle();

    EXPECT_EQ(h.ball().Value, 4);
    EXPECT_EQ(h.BallCell(), partner);
    EXPECT_EQ(h.game().GameState(), GameState::GameOverWin);
    EXPECT_EQ(h.TraceNames({"slide", "merge", "state"}),
              (std::vector<std::string>{"slide", "merge", "state"}));
    EXPECT_EQ(h.Sounds(), (std::vector<std::string>{"Swipe", "Merge", "Win"}));
    // The winning merge gives the win pulse only: the state is no longer Gameplay when it checks.
    EXPECT_EQ(h.Pulses(), (std::vector<HapticPulse>{HapticPulse::success}));
}

TEST(BoardPlay, MergesBelowTheTargetGoOnUntilOneReachesIt) {
    BoardHarness h;
    h.Play("merge_chain.level");
    // The target equals the sum of all the balls: 2 + 2 + 4 + 8 = 16, reached through merges to 4,
    // 8 and 16.
    EXPECT_EQ(h.level().LevelTarget, 16); // balls 2, 2, 4 and 8
    std::vector<int> merged;
    // Four swipes for three merges: the swipe down merges nothing and only brings the ball to the
    // row where the swipe left finds the 8.
    for (const Vector3 direction : {kRight, kRight, kDown, kLeft}) {
        // Cleared before each swipe so that sounds and pulses belong to that swipe alone, while
        // `merged` collects over all of them.
        h.ClearRecords();
        h.Swipe(direction);
        h.Settle();
        if (!h.trace.empty())
            for (const auto& e : h.trace)
                if (e.name == "merge")
                    merged.push_back(e.fields["value"].get<int>());
        if (direction == kDown) {
            EXPECT_EQ(h.BallCell(), Cell(2, -1));
            EXPECT_EQ(h.Sounds(), (std::vector<std::string>{"Swipe", "WallHit"}));
        }
        // True only after the second swipe right: the first leaves one merge, and the later swipes
        // go in other directions.
        if (merged.size() == 2 && direction == kRight) {
            // A merge in Gameplay that does not win: the merge sound and a light pulse, no win.
            EXPECT_EQ(h.game().GameState(), GameState::Gameplay);
            EXPECT_EQ(h.Sounds(), (std::vector<std::string>{"Swipe", "Merge"}));
            EXPECT_EQ(h.Pulses(), (std::vector<HapticPulse>{HapticPulse::light}));
        }
    }
    EXPECT_EQ(merged, (std::vector<int>{4, 8, 16}));
    EXPECT_EQ(h.ball().Value, 16);
    EXPECT_EQ(h.game().GameState(), GameState::GameOverWin);
    // Holds the pulses of the last swipe only, so the light pulses of the earlier merges and the
    // wall hit are not in it.
    EXPECT_EQ(h.Pulses(), (std::vector<HapticPulse>{HapticPulse::success}));
}

TEST(BoardPlay, TheBallStopsInFrontOfWallsAndOfBallsOfAnotherValue) {
    BoardHarness h;
    h.Play("stops.level");
    const Vector3 start = h.BallCell();
    h.ClearRecords();

    // Into the 4: the cell before it, with the wall-hit reaction, and the 4 stays.
    h.Swipe(kRight);
    h.Settle();
    EXPECT_EQ(h.BallCell(), start + Vector3(2, 0, 0));
    EXPECT_EQ(h.ball().Value, 2);
    EXPECT_EQ(h.Sounds(), (std::vector<std::string>{"Swipe", "WallHit"}));
    EXPECT_EQ(h.Pulses(), (std::vector<HapticPulse>{HapticPulse::light}));
    EXPECT_EQ(h.TraceNames({"slide", "wall_hit"}), (std::vector<std::string>{"slide", "wall_hit"}));
    // Two balls are the moving 2 and the 4 it ran into, so neither was merged or removed.
    EXPECT_EQ(engine::scene().find_all<Ball>().size(), 2u);

    // Into the bottom wall.
    h.Swipe(kDown);
    h.Settle();
    EXPECT_EQ(h.BallCell(), start + Vector3(2, 0, -1));

    // Against the wall it already touches: no movement, but the whole reaction all the same.
    h.ClearRecords();
    h.Swipe(kDown);
    h.Settle();
    EXPECT_EQ(h.BallCell(), start + Vector3(2, 0, -1));
    EXPECT_EQ(h.TraceNames({"slide", "wall_hit"}), (std::vector<std::string>{"slide", "wall_hit"}));
    EXPECT_EQ(h.Sounds(), (std::vector<std::string>{"Swipe", "WallHit"}));
    EXPECT_EQ(h.Pulses(), (std::vector<HapticPulse>{HapticPulse::light}));
}

TEST(BoardPlay, AWallHitTurnsTheBallAndItsSplashAwayFromTheWallAndUprightAfterwards) {
    BoardHarness h;
    h.Play("stops.level");
    h.Swipe(kRight);
    // Settle returns one frame after the ball comes to rest, early enough to see the turned pose
    // before the animation below undoes it.
    h.Settle(120);
    // At the hit the root faces the wall while the body keeps its world orientation.
    EXPECT_LT((h.ball().transform().forward() - kRight).length(), 1e-5f);
    EXPECT_LT((h.ball().Visual->rotation().euler_angles() - Vector3()).length(), 1e-3f);
    EXPECT_LT((h.ball().SplashParticle->forward() - kLeft).length(), 1e-5f);
    // The wall-hit animation ends and puts the ball upright again.
    h.runner().run_seconds(0.5f);
    EXPECT_EQ(h.ball().transform().rotation(), engine::Quaternion::identity());
    // Root and body are checked separately: during the hit they are turned against each other, and
    // a body left with its counter-turn would look wrong once the root is upright.
    EXPECT_EQ(h.ball().Visual->local_rotation(), engine::Quaternion::identity());
}

TEST(BoardPlay, ASwitchTurnsTheBallAndReplacesTheMovesQueuedMeanwhile) {
    BoardHarness h;
    h.Play("switch.level");
    const Vector3 start = h.BallCell();
    h.ClearRecords();

    // Right onto the switch; a left swipe made during that slide is dropped by the turn.
    h.runner().press({540, 960});
    h.runner().run_frame();
    h.runner().move({740, 960});
    h.runner().run_frame();
    ASSERT_TRUE(h.ball().BlockInput());
    h.runner().release();
    h.runner().run_frame();
    h.Swipe(kLeft);
    // The left swipe is waiting at this point, so its absence from the slides below is the work of
    // the turn.
    EXPECT_EQ(h.level().MovesQueue().size(), 1u);

    bool restedBetween = false;
    h.runner().run_until(
        [&] {
            if (h.BallAlive() && !h.ball().IsMoving())
                restedBetween = true;
            return restedBetween;
        },
        120);
    h.Settle();
    // Two cells right to the switch, then two down. Had the queued left swipe run afterwards, the
    // ball would have been sent on from here and a third slide would be in the trace.
    EXPECT_EQ(h.BallCell(), start + Vector3(2, 0, -2));
    EXPECT_EQ(h.TraceNames({"slide", "turn", "wall_hit"}),
              (std::vector<std::string>{"slide", "turn", "slide", "wall_hit"}));
    // The ball keeps moving through the turn, so it rests only once, at the end.
    EXPECT_EQ(h.TraceNames({"swipe"}).size(), 2u);
    EXPECT_EQ(h.Sounds(), (std::vector<std::string>{"Swipe", "Swipe", "WallHit"}));
}

TEST(BoardPlay, TheBallStaysMovingThroughATurn) {
    BoardHarness h;
    h.Play("switch.level");
    h.Swipe(kRight);
    bool turned = false;
    bool restedAfterTurn = false;
    h.runner().run_until(
        [&] {
            // The trace is searched anew on each call, and `turned` stays set once the event has
            // been seen.
            for (const auto& e : h.trace)
                turned = turned || e.name == "turn";
            if (turned && !h.ball().IsMoving())
                restedAfterTurn = true;
            if (turned && !restedAfterTurn) {
                EXPECT_TRUE(h.ball().IsMoving());
            }
            return restedAfterTurn;
        },
        240);
    EXPECT_TRUE(turned);
    // The switch gives no wall hit of its own: the one recorded belongs to the end of the slide
    // after the turn.
    EXPECT_EQ(h.TraceNames({"wall_hit"}).size(), 1u);
}

TEST(BoardPlay, AnObstacleBreaksTheBallAndLosesTheLevelWithoutAWallHit) {
    BoardHarness h;
    h.Play("obstacle.level");
    const Vector3 start = h.BallCell();
    h.ClearRecords();

    h.Swipe(kRight);
    // Runs for a set time instead of using Settle, which counts a missing ball as resting and
    // would return before the pieces had flown any distance.
    h.runner().run_seconds(0.5f);

    EXPECT_FALSE(h.BallAlive());
    EXPECT_EQ(h.game().GameState(), GameState::GameOverLose);
    EXPECT_EQ(h.Sounds(), (std::vector<std::string>{"Swipe", "Lose"}));
    EXPECT_EQ(h.Pulses(), (std::vector<HapticPulse>{HapticPulse::failure}));
    EXPECT_EQ(h.TraceNames({"wall_hit", "merge"}), std::vector<std::string>{});
    // The broken ball stands in front of the obstacle, under the board, its pieces flying on.
    const std::vector<CrushBall*> broken = engine::scene().find_all<CrushBall>();
    ASSERT_EQ(broken.size(), 1u);
    // As a child of the level, the broken ball moves and goes with the board.
    EXPECT_EQ(broken[0]->transform().parent(), &h.level().transform());
    EXPECT_EQ(broken[0]->transform().position(), start + Vector3(1, 0, 0));
    // The mean is used because single pieces scatter. The burst is at start.x + 1, so a mean
    // beyond start.x + 1.2 shows that the pieces carry on in the direction of the slide.
    float meanX = 0;
    for (const auto& piece : broken[0]->Rigidbodies)
        meanX += piece->transform().position().x;
    meanX /= static_cast<float>(broken[0]->Rigidbodies.size());
    EXPECT_GT(meanX, start.x + 1.2f);
}

// The obstacle stands by the board's edge: the pieces flying on go over it, off the board, where
// they shrink away; what stays lies over the board's tiles.
TEST(BoardPlay, ThePiecesOfABurstBallThatLeaveTheBoardShrinkAway) {
    BoardHarness h;
    h.Play("obstacle.level");
    h.Swipe(kRight);
    h.runner().run_seconds(3.0f);
    const std::vector<CrushBall*> broken = engine::scene().find_all<CrushBall>();
    ASSERT_EQ(broken.size(), 1u);
    // Tile positions rounded to whole cells. A piece belongs to the cell nearest its centre: one
    // at x 2.4 counts for cell 2, one at 2.6 for cell 3.
    std::set<std::pair<long, long>> cells;
    for (const engine::Ref<LevelTile>& tile : h.level().Tiles)
        cells.insert(
            {std::lround(tile->transform().position().x), std::lround(tile->transform().position().z)});
    int gone = 0;
    for (const auto& piece : broken[0]->Rigidbodies) {
        const Vector3 at = piece->transform().position();
        // A piece that has left the board ends inactive with zero scale, and its position no
        // longer matters. Pieces still active must lie over a tile.
        if (!piece->object().active_self()) {
            ++gone;
            EXPECT_EQ(piece->transform().local_scale(), Vector3(0, 0, 0));
        } else {
            EXPECT_TRUE(cells.count({std::lround(at.x), std::lround(at.z)}))
                << "a piece lies off the board at " << at.x << ", " << at.z;
        }
    }
    EXPECT_GT(gone, 0) << "no piece left the board: the case shows nothing";
}

TEST(BoardPlay, ThreeSwipesDuringOneSlideRunTheFirstTwoAndDropTheThird) {
    BoardHarness h;
    h.Play("corridor.level");
    const Vector3 start = h.BallCell();
    h.ClearRecords();

    h.Swipe(kRight); // 7 cells: about 0.3 s at full speed
    // Each Swipe takes three frames, so all four are made in 12 frames, or 0.2 s, while the first
    // slide is still under way.
    h.Swipe(kDown);
    h.Swipe(kLeft);
    h.Swipe(kUp);
    ASSERT_TRUE(h.ball().BlockInput());
    // Two moves may wait: down and left fill the queue, and up finds no room.
    EXPECT_EQ(h.level().MovesQueue().size(), 2u);
    h.Settle();

    // Seven right, one down and seven back left end one cell below the start. Had up run as well,
    // the ball would not have stayed in this row.
    EXPECT_EQ(h.BallCell(), start + Vector3(0, 0, -1));
    std::vector<std::string> actions;
    for (const auto& e : h.trace)
        if (e.name == "swipe")
            actions.push_back(e.fields["dir"].get<std::string>() + " " +
                              e.fields["action"].get<std::string>());
    EXPECT_EQ(actions, (std::vector<std::string>{"right move", "down queued", "left queued", "up dropped"}));
    EXPECT_EQ(h.TraceNames({"slide"}).size(), 3u);
}

TEST(BoardPlay, EnteringPreGameplayDropsTheWaitingMoves) {
    BoardHarness h;
    h.Play("corridor.level");
    const Vector3 start = h.BallCell();
    h.Swipe(kRight);
    h.Swipe(kDown);
    ASSERT_EQ(h.level().MovesQueue().size(), 1u);
    // Starting the level again in mid-slide enters PreGameplay while the swipe down is still
    // waiting.
    h.game().StartLevel();
    h.Settle();
    // The slide already under way runs to its end, and z stays at the start's because the waiting
    // swipe down is gone.
    EXPECT_EQ(h.BallCell(), start + Vector3(7, 0, 0));
}

TEST(BoardPlay, OnePressGivesOneSwipeHoweverFarItDrags) {
    BoardHarness h;
    h.Play("corridor.level");
    const Vector3 start = h.BallCell();
    h.runner().press({540, 960});
    h.runner().run_frame();
    h.runner().move({540, 760}); // down
    h.runner().run_frame();
    // The ball must rest before the drag goes on. Otherwise a second swipe could be missing merely
    // because input was blocked.
    h.Settle();
    // Runs x through 540, 640, 740, 840 and 940, which is 400 pixels to the right and twice the
    // length of a normal Swipe.
    for (float x = 540; x < 1000; x += 100) { // on to the right, still held
        h.runner().move({x, 760});
        h.runner().run_frame();
    }
    h.Settle();
    EXPECT_EQ(h.BallCell(), start + Vector3(0, 0, -1));
    h.runner().release();
    h.runner().run_frame();
}

// SwipeMinDistance is in reference pixels (160 to the inch): the screen's pixels are that times its
// density, so the same flick of the thumb is a swipe on every screen.
TEST(BoardPlay, ASwipeCountsFromSwipeMinDistanceAndNotAFractionShorter) {
    for (const float density : {1.0f, 0.6f, 3.0f})
        for (const bool longEnough : {false, true}) {
            // Each of the six cases gets its own world, so neither the density nor the ball's
            // position carries over to the next.
            BoardHarness h;
            h.runner().world().screen().density = density;
            // The least travel in screen pixels: at density 3 the finger must cover three times as
            // many as at density 1.
            const float min = GameplayConfiguration::instance().SwipeMinDistance * density;
            h.Play("corridor.level");
            const Vector3 start = h.BallCell();
            h.runner().press({100, 960});
            h.runner().run_frame();
            h.runner().move({100 + (longEnough ? min : min - 0.01f), 960});
            h.runner().run_frame();
            h.Settle();
            // One check serves both cases: with the exact distance the ball must have left its
            // start, and 0.01 pixel short of it the ball must not have moved.
            EXPECT_EQ(h.BallCell() != start, longEnough)
                << "density " << density << ", travel " << (longEnough ? "exact" : "short");
        }
}

TEST(BoardPlay, AnExactDiagonalSwipeMovesTheBallSideways) {
    struct Case {
        engine::Vector2 drag;
        Vector3 moved;
    };
    // Equal travel in x and y is a tie, which goes to the horizontal. The second case would
    // otherwise count as a swipe down and end one cell below the start.
    for (const Case c : {Case{{150, 150}, {7, 0, 0}}, Case{{150, -150}, {7, 0, 0}}}) {
        BoardHarness h;
        h.Play("corridor.level");
        const Vector3 start = h.BallCell();
        h.runner().press({300, 960});
        h.runner().run_frame();
        h.runner().move({300 + c.drag.x, 960 + c.drag.y});
        h.runner().run_frame();
        h.Settle();
        EXPECT_EQ(h.BallCell(), start + c.moved) << c.drag.x << ", " << c.drag.y;
    }
}

TEST(BoardPlay, SwipesInMenuMoveTheBallAndPressesInOtherStatesAreIgnored) {
    BoardHarness h;
    h.Load("corridor.level");
    const Vector3 start = h.BallCell();
    h.Swipe(kRight);
    h.Settle();
    EXPECT_EQ(h.BallCell(), start + Vector3(7, 0, 0));
    // The swipe moves the ball without starting the level. The next test sets up GuiMenuPanel,
    // whose press does start it.
    EXPECT_EQ(h.game().GameState(), GameState::Menu);

    // After a win nothing moves the ball any more.
    h.game().OnLevelWin();
    h.Swipe(kLeft);
    h.Settle();
    EXPECT_EQ(h.BallCell(), start + Vector3(7, 0, 0));
}

TEST(BoardPlay, ThePressThatStartsTheLevelInMenuSwipesOnceGameplayBegins) {
    BoardHarness h;
    h.Load("corridor.level");
    GuiMenuPanel::instance(); // the menu's press starts the level
    const Vector3 start = h.BallCell();
    h.runner().press({540, 960});
    // The finger stays down while the game goes from Menu to Gameplay, so the moves below continue
    // the same press.
    ASSERT_TRUE(h.runner().run_until([&] { return h.game().GameState() == GameState::Gameplay; }, 10));
    EXPECT_EQ(h.BallCell(), start);
    // Dragged on from where it went down in Menu.
    h.runner().move({540 + 60, 960});
    // 60 pixels from the press is still too short for a swipe, so input stays open. At 200 pixels
    // the slide begins and blocks it.
    h.runner().run_frame();
    EXPECT_FALSE(h.ball().BlockInput());
    h.runner().move({540 + 200, 960});
    h.runner().run_frame();
    EXPECT_TRUE(h.ball().BlockInput());
    h.runner().release();
    h.Settle();
    EXPECT_EQ(h.BallCell(), start + Vector3(7, 0, 0));
}

TEST(BoardPlay, AScriptedRunShowsTheSlidesTheMergesAndTheWinInOrder) {
    BoardHarness h;
    // Nothing is cleared after this, so the story opens with the states passed through on the way
    // into Gameplay.
    h.Play("merge_chain.level");
    std::optional<ScriptError> error;
    // The same four swipes as in the merge chain test above, here given as text and played by
    // ScriptPlayer instead of the harness's finger.
    const InputScript script = InputScript::Parse("swipe right\nidle\nswipe right\nidle\nswipe down\nidle\n"
                                                  "swipe left\nidle\n",
                                                  error);
    ASSERT_FALSE(error);
    ScriptPlayer(h.runner()).Play(script);
    // Keeps slides, merges, wall hits and state changes in the order they were traced and leaves
    // out other events, such as sounds and swipes.
    std::vector<std::string> story;
    for (const auto& e : h.trace) {
        if (e.name == "slide")
            story.push_back("slide " + e.fields["dir"].get<std::string>() + " " +
                            e.fields["hit"].get<std::string>());
        if (e.name == "merge")
            story.push_back("merge " + std::to_string(e.fields["value"].get<int>()));
        if (e.name == "wall_hit")
            story.push_back("wall hit");
        if (e.name == "state")
            story.push_back("state " + e.fields["to"].get<std::string>());
    }
    // Order is the point: each merge follows its slide, the wall hit appears only after the slide
    // that ended at a wall, and the win comes after the merge to 16.
    EXPECT_EQ(story, (std::vector<std::string>{"state Menu", "state PreGameplay", "state Gameplay",
                                               "slide right merge", "merge 4", "slide right merge", "merge 8",
                                               "slide down wall", "wall hit", "slide left merge", "merge 16",
                                               "state GameOverWin"}));
}

} // namespace

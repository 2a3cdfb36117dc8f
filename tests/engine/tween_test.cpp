// Tweens: values over time by ease or curve, the two clocks, ids and targets, ending early and
// ending quietly, and delayed calls on the tween clock.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/anim/tweens.h"
#include "engine/math/curve.h"
#include "engine/math/ease.h"
#include "engine/math/quaternion.h"
#include "engine/run/routine.h"
#include "engine/run/time.h"
#include "engine/run/world.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/canvas_group.h"

using namespace engine;

namespace {

// A power of two, so clock sums are exact and every expected value below is too.
constexpr float kDt = 1.0f / 32;

// Steps a world through fixed frames of 1/32 s and checks what the tweens wrote, which callbacks
// ran and what is still running. A test starts tweens through the shared `tweens` reference, calls
// frames() so that the world moves them on, then compares captured values, logs and counts. The
// parameterised cases at the top check values for eases, curves and delays; the tests after them
// check clocks, killing, completing, destroyed targets and callbacks that change the set of
// tweens. Callbacks capture test locals by reference, so those locals have to outlive the frames
// that run them.
class TweenTest : public ::testing::Test {
protected:
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            world.run_frame(kDt);
    }

    // Declared before `tweens`, because members are initialised in declaration order and the
    // reference is taken from this world.
    World world;
    Tweens& tweens = world.tweens();
};

// One row of the shape table. `shape` adjusts the tween through a handle passed by value, before
// any frame has run; `expected` is the value after `frames` frames of a tween from 10 to 20.
struct ShapeCase {
    const char* name;
    std::function<void(Tween)> shape;
    int frames; // of 16 in the half-second tween
    float expected;
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the same
// namespace as ShapeCase. With it a failure prints the case name instead of the raw bytes of the
// struct.
void PrintTo(const ShapeCase& c, std::ostream* os) {
    *os << c.name;
}

class TweenShape : public TweenTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(TweenShape, FloatValueAtTime) {
    // The start value lies outside the range 10 to 20, so a case can tell "nothing written yet"
    // from "written at the start value".
    float value = -1.0f;
    GetParam().shape(tweens.tween_float(10.0f, 20.0f, 0.5f, [&](float v) { value = v; }));
    frames(GetParam().frames);
    EXPECT_FLOAT_EQ(value, GetParam().expected);
}

// A bump that rises to the target and falls back, as a highlight pulse does.
Curve pulse() {
    // The curve is 1 at half time and 0 again at the end. For the tween from 10 to 20 that gives
    // 20 at frame 8 and 10 at frame 16, so a finished tween does not have to rest on its end
    // value.
    return Curve({{0.0f, 0.0f, 0.0f, 0.0f}, {0.5f, 1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f, 0.0f}});
}

// Expected values follow from t = frames / 16. The default ease at frame 4 has t = 0.25, so 1 -
// 0.75^2 = 0.4375 and the value is 14.375. The S-curve at the same t gives 3 * 0.0625 - 2 *
// 0.015625 = 0.15625, hence 11.5625. A delay of 0.25 s takes 8 frames: nothing is written at frame
// 7, the start value at frame 8, and frame 12 is a quarter of the way. The case names become test
// name suffixes, so they must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Shapes, TweenShape,
    ::testing::Values(
        ShapeCase{"linear_quarter", [](Tween t) { t.eased(Ease::linear); }, 4, 12.5f},
        ShapeCase{"linear_end", [](Tween t) { t.eased(Ease::linear); }, 16, 20.0f},
        // Out-quad unless told otherwise: 1 - (1 - t)^2.
        ShapeCase{"default_quarter", [](Tween) {}, 4, 14.375f},
        ShapeCase{"default_half", [](Tween) {}, 8, 17.5f},
        ShapeCase{"out_quad_half", [](Tween t) { t.eased(Ease::out_quad); }, 8, 17.5f},
        ShapeCase{"out_circ_half", [](Tween t) { t.eased(Ease::out_circ); }, 8, 10.0f + 10.0f * 0.8660254f},
        ShapeCase{"s_curve_quarter", [](Tween t) { t.eased(Curve::ease_in_out(0, 0, 1, 1)); }, 4, 11.5625f},
        ShapeCase{"pulse_peak", [](Tween t) { t.eased(pulse()); }, 8, 20.0f},
        ShapeCase{"pulse_ends_where_it_began", [](Tween t) { t.eased(pulse()); }, 16, 10.0f},
        ShapeCase{"curve_replaces_ease",
                  [](Tween t) { t.eased(Ease::in_quad).eased(Curve::linear(0, 0, 1, 1)); }, 4, 12.5f},
        ShapeCase{"delay_writes_nothing", [](Tween t) { t.eased(Ease::linear).after(0.25f); }, 7, -1.0f},
        ShapeCase{"delay_ends_at_the_start", [](Tween t) { t.eased(Ease::linear).after(0.25f); }, 8, 10.0f},
        ShapeCase{"delay_then_moves", [](Tween t) { t.eased(Ease::linear).after(0.25f); }, 12, 12.5f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TweenTest, CompletionRunsOnceAfterTheFinalValue) {
    float value = 0.0f;
    std::vector<float> seen_at_completion;
    // The completion records `value` as it finds it, which proves the final value was written
    // before the completion ran.
    tweens.tween_float(0.0f, 1.0f, 0.25f, [&](float v) { value = v; }).then([&] {
        seen_at_completion.push_back(value);
    });
    // A quarter second is 8 frames, so frame 7 is the last one before the end.
    frames(7);
    EXPECT_TRUE(seen_at_completion.empty());
    frames(1);
    EXPECT_EQ(seen_at_completion, std::vector<float>{1.0f});
    frames(10);
    EXPECT_EQ(seen_at_completion.size(), 1u);
    EXPECT_EQ(tweens.running_count(), 0u);
}

// After 4 of 16 frames a linear tween from 1 to 0 stands at 0.75. The kill must freeze it there:
// the 20 further frames would have carried it to 0 and run the completion.
TEST_F(TweenTest, KillByIdLeavesTheValueAndRunsNoCompletion) {
    float scale = 1.0f;
    bool completed = false;
    tweens.tween_float(1.0f, 0.0f, 0.5f, [&](float v) { scale = v; })
        .eased(Ease::linear)
        .unscaled()
        .named("TimeTweener")
        .then([&] { completed = true; });
    frames(4);
    EXPECT_TRUE(tweens.is_running("TimeTweener"));
    EXPECT_EQ(tweens.kill("TimeTweener"), 1u);
    EXPECT_FALSE(tweens.is_running("TimeTweener"));
    // The id matches nothing any more, so a second kill reports 0 instead of failing.
    EXPECT_EQ(tweens.kill("TimeTweener"), 0u);
    frames(20);
    EXPECT_FLOAT_EQ(scale, 0.75f);
    EXPECT_FALSE(completed);
}

TEST_F(TweenTest, UnscaledTweensGoOnWhileTheTimeScaleIsZeroAndScaledOnesHold) {
    float scaled = 0.0f;
    float unscaled = 0.0f;
    tweens.tween_float(0.0f, 1.0f, 0.5f, [&](float v) { scaled = v; }).eased(Ease::linear);
    tweens.tween_float(0.0f, 1.0f, 0.5f, [&](float v) { unscaled = v; }).eased(Ease::linear).unscaled();
    // Both tweens reach 0.25 here at time scale 1, which gives them a common point to part from.
    frames(4);
    world.time().set_time_scale(0.0f);
    frames(4);
    EXPECT_FLOAT_EQ(scaled, 0.25f);
    EXPECT_FLOAT_EQ(unscaled, 0.5f);
    frames(8);
    EXPECT_FLOAT_EQ(scaled, 0.25f);
    EXPECT_FLOAT_EQ(unscaled, 1.0f);
    world.time().set_time_scale(1.0f);
    // The held tween has 0.75 of its half second left, which is exactly 12 frames. Reaching 1
    // shows that it resumed from where it stopped.
    frames(12);
    EXPECT_FLOAT_EQ(scaled, 1.0f);
}

TEST_F(TweenTest, TimeScaleTweenDrivesTheScaledClockFromTheUnscaledOne) {
    Time& time = world.time();
    // This tween must be unscaled: on the scaled clock it would slow itself down as the scale
    // falls and could not reach 0 on time.
    tweens.tween_float(1.0f, 0.0f, 0.25f, [&](float v) { time.set_time_scale(v); })
        .unscaled()
        .named("TimeTweener");
    frames(8);
    // Compared exactly, since even a tiny scale left over would let the scaled clock creep on
    // during the next frames.
    EXPECT_EQ(time.time_scale(), 0.0f);
    const double held = time.time();
    frames(4);
    EXPECT_EQ(time.time(), held);
}

TEST_F(TweenTest, CanvasGroupAlphaFadesAndKillByTargetStopsOnlyThatGroup) {
    CanvasGroup& shown = world.scene().create_object("Shown").add_component<CanvasGroup>();
    CanvasGroup& hidden = world.scene().create_object("Hidden").add_component<CanvasGroup>();
    shown.set_alpha(0.0f);
    bool shown_done = false;
    bool hidden_done = false;
    tweens.fade_to(shown, 1.0f, 0.5f).then([&] { shown_done = true; });
    tweens.fade_to(hidden, 0.0f, 0.5f).unscaled().then([&] { hidden_done = true; });
    // Half way, the default out-quad ease has covered 0.75 of the distance, so the fade in stands
    // at 0.75 and the fade out at 0.25.
    frames(8);
    EXPECT_FLOAT_EQ(shown.alpha(), 0.75f);
    EXPECT_FLOAT_EQ(hidden.alpha(), 0.25f);

    // A show that starts while the hide still runs stops the hide first; the fade in starts from
    // where the hide left the group.
    EXPECT_TRUE(tweens.is_running_on(hidden));
    EXPECT_EQ(tweens.kill_target(hidden), 1u);
    EXPECT_FALSE(tweens.is_running_on(hidden));
    EXPECT_TRUE(tweens.is_running_on(shown));
    // The new fade takes the current alpha of 0.25 as its start, so half way along it is 0.25 +
    // 0.75 * 0.5 = 0.625. The fade on `shown` is untouched by the kill and ends in the same 8
    // frames.
    tweens.fade_to(hidden, 1.0f, 0.5f).eased(Ease::linear);
    frames(8);
    EXPECT_TRUE(shown_done);
    EXPECT_EQ(shown.alpha(), 1.0f);
    EXPECT_FALSE(hidden_done);
    EXPECT_FLOAT_EQ(hidden.alpha(), 0.625f);
}

// The durations are no whole number of frames (0.3 s is 9.6 frames, 0.2 s is 6.4), so the last
// step passes the end. The tween must then land on the target itself, which is why the positions
// written directly are compared with exact equality.
TEST_F(TweenTest, PositionTweensEndExactlyOnTheirTargets) {
    Transform& ball = world.scene().create_object("Ball").transform();
    ball.set_position({0.3f, 0.0f, -1.7f});
    const Vector3 target{2.1f, 0.0f, 5.3f};
    // Overshooting eases swing past the target on the way.
    tweens.move_to(ball, target, 0.3f).eased(Ease::out_back);

    SceneObject& board = world.scene().create_object("Board");
    board.transform().set_position({1, 2, 3});
    board.transform().set_local_euler_angles({0, 30, 0});
    board.transform().set_local_scale({1.5f, 1.5f, 1.5f});
    // The parent is moved, rotated and scaled, so local and world positions differ: `hand` checks
    // a tween in local space and `coin` one in world space under the same parent.
    Transform& hand = world.scene().create_object("Hand", &board.transform()).transform();
    const Vector3 local_target{-0.7f, 0.0f, 0.9f};
    tweens.move_local_to(hand, local_target, 0.2f).eased(Curve::linear(0, 0, 1, 1));
    Transform& coin = world.scene().create_object("Coin", &board.transform()).transform();
    const Vector3 world_target{4.0f, 0.0f, -2.0f};
    tweens.move_to(coin, world_target, 0.2f);

    // At frame 5 the tweens are still under way; by frame 15 the longest has ended.
    frames(5);
    EXPECT_NE(ball.position(), target);
    frames(10);
    EXPECT_EQ(ball.position(), target);
    EXPECT_EQ(hand.local_position(), local_target);
    // Through a rotated, scaled parent the world position is as exact as the parent's arithmetic.
    EXPECT_NEAR((coin.position() - world_target).length(), 0.0f, 1e-5f);
}

// A scalar target applies to all three axes, each starting from its own current value. Half way to
// 0, (2, 1, 4) becomes (1, 0.5, 2), so the proportions are kept.
TEST_F(TweenTest, UniformScaleFromTheCurrentScale) {
    Transform& coin = world.scene().create_object("Coin").transform();
    coin.set_local_scale({2.0f, 1.0f, 4.0f});
    tweens.scale_to(coin, 0.0f, 0.5f).eased(Ease::linear);
    frames(8);
    EXPECT_EQ(coin.local_scale(), Vector3(1.0f, 0.5f, 2.0f));
    frames(8);
    EXPECT_EQ(coin.local_scale(), Vector3(0.0f, 0.0f, 0.0f));
}

// Covers a tweened transform, a faded group, and a float tween and a delayed call that have no
// target of their own and are tied to a behaviour with bound_to().
TEST_F(TweenTest, DestroyedTargetEndsTheTweenQuietly) {
    SceneObject& coin = world.scene().create_object("Coin");
    CanvasGroup& group = world.scene().create_object("Panel").add_component<CanvasGroup>();
    struct Owner : Behaviour {};
    Owner& owner = world.scene().create_object("Owner").add_component<Owner>();
    int calls = 0;
    int values = 0;
    tweens.move_to(coin.transform(), {5, 0, 0}, 0.5f).then([&] { ++calls; }).each_step([&] { ++values; });
    tweens.fade_to(group, 0.0f, 0.5f).then([&] { ++calls; });
    tweens.tween_float(0, 1, 0.5f, [&](float) { ++values; }).bound_to(owner).then([&] { ++calls; });
    tweens.delayed_call(0.25f, [&] { ++calls; }).bound_to(owner);
    frames(2);
    // Two frames times two sources: the step callback of the move and the setter of the float
    // tween.
    EXPECT_EQ(values, 4);
    world.scene().destroy(coin);
    world.scene().destroy(group.object());
    world.scene().destroy(owner);
    // Checked before another frame runs, so the tweens have to end at the destroy call itself and
    // not at the next update.
    EXPECT_EQ(tweens.running_count(), 0u);
    // The objects are freed at the end of this frame; the tweens must never reach them again.
    frames(30);
    EXPECT_EQ(values, 4);
    EXPECT_EQ(calls, 0);
}

// The last argument of delayed_call() selects the unscaled clock; without it the call waits on
// scaled time, which stands still here at scale 0.
TEST_F(TweenTest, DelayedCallsRunOnTheTweenClock) {
    std::vector<std::string> log;
    world.time().set_time_scale(0.0f);
    tweens.delayed_call(
        0.25f, [&] { log.push_back("unscaled"); }, true);
    tweens.delayed_call(0.25f, [&] { log.push_back("scaled"); });
    frames(7);
    EXPECT_TRUE(log.empty());
    frames(1);
    EXPECT_EQ(log, std::vector<std::string>{"unscaled"});
    // At scale 2 each frame adds 1/16 s, so the scaled call, which has gained nothing so far,
    // needs 4 frames for its 0.25 s.
    world.time().set_time_scale(2.0f);
    frames(3);
    EXPECT_EQ(log, std::vector<std::string>{"unscaled"});
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"unscaled", "scaled"}));
}

TEST_F(TweenTest, ATweenAndAWaitOfTheSameLengthEndInTheSameFrameTweenFirst) {
    struct Slider : Behaviour {};
    Slider& slider = world.scene().create_object("Slider").add_component<Slider>();
    frames(3);
    std::vector<std::string> log;
    // An awkward length, not a whole number of frames: both sides must round the same way.
    const float duration = 0.3f;
    // The coroutine reaches its captures through the closure object, so the lambda is kept in a
    // named local that lives until the frames below are done. A temporary lambda would leave the
    // routine with dangling captures after its first suspension.
    auto slide = [&]() -> Routine {
        tweens.move_to(slider.transform(), {1, 0, 0}, duration).then([&] {
            log.push_back("tween " + std::to_string(world.time().frames_begun()));
        });
        co_await wait_seconds(duration);
        log.push_back("wait " + std::to_string(world.time().frames_begun()));
    };
    slider.start_routine(slide());
    frames(20);
    // An assertion that stops the test, because the lines below index both entries.
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].substr(0, 5), "tween");
    // Cuts off "tween " (6 characters) and "wait " (5), leaving the two frame numbers to compare.
    EXPECT_EQ(log[0].substr(6), log[1].substr(5));
}

// The delayed call changes the set of tweens while that set is being stepped: it kills another
// tween, kills itself and adds a new one. The new tween therefore must not move in the same frame,
// and `late` stays at -1 until the next one.
TEST_F(TweenTest, CallbacksMayKillCompleteAndMakeTweens) {
    std::vector<std::string> log;
    float late = -1.0f;
    Tween victim =
        tweens.tween_float(0, 1, 1.0f, [](float) {}).named("victim").then([&] { log.push_back("victim"); });
    tweens
        .delayed_call(
            0.125f,
            [&] {
                log.push_back("first");
                tweens.kill("victim");
                tweens.kill("first"); // itself, already ending
                // Made during the tween phase: it begins moving next frame.
                tweens.tween_float(0, 1, 0.125f, [&](float v) { late = v; }).eased(Ease::linear).then([&] {
                    log.push_back("late");
                });
            })
        .named("first");
    frames(4);
    EXPECT_EQ(log, std::vector<std::string>{"first"});
    EXPECT_FALSE(victim.running());
    EXPECT_EQ(late, -1.0f);
    // One of the new tween's 4 frames has passed, so it stands at 0.25.
    frames(1);
    EXPECT_FLOAT_EQ(late, 0.25f);
    frames(3);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "late"}));
    EXPECT_EQ(tweens.running_count(), 0u);
}

TEST_F(TweenTest, CompleteJumpsToTheEndAndRunsTheCompletionOnce) {
    Transform& coin = world.scene().create_object("Coin").transform();
    int done = 0;
    Tween flight = tweens.move_to(coin, {3, 0, 0}, 1.0f).then([&] { ++done; });
    frames(2);
    // complete() acts at once: the target position and the completion are checked with no frame in
    // between.
    flight.complete();
    EXPECT_EQ(coin.position(), Vector3(3, 0, 0));
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(flight.running());
    // The tween has already ended, so both calls through the old handle must do nothing. A second
    // completion would show up in the final count of 3, which is one for the flight and two for
    // the pair.
    flight.complete();
    flight.kill();
    tweens.tween_float(0, 1, 1.0f, [](float) {}).named("pair").then([&] { ++done; });
    tweens.tween_float(0, 1, 1.0f, [](float) {}).named("pair").then([&] { ++done; });
    EXPECT_EQ(tweens.complete("pair"), 2u);
    // Longer than the 32 frames of a one-second tween, so a completion that ran again at the
    // natural end would be counted.
    frames(40);
    EXPECT_EQ(done, 3);
}

// Even with no length and no delay, the tween does not finish inside the call that makes it. The
// setter and completion wait for the next frame, which leaves the caller time to chain then().
TEST_F(TweenTest, NegativeDurationsAndDelaysCountAsNone) {
    float value = 0.0f;
    int done = 0;
    tweens.tween_float(0, 1, -2.0f, [&](float v) { value = v; }).after(-1.0f).then([&] { ++done; });
    EXPECT_EQ(done, 0);
    frames(1);
    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(done, 1);
}

} // namespace

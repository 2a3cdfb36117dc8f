// Animators: bool-driven transitions, clip ends that return, state exit callbacks, and clip speed.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/run/log.h"
#include "engine/run/time.h"
#include "engine/run/world.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"

using namespace engine;

namespace {

constexpr float kDt = 1.0f / 32;

// A ball's controller in small: still until a merge or a wall hit plays its short clip, after
// which it falls into the looping idle until a slide clears "Idle" again.
std::shared_ptr<AnimatorController> ball_controller() {
    auto c = std::make_shared<AnimatorController>();
    c->add_parameter("Idle").add_parameter("Merge").add_parameter("WallHit");
    c->add_state("Still", 1.0f, true)
        .add_state("Idle", 1.0f, true)
        .add_state("Merge", 0.5f)
        .add_state("WallHit", 0.25f, false, "squash");
    c->add_bool_transition("Still", "Merge", "Merge")
        .add_bool_transition("Still", "WallHit", "WallHit")
        .add_bool_transition("Still", "Idle", "Idle")
        .add_return("Merge", "Idle")
        .add_return("WallHit", "Idle")
        .add_bool_transition("Idle", "Still", "Idle", false);
    return c;
}

// Stands in for the ball: what a wall-hit exit callback finds and puts upright.
struct Body : Behaviour {
    int put_upright = 0;
};

class AnimatorTest : public ::testing::Test {
protected:
    AnimatorTest() : controller(ball_controller()) {
        SceneObject& ball = world.scene().create_object("Ball");
        body = &ball.add_component<Body>();
        SceneObject& visual = world.scene().create_object("Visual", &ball.transform());
        animator = &visual.add_component<Animator>();
        controller->add_exit_callback("WallHit", [](Animator& a) {
            if (Body* b = a.object().find_component_in_parents<Body>())
                ++b->put_upright;
        });
        animator->set_controller(controller);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            world.run_frame(kDt);
    }

    World world;
    std::shared_ptr<AnimatorController> controller;
    Body* body = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, BoolsDriveTheTransitions) {
    EXPECT_EQ(animator->current_state_name(), "Still");
    frames(3);
    EXPECT_EQ(animator->current_state_name(), "Still");
    animator->set_bool("Merge", true);
    animator->set_bool("Idle", true);
    EXPECT_TRUE(animator->get_bool("Merge"));
    frames(1);
    // The transition listed first wins.
    EXPECT_EQ(animator->current_state_name(), "Merge");
    EXPECT_EQ(animator->state_time(), 0.0f);
    frames(16);
    EXPECT_EQ(animator->current_state_name(), "Idle");
    animator->set_bool("Idle", false);
    frames(1);
    EXPECT_EQ(animator->current_state_name(), "Still");
}

TEST_F(AnimatorTest, WallHitPlaysItsClipReturnsAndRunsTheExitCallbackOnLeavingOnly) {
    int entered = 0;
    animator->add_state_enter_callback("WallHit", [&](Animator&) { ++entered; });
    std::vector<std::string> order;
    animator->add_state_exit_callback("WallHit", [&](Animator& a) {
        order.push_back(std::string(a.current_state_name()) + " " + std::to_string(body->put_upright));
    });
    animator->set_bool("WallHit", true);
    animator->set_bool("Idle", true);
    frames(1);
    ASSERT_TRUE(animator->in_state("WallHit"));
    EXPECT_EQ(animator->current_state()->clip, "squash");
    EXPECT_EQ(entered, 1);
    EXPECT_EQ(body->put_upright, 0);
    // A quarter second of clip: eight frames in the state, leaving on the eighth step.
    frames(4);
    EXPECT_FLOAT_EQ(animator->clip_progress(), 0.5f);
    frames(3);
    EXPECT_TRUE(animator->in_state("WallHit"));
    EXPECT_EQ(body->put_upright, 0);
    frames(1);
    EXPECT_TRUE(animator->in_state("Idle"));
    EXPECT_EQ(body->put_upright, 1);
    // The controller's callback runs before this animator's own, while still in the state left.
    EXPECT_EQ(order, std::vector<std::string>{"WallHit 1"});
    // "WallHit" still reads true, but nothing leads from Idle back into the hit.
    frames(40);
    EXPECT_EQ(body->put_upright, 1);
    EXPECT_EQ(entered, 1);
}

TEST_F(AnimatorTest, SpeedScalesClipsAndZeroHoldsTheState) {
    animator->set_bool("WallHit", true);
    frames(1);
    animator->set_speed(0.0f);
    frames(30);
    EXPECT_TRUE(animator->in_state("WallHit"));
    EXPECT_EQ(animator->normalized_time(), 0.0f);
    animator->set_speed(2.0f);
    frames(3);
    EXPECT_TRUE(animator->in_state("WallHit"));
    frames(1);
    EXPECT_TRUE(animator->in_state("Idle") || animator->in_state("Still"));
    EXPECT_EQ(body->put_upright, 1);

    // Held, not even bools move it; the change waits for time to pass again.
    animator->set_bool("WallHit", false);
    frames(2);
    ASSERT_TRUE(animator->in_state("Still"));
    animator->set_speed(0.0f);
    animator->set_bool("Merge", true);
    frames(5);
    EXPECT_TRUE(animator->in_state("Still"));
    animator->set_speed(-3.0f);
    EXPECT_EQ(animator->speed(), 0.0f);
    animator->set_speed(1.0f);
    frames(1);
    EXPECT_TRUE(animator->in_state("Merge"));
}

TEST_F(AnimatorTest, AGameTimeScaleOfZeroHoldsItToo) {
    world.time().set_time_scale(0.0f);
    animator->set_bool("Merge", true);
    frames(10);
    EXPECT_TRUE(animator->in_state("Still"));
    world.time().set_time_scale(1.0f);
    frames(1);
    EXPECT_TRUE(animator->in_state("Merge"));
}

TEST_F(AnimatorTest, LoopingClipsWrapTheirProgressAndOthersHoldAtTheEnd) {
    animator->set_bool("Idle", true);
    frames(1);
    ASSERT_TRUE(animator->in_state("Idle"));
    frames(40); // 1.25 clips
    EXPECT_FLOAT_EQ(animator->normalized_time(), 1.25f);
    EXPECT_FLOAT_EQ(animator->clip_progress(), 0.25f);

    // A clip that nothing leads out of stays on its last pose.
    AnimatorController one_shot;
    one_shot.add_state("Pop", 0.25f);
    animator->set_controller(std::make_shared<AnimatorController>(one_shot));
    frames(12);
    EXPECT_FLOAT_EQ(animator->normalized_time(), 1.5f);
    EXPECT_EQ(animator->clip_progress(), 1.0f);
}

TEST_F(AnimatorTest, AnyStateTransitionsComeFirstAndNeverRestartTheirOwnState) {
    controller->add_state("Broken", 0.125f);
    controller->add_bool_transition(AnimatorController::any_state, "Broken", "Break");
    int broke = 0;
    animator->add_state_enter_callback("Broken", [&](Animator&) { ++broke; });
    animator->set_bool("Merge", true);
    animator->set_bool("Break", true);
    frames(1);
    EXPECT_TRUE(animator->in_state("Broken"));
    frames(20);
    EXPECT_TRUE(animator->in_state("Broken"));
    EXPECT_EQ(broke, 1);
}

TEST_F(AnimatorTest, ConditionsAndExitTimeTogether) {
    AnimatorController c;
    c.add_state("Press", 0.25f).add_state("Release");
    c.add_transition("Press", "Release", {{"Release", true}, {"Press", false}}, 0.5f);
    animator->set_controller(std::make_shared<AnimatorController>(c));
    animator->set_bool("Release", true);
    animator->set_bool("Press", true);
    frames(8);
    EXPECT_TRUE(animator->in_state("Press"));
    animator->set_bool("Press", false);
    frames(1);
    EXPECT_TRUE(animator->in_state("Release"));
}

TEST_F(AnimatorTest, PlayJumpsAndCallbacksMayRedirect) {
    animator->play("WallHit");
    EXPECT_TRUE(animator->in_state("WallHit"));
    // An exit callback that plays another state decides where the animator goes.
    animator->add_state_exit_callback("WallHit", [](Animator& a) { a.play("Merge"); });
    animator->play("Idle");
    EXPECT_TRUE(animator->in_state("Merge"));
    EXPECT_EQ(body->put_upright, 1);
}

TEST_F(AnimatorTest, MistakesInTheDefinitionAreLoggedAndLeftOut) {
    world.log().start_capture();
    AnimatorController c;
    c.add_state("A").add_state("A").add_state("");
    c.add_bool_transition("A", "Nowhere", "Go").add_exit_callback("Nowhere", [](Animator&) {});
    EXPECT_EQ(c.states().size(), 1u);
    EXPECT_TRUE(c.links().empty());
    animator->play("Nowhere");
    EXPECT_TRUE(animator->in_state("Still"));
    ASSERT_EQ(world.log().captured().size(), 5u);
    for (const LogLine& line : world.log().captured())
        EXPECT_EQ(line.level, LogLevel::error);
    EXPECT_NE(world.log().captured()[2].text.find("Nowhere"), std::string::npos);
    EXPECT_NE(world.log().captured()[4].text.find("Visual"), std::string::npos);
}

// A resting animator stops looking at its transitions; these check that it still leaves on the
// very frame it would have: a bool changed after a long rest, an exit time reached, and a bool that
// turns true only after the exit time has passed.
TEST_F(AnimatorTest, ARestingAnimatorLeavesOnTheFrameSomethingChanges) {
    frames(200);
    ASSERT_TRUE(animator->in_state("Still"));
    // Set and cleared again between two frames: nothing to leave for.
    animator->set_bool("Merge", true);
    animator->set_bool("Merge", false);
    frames(50);
    EXPECT_TRUE(animator->in_state("Still"));
    animator->set_bool("WallHit", true);
    frames(1);
    EXPECT_TRUE(animator->in_state("WallHit"));
    // Its clip of a quarter second ends on its eighth frame, not sooner and not later.
    frames(7);
    EXPECT_TRUE(animator->in_state("WallHit"));
    frames(1);
    EXPECT_TRUE(animator->in_state("Idle"));
    animator->set_bool("Idle", true);
    frames(100);
    EXPECT_TRUE(animator->in_state("Idle"));
    animator->set_bool("Idle", false);
    frames(1);
    EXPECT_TRUE(animator->in_state("Still"));
}

TEST_F(AnimatorTest, AnExitTimeWakesARestingAnimatorOnTime) {
    struct Case {
        const char* name;
        int set_after; // frames in "Press" before "Go" turns true
        int leaves_on; // the frame of the state the animator leaves on
    };
    // Press lasts 0.5 s (16 frames); the transition waits for half of it and for "Go".
    for (const Case& c : {Case{"go from the start", 0, 8}, Case{"go before the exit time", 5, 8},
                          Case{"go long after it", 30, 31}}) {
        SCOPED_TRACE(c.name);
        auto controller = std::make_shared<AnimatorController>();
        controller->add_state("Press", 0.5f, true).add_state("Release");
        // "Go" is declared by no one but the condition, and still reads false until set.
        controller->add_transition("Press", "Release", {{"Go", true}}, 0.5f);
        animator->set_controller(controller);
        EXPECT_FALSE(animator->get_bool("Go"));
        int frame = 0;
        while (frame < 40 && animator->in_state("Press")) {
            if (frame == c.set_after)
                animator->set_bool("Go", true);
            frames(1);
            ++frame;
        }
        EXPECT_EQ(frame, c.leaves_on);
        EXPECT_TRUE(animator->in_state("Release"));
    }
}

TEST_F(AnimatorTest, APlayOrANewControllerWakesItToo) {
    frames(20);
    // Idle's way back to Still waits for "Idle" to read false, as it already does.
    animator->play("Idle");
    frames(1);
    EXPECT_TRUE(animator->in_state("Still"));
    frames(20);
    auto other = ball_controller();
    other->add_parameter("Idle", true);
    animator->set_controller(other);
    frames(1);
    EXPECT_TRUE(animator->in_state("Idle"));
}

// Sets a bool of an animator in its update, in the frame it is told.
struct SetsInUpdate : Behaviour {
    Animator* target = nullptr;
    int in_frames = -1;

protected:
    void on_update() override {
        if (in_frames >= 0 && in_frames-- == 0)
            target->set_bool("Merge", true);
    }
};

// A resting animator sleeps out of the update walk; a bool set by a behaviour made before it still
// moves it in the same frame (its turn in the walk comes later), one made after it in the next,
// just as when it was updated every frame.
TEST_F(AnimatorTest, ASleepingAnimatorIsWokenOnTheFrameOfItsTurn) {
    for (const bool before : {true, false}) {
        SCOPED_TRACE(before ? "set by one made before it" : "set by one made after it");
        World run;
        SetsInUpdate* setter = nullptr;
        if (before)
            setter = &run.scene().create_object("Before").add_component<SetsInUpdate>();
        Animator& a = run.scene().create_object("Ball").add_component<Animator>();
        a.set_controller(ball_controller());
        if (!before)
            setter = &run.scene().create_object("After").add_component<SetsInUpdate>();
        setter->target = &a;
        int frame = 0;
        int entered = -1;
        a.add_state_enter_callback("Merge", [&](Animator&) { entered = frame; });
        for (; frame < 5; ++frame)
            run.run_frame(kDt);
        ASSERT_TRUE(a.updates_asleep());
        setter->in_frames = 0;
        for (const int set_on = frame; frame < set_on + 3; ++frame)
            run.run_frame(kDt);
        EXPECT_EQ(entered, before ? 5 : 6);
        EXPECT_FALSE(a.updates_asleep()) << "its clip has an exit time to wait for";
    }
}

// The clip time of a sleeping animator reads, bit for bit, as the sum of every frame's clip step
// (frame step times the animator's speed times the state's), over steps that change every frame,
// a change of speed and a restart.
TEST(AnimatorAsleep, ItsClipTimeIsTheSumOfEveryStepItSlept) {
    World world;
    auto controller = std::make_shared<AnimatorController>();
    AnimatorState idle;
    idle.name = "Idle";
    idle.length = 0.7f;
    idle.speed = 1.3f;
    idle.looping = true;
    controller->add_state(idle);
    Animator& animator = world.scene().create_object("Hand").add_component<Animator>();
    animator.set_controller(controller);
    animator.set_speed(0.9f);
    float expected = 0.0f;
    uint32_t seed = 7;
    const auto frame = [&] {
        seed = seed * 1664525u + 1013904223u;
        world.run_frame(0.005f + static_cast<float>(seed >> 8) * (0.03f / 16777216.0f));
        expected += world.time().delta() * animator.speed() * idle.speed;
    };
    const auto same = [&](const char* when) {
        SCOPED_TRACE(when);
        EXPECT_TRUE(animator.updates_asleep());
        EXPECT_EQ(std::bit_cast<uint32_t>(animator.state_time()), std::bit_cast<uint32_t>(expected))
            << animator.state_time() << " against " << expected;
        EXPECT_EQ(animator.normalized_time(), animator.state_time() / idle.length);
    };
    for (int i = 0; i < 100; ++i)
        frame();
    same("after a hundred frames");
    for (int i = 0; i < 5000; ++i)
        frame();
    same("read again, longer than the record of steps is let grow");
    animator.set_speed(2.5f);
    EXPECT_FALSE(animator.updates_asleep());
    for (int i = 0; i < 50; ++i)
        frame();
    same("at a new speed");
    animator.play("Idle");
    expected = 0.0f;
    EXPECT_EQ(animator.state_time(), 0.0f);
    for (int i = 0; i < 50; ++i)
        frame();
    same("restarted");
    // Paused with its object, it has none of the frames meanwhile.
    animator.object().set_active(false);
    for (int i = 0; i < 20; ++i)
        world.run_frame(kDt);
    animator.object().set_active(true);
    for (int i = 0; i < 20; ++i)
        frame();
    same("after a pause");
}

TEST(AnimatorWithoutController, ReadsEmptyAndKeepsItsBools) {
    World world;
    Animator& animator = world.scene().create_object("Hand").add_component<Animator>();
    animator.set_bool("Press", true);
    world.run_frame(kDt);
    EXPECT_EQ(animator.current_state(), nullptr);
    EXPECT_EQ(animator.current_state_name(), "");
    EXPECT_EQ(animator.clip_progress(), 0.0f);
    EXPECT_TRUE(animator.get_bool("Press"));
    EXPECT_FALSE(animator.get_bool("Release"));
}

} // namespace

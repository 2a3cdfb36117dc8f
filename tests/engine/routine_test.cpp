// Routines and named delayed calls: when they run, what holds them, and what ends them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/run/routine.h"
#include "engine/run/time.h"
#include "engine/run/world.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/scene.h"

using namespace engine;

namespace {

// Starts routines and delayed calls on a bare behaviour, steps the world a frame at a time and
// checks the order of entries in a log. A routine runs up to its first wait inside
// start_routine(), and later steps run from world.run_frame(). The tests then end or hold that
// work by deactivating, destroying, disabling, stopping or scaling time, and run further frames to
// show that nothing more is logged.
constexpr float kDt = 1.0f / 60;

// Adds nothing to Behaviour: it is there to own the routines and calls under test.
class Host : public Behaviour {};

class RoutineTest : public ::testing::Test {
protected:
    World world;
    // Members are initialised in the order they are declared, so world has to stay above this
    // line.
    Host& host = world.scene().create_object("host").add_component<Host>();
    std::vector<std::string> log;
};

TEST_F(RoutineTest, FirstStepRunsInsideTheStartCall) {
    // The captures live in the lambda object and not in the coroutine's frame. The lambda
    // therefore has to stay a named local that outlives each resume; one written inside the
    // start_routine() call would be gone by the second step.
    auto steps = [this]() -> Routine {
        log.push_back("first");
        co_await next_frame();
        log.push_back("second");
    };
    host.start_routine(steps());
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));
    world.run_frame(kDt);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(host.running_routine_count(), 0u);
}

TEST_F(RoutineTest, EndsWithoutResumingWhenItsObjectIsDeactivated) {
    auto steps = [this]() -> Routine {
        for (;;) {
            co_await next_frame();
            log.push_back("tick");
        }
    };
    host.start_routine(steps());
    world.run_frame(kDt);
    host.object().set_active(false);
    world.run_frame(kDt);
    // Activating the object again does not revive the routine, so the log keeps its single tick.
    host.object().set_active(true);
    world.run_frame(kDt);
    EXPECT_EQ(log, (std::vector<std::string>{"tick"}));
}

TEST_F(RoutineTest, EndsWhenItsObjectIsDestroyedButNotWhenTheBehaviourIsDisabled) {
    auto steps = [this]() -> Routine {
        for (;;) {
            co_await next_frame();
            log.push_back("tick");
        }
    };
    host.start_routine(steps());
    // Disabling the behaviour does not hold its routines: the next frame still logs a tick.
    host.set_enabled(false);
    world.run_frame(kDt);
    EXPECT_EQ(log.size(), 1u);
    world.scene().destroy(host.object());
    world.run_frame(kDt);
    world.run_frame(kDt);
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(RoutineTest, StopFromInsideTheRoutineItself) {
    auto steps = [this]() -> Routine {
        log.push_back("before");
        // The routine stops itself while it is running. It still goes on to the wait below, but is
        // not resumed from it.
        host.stop_all_routines();
        co_await next_frame();
        log.push_back("after");
    };
    host.start_routine(steps());
    world.run_frame(kDt);
    EXPECT_EQ(log, (std::vector<std::string>{"before"}));
}

TEST_F(RoutineTest, TimeScaleZeroHoldsScaledWaitsButNotRealOnes) {
    auto scaled = [this]() -> Routine {
        co_await wait_seconds(0.1f);
        log.push_back("scaled");
    };
    auto real = [this]() -> Routine {
        co_await wait_real_seconds(0.1f);
        log.push_back("real");
    };
    world.time().set_time_scale(0.0f);
    host.start_routine(scaled());
    host.start_routine(real());
    // Half a second of real time passes, well over the 0.1 s wait, while the scaled clock stands
    // still.
    for (int i = 0; i < 30; ++i)
        world.run_frame(kDt);
    EXPECT_EQ(log, (std::vector<std::string>{"real"}));
    world.time().set_time_scale(1.0f);
    for (int i = 0; i < 10; ++i)
        world.run_frame(kDt);
    EXPECT_EQ(log, (std::vector<std::string>{"real", "scaled"}));
}

TEST_F(RoutineTest, EndOfFrameWaitsChainAcrossFrames) {
    // Started during a frame: one step at this frame's end, the next at the following frame's end.
    struct Starter : Behaviour {
        std::vector<uint64_t>* frames;
        explicit Starter(std::vector<uint64_t>* f) : frames(f) {}
        // Runs within the first run_frame(), so the first wait ends with that same frame, number
        // 0.
        void on_start() override { start_routine(Steps()); }
        Routine Steps() {
            co_await end_of_frame();
            // Qualified because a plain world would find the fixture's member, which this local
            // struct cannot use.
            frames->push_back(engine::world().time().frame_count());
            co_await end_of_frame();
            frames->push_back(engine::world().time().frame_count());
        }
    };
    std::vector<uint64_t> frames;
    world.scene().create_object("s").add_component<Starter>(&frames);
    world.run_frame(kDt);
    world.run_frame(kDt);
    world.run_frame(kDt);
    // The third frame adds nothing, and two waits in a row did not both end in frame 0.
    EXPECT_EQ(frames, (std::vector<uint64_t>{0, 1}));
}

TEST_F(RoutineTest, WaitUntilChecksEachFrame) {
    bool ready = false;
    auto steps = [&]() -> Routine {
        co_await wait_until([&] { return ready; });
        log.push_back("done");
    };
    host.start_routine(steps());
    world.run_frame(kDt);
    world.run_frame(kDt);
    EXPECT_TRUE(log.empty());
    ready = true;
    world.run_frame(kDt);
    EXPECT_EQ(log, (std::vector<std::string>{"done"}));
}

TEST_F(RoutineTest, ExceptionsPropagateToTheCaller) {
    auto steps = []() -> Routine {
        throw std::runtime_error("boom");
        // Not reached, but it makes the lambda a coroutine. Without it steps() would be a plain
        // function that throws before start_routine() is entered.
        co_return;
    };
    EXPECT_THROW(host.start_routine(steps()), std::runtime_error);
}

TEST_F(RoutineTest, NamedDelayedCallsRunCancelAndStopWhenDisabled) {
    host.invoke_after("once", 0.1f, [this] { log.push_back("once"); });
    host.invoke_after("cancelled", 0.1f, [this] { log.push_back("cancelled"); });
    host.invoke_repeating("tick", 0.05f, 0.05f, [this] { log.push_back("tick"); });
    host.cancel_invoke("cancelled");
    EXPECT_TRUE(host.is_invoking("tick"));
    EXPECT_FALSE(host.is_invoking("cancelled"));
    // Ticks fall due at 0.05 and 0.1 s and the next at 0.15 s, so 7 frames give two.
    for (int i = 0; i < 7; ++i)
        world.run_frame(kDt); // 0.1166 s
    EXPECT_EQ(std::count(log.begin(), log.end(), "once"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "tick"), 2);
    EXPECT_EQ(std::count(log.begin(), log.end(), "cancelled"), 0);
    // Disabling drops the pending calls, unlike routines, so the half second below adds no tick.
    host.set_enabled(false);
    EXPECT_FALSE(host.is_invoking());
    for (int i = 0; i < 30; ++i)
        world.run_frame(kDt);
    EXPECT_EQ(std::count(log.begin(), log.end(), "tick"), 2);
}

TEST_F(RoutineTest, LongFramesAreCappedSoOneStallIsNotOneBigJump) {
    world.run_frame(5.0f);
    EXPECT_FLOAT_EQ(world.time().unscaled_delta(), world.time().maximum_delta());
}

} // namespace

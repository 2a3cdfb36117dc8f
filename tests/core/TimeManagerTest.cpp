// The time scale manager: the start step, immediate changes, and smooth changes on unscaled time.
#include "core/TimeManager.h"

#include <gtest/gtest.h>

#include "ClockFixture.h"
#include "engine/anim/tweens.h"
#include "engine/run/time.h"
#include "engine/run/world.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"

namespace {

class TimeManagerTest : public ClockFixture {
protected:
    static constexpr float kDefaultStep = 0.02f;

    // A manager that has started, with the world's time scale knocked off 1 beforehand.
    TimeManager& StartedManager() {
        Clocks().set_time_scale(0.25f);
        TimeManager& manager = engine::scene().create_object("TimeManager").add_component<TimeManager>();
        RunFrames(1);
        return manager;
    }
};

TEST_F(TimeManagerTest, StartRestoresScaleOneAndAnImmediateChangeScalesTheFixedStep) {
    TimeManager& manager = StartedManager();
    EXPECT_EQ(Clocks().time_scale(), 1.0f);
    EXPECT_EQ(Clocks().fixed_delta(), kDefaultStep);

    manager.SetTimeScale(0.5f, 0.0f);
    EXPECT_EQ(Clocks().time_scale(), 0.5f);
    EXPECT_FLOAT_EQ(Clocks().fixed_delta(), kDefaultStep * 0.5f);

    // Always from the default step, never compounding.
    manager.SetTimeScale(2.0f, 0.0f);
    EXPECT_FLOAT_EQ(Clocks().fixed_delta(), kDefaultStep * 2.0f);
}

TEST_F(TimeManagerTest, ASmoothChangeRunsOnUnscaledTimeEvenFromAStop) {
    TimeManager& manager = StartedManager();
    manager.SetTimeScale(0.0f, 0.0f);
    manager.SetTimeScale(1.0f, 0.5f);

    RunFrames(8); // half of the 0.5 s; the default ease is out-quad
    EXPECT_FLOAT_EQ(Clocks().time_scale(), 0.75f);
    EXPECT_FLOAT_EQ(Clocks().fixed_delta(), kDefaultStep * 0.75f);

    RunFrames(8);
    EXPECT_EQ(Clocks().time_scale(), 1.0f);
    EXPECT_FLOAT_EQ(Clocks().fixed_delta(), kDefaultStep);
    EXPECT_EQ(manager.running_routine_count(), 0u);
}

TEST_F(TimeManagerTest, ASmoothChangeToAStopKeepsTheDefaultFixedStep) {
    TimeManager& manager = StartedManager();
    manager.SetTimeScale(0.0f, 0.25f);
    RunFrames(8);
    EXPECT_EQ(Clocks().time_scale(), 0.0f);
    EXPECT_EQ(Clocks().fixed_delta(), kDefaultStep);
}

TEST_F(TimeManagerTest, ANewChangeReplacesTheRunningOneFromWhereItStands) {
    TimeManager& manager = StartedManager();
    manager.SetTimeScale(0.0f, 1.0f);
    RunFrames(8); // a quarter of the way: 1 - 0.4375
    ASSERT_FLOAT_EQ(Clocks().time_scale(), 0.5625f);

    manager.SetTimeScale(1.0f, 0.25f);
    RunFrames(4); // half of the new change
    EXPECT_FLOAT_EQ(Clocks().time_scale(), 0.5625f + 0.4375f * 0.75f);
    RunFrames(4);
    EXPECT_EQ(Clocks().time_scale(), 1.0f);

    // The first change, had it gone on, would have pulled the scale down again by now.
    RunFrames(32);
    EXPECT_EQ(Clocks().time_scale(), 1.0f);

    // An immediate change stops a running one too.
    manager.SetTimeScale(0.0f, 1.0f);
    manager.SetTimeScale(0.5f, 0.0f);
    RunFrames(16);
    EXPECT_EQ(Clocks().time_scale(), 0.5f);
}

TEST_F(TimeManagerTest, AChangeBeforeTheFirstFrameScalesTheRealFixedStep) {
    TimeManager& manager = TimeManager::instance();
    manager.SetTimeScale(0.5f, 0.0f);
    EXPECT_FLOAT_EQ(Clocks().fixed_delta(), kDefaultStep * 0.5f);
}

} // namespace

TEST(TimeManagerTweenTest, ASmoothChangeIsTheTimeTweenerTweenAndAnImmediateOneKillsIt) {
    engine::World world;
    TimeManager& manager = world.scene().create_object("TimeManager").add_component<TimeManager>();
    world.run_frame(1.0f / 60);
    manager.SetTimeScale(0.2f, 1.0f);
    EXPECT_TRUE(world.tweens().is_running("TimeTweener"));
    world.run_frame(1.0f / 60);
    world.run_frame(1.0f / 60);
    const float partway = world.time().time_scale();
    EXPECT_LT(partway, 1.0f);
    EXPECT_GT(partway, 0.2f);
    manager.SetTimeScale(1.0f, 0.0f);
    EXPECT_FALSE(world.tweens().is_running("TimeTweener"));
    world.run_frame(1.0f / 60);
    EXPECT_EQ(world.time().time_scale(), 1.0f);
}

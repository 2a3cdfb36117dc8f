// Tests of the rate limiter on game time and on unscaled time.
#include "core/OnceInSeconds.h"

#include <gtest/gtest.h>

#include <vector>

#include "ClockFixture.h"

namespace {

class OnceInSecondsTest : public ClockFixture {};

// Frames are 1/32 s; the period is 0.25 s = 8 frames.
TEST_F(OnceInSecondsTest, AnswersTrueAtMostOncePerPeriod) {
    struct Ask {
        int framesBefore;
        bool expected;
    };
    struct Case {
        const char* name;
        bool scaledTime;
        // In force from the first answer on.
        float timeScale;
        std::vector<Ask> asks;
    };
    const std::vector<Case> cases = {
        {"within, then exactly at, then past the period",
         false,
         1.0f,
         {{1, true}, {4, false}, {4, true}, {9, true}}},
        {"a false answer does not start a period",
         true,
         1.0f,
         {{1, true}, {6, false}, {2, true}, {1, false}}},
        {"game time stands still at time scale 0", true, 0.0f, {{1, true}, {16, false}}},
        {"unscaled time runs on at time scale 0", false, 0.0f, {{1, true}, {8, true}, {7, false}}},
        {"game time at half speed takes twice the frames", true, 0.5f, {{1, true}, {15, false}, {1, true}}},
        // An answer while the clock reads exactly 0 stores 0, which reads as never answered.
        {"an answer at clock 0 starts no period", true, 1.0f, {{0, true}, {0, true}, {1, true}, {0, false}}},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        OnceInSeconds limiter(0.25f, c.scaledTime);
        for (std::size_t i = 0; i < c.asks.size(); ++i) {
            RunFrames(c.asks[i].framesBefore);
            EXPECT_EQ(limiter.Check(), c.asks[i].expected) << "ask " << i;
            Clocks().set_time_scale(c.timeScale);
        }
    }
}

TEST_F(OnceInSecondsTest, ResetStartsAPeriodOnlyWhenNoneIsRunning) {
    OnceInSeconds limiter(0.25f);
    RunFrames(1);
    ASSERT_TRUE(limiter.Check());

    RunFrames(4);
    limiter.Reset(); // inside the period: nothing changes
    RunFrames(4);
    EXPECT_TRUE(limiter.Check());

    RunFrames(8);
    limiter.Reset(); // after the period: a new one starts here
    RunFrames(4);
    EXPECT_FALSE(limiter.Check());
    RunFrames(4);
    EXPECT_TRUE(limiter.Check());
}

TEST_F(OnceInSecondsTest, TheOneArgumentFormMeasuresGameTime) {
    OnceInSeconds limiter(0.25f);
    RunFrames(1);
    ASSERT_TRUE(limiter.Check());
    Clocks().set_time_scale(0.0f);
    RunFrames(16);
    EXPECT_FALSE(limiter.Check());
}

} // namespace

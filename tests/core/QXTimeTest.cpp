// Tests of the game-time stamp.
#include "core/QXTime.h"

#include <gtest/gtest.h>

#include <limits>

#include "ClockFixture.h"

namespace {

// Compares stamps with the fixture's game clock, whose frames last 1/32 s at full speed. Such
// times are exact in binary, so the tests can use plain equality. Frames must run before a stamp
// is compared with the current time.
class QXTimeTest : public ClockFixture {};

constexpr float kMinusInfinity = -std::numeric_limits<float>::infinity();

TEST_F(QXTimeTest, AStampThatIsNotSetHasPassedButHasNoDistance) {
    RunFrames(4);
    QXTime fresh;
    QXTime reset;
    // Set ahead of now first, so that only Reset can make this stamp count as passed.
    reset.Set(Clocks().time_f() + 1.0f);
    reset.Reset();
    QXTime atZero;
    atZero.Set(0.0f);

    for (const QXTime& stamp : {fresh, reset, atZero}) {
        EXPECT_FALSE(stamp.IsSet());
        EXPECT_TRUE(stamp.Passed());
        EXPECT_EQ(stamp.TimeFromNow(), kMinusInfinity);
    }
    EXPECT_EQ(static_cast<float>(reset), -1.0f);
}

TEST_F(QXTimeTest, ASetStampPassesWhenGameTimeReachesIt) {
    RunFrames(1);
    QXTime stamp;
    stamp.Set(Clocks().time_f() + 0.25f); // 8 frames ahead at full speed
    EXPECT_TRUE(stamp.IsSet());
    EXPECT_FALSE(stamp.Passed());
    EXPECT_EQ(stamp.TimeFromNow(), -0.25f);

    Clocks().set_time_scale(0.5f);
    RunFrames(8);
    EXPECT_FALSE(stamp.Passed()) << "the stamp is on game time, which ran at half speed";
    // At half speed, 16 frames add 16 / 64 = 0.25 s.
    RunFrames(8);
    EXPECT_TRUE(stamp.Passed()) << "reaching the stamp exactly counts as passed";
    EXPECT_EQ(stamp.TimeFromNow(), 0.0f);
    RunFrames(2);
    EXPECT_EQ(stamp.TimeFromNow(), 1.0f / 32.0f);
}

} // namespace

// The soak's checks fail a game that had to stand in for a missing part of its scene.
#include <gtest/gtest.h>

#include "app/SoakChecks.h"
#include "engine/run/runner.h"
#include "support/TestSupport.h"

namespace {

TEST(SoakChecks, AWorldWithoutItsGameManagerFailsNamingTheEmergencyObject) {
    ScratchFolder scratch;
    engine::Runner runner(TestWorldSettings(scratch));
    SoakChecks checks(runner.world());
    // No Main scene: the checks' own look at the game manager has to make one up.
    runner.run_frame();
    ASSERT_TRUE(checks.Failure());
    EXPECT_EQ(*checks.Failure(),
              "frame 0: the game stood in for a missing part: GameManager_EMERGENCY_SINGLETON");
}

} // namespace

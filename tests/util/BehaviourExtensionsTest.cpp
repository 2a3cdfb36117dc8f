// BehaviourExtensions.Invoke: a callback once after scaled seconds, owned by a behaviour's routine.
#include "util/BehaviourExtensions.h"

#include "engine/run/time.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/scene.h"
#include "util/WorldFixture.h"

namespace {

class BehaviourExtensionsTest : public WorldFixture {
protected:
    // The initializer uses `world`, which exists by then because the base fixture is built before
    // this class's members.
    engine::Behaviour& owner = world.scene().create_object("owner").add_component<engine::Behaviour>();
    int calls = 0;
};

TEST_F(BehaviourExtensionsTest, ZeroSecondsStillWaitsForTheNextRoutinePhase) {
    BehaviourExtensions::Invoke(
        owner, [this] { ++calls; }, 0.0f);
    // Even a zero wait must not call back from inside Invoke. The second frame below then shows
    // that the callback does not repeat, and the routine count that nothing stays behind on the
    // owner.
    EXPECT_EQ(calls, 0);
    world.run_frame(Frame);
    EXPECT_EQ(calls, 1);
    world.run_frame(Frame);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(owner.running_routine_count(), 0u);
}

TEST_F(BehaviourExtensionsTest, RunsOnceTheScaledSecondsHavePassed) {
    BehaviourExtensions::Invoke(
        owner, [this] { ++calls; }, 0.5f);
    int frames = 0;
    // The cap of 100 ends the loop if the callback never comes; ten frames of 0.05 s make the 0.5
    // s.
    while (calls == 0 && frames < 100) {
        world.run_frame(0.1f / 2); // 0.05 s frames
        ++frames;
    }
    EXPECT_EQ(frames, 10);
    EXPECT_EQ(calls, 1);
}

TEST_F(BehaviourExtensionsTest, ATimeScaleOfZeroHoldsTheWait) {
    BehaviourExtensions::Invoke(
        owner, [this] { ++calls; }, 0.1f);
    world.time().set_time_scale(0.0f);
    // These 30 frames are far more than the seven that suffice below once time runs again.
    for (int i = 0; i < 30; ++i)
        world.run_frame(Frame);
    EXPECT_EQ(calls, 0);
    world.time().set_time_scale(1.0f);
    for (int i = 0; i < 7; ++i)
        world.run_frame(Frame);
    EXPECT_EQ(calls, 1);
}

TEST_F(BehaviourExtensionsTest, AnOwnerDeactivatedOrDestroyedDuringTheWaitNeverCallsBack) {
    engine::Behaviour& other = world.scene().create_object("other").add_component<engine::Behaviour>();
    BehaviourExtensions::Invoke(
        owner, [this] { ++calls; }, 0.1f);
    // Adding 10 instead of 1 lets a failing total name the culprit: 1 is the owner, 10 the other,
    // 11 both.
    BehaviourExtensions::Invoke(
        other, [this] { calls += 10; }, 0.1f);
    // One frame passes first, so both waits are under way when they are cut off. Switching the
    // owner back on must not resume its wait.
    world.run_frame(Frame);
    owner.object().set_active(false);
    world.scene().destroy(other.object());
    owner.object().set_active(true);
    for (int i = 0; i < 20; ++i)
        world.run_frame(Frame);
    EXPECT_EQ(calls, 0);
}

} // namespace

// Shakes, the shared limiter, freeze frames that give back their time scale, and the win confetti.
#include "presentation/EffectsManager.h"

#include <string>
#include <vector>

#include "PresentationFixture.h"
#include "core/Message.h"
#include "core/Messenger.h"
#include "engine/scene/scene_object.h"
#include "engine/services/camera_rig.h"
#include "game/GameState.h"

namespace {

// Checks camera impulses, freeze frames and the win confetti through what they change in the
// world: the impulses live on the rig, the time scale and the confetti object's active flag. A
// freeze sets the scale to 0, remembers the one it found and restores it after a short real time.
// FreezeFrame and CameraShake share a limiter, also on real time, while the big and debug shakes
// go around it. The constructor wires the sources and hides the confetti before the first frame
// runs.
class EffectsManagerTest : public PresentationFixture {
protected:
    EffectsManagerTest() {
        effects.Shake = &shakeObject.add_component<engine::ImpulseSource>();
        auto& big = bigObject.add_component<engine::ImpulseSource>();
        big.strength = 3.0f;
        effects.BigShake = &big;
        confetti.set_active(false);
        effects.ConfettiParticle = &confetti;
        Frames(1);
    }

    // Impulses still live on the rig: each shake is one, and they last 0.35 s of real time.
    size_t Shakes() const { return rig.live_impulses(); }

    engine::CameraRig& rig = scene().create_object("CameraRig").add_component<engine::CameraRig>();
    engine::SceneObject& managers = scene().create_object("Managers");
    engine::SceneObject& shakeObject = scene().create_object("Shake", &managers.transform());
    engine::SceneObject& bigObject = scene().create_object("BigShake", &managers.transform());
    engine::SceneObject& confetti = scene().create_object("Confetti");
    EffectsManager& effects = managers.add_component<EffectsManager>();
};

// A plain function with the same signature as Shake below, so that the case table can hold either
// as a function pointer.
void Freeze(EffectsManager& effects) {
    effects.FreezeFrame();
}
void Shake(EffectsManager& effects) {
    effects.CameraShake();
}

// 6 frames are 0.094 s and fall inside the limiter's interval, 14 frames are 0.219 s and fall
// outside it. Inside it a second FreezeFrame does nothing at all, whereas a second CameraShake
// still sends its impulse and only goes without the freeze: 2 shakes, 1 freeze. Both gaps are
// shorter than an impulse's 0.35 s, so the first impulse still counts at the end.
TEST_F(EffectsManagerTest, FreezeFramesAndShakesShareOneLimiterOnRealTime) {
    struct Case {
        const char* name;
        void (*call)(EffectsManager&);
        int framesApart; // of 1/64 s
        float timeScale;
        size_t shakes;
        int freezes;
    };
    const std::vector<Case> cases = {
        {"FreezeFrame twice 0.1 s apart", Freeze, 6, 1.0f, 1, 1},
        {"CameraShake twice 0.1 s apart", Shake, 6, 1.0f, 2, 1},
        {"FreezeFrame twice 0.22 s apart", Freeze, 14, 1.0f, 2, 2},
        {"CameraShake twice 0.22 s apart", Shake, 14, 1.0f, 2, 2},
        {"the limiter runs on while time stands still", Freeze, 14, 0.0f, 2, 2},
    };
    for (const Case& c : cases) {
        // 40 frames are 0.625 s.
        Frames(40); // every earlier impulse has died away and the limiter is open
        world().time().set_time_scale(c.timeScale);
        int freezes = 0;
        c.call(effects);
        freezes += effects.Freezing() ? 1 : 0;
        for (int i = 0; i < c.framesApart; ++i)
            Frames(1);
        // Taken before the second call, so that a freeze still running from the first isn't
        // counted twice.
        const bool wasFreezing = effects.Freezing();
        c.call(effects);
        freezes += effects.Freezing() && !wasFreezing ? 1 : 0;
        EXPECT_EQ(Shakes(), c.shakes) << c.name;
        EXPECT_EQ(freezes, c.freezes) << c.name;
        // Longer than the three frames a freeze takes, so the scale must be back at the case's
        // value, which is 0 in the last case.
        Frames(4);
        EXPECT_EQ(world().time().time_scale(), c.timeScale) << c.name;
        world().time().set_time_scale(1.0f);
    }
}

TEST_F(EffectsManagerTest, AFreezeFrameHoldsTimeForFourHundredthsOfARealSecond) {
    effects.FreezeFrame();
    EXPECT_EQ(world().time().time_scale(), 0.0f);
    const double frozenAt = Now();
    Frames(2); // 0.03125 s
    EXPECT_EQ(world().time().time_scale(), 0.0f);
    // Game time stands still while the frames, and with them real time, go on.
    EXPECT_EQ(Now(), frozenAt);
    Frames(1); // 0.047 s
    EXPECT_EQ(world().time().time_scale(), 1.0f);
    EXPECT_FALSE(effects.Freezing());
}

TEST_F(EffectsManagerTest, AFreezeFrameGivesBackTheScaleItFound) {
    world().time().set_time_scale(0.5f);
    effects.CameraShake();
    EXPECT_EQ(world().time().time_scale(), 0.0f);
    // Another part of the game changes the scale meanwhile; the freeze still ends on its own.
    Frames(1);
    world().time().set_time_scale(2.0f);
    Frames(3);
    // The remembered 0.5 wins: the end of the freeze overwrites the 2.0 set in between.
    EXPECT_EQ(world().time().time_scale(), 0.5f);
}

TEST_F(EffectsManagerTest, BigAndDebugShakesBypassTheLimiterAndNeverFreeze) {
    effects.BigCameraShake();
    effects.DEBUG_Shake();
    effects.DEBUG_BigShake();
    EXPECT_FALSE(effects.Freezing());
    EXPECT_EQ(Shakes(), 3u);
    // The big source's strength scales its impulse.
    EXPECT_GT(rig.impulse_offset(world().time().unscaled_time() + 0.01).length(), 0.0f);
    // The freeze starts straight away, so the three shakes before it didn't use up the limiter
    // either.
    effects.FreezeFrame();
    EXPECT_TRUE(effects.Freezing());
}

TEST_F(EffectsManagerTest, DeactivatingTheManagersDuringAFreezeDoesNotLeaveTheGameFrozen) {
    world().time().set_time_scale(0.75f);
    effects.FreezeFrame();
    managers.set_active(false);
    // The scale returns with the deactivation itself, before another frame. An inactive manager
    // couldn't be relied on to end the freeze later.
    EXPECT_EQ(world().time().time_scale(), 0.75f);
    Frames(5);
    EXPECT_EQ(world().time().time_scale(), 0.75f);
}

TEST_F(EffectsManagerTest, AWinShowsTheConfettiForThreeSecondsOfGameTime) {
    const auto post = [](GameState now, GameState before) {
        Messenger<GameState, GameState>::Broadcast(Message::PostGameStateChange, now, before);
    };
    post(GameState::Gameplay, GameState::PreGameplay);
    // Arguments are the new state, then the old one. Neither starting to play nor losing shows the
    // confetti.
    post(GameState::GameOverLose, GameState::Gameplay);
    EXPECT_FALSE(confetti.active_self());

    post(GameState::GameOverWin, GameState::Gameplay);
    EXPECT_TRUE(confetti.active_self());
    runner->run_seconds(2.9f);
    EXPECT_TRUE(confetti.active_self());
    // 3.1 s in total, just past the three seconds.
    runner->run_seconds(0.2f);
    EXPECT_FALSE(confetti.active_self());
}

TEST_F(EffectsManagerTest, ADisabledManagerIgnoresTheWin) {
    effects.set_enabled(false);
    Messenger<GameState, GameState>::Broadcast(Message::PostGameStateChange, GameState::GameOverWin,
                                               GameState::Gameplay);
    EXPECT_FALSE(confetti.active_self());
}

} // namespace

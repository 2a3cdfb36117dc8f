// The procedural shakes: renewal, their ends, the pose they leave, and a time scale of 0.
#include "presentation/CameraShake.h"

#include <set>
#include <tuple>

#include "PresentationFixture.h"
#include "engine/scene/scene_object.h"
#include "presentation/CameraTransformManager.h"

namespace {

using engine::Vector3;

// Drives a CameraShake and a CameraTransformManager on one layer object and reads the shake back
// as the layer's distance from kStart. The frame run in the constructor comes after the pose is
// set, so the manager takes kStart as the pose that ResetPosition and the end of a small shake
// return to. The tests then count frames of 1/64 s against the shake's remaining time and against
// is_invoking, which tells whether its repeating call is still scheduled.
class CameraShakeTest : public PresentationFixture {
protected:
    CameraShakeTest() {
        layer.transform().set_local_position(kStart);
        Frames(1);
    }

    Vector3 Offset() { return layer.transform().local_position() - kStart; }

    static constexpr Vector3 kStart{0.0f, 5.0f, -3.0f};
    engine::SceneObject& layer = scene().create_object("CameraShake");
    CameraTransformManager& manager = layer.add_component<CameraTransformManager>();
    CameraShake& shake = layer.add_component<CameraShake>();
};

TEST_F(CameraShakeTest, ARequestDuringAShakeRenewsItsWholeDuration) {
    shake.Shake();
    // Without the renewal 13 of the 32 frames would be left, so the check after 31 more would
    // fail.
    Frames(19); // about 0.3 s
    EXPECT_TRUE(shake.is_invoking("StartShake"));
    shake.Shake();
    // Duration 0.5 s is 32 frames exactly: the countdown reaching 0 ends the shake.
    Frames(31);
    EXPECT_GT(shake.RemainingShakeDuration(), 0.0f);
    EXPECT_TRUE(shake.is_invoking("StartShake"));
    Frames(1);
    EXPECT_EQ(shake.RemainingShakeDuration(), 0.0f);
    EXPECT_FALSE(shake.is_invoking("StartShake"));

    // Over and done with: a new request starts a new shake.
    shake.Shake();
    Frames(1);
    EXPECT_TRUE(shake.is_invoking("StartShake"));
}

TEST_F(CameraShakeTest, TheCameraJittersEveryFrameWithinTheAmplitude) {
    shake.Shake();
    std::set<std::tuple<float, float, float>> poses;
    for (int i = 0; i < 12; ++i) {
        Frames(1);
        const Vector3 offset = Offset();
        EXPECT_LE(offset.length(), shake.Amplitude + 1e-6f);
        poses.emplace(offset.x, offset.y, offset.z);
    }
    // One repeated pose among the 12 is tolerated, since random offsets may coincide.
    EXPECT_GE(poses.size(), 11u);
}

TEST_F(CameraShakeTest, AShakeLeavesItsLastOffsetWhileASmallShakeEndsAtTheStartPose) {
    shake.Shake();
    Frames(40);
    ASSERT_EQ(shake.RemainingShakeDuration(), 0.0f);
    const Vector3 left = Offset();
    EXPECT_GT(left.length(), 0.0f);
    EXPECT_LE(left.length(), shake.Amplitude + 1e-6f);
    Frames(5);
    EXPECT_EQ(Offset(), left) << "nothing moves once the shake is over";

    // The first shake leaves its offset behind, so without this snap the small shake would be
    // measured from the wrong pose.
    manager.ResetPosition();
    shake.SmallShake();
    Frames(1);
    EXPECT_TRUE(shake.IsSmallShaking());
    EXPECT_GT(Offset().length(), 0.0f);
    EXPECT_LE(Offset().length(), shake.SmallShakeAmplitude + 1e-6f);
    // With the frame above that makes 21 frames, about 0.33 s, well past the small shake's 0.2 s.
    Frames(20);
    EXPECT_FALSE(shake.IsSmallShaking());
    EXPECT_FALSE(shake.is_invoking("StartSmallShake"));
    EXPECT_EQ(layer.transform().local_position(), kStart);
}

TEST_F(CameraShakeTest, ASmallShakeDuringAShakeOnlyCountsDown) {
    shake.Shake();
    Frames(2);
    shake.SmallShake();
    EXPECT_FALSE(shake.is_invoking("StartSmallShake"));
    EXPECT_FALSE(shake.IsSmallShaking());
    // The request still fills the small countdown; what it doesn't do is schedule a second call
    // beside the running shake.
    EXPECT_EQ(shake.RemainingSmallShakeDuration(), shake.SmallShakeDuration);
    Frames(14); // past 0.2 s
    EXPECT_EQ(shake.RemainingSmallShakeDuration(), 0.0f);
    EXPECT_TRUE(shake.is_invoking("StartShake"));
}

TEST_F(CameraShakeTest, TimeScaleZeroHoldsAShakeWhereItStands) {
    shake.Shake();
    Frames(3);
    world().time().set_time_scale(0.0f);
    Frames(1);
    const Vector3 held = Offset();
    const float remaining = shake.RemainingShakeDuration();
    // 60 frames are 0.94 s of real time, longer than a whole shake, so a countdown on real time
    // would have run out.
    Frames(60);
    EXPECT_EQ(Offset(), held);
    EXPECT_EQ(shake.RemainingShakeDuration(), remaining);
    world().time().set_time_scale(1.0f);
    Frames(40);
    EXPECT_EQ(shake.RemainingShakeDuration(), 0.0f);
}

TEST_F(CameraShakeTest, TheSceneKeepsItsFirstShakeAndASecondRemovesItself) {
    EXPECT_EQ(CameraShake::instance(), &shake);
    // The duplicate is already marked destroyed when add_component returns; no frame has to run
    // first.
    auto& second = scene().create_object("Another").add_component<CameraShake>();
    EXPECT_TRUE(second.destroyed());
    EXPECT_EQ(CameraShake::instance(), &shake);
}

TEST_F(CameraShakeTest, ShakingAgainAfterBeingDisabledMidShakeStartsAFreshShake) {
    shake.Shake();
    Frames(2);
    shake.set_enabled(false);
    // Disabling cancels the repeating call at once. A leftover "already shaking" state would make
    // the next request extend a countdown that nothing runs.
    EXPECT_FALSE(shake.is_invoking("StartShake"));
    shake.set_enabled(true);
    shake.Shake();
    Frames(1);
    EXPECT_TRUE(shake.is_invoking("StartShake"));
}

} // namespace

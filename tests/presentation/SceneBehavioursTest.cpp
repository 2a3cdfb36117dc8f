// The small scene behaviours: following, facing the camera, delayed destruction, timed turns and
// moves, animation speed, a held rotation and stripping colliders.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "PresentationFixture.h"
#include "engine/anim/animator.h"
#include "engine/math/quaternion.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/render/camera.h"
#include "engine/render/particle_effect.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_object.h"
#include "presentation/AnimationSpeed.h"
#include "presentation/BillboardFX.h"
#include "presentation/ChangePosAfterTime.h"
#include "presentation/ComponentDestroyerScript.h"
#include "presentation/DestroyGO.h"
#include "presentation/FollowGO.h"
#include "presentation/FreeRotateHandle.h"
#include "presentation/Rotate90WithDelay.h"

namespace {

using engine::Quaternion;
using engine::Vector3;

// Runs small scene components one at a time and checks their effect on a transform, an object's
// lifetime or its components. Delays are pinned to the frame: a test runs one frame less than the
// delay, sees no change, then runs the last one. Components with settings that count from the
// moment of enabling are added to an inactive object, configured and then activated. Rotations are
// compared by the absolute dot product of their quaternions, because q and -q describe the same
// turn.
void ExpectSameRotation(Quaternion a, Quaternion b, const std::string& what = {}) {
    EXPECT_NEAR(std::abs(Quaternion::dot(a, b)), 1.0f, 1e-5f) << what;
}

// Adds no state of its own; each test builds the objects it needs in a new world.
class SceneBehavioursTest : public PresentationFixture {};

TEST_F(SceneBehavioursTest, DestroyGOWaitsItsTimeOnceOrTwiceWithAParticle) {
    struct Case {
        const char* name;
        bool particle;
        int framesAlive; // of 1/64 s after being enabled
    };
    // The plain object lives one delay of 1 s, 64 frames. With a particle the delay runs twice,
    // 128 frames: once until emission stops and once more for the particles still in flight.
    for (const Case c : {Case{"plain", false, 64}, Case{"particle", true, 128}}) {
        engine::SceneObject& object = scene().create_object(c.name);
        engine::SceneObject& child = scene().create_object("Effect", &object.transform());
        auto& effect = child.add_component<engine::ParticleEffect>();
        // The flag is set while the object is inactive, so the delay starts at the activation
        // below with the right value.
        object.set_active(false);
        auto& destroyer = object.add_component<DestroyGO>();
        destroyer.Particle = c.particle;
        // Turns false when the object is destroyed, so its end can be tested without touching a
        // dead object.
        const engine::Ref<engine::SceneObject> handle(&object);
        object.set_active(true);

        // One frame before the end. For the particle case that is frame 127, long after emission
        // stopped at the halfway point.
        Frames(c.framesAlive - 1);
        EXPECT_TRUE(handle) << c.name;
        // With a particle, emission stops halfway and the emitted particles live on.
        EXPECT_EQ(effect.emission_enabled(), !c.particle) << c.name;
        Frames(1);
        EXPECT_FALSE(handle) << c.name;
    }
}

TEST_F(SceneBehavioursTest, DisablingDestroyGOCancelsItsDelayAndEnablingStartsANewOne) {
    engine::SceneObject& object = scene().create_object("Splash");
    // The object is active, so the delay starts as soon as the component is added.
    auto& destroyer = object.add_component<DestroyGO>();
    const engine::Ref<engine::SceneObject> handle(&object);
    // 0.75 s of the 1 s delay.
    Frames(48);
    destroyer.set_enabled(false);
    Frames(64);
    EXPECT_TRUE(handle);
    destroyer.set_enabled(true);
    // Only 16 frames would be left if the old delay resumed. The object survives 63, so the whole
    // delay starts over.
    Frames(63);
    EXPECT_TRUE(handle);
    Frames(1);
    EXPECT_FALSE(handle);
}

TEST_F(SceneBehavioursTest, Rotate90WithDelayTurnsFirstAfterHalfASecondThenEveryDelay) {
    struct Case {
        bool clockwise;
        float delay;
        float yawAfterFirst;
    };
    // The first turn comes after 0.5 s in both cases, whatever Delay says: longer than it in one
    // case, shorter in the other.
    for (const Case c : {Case{true, 2.0f, 90.0f}, Case{false, 0.25f, -90.0f}}) {
        engine::SceneObject& object = scene().create_object("Fan");
        object.set_active(false);
        auto& rotate = object.add_component<Rotate90WithDelay>();
        rotate.Clockwise = c.clockwise;
        rotate.Delay = c.delay;
        object.set_active(true);
        const Vector3 forward0 = object.transform().forward();
        // 31 frames are one short of the half second, so nothing has turned yet.
        Frames(31);
        EXPECT_EQ(object.transform().forward(), forward0);
        Frames(1);
        ExpectSameRotation(object.transform().rotation(), Quaternion::from_euler(0, c.yawAfterFirst, 0));
        // Exact, since both delays are whole numbers of frames: 2 s gives 128 and 0.25 s gives 16.
        const int framesToSecond = static_cast<int>(c.delay * 64.0f);
        Frames(framesToSecond - 1);
        ExpectSameRotation(object.transform().rotation(), Quaternion::from_euler(0, c.yawAfterFirst, 0));
        Frames(1);
        // Two quarter turns reach 180° from either side, so one expected value serves both
        // directions.
        ExpectSameRotation(object.transform().rotation(), Quaternion::from_euler(0, 180, 0));
    }
}

TEST_F(SceneBehavioursTest, ChangePosAfterTimeJumpsToItsLocalPoseOnce) {
    engine::SceneObject& parent = scene().create_object("Door");
    // A displaced parent tells local from world: local (0,2,0) must come out as world (10,2,0).
    parent.transform().set_position({10, 0, 0});
    engine::SceneObject& object = scene().create_object("Leaf", &parent.transform());
    object.set_active(false);
    auto& change = object.add_component<ChangePosAfterTime>();
    change.NewLocalPos = {0, 2, 0};
    change.NewLocalEulerAngles = {0, 45, 0};
    change.Time = 0.5f;
    object.set_active(true);
    Frames(31);
    EXPECT_EQ(object.transform().local_position(), Vector3{});
    Frames(1);
    EXPECT_EQ(object.transform().position(), Vector3(10, 2, 0));
    ExpectSameRotation(object.transform().local_rotation(), Quaternion::from_euler(0, 45, 0));
}

TEST_F(SceneBehavioursTest, FollowGOKeepsItsStartingOffsetSnappingOrSmoothly) {
    engine::SceneObject& leader = scene().create_object("Ball");
    engine::SceneObject& shadow = scene().create_object("Shadow");
    shadow.transform().set_position({0, -0.5f, 0});
    auto& follow = shadow.add_component<FollowGO>();
    follow.followGO = &leader.transform();
    Frames(1);
    // The offset is measured at the start as follower minus leader, (0,-0.5,0) - (0,0,0).
    EXPECT_EQ(follow.moveOffset, Vector3(0, -0.5f, 0));

    leader.transform().set_position({3, 0, 0});
    Frames(1);
    EXPECT_EQ(shadow.transform().position(), Vector3(3, -0.5f, 0));

    // Each call flips following on or off.
    follow.Follow();
    leader.transform().set_position({5, 0, 0});
    Frames(3);
    EXPECT_EQ(shadow.transform().position(), Vector3(3, -0.5f, 0)) << "following is off";
    follow.Follow();
    // Switched on again, it catches up in one frame with the move it missed.
    Frames(1);
    EXPECT_EQ(shadow.transform().position(), Vector3(5, -0.5f, 0));

    // Smoothly: a critically damped spring covers 1 - 3/e² (59%) of the way in the smoothing time;
    // it never passes the target and is there in the end.
    follow.smooth = true;
    leader.transform().set_position({15, 0, 0});
    float previous = 5.0f;
    // Three seconds, ten times the smoothing time, which is enough to settle within a thousandth.
    for (int frame = 1; frame <= 64 * 3; ++frame) {
        Frames(1);
        const float x = shadow.transform().position().x;
        // Each frame must bring it closer or leave it in place, so a spring that swings back fails
        // here.
        EXPECT_GE(x, previous) << "frame " << frame;
        EXPECT_LE(x, 15.0f) << "frame " << frame;
        if (frame == 19) {
            // Frame 19 is 0.297 s in. Of the 10 units to go, 59% are covered: 5 + 5.9 = 10.9.
            EXPECT_NEAR(x, 5.0f + 0.59f * 10.0f, 0.3f) << "after about the smoothing time (0.3 s)";
        }
        previous = x;
    }
    EXPECT_NEAR(previous, 15.0f, 1e-3f);

    // The offset is kept on a new target; a destroyed target leaves the follower where it is.
    engine::SceneObject& other = scene().create_object("Other");
    other.transform().set_position({0, 0, 7});
    // Snapping again, so that a single frame is enough to arrive at the new target.
    follow.smooth = false;
    follow.SetNewTarget(&other.transform());
    Frames(1);
    // The offset isn't measured anew: the follower stood near x = 15, yet it ends 0.5 below the
    // new target.
    EXPECT_EQ(shadow.transform().position(), Vector3(0, -0.5f, 7));
    scene().destroy(other);
    Frames(2);
    EXPECT_EQ(shadow.transform().position(), Vector3(0, -0.5f, 7));
}

TEST_F(SceneBehavioursTest, BillboardFXTurnsWithTheMainCamera) {
    engine::SceneObject& cameraObject = scene().create_object("Main Camera");
    // The label is never given a camera; it has to find the one with the main tag.
    cameraObject.set_tag(engine::Camera::main_tag);
    cameraObject.add_component<engine::Camera>();
    cameraObject.transform().set_rotation(Quaternion::from_euler(60, 10, 0));
    engine::SceneObject& label = scene().create_object("Label");
    label.add_component<BillboardFX>();
    Frames(1);
    ExpectSameRotation(label.transform().rotation(), Quaternion::from_euler(60, 10, 0));
    // A second pose, now with roll, shows that the label keeps following and doesn't just copy the
    // camera once.
    cameraObject.transform().set_rotation(Quaternion::from_euler(30, -20, 5));
    Frames(1);
    ExpectSameRotation(label.transform().rotation(), Quaternion::from_euler(30, -20, 5));
}

TEST_F(SceneBehavioursTest, FreeRotateHandleKeepsItsWorldRotationWhileTheParentTurns) {
    engine::SceneObject& parent = scene().create_object("Arm");
    engine::SceneObject& handle = scene().create_object("Handle", &parent.transform());
    handle.transform().set_rotation(Quaternion::from_euler(0, 30, 0));
    // Added before the parent turns, because the rotation it holds is the one the handle has at
    // this point.
    handle.add_component<FreeRotateHandle>();
    parent.transform().set_rotation(Quaternion::from_euler(0, 0, 70));
    // The parent's 70° roll has already reached the handle as its child; this frame lets the
    // component undo it.
    Frames(1);
    ExpectSameRotation(handle.transform().rotation(), Quaternion::from_euler(0, 30, 0));
}

TEST_F(SceneBehavioursTest, AnimationSpeedSetsThePlaybackSpeedAtCreation) {
    engine::SceneObject& coin = scene().create_object("Coin");
    auto& animator = coin.add_component<engine::Animator>();
    coin.set_active(false);
    auto& speed = coin.add_component<AnimationSpeed>();
    speed.Animation = &animator;
    speed.Speed = 2.5f;
    // Activation alone applies the speed, as no frame runs before the check. Both fields must
    // therefore be set by now.
    coin.set_active(true);
    EXPECT_FLOAT_EQ(animator.speed(), 2.5f);
}

TEST_F(SceneBehavioursTest, ComponentDestroyerScriptRemovesTheCollidersOfTheActiveTree) {
    engine::SceneObject& root = scene().create_object("Chest");
    engine::SceneObject& lid = scene().create_object("Lid", &root.transform());
    engine::SceneObject& hidden = scene().create_object("Hidden", &root.transform());
    root.add_component<engine::BoxCollider>();
    lid.add_component<engine::BoxCollider>();
    lid.add_component<engine::CapsuleCollider>();
    auto& kept = hidden.add_component<engine::BoxCollider>();
    // Inactive, so its collider is neither collected nor removed.
    hidden.set_active(false);
    auto& destroyer = root.add_component<ComponentDestroyerScript>();
    destroyer.myObject = &root.transform();
    destroyer.DestroyColliders();
    // The box on the root and the box and capsule on the lid. The list keeps its three entries
    // after the colliders are destroyed.
    EXPECT_EQ(destroyer.childColliders.size(), 3u);
    // Asking for the base type finds a collider of either shape, and no frame is needed before
    // they are gone.
    EXPECT_EQ(root.find_component<engine::Collider>(), nullptr);
    EXPECT_EQ(lid.find_component<engine::Collider>(), nullptr);
    EXPECT_FALSE(kept.destroyed());
}

} // namespace

// Pose changes queued on the camera layer: summed in the late update, dropped at time scale 0.
#include "presentation/CameraTransformManager.h"

#include <functional>
#include <string>
#include <vector>

#include "PresentationFixture.h"
#include "engine/math/quaternion.h"
#include "engine/scene/scene_object.h"

namespace {

using engine::Vector3;

// Exercises the queue of pose changes that the manager applies to its own object. Requests made
// between frames only pile up; the next frame's late update adds their sum to the pose and empties
// the queue, or throws it away if time stands still. ResetPosition and SetNewZero act immediately
// instead, the one restoring the remembered start pose and the other replacing it. Positions and
// Euler angles are compared here axis by axis with a small tolerance, because sums of floats
// needn't be exact.
void ExpectNear(Vector3 actual, Vector3 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

class CameraTransformManagerTest : public PresentationFixture {
protected:
    CameraTransformManagerTest() {
        layer.transform().set_local_position(kStart);
        Frames(1); // starts the manager
    }

    // Away from the origin, so that moving by an amount and moving to a point give different
    // results.
    static constexpr Vector3 kStart{1.0f, 1.0f, 1.0f};
    engine::SceneObject& layer = scene().create_object("CameraShake");
    CameraTransformManager& manager = layer.add_component<CameraTransformManager>();
};

TEST_F(CameraTransformManagerTest, RequestsOfAFrameLandTogetherInItsLateUpdateThenAreForgotten) {
    struct Case {
        const char* name;
        std::function<void(CameraTransformManager&)> requests;
        Vector3 moved; // from kStart, after the frame
    };
    const std::vector<Case> cases = {
        {"two moves add up",
         [](auto& m) {
             m.ChangePositionBy({1, 0, 0});
             m.ChangePositionBy({0, 2, 0});
         },
         {1, 2, 0}},
        {"a move below the threshold is ignored",
         [](auto& m) {
             m.ChangePositionBy({1e-6f, 0, 0});
         },
         {0, 0, 0}},
        {"a small move above it is kept",
         [](auto& m) {
             m.ChangePositionBy({1e-4f, 0, 0});
         },
         {1e-4f, 0, 0}},
        {"two moves to a point both measure from the same place",
         [](auto& m) {
             // Each request is turned into a difference from the current pose: (2,1,1) - (1,1,1) =
             // (1,0,0). Two of them sum to (2,0,0), so the layer overshoots the point and ends at
             // (3,1,1).
             m.ChangePosition({2, 1, 1});
             m.ChangePosition({2, 1, 1});
         },
         {2, 0, 0}},
        {"a move to where it stands is no move", [](auto& m) { m.ChangePosition(kStart); }, {0, 0, 0}},
        {"SetNewZero drops what came before it",
         [](auto& m) {
             // This move is still queued when SetNewZero runs, so only the later (0,0,3) lands.
             m.ChangePositionBy({5, 0, 0});
             m.SetNewZero();
             m.ChangePositionBy({0, 0, 3});
         },
         {0, 0, 3}},
    };
    for (const Case& c : cases) {
        // The previous case left the layer displaced, and the expected moves are measured from
        // kStart.
        layer.transform().set_local_position(kStart);
        c.requests(manager);
        Frames(1);
        ExpectNear(layer.transform().local_position(), kStart + c.moved, c.name);
        // A second frame without requests shows that the sum isn't applied again.
        Frames(1);
        ExpectNear(layer.transform().local_position(), kStart + c.moved,
                   std::string(c.name) + ", a frame later");
        EXPECT_EQ(manager.PendingChanges(), 0u) << c.name;
    }
}

TEST_F(CameraTransformManagerTest, TurnsAreSummedAsEulerAngles) {
    manager.ChangeRotationBy({10, 0, 0});
    // The angles add per axis, 10 + 5 = 15 about x and 20 about y. Composing the two turns as
    // quaternions would give another orientation.
    manager.ChangeRotationBy({5, 20, 0});
    manager.ChangeRotationBy({0, 0, 1e-6f}); // ignored
    Frames(1);
    ExpectNear(layer.transform().local_euler_angles(), {15, 20, 0}, "after the turns");

    manager.ChangeRotation({15, 30, 0});
    Frames(1);
    ExpectNear(layer.transform().local_euler_angles(), {15, 30, 0}, "after turning to an angle");
}

TEST_F(CameraTransformManagerTest, RequestsMadeWhileTimeStandsStillNeverLand) {
    world().time().set_time_scale(0.0f);
    manager.ChangePositionBy({1, 0, 0});
    manager.ChangeRotationBy({0, 45, 0});
    Frames(1);
    world().time().set_time_scale(1.0f);
    // Time runs again here, so changes that were merely postponed would show up now.
    Frames(2);
    ExpectNear(layer.transform().local_position(), kStart, "position");
    ExpectNear(layer.transform().local_euler_angles(), {0, 0, 0}, "rotation");
}

TEST_F(CameraTransformManagerTest, ResetSnapsToTheStartPoseAtOnce) {
    manager.ChangePositionBy({0, 3, 0});
    manager.ChangeRotationBy({0, 90, 0});
    // Lets the changes land first, so that the reset has a real displacement to undo.
    Frames(1);
    manager.ResetPosition();
    ExpectNear(layer.transform().local_position(), kStart, "position");
    ExpectNear(layer.transform().local_euler_angles(), {0, 0, 0}, "rotation");

    // A new zero is the pose it snaps back to from then on.
    layer.transform().set_local_position({4, 0, 0});
    // The zero becomes (4,0,0). The move then takes the layer to (5,0,0), and the reset brings it
    // back to 4 rather than to kStart.
    manager.SetNewZero();
    manager.ChangePositionBy({1, 0, 0});
    Frames(1);
    manager.ResetPosition();
    ExpectNear(layer.transform().local_position(), {4, 0, 0}, "after a new zero");
}

} // namespace

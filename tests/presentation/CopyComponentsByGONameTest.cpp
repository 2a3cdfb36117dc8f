// Copying colliders, rigid bodies and hinge joints between two trees by object name.
#include "presentation/CopyComponentsByGOName.h"

#include <string>
#include <vector>

#include "PresentationFixture.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/hinge_joint.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/scene_object.h"

namespace {

// Builds a source tree under "Old" and a target tree under "New", runs the copier once or twice
// and inspects what the target objects received. The copier looks for target objects by the name
// of each source object and adds the component kinds whose flags are set. A hinge joint needs one
// more lookup, because its connected body must be the counterpart in the target tree and not the
// source's own body. That makes the order of the objects in the source tree matter. Messages are
// read from the captured log.
class CopyComponentsByGONameTest : public PresentationFixture {
protected:
    engine::SceneObject& Add(const char* name, engine::SceneObject& parent) {
        return scene().create_object(name, &parent.transform());
    }
    // Sets all four flags explicitly, so a test doesn't depend on the component's defaults. The
    // scene owns the copier, so the returned reference outlives this call.
    CopyComponentsByGOName& Copier(bool box, bool capsule, bool body, bool hinge) {
        auto& copier = scene().create_object("Copier").add_component<CopyComponentsByGOName>();
        copier.fromGO = &from.transform();
        copier.toGO = &to.transform();
        copier.copyBoxColl = box;
        copier.copyCapsuleColl = capsule;
        copier.copyRigidbody = body;
        copier.copyHingeJoint = hinge;
        return copier;
    }

    engine::SceneObject& from = scene().create_object("Old");
    engine::SceneObject& to = scene().create_object("New");
};

TEST_F(CopyComponentsByGONameTest, EverySameNamedTargetGetsTheChosenKinds) {
    engine::SceneObject& lid = Add("Lid", from);
    auto& box = lid.add_component<engine::BoxCollider>();
    box.size = {2, 0.5f, 1};
    box.center = {0, 0.25f, 0};
    auto& capsule = lid.add_component<engine::CapsuleCollider>();
    capsule.radius = 0.3f;
    capsule.height = 1.5f;
    capsule.center = {0.1f, 0, 0};
    capsule.axis = engine::CapsuleAxis::z;
    lid.add_component<engine::Rigidbody>().kinematic = true;
    engine::SceneObject& firstLid = Add("Lid", to);
    // Nested one level deeper than the first match: the search goes through the whole target tree
    // and doesn't stop at the first hit.
    engine::SceneObject& secondLid = Add("Lid", Add("Inner", to));
    engine::SceneObject& unrelated = Add("lid", to); // names match exactly, case included
    // The name matches, but an inactive object is passed over and stays without components.
    engine::SceneObject& inactiveLid = Add("Lid", to);
    inactiveLid.set_active(false);

    Copier(true, true, true, false).CopyComponents();
    for (engine::SceneObject* target : {&firstLid, &secondLid}) {
        const auto* copiedBox = target->find_component<engine::BoxCollider>();
        ASSERT_NE(copiedBox, nullptr);
        EXPECT_EQ(copiedBox->size, box.size);
        EXPECT_EQ(copiedBox->center, box.center);
        const auto* copiedCapsule = target->find_component<engine::CapsuleCollider>();
        ASSERT_NE(copiedCapsule, nullptr);
        EXPECT_EQ(copiedCapsule->radius, 0.3f);
        EXPECT_EQ(copiedCapsule->height, 1.5f);
        EXPECT_EQ(copiedCapsule->center, capsule.center);
        EXPECT_EQ(copiedCapsule->axis, engine::CapsuleAxis::z);
        const auto* body = target->find_component<engine::Rigidbody>();
        ASSERT_NE(body, nullptr);
        EXPECT_TRUE(body->kinematic);
    }
    EXPECT_TRUE(unrelated.components().empty());
    EXPECT_TRUE(inactiveLid.components().empty());
    // One line for the whole run, although two targets were filled.
    EXPECT_EQ(Lines(engine::LogLevel::info), (std::vector<std::string>{"Copy done!"}));
}

TEST_F(CopyComponentsByGONameTest, OnlyTheChosenKindsAreCopiedAndARunTwiceDoublesThem) {
    Add("Lid", from).add_component<engine::BoxCollider>();
    // Child 0 is the Lid made just above. Its body must stay behind, because the copier below has
    // the rigid body flag off.
    from.transform().child(0).object().add_component<engine::Rigidbody>();
    engine::SceneObject& lid = Add("Lid", to);
    auto& copier = Copier(true, false, false, false);
    copier.CopyComponents();
    copier.CopyComponents();
    // Copying adds a new component each time and doesn't look for one from an earlier run.
    EXPECT_EQ(lid.find_components<engine::BoxCollider>().size(), 2u);
    EXPECT_EQ(lid.find_component<engine::Rigidbody>(), nullptr);
}

TEST_F(CopyComponentsByGONameTest, AHingeJointIsConnectedToTheBodyOfTheSameNameInTheTarget) {
    // Old: Frame (body) and Door (body, hinged to Frame) and Flap (hinged to Missing).
    engine::SceneObject& frame = Add("Frame", from);
    auto& frameBody = frame.add_component<engine::Rigidbody>();
    engine::SceneObject& door = Add("Door", from);
    door.add_component<engine::Rigidbody>();
    auto& hinge = door.add_component<engine::HingeJoint>();
    hinge.connected_body = &frameBody;
    hinge.axis = {0, 1, 0};
    hinge.use_limits = true;
    // Uneven limits, so that swapped or mirrored values would be noticed.
    hinge.limits.min = -80.0f;
    hinge.limits.max = 10.0f;
    // This and the motor below are set to values the copy must not take over.
    hinge.auto_configure_connected_anchor = false;
    hinge.use_motor = true;
    // Stands outside both trees, so no object of that name can be found under "New".
    engine::SceneObject& missing = scene().create_object("Missing");
    auto& missingBody = missing.add_component<engine::Rigidbody>();
    engine::SceneObject& flap = Add("Flap", from);
    flap.add_component<engine::HingeJoint>().connected_body = &missingBody;

    engine::SceneObject& newFrame = Add("Frame", to);
    engine::SceneObject& newDoor = Add("Door", to);
    engine::SceneObject& newFlap = Add("Flap", to);
    // Bodies have to be copied along with the hinges: the new Frame has no body of its own for the
    // joint to connect to. Frame precedes Door in the source tree, so its body exists by the time
    // the joint looks for it.
    Copier(false, false, true, true).CopyComponents();

    const auto* copied = newDoor.find_component<engine::HingeJoint>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->connected_body.get(), newFrame.find_component<engine::Rigidbody>());
    // Rules out that the comparison above passed with null on both sides.
    EXPECT_NE(copied->connected_body.get(), nullptr);
    EXPECT_EQ(copied->axis, engine::Vector3(0, 1, 0));
    EXPECT_TRUE(copied->use_limits);
    EXPECT_EQ(copied->limits.min, -80.0f);
    EXPECT_EQ(copied->limits.max, 10.0f);
    // The source has false here, so true shows that the new joint kept its own setting.
    EXPECT_TRUE(copied->auto_configure_connected_anchor);
    EXPECT_FALSE(copied->use_motor) << "only the axis and the limits are copied";

    // A failed lookup costs the joint its connection, not its existence.
    const auto* lost = newFlap.find_component<engine::HingeJoint>();
    ASSERT_NE(lost, nullptr);
    EXPECT_EQ(lost->connected_body.get(), nullptr);
    EXPECT_EQ(Lines(engine::LogLevel::error),
              (std::vector<std::string>{"FindByName: Rigidbody Missing not found"}));
    // The run goes on to its end after the error.
    EXPECT_EQ(Lines(engine::LogLevel::info), (std::vector<std::string>{"Copy done!"}));
}

TEST_F(CopyComponentsByGONameTest, AJointFindsABodyOnlyIfTheTargetHasOneByThen) {
    // The door comes first in the tree, so its joint is copied before the frame's body is.
    engine::SceneObject& door = Add("Door", from);
    engine::SceneObject& frame = Add("Frame", from);
    door.add_component<engine::HingeJoint>().connected_body = &frame.add_component<engine::Rigidbody>();
    engine::SceneObject& newDoor = Add("Door", to);
    engine::SceneObject& newFrame = Add("Frame", to);
    Copier(false, false, true, true).CopyComponents();
    // When Door is handled, the new Frame exists but has no body yet, so the joint stays
    // unconnected. The body added later is not linked back to it.
    EXPECT_EQ(newDoor.find_component<engine::HingeJoint>()->connected_body.get(), nullptr);
    EXPECT_NE(newFrame.find_component<engine::Rigidbody>(), nullptr);
    EXPECT_TRUE(Lines(engine::LogLevel::error).empty()) << "the name exists: no message";
}

} // namespace

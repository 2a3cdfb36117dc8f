// TransformEx and TransformExtensions: destroying children at the end of the frame or at once, listing them.
#include "util/TransformEx.h"
#include "util/TransformExtensions.h"

#include "engine/scene/scene.h"
#include "util/WorldFixture.h"

namespace {

// Checks the child-listing and child-destroying helpers on a small family of objects that the
// fixture builds anew for each test. The raw pointers refer to transforms owned by the world's
// scene, so once a destruction has been carried out the child pointers must not be followed. The
// deferred form needs a frame to be run before the children are gone, the immediate form does not.
class TransformHelpersTest : public WorldFixture {
protected:
    // parent with children a, b (inactive) and c; a has a child of its own.
    TransformHelpersTest() {
        engine::Scene& scene = world.scene();
        parent = &scene.create_object("parent").transform();
        a = &scene.create_object("a", parent).transform();
        b = &scene.create_object("b", parent).transform();
        c = &scene.create_object("c", parent).transform();
        scene.create_object("grandchild", a);
        // The one inactive child, so the two values of the listing's flag give different results.
        b->object().set_active(false);
    }

    engine::Transform* parent;
    engine::Transform* a;
    engine::Transform* b;
    engine::Transform* c;
};

TEST_F(TransformHelpersTest, FirstLevelChildrenAreTheDirectChildrenInSiblingOrder) {
    EXPECT_EQ(TransformExtensions::QX_GetFirstLevelChildren(*parent, true),
              (std::vector<engine::Transform*>{a, b, c}));
    EXPECT_EQ(TransformExtensions::QX_GetFirstLevelChildren(*parent, false),
              (std::vector<engine::Transform*>{a, c}));
    // Turning off the parent hides a and c too, though their own flags are untouched: activity
    // counts through the ancestors.
    parent->object().set_active(false);
    EXPECT_TRUE(TransformExtensions::QX_GetFirstLevelChildren(*parent, false).empty());
    EXPECT_EQ(TransformExtensions::QX_GetFirstLevelChildren(*parent, true).size(), 3u);
}

TEST_F(TransformHelpersTest, DestroyAllChildrenTakesEffectAtTheEndOfTheFrame) {
    // Compared by address: the helper hands back the very transform it was given.
    EXPECT_EQ(&TransformEx::QX_DestroyAllChildren(*parent), parent);
    EXPECT_EQ(parent->child_count(), 3u); // still there, and enumerable, until the frame ends
    EXPECT_TRUE(a->object().destroyed());
    EXPECT_TRUE(b->object().destroyed());
    world.run_frame(Frame);
    EXPECT_EQ(parent->child_count(), 0u);
    EXPECT_FALSE(parent->object().destroyed());
}

TEST_F(TransformHelpersTest, DestroyImmediateAllChildrenLeavesNoneOnReturn) {
    EXPECT_EQ(&TransformEx::QX_DestroyImmediateAllChildren(*parent), parent);
    EXPECT_EQ(parent->child_count(), 0u);
    // It was a child of a, not of the parent, and goes along with a.
    EXPECT_EQ(world.scene().find_object("grandchild"), nullptr);
    world.run_frame(Frame);
    // One root is left, the parent: no child was moved to the top level instead of being
    // destroyed.
    EXPECT_EQ(world.scene().roots().size(), 1u);
}

TEST_F(TransformHelpersTest, PositionNoYIsTheWorldPositionOnTheGround) {
    parent->set_position({1, 2, 3});
    // World x is 1 + 10 and z is 3 + 30; the height, 2 + 20, is replaced by 0.
    a->set_local_position({10, 20, 30});
    EXPECT_EQ(TransformExtensions::positionNoY(*a), engine::Vector3(11, 0, 33));
}

} // namespace

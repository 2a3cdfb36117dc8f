// Canvas groups combine down the tree: alphas multiply, and one non-interactable or non-blocking
// group above is enough to switch its whole subtree off.
#include <gtest/gtest.h>

#include "engine/run/world.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas_group.h"

using namespace engine;

namespace {

// Builds a Panel > Box > Leaf chain with a canvas group on the upper two, then reads the effective
// state at each level. Settings go in through `outer` and `inner`, and the free functions combine
// the groups from the queried object upwards. The tests change the groups directly and run no
// frame, so the results must follow each setter at once.
class NestedGroups : public ::testing::Test {
protected:
    NestedGroups()
        : panel(world.scene().create_object("Panel")),
          box(world.scene().create_object("Box", &panel.transform())),
          leaf(world.scene().create_object("Leaf", &box.transform())),
          outer(panel.add_component<CanvasGroup>()),
          inner(box.add_component<CanvasGroup>()) {}
    // Must stay the first member: the references below are initialised in declaration order from
    // objects that it creates.
    World world;
    SceneObject& panel;
    SceneObject& box;
    SceneObject& leaf;
    CanvasGroup& outer;
    CanvasGroup& inner;
};

// The leaf has no group of its own and gets 0.5 * 0.4 = 0.2, as does the box, whose own group
// counts. With the inner group disabled only 0.5 remains, and an outer alpha of 7 counts as 1.
TEST_F(NestedGroups, AlphasMultiplyAndDisabledGroupsCountForNothing) {
    EXPECT_FLOAT_EQ(effective_alpha(leaf), 1.0f);
    outer.set_alpha(0.5f);
    inner.set_alpha(0.4f);
    EXPECT_FLOAT_EQ(effective_alpha(leaf), 0.2f);
    EXPECT_FLOAT_EQ(effective_alpha(box), 0.2f);
    EXPECT_FLOAT_EQ(effective_alpha(panel), 0.5f);
    inner.set_enabled(false);
    EXPECT_FLOAT_EQ(effective_alpha(leaf), 0.5f);
    outer.set_alpha(7.0f);
    EXPECT_FLOAT_EQ(effective_alpha(leaf), 1.0f);
}

TEST_F(NestedGroups, OneGroupAboveSwitchesInteractionOffForTheSubtree) {
    struct Case {
        bool outer_interactable, outer_blocks, inner_interactable, inner_blocks;
        bool interactable, blocks;
    };
    const Case cases[] = {
        {true, true, true, true, true, true},   {false, true, true, true, false, true},
        {true, true, false, true, false, true}, {true, false, true, true, true, false},
        {true, true, true, false, true, false}, {false, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        outer.set_interactable(c.outer_interactable);
        outer.set_blocks_pointer(c.outer_blocks);
        inner.set_interactable(c.inner_interactable);
        inner.set_blocks_pointer(c.inner_blocks);
        EXPECT_EQ(effective_interactable(leaf), c.interactable);
        EXPECT_EQ(effective_blocks_pointer(leaf), c.blocks);
    }
    // The panel sits above the inner group, so the inner one does not reach it.
    inner.set_interactable(false);
    // The last case left the outer group non-interactable, so it is switched back on to make the
    // inner group the only one that is off.
    outer.set_interactable(true);
    EXPECT_TRUE(effective_interactable(panel));
}

} // namespace

// Our own broken promises stop with a message in every build, never as a null or freed read.
#include <gtest/gtest.h>

#include "engine/run/world.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"

namespace {

using engine::Ref;
using engine::SceneObject;
using engine::World;

TEST(InvariantDeathTest, ReachingThroughAHandleWhoseTargetWasDestroyedStopsWithTheReason) {
    World world;
    SceneObject& object = world.scene().create_object("gone");
    const Ref<SceneObject> handle(&object);
    world.scene().destroy(object);
    EXPECT_EQ(handle.get(), nullptr); // reading it as none stays allowed
    EXPECT_DEATH((void)handle->name(),
                 "broken invariant: a Ref was reached through after its target was destroyed");
    EXPECT_DEATH((void)(*Ref<SceneObject>()).name(), "broken invariant: a Ref was reached through");
}

TEST(InvariantDeathTest, TheWorldWithNoWorldStopsWithTheReason) {
    ASSERT_FALSE(World::exists());
    EXPECT_DEATH((void)engine::world(), "broken invariant: engine::world\\(\\) was called with no world");
}

TEST(InvariantDeathTest, AWorldThatIsNotCurrentRunsNoFrame) {
    World outer;
    const World inner;
    EXPECT_DEATH(outer.run_frame(1.0f / 60),
                 "broken invariant: a world's frame runs only while it is the current world");
}

} // namespace

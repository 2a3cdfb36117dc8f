// The singleton lookup: the scene's own component first, an emergency object only when there is none.
#include <gtest/gtest.h>

#include "core/SingletonBehaviour.h"

// Outside the anonymous namespace, so its printed name is just the class name.
class SingletonProbe : public SingletonBehaviour<SingletonProbe> {};

namespace {

using Manager = SingletonProbe;

TEST(SingletonBehaviourTest, TwoAccessesWithNoneInTheSceneMakeOneEmergencyObject) {
    engine::World world;
    Manager& first = Manager::instance();
    Manager& second = Manager::instance();
    EXPECT_EQ(&first, &second);
    ASSERT_EQ(world.scene().roots().size(), 1u);
    EXPECT_EQ(world.scene().roots()[0]->name(), "SingletonProbe_EMERGENCY_SINGLETON");
}

TEST(SingletonBehaviourTest, FindsTheSceneComponentAndLooksAgainAfterItIsDestroyed) {
    engine::World world;
    auto& a = world.scene().create_object("a").add_component<Manager>();
    auto& b = world.scene().create_object("b").add_component<Manager>();
    EXPECT_EQ(&Manager::instance(), &a);
    world.scene().destroy(a.object());
    EXPECT_EQ(&Manager::instance(), &b);
    world.run_frame(1.0f / 60);
    EXPECT_EQ(world.scene().roots().size(), 1u);
}

TEST(SingletonBehaviourTest, AFreshWorldStartsWithoutTheOldInstance) {
    {
        engine::World world;
        world.scene().create_object("a").add_component<Manager>();
        Manager::instance();
    }
    engine::World world;
    auto& c = world.scene().create_object("c").add_component<Manager>();
    EXPECT_EQ(&Manager::instance(), &c);
}

} // namespace

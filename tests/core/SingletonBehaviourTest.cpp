// The singleton lookup: the scene's own component first, an emergency object only when there is none,
// and only in its own world; each stand-in noted.
#include <gtest/gtest.h>

#include "core/Emergencies.h"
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
    // A second access that made its own object would leave two roots here.
    ASSERT_EQ(world.scene().roots().size(), 1u);
    EXPECT_EQ(world.scene().roots()[0]->name(), "SingletonProbe_EMERGENCY_SINGLETON");
    EXPECT_EQ(Emergencies::In(world), std::vector<std::string>{"SingletonProbe_EMERGENCY_SINGLETON"});
}

TEST(SingletonBehaviourTest, FindsTheSceneComponentAndLooksAgainAfterItIsDestroyed) {
    engine::World world;
    auto& a = world.scene().create_object("a").add_component<Manager>();
    auto& b = world.scene().create_object("b").add_component<Manager>();
    EXPECT_EQ(&Manager::instance(), &a);
    // The next lookup comes before any frame has run, so a destroyed component must stop being the
    // answer at once. The roots are counted only after a frame.
    world.scene().destroy(a.object());
    EXPECT_EQ(&Manager::instance(), &b);
    world.run_frame(1.0f / 60);
    // Only b's object is left, so no emergency object was made while another component could
    // answer.
    EXPECT_EQ(world.scene().roots().size(), 1u);
}

TEST(SingletonBehaviourTest, AFreshWorldStartsWithoutTheOldInstance) {
    {
        engine::World world;
        world.scene().create_object("a").add_component<Manager>();
        // This access makes the lookup remember the first world's component, which is gone when
        // the block ends. Without it the second world would have nothing stale to avoid.
        Manager::instance();
    }
    engine::World world;
    auto& c = world.scene().create_object("c").add_component<Manager>();
    EXPECT_EQ(&Manager::instance(), &c);
}

TEST(SingletonBehaviourTest, TwoLiveWorldsNeverAnswerWithEachOthersInstance) {
    engine::World outer;
    auto& mine = outer.scene().create_object("outer").add_component<Manager>();
    EXPECT_EQ(&Manager::instance(), &mine);
    {
        // The outer world's component is alive and cached, but belongs to another world.
        engine::World inner;
        // The inner world has no component of its own, so the answer is an emergency object made
        // in it, not the outer world's live component.
        Manager& found = Manager::instance();
        EXPECT_NE(&found, &mine);
        EXPECT_EQ(&found.scene(), &inner.scene());
        EXPECT_EQ(Emergencies::In(inner), std::vector<std::string>{"SingletonProbe_EMERGENCY_SINGLETON"});
    }
    EXPECT_EQ(&Manager::instance(), &mine);
    EXPECT_EQ(Emergencies::In(outer), std::vector<std::string>{});
}

TEST(SingletonBehaviourTest, AMissingTemplateIsNotedOnceAndAPresentOneNotAtAll) {
    engine::World world;
    // The builder does nothing, because Present is asked only whether there is a template.
    const auto present = std::make_shared<const engine::Template>("Coin", [](engine::SceneObject&) {});
    EXPECT_TRUE(Emergencies::Present(present, "CoinTemplate"));
    EXPECT_FALSE(Emergencies::Present(nullptr, "ChestTemplate"));
    // Asked twice under the same name on purpose: both answers are false, but the list below holds
    // one note.
    EXPECT_FALSE(Emergencies::Present(nullptr, "ChestTemplate"));
    EXPECT_EQ(Emergencies::In(world),
              std::vector<std::string>{"no ChestTemplate in the assets configuration"});
}

} // namespace

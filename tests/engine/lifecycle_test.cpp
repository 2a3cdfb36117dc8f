// The frame order and the lifecycle of components, pinned down with a recording behaviour.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/run/routine.h"
#include "engine/run/world.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/scene.h"
#include "engine/scene/template.h"

using namespace engine;

namespace {

// The log shared by all recorders, with entries such as "a:update" in the order the callbacks ran.
// It is global so that it can still be read after the component that wrote to it is destroyed.
// Tests clear it after setup to look at one stretch of time.
std::vector<std::string> g_events;

// Turns callbacks into log entries, so a test can compare a whole frame with a list of strings.
// The name passed in tells recorders apart; it is separate from the name of the scene object.
class Recorder : public Behaviour {
public:
    explicit Recorder(std::string name) : name_(std::move(name)) {}

protected:
    void on_create() override { note("create"); }
    void on_enable() override { note("enable"); }
    // Starts two endless routines, one for each kind of wait, so their places in the frame appear
    // in the log beside the ordinary callbacks.
    void on_start() override {
        note("start");
        start_routine(Frames());
        start_routine(EndOfFrames());
    }
    void on_update() override { note("update"); }
    void on_late_update() override { note("late"); }
    void on_disable() override { note("disable"); }
    void on_destroy() override { note("destroy"); }
    void on_application_pause(bool p) override { note(p ? "pause" : "resume"); }
    void on_application_quit() override { note("quit"); }

private:
    void note(const std::string& what) { g_events.push_back(name_ + ":" + what); }
    // Waits before it logs, so the frame in which it starts has no "routine" entry. The loop has
    // no exit of its own; it stops being resumed when its component goes.
    Routine Frames() {
        for (;;) {
            co_await next_frame();
            note("routine");
        }
    }
    // Same shape, but end_of_frame comes round in the very frame that started it, so its first
    // entry lands there.
    Routine EndOfFrames() {
        for (;;) {
            co_await end_of_frame();
            note("end_of_frame");
        }
    }
    std::string name_;
};

class LifecycleTest : public ::testing::Test {
protected:
    // The log outlives a test while the world does not, so entries left by an earlier test are
    // dropped here.
    void SetUp() override { g_events.clear(); }
    World world;
};

TEST_F(LifecycleTest, FrameOrderOfOneBehaviour) {
    auto& object = world.scene().create_object("a");
    object.add_component<Recorder>("a");
    // Create and enable have run by the time add_component returns. Start waits for the first
    // frame.
    EXPECT_EQ(g_events, (std::vector<std::string>{"a:create", "a:enable"}));

    g_events.clear();
    world.run_frame(1.0f / 60);
    // Routines started in start wait for the next frame; the end-of-frame one resumes this frame.
    EXPECT_EQ(g_events, (std::vector<std::string>{"a:start", "a:update", "a:late", "a:end_of_frame"}));

    g_events.clear();
    world.run_frame(1.0f / 60);
    // From the second frame on, start is gone and the routine resumes between update and late
    // update.
    EXPECT_EQ(g_events, (std::vector<std::string>{"a:update", "a:routine", "a:late", "a:end_of_frame"}));

    g_events.clear();
    world.notify_pause(true);
    world.notify_pause(false);
    world.notify_quit();
    // The destroy is deferred, so the object is still there when the frame begins, yet it gets
    // neither update nor late update in it.
    world.scene().destroy(object);
    world.run_frame(1.0f / 60);
    // Destroyed objects get no more callbacks but disable and destroy at the end of the frame.
    EXPECT_EQ(g_events,
              (std::vector<std::string>{"a:pause", "a:resume", "a:quit", "a:disable", "a:destroy"}));
}

TEST_F(LifecycleTest, StartAndUpdateRunInCreationOrder) {
    world.scene().create_object("a").add_component<Recorder>("a");
    world.scene().create_object("b").add_component<Recorder>("b");
    g_events.clear();
    world.run_frame(1.0f / 60);
    // Compares the first six entries and leaves out the end-of-frame ones. A phase runs through
    // both objects before the next begins: both starts come before the first update.
    EXPECT_EQ(std::vector<std::string>(g_events.begin(), g_events.begin() + 6),
              (std::vector<std::string>{"a:start", "b:start", "a:update", "b:update", "a:late", "b:late"}));
}

TEST_F(LifecycleTest, InstantiationRunsCreationAfterTheWholeTreeExists) {
    // Starts at -1 so that a creation callback that never ran cannot pass for one that saw no
    // children.
    int children_seen_at_create = -1;
    struct Root : Behaviour {
        int* seen;
        // Keeps the address of the test's local counter, which must outlive the call to on_create.
        explicit Root(int* s) : seen(s) {}
        void on_create() override { *seen = static_cast<int>(object().children().size()); }
    };
    // The component is added before the children on purpose. If creation ran inside add_component,
    // as it does for a plain active object, it would count 0 children; held back until the builder
    // is done, it counts 2.
    Template tree("tree", [&](SceneObject& root) {
        root.add_component<Root>(&children_seen_at_create);
        world.scene().create_object("child1", &root.transform());
        world.scene().create_object("child2", &root.transform());
    });
    auto& made = world.scene().instantiate(tree, {1, 2, 3});
    EXPECT_EQ(children_seen_at_create, 2);
    EXPECT_EQ(made.transform().position(), Vector3(1, 2, 3));
}

TEST_F(LifecycleTest, DeactivationDisablesAndReactivationEnables) {
    auto& parent = world.scene().create_object("p");
    auto& child = world.scene().create_object("c", &parent.transform());
    child.add_component<Recorder>("c");
    g_events.clear();
    // Switching the parent off disables the child's component without touching the child's own
    // flag, which is why switching the parent on again is enough to enable it.
    parent.set_active(false);
    EXPECT_FALSE(child.active_in_hierarchy());
    EXPECT_TRUE(child.active_self());
    parent.set_active(true);
    EXPECT_EQ(g_events, (std::vector<std::string>{"c:disable", "c:enable"}));
}

TEST_F(LifecycleTest, ComponentOnInactiveObjectIsCreatedWhenFirstActivated) {
    auto& object = world.scene().create_object("o");
    object.set_active(false);
    object.add_component<Recorder>("o");
    // Even create is held back while the object is inactive, not just enable.
    EXPECT_TRUE(g_events.empty());
    object.set_active(true);
    EXPECT_EQ(g_events, (std::vector<std::string>{"o:create", "o:enable"}));
}

TEST_F(LifecycleTest, DeferredDestroyKeepsChildrenEnumerableUntilTheFrameEnds) {
    auto& parent = world.scene().create_object("p");
    auto& child = world.scene().create_object("c", &parent.transform());
    auto& recorder = child.add_component<Recorder>("c");
    // A handle that can notice the component's end, unlike the plain reference next to it.
    Ref<Recorder> handle(recorder);
    world.run_frame(1.0f / 60);
    g_events.clear();

    struct Destroyer : Behaviour {
        SceneObject* target = nullptr;
        size_t children_after = 0;
        void on_update() override {
            if (!target)
                return;
            // Called in the middle of an update, with the children counted straight afterwards, to
            // show that the tree is still whole at that moment.
            scene().destroy(*target);
            children_after = target->children().size();
            // Dropped after one use, because the object is gone once the frame ends and a later
            // update must not reach for it.
            target = nullptr;
        }
    };
    auto& destroyer = world.scene().create_object("d").add_component<Destroyer>();
    world.run_frame(1.0f / 60); // the destroyer starts
    destroyer.target = &parent;
    world.run_frame(1.0f / 60);
    EXPECT_EQ(destroyer.children_after, 1u);
    EXPECT_FALSE(handle);                        // handles read as none at once
    EXPECT_EQ(world.scene().roots().size(), 1u); // and the frame's end took the tree away
    EXPECT_EQ(g_events.back(), "c:destroy");
}

TEST_F(LifecycleTest, DestroyImmediateTakesEffectAtOnce) {
    auto& object = world.scene().create_object("o");
    object.add_component<Recorder>("o");
    g_events.clear();
    // No frame runs in this test, so disable and destroy must both have happened inside the call.
    world.scene().destroy_immediate(object);
    EXPECT_TRUE(world.scene().roots().empty());
    EXPECT_EQ(g_events, (std::vector<std::string>{"o:disable", "o:destroy"}));
}

TEST_F(LifecycleTest, SurvivorsStayWhenTheSceneUnloads) {
    world.scene().create_object("gone");
    world.scene().create_object("kept").set_survives_scene_loads(true);
    // Takes effect without a frame as well: the unmarked root is gone by the next line.
    world.scene().unload();
    ASSERT_EQ(world.scene().roots().size(), 1u);
    EXPECT_EQ(world.scene().roots()[0]->name(), "kept");
}

TEST_F(LifecycleTest, FindFirstSkipsInactiveDisabledAndDestroyed) {
    auto& a = world.scene().create_object("a");
    auto& ra = a.add_component<Recorder>("a");
    auto& b = world.scene().create_object("b");
    auto& rb = b.add_component<Recorder>("b");
    EXPECT_EQ(world.scene().find_first<Recorder>(), &ra);
    a.set_active(false);
    EXPECT_EQ(world.scene().find_first<Recorder>(), &rb);
    // The object is active again but its component is switched off, which is enough for the search
    // to pass it over.
    a.set_active(true);
    ra.set_enabled(false);
    EXPECT_EQ(world.scene().find_first<Recorder>(), &rb);
    world.scene().destroy(b);
    // Nothing is left to find: the recorder on a is still disabled, and b is passed over although
    // no frame has run to remove it.
    EXPECT_EQ(world.scene().find_first<Recorder>(), nullptr);
}

TEST_F(LifecycleTest, ComponentSearchInChildrenAndParents) {
    auto& root = world.scene().create_object("root");
    auto& mid = world.scene().create_object("mid", &root.transform());
    auto& leaf = world.scene().create_object("leaf", &mid.transform());
    auto& r = leaf.add_component<Recorder>("leaf");
    EXPECT_EQ(root.find_component_in_children<Recorder>(), &r);
    // The upward search begins at the object itself, so leaf finds its own component. From mid it
    // goes on to root and never down to leaf.
    EXPECT_EQ(leaf.find_component_in_parents<Recorder>(), &r);
    EXPECT_EQ(mid.find_component_in_parents<Recorder>(), nullptr);
    mid.set_active(false);
    // leaf is itself active but sits under an inactive parent, which hides it. Passing true
    // includes such objects.
    EXPECT_EQ(root.find_component_in_children<Recorder>(), nullptr);
    EXPECT_EQ(root.find_component_in_children<Recorder>(true), &r);
    EXPECT_EQ(root.find_components_in_children<Recorder>(true).size(), 1u);
}

} // namespace

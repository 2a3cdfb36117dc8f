// The scene's searches by type (find_all, find_first) and whether objects are active in the
// hierarchy, as objects and components come, go, switch on and off and move in the tree.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/run/world.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"

using namespace engine;

namespace {

class Tagged : public Component {
public:
    explicit Tagged(std::string name) : name(std::move(name)) {}
    std::string name;
};

// A second type in the same hierarchy, so a search for the base finds both.
class Special : public Tagged {
public:
    using Tagged::Tagged;
};

// Runs `hook` once, from its first update: a change to the scene in the middle of the update walk.
class DuringUpdate : public Behaviour {
public:
    explicit DuringUpdate(std::function<void()> hook) : hook_(std::move(hook)) {}

protected:
    void on_update() override {
        if (hook_)
            std::exchange(hook_, nullptr)();
    }

private:
    std::function<void()> hook_;
};

std::vector<std::string> g_updates;

// Notes its updates and late updates; most components of a scene have neither.
class Updater : public Component {
public:
    explicit Updater(std::string name) : name_(std::move(name)) {}

protected:
    void on_update() override { g_updates.push_back(name_); }
    void on_late_update() override { g_updates.push_back(name_ + "'"); }

private:
    std::string name_;
};

template <class T>
std::vector<std::string> names(const std::vector<T*>& found) {
    std::vector<std::string> out;
    for (const T* t : found)
        out.push_back(t->name);
    return out;
}

class SceneRegistry : public ::testing::Test {
protected:
    Tagged& tagged(const std::string& name, SceneObject* parent = nullptr) {
        SceneObject& o = scene().create_object(name, parent ? &parent->transform() : nullptr);
        return o.add_component<Tagged>(name);
    }
    std::vector<std::string> all(bool include_inactive = false) {
        return names(scene().find_all<Tagged>(include_inactive));
    }
    Scene& scene() { return world.scene(); }
    World world;
};

TEST_F(SceneRegistry, FindAllKeepsCreationOrderAcrossDisableEnableAndDestroy) {
    Tagged& a = tagged("a");
    tagged("b");
    Tagged& c = tagged("c");
    // Searched once before the others exist, so the list is kept from here on rather than built.
    EXPECT_EQ(all(), (std::vector<std::string>{"a", "b", "c"}));
    c.object().add_component<Special>("c2");
    tagged("d");
    EXPECT_EQ(all(), (std::vector<std::string>{"a", "b", "c", "c2", "d"}));
    EXPECT_EQ(names(scene().find_all<Special>()), (std::vector<std::string>{"c2"}));

    a.set_enabled(false);
    c.object().set_active(false);
    EXPECT_EQ(all(), (std::vector<std::string>{"b", "d"}));
    EXPECT_EQ(all(true), (std::vector<std::string>{"a", "b", "c", "c2", "d"}));
    // Back on, each is found in its old place, not at the end.
    c.object().set_active(true);
    a.set_enabled(true);
    EXPECT_EQ(all(), (std::vector<std::string>{"a", "b", "c", "c2", "d"}));
    EXPECT_EQ(scene().find_first<Tagged>()->name, "a");

    // A destroyed component is gone from searches at once, though freed only at the frame's end.
    scene().destroy(a);
    scene().destroy(c.object());
    EXPECT_EQ(all(true), (std::vector<std::string>{"b", "d"}));
    world.run_frame(1.0f / 60);
    EXPECT_EQ(all(true), (std::vector<std::string>{"b", "d"}));
    tagged("e");
    EXPECT_EQ(all(), (std::vector<std::string>{"b", "d", "e"}));
    EXPECT_EQ(scene().find_first<Special>(), nullptr);
}

TEST_F(SceneRegistry, ComponentsAddedOrDestroyedDuringTheUpdateWalkAreSeenAtOnce) {
    tagged("a");
    Tagged& b = tagged("b");
    EXPECT_EQ(all(), (std::vector<std::string>{"a", "b"}));
    std::vector<std::string> seen_after_add;
    std::vector<std::string> seen_after_destroy;
    scene().create_object("changer").add_component<DuringUpdate>([&] {
        tagged("new");
        seen_after_add = all();
        scene().destroy(b);
        seen_after_destroy = all();
    });
    world.run_frame(1.0f / 60); // start
    world.run_frame(1.0f / 60); // update
    EXPECT_EQ(seen_after_add, (std::vector<std::string>{"a", "b", "new"}));
    EXPECT_EQ(seen_after_destroy, (std::vector<std::string>{"a", "new"}));
    EXPECT_EQ(all(), (std::vector<std::string>{"a", "new"}));
}

TEST_F(SceneRegistry, UpdatesRunInCreationOrderAmongComponentsThatHaveNone) {
    g_updates.clear();
    tagged("quiet1");
    scene().create_object("u1").add_component<Updater>("u1");
    tagged("quiet2");
    Updater& u2 = scene().create_object("u2").add_component<Updater>("u2");
    scene().create_object("adder").add_component<DuringUpdate>([&] {
        scene().create_object("late").add_component<Updater>("late"); // starts next frame
        tagged("quiet3");
    });
    world.run_frame(1.0f / 60);
    EXPECT_EQ(g_updates, (std::vector<std::string>{"u1", "u2", "u1'", "u2'"}));
    g_updates.clear();
    world.run_frame(1.0f / 60); // `late` starts and updates
    EXPECT_EQ(g_updates, (std::vector<std::string>{"u1", "u2", "late", "u1'", "u2'", "late'"}));

    // Off, back on, destroyed: the others keep their order, and u2 its place among them.
    g_updates.clear();
    u2.set_enabled(false);
    world.run_frame(1.0f / 60);
    u2.set_enabled(true);
    world.run_frame(1.0f / 60);
    scene().destroy(u2);
    world.run_frame(1.0f / 60);
    EXPECT_EQ(g_updates, (std::vector<std::string>{"u1", "late", "u1'", "late'", "u1", "u2", "late", "u1'",
                                                   "u2'", "late'", "u1", "late", "u1'", "late'"}));
}

TEST_F(SceneRegistry, ATemplateTreeIsFoundInTheOrderItsBuilderMadeIt) {
    EXPECT_TRUE(all().empty());
    const Template tree("tree", [](SceneObject& root) {
        root.add_component<Tagged>("root");
        SceneObject& child = root.scene().create_object("child", &root.transform());
        child.add_component<Special>("child");
        root.add_component<Tagged>("root2");
    });
    scene().instantiate(tree);
    scene().instantiate(tree);
    EXPECT_EQ(all(), (std::vector<std::string>{"root", "child", "root2", "root", "child", "root2"}));
    scene().unload(false);
    EXPECT_TRUE(all(true).empty());
}

TEST_F(SceneRegistry, ActiveInHierarchyFollowsActivationAndReparenting) {
    SceneObject& top = scene().create_object("top");
    SceneObject& middle = scene().create_object("middle", &top.transform());
    SceneObject& leaf = scene().create_object("leaf", &middle.transform());
    SceneObject& other = scene().create_object("other");
    EXPECT_TRUE(leaf.active_in_hierarchy());

    top.set_active(false);
    EXPECT_FALSE(middle.active_in_hierarchy());
    EXPECT_FALSE(leaf.active_in_hierarchy());
    EXPECT_TRUE(other.active_in_hierarchy());

    // Moved out from under the inactive top, then back under it, then under an inactive object.
    leaf.transform().set_parent(&other.transform());
    EXPECT_TRUE(leaf.active_in_hierarchy());
    leaf.transform().set_parent(&middle.transform());
    EXPECT_FALSE(leaf.active_in_hierarchy());
    top.set_active(true);
    EXPECT_TRUE(leaf.active_in_hierarchy());
    other.set_active(false);
    middle.transform().set_parent(&other.transform());
    EXPECT_FALSE(leaf.active_in_hierarchy());
    EXPECT_TRUE(top.active_in_hierarchy());
    other.set_active(true);
    EXPECT_TRUE(leaf.active_in_hierarchy());

    // A new object under an inactive parent starts inactive in the hierarchy.
    middle.set_active(false);
    EXPECT_FALSE(scene().create_object("late", &leaf.transform()).active_in_hierarchy());
    EXPECT_TRUE(scene().find_all<Tagged>().empty());
    leaf.add_component<Tagged>("leaf");
    EXPECT_TRUE(all().empty());
    middle.set_active(true);
    EXPECT_EQ(all(), (std::vector<std::string>{"leaf"}));
}

} // namespace

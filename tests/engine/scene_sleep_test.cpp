// Components asleep in the update walk: left out of it, back in creation order when woken, on the
// frame the wake falls in, and handed the steps of every walk they missed.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/run/time.h"
#include "engine/run/world.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/update_steps.h"

using namespace engine;

namespace {

std::vector<std::string> g_updates;

// Sums its frame steps the way a clip's time is summed, notes each update, and can be put to sleep
// from its update (counting what it misses) or from outside; `hook` runs in its next update.
class Sleeper : public Behaviour {
public:
    explicit Sleeper(std::string name) : name(std::move(name)) {}

    std::string name;
    float sum = 0.0f;
    bool sleep_in_update = false;
    std::function<void()> hook;
    std::vector<uint64_t> missed_counts; // the walks of each hand-over

    using Component::missed_updates;
    using Component::sleep_updates;
    using Component::wake_updates;

    // The sum as if it had been updated in every walk it slept through.
    float sum_now() const {
        float s = sum;
        missed_updates().for_each([&](float step, uint64_t walks) {
            for (uint64_t i = 0; i < walks; ++i)
                s += step;
        });
        return s;
    }

protected:
    void on_update() override {
        g_updates.push_back(name);
        sum += time().delta();
        if (hook)
            std::exchange(hook, nullptr)();
        if (sleep_in_update)
            sleep_updates(true);
    }
    void on_missed_updates(const MissedUpdates& missed) override {
        missed_counts.push_back(missed.count());
        missed.for_each([&](float step, uint64_t walks) {
            for (uint64_t i = 0; i < walks; ++i)
                sum += step;
        });
    }
};

class SceneSleep : public ::testing::Test {
protected:
    SceneSleep() { g_updates.clear(); }
    Sleeper& add(const std::string& name) {
        return world.scene().create_object(name).add_component<Sleeper>(name);
    }
    void frames(int n, float dt = 1.0f / 60) {
        for (int i = 0; i < n; ++i)
            world.run_frame(dt);
    }
    std::vector<std::string> updates_of_one_frame() {
        g_updates.clear();
        frames(1);
        return g_updates;
    }
    World world;
};

using Names = std::vector<std::string>;

TEST_F(SceneSleep, SleepersLeaveTheWalkAndComeBackInCreationOrder) {
    Sleeper& a = add("a");
    Sleeper& b = add("b");
    add("c");
    Sleeper& d = add("d");
    add("e");
    frames(1);
    b.sleep_in_update = d.sleep_in_update = true;
    EXPECT_EQ(updates_of_one_frame(), (Names{"a", "b", "c", "d", "e"}));
    b.sleep_in_update = d.sleep_in_update = false;
    EXPECT_TRUE(b.updates_asleep());
    EXPECT_EQ(updates_of_one_frame(), (Names{"a", "c", "e"}));
    EXPECT_EQ(updates_of_one_frame(), (Names{"a", "c", "e"}));
    // Woken in the other order between frames, and a sleeper put to sleep from outside.
    d.wake_updates();
    b.wake_updates();
    a.sleep_updates();
    EXPECT_EQ(updates_of_one_frame(), (Names{"b", "c", "d", "e"}));
    a.wake_updates();
    add("f");
    EXPECT_EQ(updates_of_one_frame(), (Names{"a", "b", "c", "d", "e", "f"}));
    // Nothing is asleep that has not started or is not enabled on an active object.
    Sleeper& g = add("g");
    g.sleep_updates();
    EXPECT_FALSE(g.updates_asleep());
    b.set_enabled(false);
    b.sleep_updates();
    EXPECT_FALSE(b.updates_asleep());
}

// A wake during the walk takes effect from the sleeper's own turn: before it, the sleeper has this
// frame's update; after it, its next one is next frame's. Either way it has every frame's step once.
TEST_F(SceneSleep, AWakeDuringTheWalkCountsFromTheSleepersTurn) {
    constexpr float kStep = 1.0f / 32; // sums of a few are exact
    struct Case {
        const char* name;
        Names made;       // in creation order; "waker" wakes every other one in its update
        Names wake_frame; // the updates of the frame it does so
        Names next_frame;
    };
    for (const Case& c :
         {Case{"woken before their turns",
               {"waker", "s1", "s2"},
               {"waker", "s1", "s2"},
               {"waker", "s1", "s2"}},
          Case{"woken after their turns", {"s1", "s2", "waker"}, {"waker"}, {"s1", "s2", "waker"}},
          Case{"one of each", {"s1", "waker", "s2"}, {"waker", "s2"}, {"s1", "waker", "s2"}}}) {
        SCOPED_TRACE(c.name);
        World run;
        std::vector<Sleeper*> made;
        for (const std::string& name : c.made)
            made.push_back(&run.scene().create_object(name).add_component<Sleeper>(name));
        Sleeper* waker = nullptr;
        for (Sleeper* s : made) {
            s->sleep_in_update = s->name != "waker";
            if (!s->sleep_in_update)
                waker = s;
        }
        run.run_frame(kStep);
        for (Sleeper* s : made)
            s->sleep_in_update = false;
        run.run_frame(kStep);
        waker->hook = [&] {
            for (Sleeper* s : made)
                s->wake_updates();
        };
        g_updates.clear();
        run.run_frame(kStep);
        EXPECT_EQ(g_updates, c.wake_frame);
        for (Sleeper* s : made)
            EXPECT_EQ(s->sum, 3 * kStep) << s->name;
        g_updates.clear();
        run.run_frame(kStep);
        EXPECT_EQ(g_updates, c.next_frame);
        for (Sleeper* s : made)
            EXPECT_EQ(s->sum, 4 * kStep) << s->name;
    }
}

TEST_F(SceneSleep, ASleepBeforeItsTurnMissesThisFramesUpdate) {
    Sleeper& first = add("first");
    Sleeper& second = add("second");
    frames(1);
    first.hook = [&] { second.sleep_updates(true); };
    EXPECT_EQ(updates_of_one_frame(), (Names{"first"}));
    EXPECT_EQ(second.sum_now(), 2.0f / 60);
    second.wake_updates();
    EXPECT_EQ(second.missed_counts, (std::vector<uint64_t>{1}));
    EXPECT_EQ(updates_of_one_frame(), (Names{"first", "second"}));
}

// The steps a sleeper is handed add up, one at a time, to what it would have summed awake: a
// twin that never sleeps sums the same frames, bit for bit, across frame steps that change every
// frame, a time scale of 0, long sleeps (longer than the record of steps is let grow) and a
// disable in the middle of one.
TEST_F(SceneSleep, MissedStepsAddUpToTheSameSumAsUpdates) {
    Sleeper& twin = add("twin");
    Sleeper& sleeper = add("sleeper");
    uint32_t seed = 12345;
    const auto next_dt = [&] {
        seed = seed * 1664525u + 1013904223u;
        return 0.004f + static_cast<float>(seed >> 8) * (0.03f / 16777216.0f);
    };
    const auto same = [&](const char* when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(std::bit_cast<uint32_t>(sleeper.sum_now()), std::bit_cast<uint32_t>(twin.sum))
            << sleeper.sum_now() << " against " << twin.sum;
    };
    frames(1);
    sleeper.sleep_in_update = true;
    frames(1);
    sleeper.sleep_in_update = false;
    for (int i = 0; i < 300; ++i)
        world.run_frame(next_dt());
    same("asleep, read");
    world.time().set_time_scale(0.0f);
    frames(10);
    world.time().set_time_scale(0.5f);
    frames(10, 1.0f / 30);
    sleeper.wake_updates();
    same("woken between frames");

    sleeper.sleep_in_update = true;
    frames(1);
    sleeper.sleep_in_update = false;
    for (int i = 0; i < 10000; ++i)
        world.run_frame(next_dt());
    same("after a sleep longer than the record");
    EXPECT_GT(sleeper.missed_counts.size(), 1u) << "handed over in parts";

    // Disabled while asleep: neither has the frames until both are enabled again.
    twin.set_enabled(false);
    sleeper.set_enabled(false);
    EXPECT_FALSE(sleeper.updates_asleep());
    same("disabled");
    frames(5);
    twin.set_enabled(true);
    sleeper.set_enabled(true);
    for (int i = 0; i < 20; ++i)
        world.run_frame(next_dt());
    same("enabled again");
}

TEST_F(SceneSleep, SleepersGoneBeforeTheyWakeLeaveNothingBehind) {
    Sleeper& keeper = add("keeper");
    Sleeper& later = add("later");
    Sleeper& destroyed = add("destroyed");
    Sleeper& immediate = add("immediate");
    keeper.sleep_in_update = later.sleep_in_update = destroyed.sleep_in_update = immediate.sleep_in_update =
        true;
    frames(2);
    ASSERT_TRUE(destroyed.updates_asleep());
    // Woken during the walk, to join it later in the frame, and then freed before its turn.
    keeper.sleep_in_update = false;
    keeper.wake_updates();
    keeper.hook = [&] {
        immediate.wake_updates();
        world.scene().destroy_immediate(immediate.object());
    };
    // Nothing updates a destroyed one again, so it is not handed what it missed.
    world.scene().destroy(destroyed.object());
    EXPECT_FALSE(destroyed.updates_asleep());
    EXPECT_TRUE(destroyed.missed_counts.empty());
    EXPECT_EQ(updates_of_one_frame(), (Names{"keeper"}));
    later.wake_updates();
    EXPECT_EQ(updates_of_one_frame(), (Names{"keeper", "later"}));
}

} // namespace

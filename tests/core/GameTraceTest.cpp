// The game trace's sink belongs to the current world: one world's sink hears no other world's events.
#include "core/GameTrace.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/run/world.h"
#include "support/TestSupport.h"

namespace {

using Events = std::vector<std::string>;

// The sink holds a reference to events and its own copy of prefix, so the vector must outlive
// every call of the sink. Fields are ignored.
GameTrace::Sink RecordInto(Events& events, std::string prefix) {
    return [&events, prefix](std::string_view event, const GameTrace::Fields&) {
        events.push_back(prefix + " " + std::string(event));
    };
}

TEST(GameTrace, ASinkHearsOnlyItsOwnWorld) {
    Events events;
    ScratchFolder outerScratch;
    engine::World outer(TestWorldSettings(outerScratch));
    GameTrace::SetSink(RecordInto(events, "outer"));
    GameTrace::Emit("move");
    {
        ScratchFolder innerScratch;
        engine::World inner(TestWorldSettings(innerScratch));
        // The inner world became current when it was built and starts without a sink, so "merge"
        // reaches neither recorder and is absent from the expected list.
        EXPECT_FALSE(GameTrace::Active());
        GameTrace::Emit("merge");
        GameTrace::SetSink(RecordInto(events, "inner"));
        GameTrace::Emit("coin");
    }
    // Leaving the block destroyed the inner world, which made the outer one current again with its
    // sink still set.
    EXPECT_TRUE(GameTrace::Active());
    GameTrace::Emit("end");

    EXPECT_EQ(events, (Events{"outer move", "inner coin", "outer end"}));
}

TEST(GameTrace, ASinkGoesWithItsWorld) {
    Events events;
    {
        ScratchFolder scratch;
        engine::World first(TestWorldSettings(scratch));
        GameTrace::SetSink(RecordInto(events, "first"));
    }
    ScratchFolder scratch;
    engine::World second(TestWorldSettings(scratch));
    // A sink that outlived its world would still be active here, and the next Emit would add
    // "first move" to events.
    EXPECT_FALSE(GameTrace::Active());
    GameTrace::Emit("move");
    EXPECT_TRUE(events.empty());
}

// With no world nothing is traced, clearing is harmless, and a sink that would be lost is refused.
TEST(GameTrace, WithoutAWorldNothingIsTraced) {
    ASSERT_FALSE(engine::World::exists());
    Events events;
    EXPECT_FALSE(GameTrace::Active());
    EXPECT_NO_THROW(GameTrace::Emit("move"));
    EXPECT_NO_THROW(GameTrace::ClearSink());
    EXPECT_THROW(GameTrace::SetSink(RecordInto(events, "none")), std::logic_error);
    EXPECT_TRUE(events.empty());
}

} // namespace

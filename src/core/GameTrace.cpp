// GameTrace: the sink lives in the current world, so a trace installed in one run hears no other.
#include "core/GameTrace.h"

#include <stdexcept>

#include "engine/run/world.h"

namespace {

struct TraceSink {
    GameTrace::Sink sink;
};

// Null when no world exists: nothing is then traced.
GameTrace::Sink* currentSink() {
    return engine::World::exists() ? &engine::world().ensure_slot<TraceSink>().sink : nullptr;
}

} // namespace

void GameTrace::SetSink(Sink s) {
    Sink* const sink = currentSink();
    if (sink == nullptr)
        throw std::logic_error("Installing a game trace sink but no engine world exists.");
    *sink = std::move(s);
}

void GameTrace::ClearSink() {
    if (Sink* const sink = currentSink())
        *sink = nullptr;
}

bool GameTrace::Active() {
    const Sink* const sink = currentSink();
    return sink != nullptr && static_cast<bool>(*sink);
}

void GameTrace::Emit(std::string_view event, const Fields& fields) {
    if (Sink* const sink = currentSink(); sink != nullptr && *sink)
        (*sink)(event, fields);
}

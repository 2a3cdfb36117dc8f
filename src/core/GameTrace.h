// GameTrace: the game's moments (moves, merges, panels…) for whoever listens, e.g. the --trace output.
#pragma once

#include <functional>
#include <string_view>

#include <nlohmann/json.hpp>

// The game reports what happens as named events with a few fields; the command line's trace writes
// them as JSON lines, tests read them back. With no sink installed reporting costs one branch.
// Event names and field names are a contract other tools read: change them only with the trace docs.
// The sink belongs to the current world and goes with it; with no world nothing is traced.
class GameTrace {
public:
    using Fields = nlohmann::ordered_json;
    using Sink = std::function<void(std::string_view event, const Fields& fields)>;

    // Raises std::logic_error when no world exists, since the sink would have nowhere to live.
    static void SetSink(Sink sink);
    // Nothing to do when no world exists.
    static void ClearSink();
    static bool Active();
    static void Emit(std::string_view event, const Fields& fields = Fields::object());
};

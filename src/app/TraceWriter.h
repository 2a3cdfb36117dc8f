// TraceWriter: the --trace output, one JSON object a line, each stamped with frame and game time.
#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {
class World;
}

// Hears the game's trace events, the log, haptic pulses and analytics reports, and writes each as
// {"frame": N, "t": seconds, "ev": name, …fields} in the order they happen.
class TraceWriter {
public:
    explicit TraceWriter(std::ostream& out) : out_(out) {}
    ~TraceWriter();

    // Starts listening in `world` (wrapping its haptics and analytics ports so they are traced too).
    void Install(engine::World& world);
    void Uninstall();

    void Write(std::string_view event, const nlohmann::ordered_json& fields);

private:
    std::ostream& out_;
    engine::World* world_ = nullptr;
    int log_sink_ = 0;
};

// Each byte that is not part of well-formed UTF-8 becomes the text \xHH, so a path or a file's
// bytes echoed in an error still show which bytes they were.
std::string EscapeNonUtf8(const std::string& text);

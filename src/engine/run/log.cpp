// The engine log and its sinks.
#include "engine/run/log.h"

#include <algorithm>

namespace engine {

const char* log_level_name(LogLevel level) {
    switch (level) {
        case LogLevel::info:
            return "info";
        case LogLevel::warning:
            return "warning";
        case LogLevel::error:
            return "error";
    }
    return "info";
}

void Log::write(LogLevel level, std::string_view text) {
    const LogLine line{level, std::string(text)};
    if (capturing_)
        captured_.push_back(line);
    // A sink may add or remove sinks; walk a copy so that is safe.
    const auto sinks = sinks_;
    for (const auto& entry : sinks)
        entry.sink(line);
}

int Log::add_sink(Sink sink) {
    const int id = next_id_++;
    sinks_.push_back({id, std::move(sink)});
    return id;
}

void Log::remove_sink(int id) {
    std::erase_if(sinks_, [id](const Entry& e) { return e.id == id; });
}

void Log::start_capture() {
    capturing_ = true;
}

} // namespace engine

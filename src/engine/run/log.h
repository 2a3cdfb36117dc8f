// The engine log: information, warning and error lines, with sinks so tests can read them back.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { info, warning, error };

const char* log_level_name(LogLevel level);

struct LogLine {
    LogLevel level = LogLevel::info;
    std::string text;

    bool operator==(const LogLine&) const = default;
};

// Where log lines go. Every line reaches every sink, in the order sinks were added.
// By default nothing is printed; frontends add a sink that prints to stderr.
class Log {
public:
    using Sink = std::function<void(const LogLine&)>;

    void write(LogLevel level, std::string_view text);

    // Returns an id for remove_sink.
    int add_sink(Sink sink);
    void remove_sink(int id);

    // Keeps every line written from now on in memory; `captured()` reads them.
    void start_capture();
    const std::vector<LogLine>& captured() const { return captured_; }
    void clear_captured() { captured_.clear(); }

private:
    struct Entry {
        int id;
        Sink sink;
    };
    std::vector<Entry> sinks_;
    std::vector<LogLine> captured_;
    bool capturing_ = false;
    int next_id_ = 1;
};

// The log of the current world (or a process-wide one when no world exists).
Log& log();

inline void log_info(std::string_view text) {
    log().write(LogLevel::info, text);
}
inline void log_warning(std::string_view text) {
    log().write(LogLevel::warning, text);
}
inline void log_error(std::string_view text) {
    log().write(LogLevel::error, text);
}

} // namespace engine

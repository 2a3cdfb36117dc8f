// Analytics reports: the port the game sends them through, a file-backed sink and a recorder.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

class DataFolder;

// Where the game's two reports go. Sending never fails from the game's point of view: a sink
// that cannot deliver logs a warning and drops the report.
class AnalyticsPort {
public:
    virtual ~AnalyticsPort() = default;
    virtual void game_started(std::string level_text) = 0;
    virtual void game_finished(bool completed, int score, std::string level_text) = 0;
};

// One report as sent. `completed` and `score` mean something only for game_finished.
struct AnalyticsReport {
    enum class Kind { game_started, game_finished };

    Kind kind = Kind::game_started;
    bool completed = false;
    int score = 0;
    std::string level;

    bool operator==(const AnalyticsReport&) const = default;
};

// The compact one-line JSON of a report, as written to analytics.jsonl:
// {"kind":"game_started","level":"1"} or
// {"kind":"game_finished","completed":true,"score":1,"level":"1"}.
std::string analytics_json_line(const AnalyticsReport& report);

// Appends each report as a line of JSON to a file in the data folder (analytics.jsonl by
// default), so reports of earlier runs stay. The folder must outlive the sink.
class JsonLinesAnalytics final : public AnalyticsPort {
public:
    explicit JsonLinesAnalytics(DataFolder& folder, std::string file_name = "analytics.jsonl");

    void game_started(std::string level_text) override;
    void game_finished(bool completed, int score, std::string level_text) override;

private:
    void append(const AnalyticsReport& report);

    DataFolder& folder_;
    std::string file_name_;
};

// Keeps every report in order, for tests and the headless trace; the listener, if set, hears
// each report as it arrives.
class RecordingAnalytics final : public AnalyticsPort {
public:
    using Listener = std::function<void(const AnalyticsReport&)>;

    void game_started(std::string level_text) override;
    void game_finished(bool completed, int score, std::string level_text) override;

    const std::vector<AnalyticsReport>& reports() const { return reports_; }
    void clear() { reports_.clear(); }
    void set_listener(Listener listener) { listener_ = std::move(listener); }

private:
    void record(AnalyticsReport report);

    std::vector<AnalyticsReport> reports_;
    Listener listener_;
};

} // namespace engine

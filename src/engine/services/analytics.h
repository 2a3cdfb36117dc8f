// Analytics reports: the named report with its ordered fields, the port that takes them, and the
// JSON lines file they are kept in.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

class DataFolder;

// A field's value: a truth, a whole number or a text.
using AnalyticsValue = std::variant<bool, int, std::string>;

struct AnalyticsField {
    std::string name;
    AnalyticsValue value;

    bool operator==(const AnalyticsField&) const = default;
};

// One report as the game sends it: what happened and its fields, in the order they are written.
struct AnalyticsReport {
    std::string name;
    std::vector<AnalyticsField> fields;

    bool operator==(const AnalyticsReport&) const = default;
};

// Where reports go. Sending never fails from the game's point of view: a sink that cannot deliver
// logs a warning and drops the report.
class AnalyticsPort {
public:
    virtual ~AnalyticsPort() = default;
    virtual void send(AnalyticsReport report) = 0;
};

// The compact one-line JSON of a report: its name under "kind", then each field in order, say
// {"kind":"started","level":"1"}. Text that is not UTF-8 is written with replacement characters.
std::string analytics_json_line(const AnalyticsReport& report);

// Appends each report as a line of JSON to a file in the data folder (analytics.jsonl by
// default), so reports of earlier runs stay. Each line is handed to the system as it is sent, so
// nothing waits in the process for a pause or a quit, and a run killed later loses no report. A
// disk that refuses the file never stops the game: the first report lost says so in one warning,
// later ones are dropped quietly. The folder must outlive the sink.
class JsonLinesAnalytics final : public AnalyticsPort {
public:
    explicit JsonLinesAnalytics(DataFolder& folder, std::string file_name = "analytics.jsonl");

    // Each report, once written, goes on to `next` as well: the port the world had, so the
    // recorder and the trace still hear every report.
    void pass_on_to(std::unique_ptr<AnalyticsPort> next) { next_ = std::move(next); }

    void send(AnalyticsReport report) override;

private:
    DataFolder& folder_;
    std::string file_name_;
    std::unique_ptr<AnalyticsPort> next_;
    bool warned_ = false;
};

} // namespace engine

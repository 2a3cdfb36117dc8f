// Analytics reports: their JSON line form, the JSON lines file and the recorder.
#include "engine/services/analytics.h"

#include <nlohmann/json.hpp>

#include "engine/io/data_folder.h"
#include "engine/run/log.h"

namespace engine {

std::string analytics_json_line(const AnalyticsReport& report) {
    nlohmann::ordered_json line;
    if (report.kind == AnalyticsReport::Kind::game_started) {
        line["kind"] = "game_started";
    } else {
        line["kind"] = "game_finished";
        line["completed"] = report.completed;
        line["score"] = report.score;
    }
    line["level"] = report.level;
    return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

JsonLinesAnalytics::JsonLinesAnalytics(DataFolder& folder, std::string file_name)
    : folder_(folder), file_name_(std::move(file_name)) {}

void JsonLinesAnalytics::game_started(std::string level_text) {
    append({AnalyticsReport::Kind::game_started, false, 0, std::move(level_text)});
}

void JsonLinesAnalytics::game_finished(bool completed, int score, std::string level_text) {
    append({AnalyticsReport::Kind::game_finished, completed, score, std::move(level_text)});
}

void JsonLinesAnalytics::append(const AnalyticsReport& report) {
    const IoResult added = folder_.append_line(file_name_, analytics_json_line(report));
    if (!added)
        log_warning("analytics: report dropped: " + added.message);
}

void RecordingAnalytics::game_started(std::string level_text) {
    record({AnalyticsReport::Kind::game_started, false, 0, std::move(level_text)});
}

void RecordingAnalytics::game_finished(bool completed, int score, std::string level_text) {
    record({AnalyticsReport::Kind::game_finished, completed, score, std::move(level_text)});
}

void RecordingAnalytics::record(AnalyticsReport report) {
    reports_.push_back(std::move(report));
    if (listener_)
        listener_(reports_.back());
}

} // namespace engine

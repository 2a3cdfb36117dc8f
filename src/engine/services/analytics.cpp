// Analytics reports: their JSON line form and the JSON lines file.
#include "engine/services/analytics.h"

#include <nlohmann/json.hpp>

#include "engine/io/data_folder.h"
#include "engine/run/log.h"

namespace engine {

std::string analytics_json_line(const AnalyticsReport& report) {
    nlohmann::ordered_json line;
    line["kind"] = report.name;
    for (const AnalyticsField& field : report.fields)
        std::visit([&](const auto& value) { line[field.name] = value; }, field.value);
    return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

JsonLinesAnalytics::JsonLinesAnalytics(DataFolder& folder, std::string file_name)
    : folder_(folder), file_name_(std::move(file_name)) {}

void JsonLinesAnalytics::send(AnalyticsReport report) {
    const std::string line = analytics_json_line(report);
    // The others hear it first, so in the trace a warning about the file follows its report.
    if (next_)
        next_->send(std::move(report));
    const IoResult added = folder_.append_line(file_name_, line);
    // A folder another game holds was told of once, when this game started.
    if (!added && !warned_ && !folder_.in_use_elsewhere()) {
        // Once is enough: a full or read-only disk would otherwise fill the log with the same line.
        warned_ = true;
        log_warning("analytics: report dropped: " + added.message +
                    " (later reports that cannot be written are dropped without a word)");
    }
}

} // namespace engine

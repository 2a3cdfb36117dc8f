// RecordingAnalytics: keeping reports and telling the listener.
#include "engine/headless/recording_analytics.h"

namespace engine {

void RecordingAnalytics::send(AnalyticsReport report) {
    reports_.push(std::move(report));
    if (listener_)
        listener_(reports_.back());
}

} // namespace engine

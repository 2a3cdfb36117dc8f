// RecordingAnalytics: keeping reports and telling the listener.
#include "engine/headless/recording_analytics.h"

#include "engine/headless/recent_window.h"

namespace engine {

void RecordingAnalytics::send(AnalyticsReport report) {
    keep_recent(reports_, std::move(report));
    if (listener_)
        listener_(reports_.back());
}

} // namespace engine

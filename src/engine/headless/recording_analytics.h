// RecordingAnalytics: the headless analytics port, keeping the newest reports for tests.
#pragma once

#include <functional>
#include <utility>

#include "engine/headless/recent_window.h"
#include "engine/services/analytics.h"

namespace engine {

// Keeps the newest kRecentWindow reports in order, so a long run stays small; the listener, if set,
// hears every report as it arrives.
class RecordingAnalytics final : public AnalyticsPort {
public:
    using Listener = std::function<void(const AnalyticsReport&)>;

    void send(AnalyticsReport report) override;

    const RecentRing<AnalyticsReport>& reports() const { return reports_; }
    void clear() { reports_.clear(); }
    void set_listener(Listener listener) { listener_ = std::move(listener); }

private:
    RecentRing<AnalyticsReport> reports_;
    Listener listener_;
};

} // namespace engine

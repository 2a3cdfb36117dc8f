// RecordingAnalytics: the headless analytics port, keeping every report for tests and the trace.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "engine/services/analytics.h"

namespace engine {

// Keeps every report in order; the listener, if set, hears each report as it arrives.
class RecordingAnalytics final : public AnalyticsPort {
public:
    using Listener = std::function<void(const AnalyticsReport&)>;

    void send(AnalyticsReport report) override;

    const std::vector<AnalyticsReport>& reports() const { return reports_; }
    void clear() { reports_.clear(); }
    void set_listener(Listener listener) { listener_ = std::move(listener); }

private:
    std::vector<AnalyticsReport> reports_;
    Listener listener_;
};

} // namespace engine

// Named delayed calls.
#include "engine/run/delayed_calls.h"

#include <algorithm>

#include "engine/run/time.h"

namespace engine {

// Keeps named calls in a list and runs those whose game time has come. Adding stamps a call with
// its due time and the current frame; cancelling only marks it. The run, made once per frame,
// collects the due calls by id, runs them in order and erases the marked ones last.
void DelayedCalls::add(Behaviour& owner, std::string name, float delay, float period,
                       std::function<void()> call) {
    calls_.push_back({next_id_++, &owner, std::move(name), time_.time() + std::max(0.0f, delay), period,
                      time_.frames_begun(), std::move(call)});
}

void DelayedCalls::cancel(const Behaviour& owner, std::string_view name) {
    for (auto& c : calls_)
        if (c.owner == &owner && (name.empty() || c.name == name))
            c.cancelled = true;
}

bool DelayedCalls::pending(const Behaviour& owner, std::string_view name) const {
    return std::any_of(calls_.begin(), calls_.end(), [&](const Call& c) {
        return !c.cancelled && c.owner == &owner && (name.empty() || c.name == name);
    });
}

void DelayedCalls::run_due() {
    const double now = time_.time();
    const uint64_t frame = time_.frames_begun();
    std::vector<uint64_t> due_ids;
    std::vector<std::pair<double, uint64_t>> order;
    for (const auto& c : calls_)
        if (!c.cancelled && c.frame < frame && c.due <= now)
            order.emplace_back(c.due, c.id);
    std::sort(order.begin(), order.end());
    for (const auto& [due, id] : order) {
        // Look the call up again each time: an earlier call may have cancelled or added calls.
        auto it = std::find_if(calls_.begin(), calls_.end(), [id = id](const Call& c) { return c.id == id; });
        if (it == calls_.end() || it->cancelled)
            continue;
        // Copied out because the call may add others, and a growing vector would move the entry
        // behind `it`.
        auto call = it->call;
        if (it->period > 0.0f) {
            // Moved on before the call runs, so a call that cancels its own name also stops its
            // repeats. With due 1.0 and period 0.5, a run at 1.2 sets 1.5; a run at 1.7 would find
            // 1.5 already past and set 2.2.
            it->due += it->period;
            if (it->due <= now)
                it->due = now + it->period; // never run a backlog in one frame
            it->frame = frame;
        } else {
            it->cancelled = true;
        }
        call();
    }
    std::erase_if(calls_, [](const Call& c) { return c.cancelled; });
}

} // namespace engine

// UpdateSteps: the game-time step of each update walk, kept for the components asleep in it.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <iterator>

#include "engine/run/invariant.h"

namespace engine {

// The steps of the update walks [walks().first, walks().end) as runs of equal steps, oldest
// first. The walks are numbered from 0, the scene's first.
class UpdateSteps {
public:
    // Walks begun so far: the walk under way counts once its step is recorded.
    uint64_t walks() const { return walks_; }
    // Runs of equal steps held; a fixed frame step makes one run however long it lasts.
    size_t runs() const { return runs_.size(); }

    // The step of the walk about to begin. Steps that differ in a single bit start a new run.
    void record(float step) {
        if (runs_.empty() || std::bit_cast<uint32_t>(runs_.back().step) != std::bit_cast<uint32_t>(step))
            runs_.push_back({step, walks_});
        ++walks_;
    }
    // Lets go of the steps of walks before `walk`; the last walk's step is always kept.
    void forget_before(uint64_t walk) {
        while (runs_.size() > 1 && runs_[1].first <= walk)
            runs_.pop_front();
    }

    // Calls add(step, walks) for each run of equal steps among the walks [first, end), oldest
    // first. Those walks must not have been let go of.
    template <class Add>
    void for_each(uint64_t first, uint64_t end, Add&& add) const {
        if (first >= end)
            return;
        ENGINE_INVARIANT(!runs_.empty() && runs_.front().first <= first && end <= walks_,
                         "missed update steps asked for walks already let go of");
        auto run = std::upper_bound(runs_.begin(), runs_.end(), first,
                                    [](uint64_t walk, const Run& r) { return walk < r.first; });
        for (--run; run != runs_.end() && run->first < end; ++run) {
            const uint64_t run_end = std::next(run) != runs_.end() ? std::next(run)->first : walks_;
            add(run->step, std::min(run_end, end) - std::max(run->first, first));
        }
    }

private:
    struct Run {
        float step;
        uint64_t first; // the first walk of the run; it lasts until the next run's first
    };
    std::deque<Run> runs_;
    uint64_t walks_ = 0;
};

// The walks a sleeping component has missed (see Component::sleep_updates), with their steps.
class MissedUpdates {
public:
    MissedUpdates() = default;
    MissedUpdates(const UpdateSteps& steps, uint64_t first, uint64_t end)
        : steps_(&steps), first_(first), end_(std::max(first, end)) {}

    uint64_t first() const { return first_; }
    uint64_t end() const { return end_; }
    uint64_t count() const { return end_ - first_; }
    bool empty() const { return first_ == end_; }
    // The walks from `walk` on.
    MissedUpdates since(uint64_t walk) const {
        MissedUpdates later = *this;
        later.first_ = std::clamp(walk, first_, end_);
        return later;
    }
    // Calls add(step, walks) for each run of walks with the same step, oldest first.
    template <class Add>
    void for_each(Add&& add) const {
        if (steps_)
            steps_->for_each(first_, end_, add);
    }

private:
    const UpdateSteps* steps_ = nullptr;
    uint64_t first_ = 0;
    uint64_t end_ = 0;
};

} // namespace engine

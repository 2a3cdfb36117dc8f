// The table of board states a search has seen, and the sweep back over its swipes, shared by the
// solver and the rating.
#pragma once

#include "level/LevelGridModel.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

namespace level_search {

constexpr std::uint32_t None = std::numeric_limits<std::uint32_t>::max();

inline std::uint64_t KeyOf(const GridState& state) {
    return (static_cast<std::uint64_t>(state.Cell) << LevelGridModel::MaxBalls) | state.Remaining;
}

// Open addressing on 64-bit keys; the search does millions of look-ups, so no node allocation.
class StateIndex {
public:
    StateIndex() { Resize(1 << 12); }

    // The index stored for `key`, or `candidate` after storing it.
    std::uint32_t FindOrAdd(std::uint64_t key, std::uint32_t candidate, bool& added) {
        if ((count_ + 1) * 2 > slots_.size())
            Resize(slots_.size() * 2);
        const std::uint32_t found = Place(key, candidate);
        added = found == candidate;
        if (added)
            ++count_;
        return found;
    }

private:
    struct Slot {
        std::uint64_t Key = 0;
        std::uint32_t Value = None;
    };

    std::uint32_t Place(std::uint64_t key, std::uint32_t value) {
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = Hash(key) & mask;; i = (i + 1) & mask) {
            Slot& slot = slots_[i];
            if (slot.Value == None) {
                slot = {key, value};
                return value;
            }
            if (slot.Key == key)
                return slot.Value;
        }
    }

    void Resize(std::size_t size) {
        std::vector<Slot> old = std::move(slots_);
        slots_.assign(size, Slot{});
        for (const Slot& slot : old)
            if (slot.Value != None)
                Place(slot.Key, slot.Value);
    }

    // The balls left are mixed, the cell is added: most swipes keep the balls and move the cell, so
    // a state's neighbours land in nearby slots, and the table, far larger than a cache, is read
    // where it was read a moment ago.
    static std::size_t Hash(std::uint64_t key) {
        std::uint64_t balls = key & ((std::uint64_t{1} << LevelGridModel::MaxBalls) - 1);
        balls ^= balls >> 33;
        balls *= 0xff51afd7ed558ccdULL;
        balls ^= balls >> 33;
        return static_cast<std::size_t>(balls + (key >> LevelGridModel::MaxBalls));
    }

    std::vector<Slot> slots_;
    std::size_t count_ = 0;
};

// The states of `count` from which some chain of `edges` (from, to) reaches one of `targets`: a walk
// backwards from the targets over the edges turned round, each state met once.
inline std::vector<bool> StatesReaching(std::size_t count,
                                        const std::vector<std::pair<std::uint32_t, std::uint32_t>>& edges,
                                        const std::vector<std::uint32_t>& targets) {
    std::vector<std::uint32_t> start(count + 1, 0);
    for (const auto& edge : edges)
        ++start[edge.second + 1];
    for (std::size_t i = 0; i < count; ++i)
        start[i + 1] += start[i];
    std::vector<std::uint32_t> from(edges.size());
    std::vector<std::uint32_t> fill(start.begin(), start.end() - 1);
    for (const auto& edge : edges)
        from[fill[edge.second]++] = edge.first;

    std::vector<bool> reaches(count, false);
    std::vector<std::uint32_t> frontier;
    for (const std::uint32_t node : targets)
        if (!reaches[node]) {
            reaches[node] = true;
            frontier.push_back(node);
        }
    for (std::size_t next = 0; next < frontier.size(); ++next) {
        const std::uint32_t node = frontier[next];
        for (std::uint32_t e = start[node]; e < start[node + 1]; ++e)
            if (!reaches[from[e]]) {
                reaches[from[e]] = true;
                frontier.push_back(from[e]);
            }
    }
    return reaches;
}

} // namespace level_search

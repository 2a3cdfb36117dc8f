// The table of board states a search has seen, and the sweep back over its swipes, shared by the
// solver and the rating.
#pragma once

#include "level/LevelGridModel.h"

#include <array>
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

// A buffer a search fills and empties, kept by the thread between searches. The level tool and the
// generator run thousands of searches in a row, and memory fresh from the system costs the kernel a
// page fault every 4 KiB on first touch: a quarter of a large search's time. A search takes an
// empty buffer that keeps its room and gives it back when done; buffers are taken and given back in
// the same order every search, so each finds the one it had. One that grew past MaxKeptBytes is
// freed instead, so a thread keeps no more than its usual searches need.
template <typename T>
class Reused {
public:
    Reused() {
        std::vector<std::vector<T>>& shelf = Shelf();
        if (!shelf.empty()) {
            items_ = std::move(shelf.back());
            shelf.pop_back();
        }
    }
    ~Reused() {
        std::vector<std::vector<T>>& shelf = Shelf();
        if (items_.capacity() * sizeof(T) > MaxKeptBytes || shelf.size() >= MaxKept)
            return;
        items_.clear();
        shelf.push_back(std::move(items_));
    }
    Reused(const Reused&) = delete;
    Reused& operator=(const Reused&) = delete;

    std::vector<T>& operator*() { return items_; }
    std::vector<T>* operator->() { return &items_; }
    const std::vector<T>& operator*() const { return items_; }
    const std::vector<T>* operator->() const { return &items_; }

    static constexpr std::size_t MaxKeptBytes = std::size_t{256} << 20;
    static constexpr std::size_t MaxKept = 16;

private:
    static std::vector<std::vector<T>>& Shelf() {
        thread_local std::vector<std::vector<T>> shelf;
        return shelf;
    }

    std::vector<T> items_;
};

// Open addressing on 64-bit keys; the search does millions of look-ups, so no node allocation.
class KeyTable {
public:
    KeyTable() { Resize(1 << 4); }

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

    std::size_t Size() const { return count_; }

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
    // a state's neighbours land in nearby slots.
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

// The states seen, by the balls left and then the cell. A board's states share few sets of balls
// left (a swipe that merges nothing keeps them), so each set gets a row with a slot for every cell a
// slide can end on (in front of a wall, a ball or an obstacle, on a ball or a switch) holding its
// states' indices: a look-up is one read in a row the state's neighbours share, with no probing.
// Boards whose states spread over many sets with few states each would make the rows mostly
// empty; once the rows would outgrow the states many times over, every state moves into a KeyTable.
// A cell no slide ends on (a start part way through a level) is kept in the KeyTable from the first.
class StateIndex {
public:
    explicit StateIndex(const LevelGridModel& model, std::size_t slotsAlwaysKept = SlotsAlwaysKept)
        : slotsAlwaysKept_(slotsAlwaysKept) {
        const auto cells = static_cast<std::size_t>(model.CellCount());
        slotOf_.assign(cells, None);
        auto keep = [this](int cell) {
            if (cell >= 0 && slotOf_[static_cast<std::size_t>(cell)] == None) {
                slotOf_[static_cast<std::size_t>(cell)] = static_cast<std::uint32_t>(cellOf_.size());
                cellOf_.push_back(static_cast<std::uint32_t>(cell));
            }
        };
        for (int cell = 0; cell < static_cast<int>(cells); ++cell) {
            using Content = LevelGridModel::Content;
            const Content content = model.ContentAt(cell);
            if (content == Content::Outside || content == Content::Wall || content == Content::Obstacle)
                continue; // no ball stands there, so no slide starts there
            if (content == Content::Ball || content == Content::Switch)
                keep(cell);
            for (const LevelDirection direction : AllLevelDirections)
                keep(model.HopFrom(cell, direction).Before);
        }
        width_ = cellOf_.empty() ? 1 : cellOf_.size();
    }

    // The index stored for `key` (KeyOf), or `candidate` after storing it.
    std::uint32_t FindOrAdd(std::uint64_t key, std::uint32_t candidate, bool& added) {
        const auto cell = static_cast<std::size_t>(key >> LevelGridModel::MaxBalls);
        const std::uint32_t slot = cell < slotOf_.size() ? slotOf_[cell] : None;
        if (spilled_ || slot == None)
            return Counted(spill_.FindOrAdd(key, candidate, added), added);
        // The rows of the last two sets met are at hand: a state's swipes that merge nothing stay in
        // its set, and one that merges goes to another, so most look-ups find their row here.
        const std::uint64_t balls = key & BallsMask;
        std::size_t way = 0;
        if (recent_[0].Row == None || recent_[0].Balls != balls) {
            way = 1;
            if (recent_[1].Row == None || recent_[1].Balls != balls) {
                bool newSet = false;
                const auto row = static_cast<std::uint32_t>(setBalls_.size());
                const std::uint32_t found = sets_.FindOrAdd(balls, row, newSet);
                if (newSet && !AddRow(balls)) {
                    Spill();
                    return Counted(spill_.FindOrAdd(key, candidate, added), added);
                }
                recent_[1] = recent_[0];
                recent_[0] = {balls, found};
                way = 0;
            }
        }
        std::uint32_t& entry = (*rows_)[recent_[way].Row * width_ + slot];
        added = entry == None;
        if (added)
            entry = candidate;
        return Counted(entry, added);
    }

    // Whether the rows were given up for a KeyTable (for tests of both ways).
    bool Spilled() const { return spilled_; }

    // Row slots the table keeps before it weighs them against the states: a small board never spills
    // (tests give a smaller figure to see the table give its rows up).
    static constexpr std::size_t SlotsAlwaysKept = std::size_t{1} << 20;
    // Empty slots a state may bring with it before the rows are given up.
    static constexpr std::size_t SlotsPerState = 16;

private:
    static constexpr std::uint64_t BallsMask = (std::uint64_t{1} << LevelGridModel::MaxBalls) - 1;

    std::uint32_t Counted(std::uint32_t found, bool added) {
        count_ += added ? 1 : 0;
        return found;
    }

    // Adds the row of a set of balls left; false when the rows would be too sparse to keep.
    bool AddRow(std::uint64_t balls) {
        const std::size_t size = rows_->size() + width_;
        if (size > slotsAlwaysKept_ && size > SlotsPerState * count_)
            return false;
        rows_->resize(size, None);
        setBalls_.push_back(balls);
        return true;
    }

    void Spill() {
        spilled_ = true;
        bool added = false;
        for (std::size_t row = 0; row < setBalls_.size(); ++row)
            for (std::size_t slot = 0; slot < cellOf_.size(); ++slot) {
                const std::uint32_t value = (*rows_)[row * width_ + slot];
                if (value != None)
                    spill_.FindOrAdd((static_cast<std::uint64_t>(cellOf_[slot]) << LevelGridModel::MaxBalls) |
                                         setBalls_[row],
                                     value, added);
            }
        rows_->clear();
        setBalls_ = {};
    }

    std::vector<std::uint32_t> slotOf_; // cell → slot in a row, None for cells no slide ends on
    std::vector<std::uint32_t> cellOf_; // slot → cell
    std::size_t width_ = 1;
    std::size_t slotsAlwaysKept_;
    KeyTable sets_;                       // balls left → row
    std::vector<std::uint64_t> setBalls_; // row → balls left
    Reused<std::uint32_t> rows_;
    struct Recent {
        std::uint64_t Balls = 0;
        std::uint32_t Row = None;
    };
    std::array<Recent, 2> recent_{};
    std::size_t count_ = 0;
    bool spilled_ = false;
    KeyTable spill_;
};

// The states of `count` from which a chain of edges reaches one of `targets`, given the edges into
// each state (those into v come from from[start[v]] … from[start[v + 1] - 1]): a walk backwards from
// the targets, each state met once.
inline std::vector<bool> WalkBack(std::size_t count, const std::vector<std::uint32_t>& start,
                                  const std::vector<std::uint32_t>& from,
                                  const std::vector<std::uint32_t>& targets) {
    std::vector<bool> reaches(count, false);
    Reused<std::uint32_t> frontier;
    for (const std::uint32_t node : targets)
        if (!reaches[node]) {
            reaches[node] = true;
            frontier->push_back(node);
        }
    for (std::size_t next = 0; next < frontier->size(); ++next) {
        const std::uint32_t node = (*frontier)[next];
        for (std::uint32_t e = start[node]; e < start[node + 1]; ++e)
            if (!reaches[from[e]]) {
                reaches[from[e]] = true;
                frontier->push_back(from[e]);
            }
    }
    return reaches;
}

// The states of `count` from which some chain of `edges` (from, to) reaches one of `targets`.
inline std::vector<bool> StatesReaching(std::size_t count,
                                        const std::vector<std::pair<std::uint32_t, std::uint32_t>>& edges,
                                        const std::vector<std::uint32_t>& targets) {
    Reused<std::uint32_t> start;
    start->assign(count + 1, 0);
    for (const auto& edge : edges)
        ++(*start)[edge.second + 1];
    for (std::size_t i = 0; i < count; ++i)
        (*start)[i + 1] += (*start)[i];
    Reused<std::uint32_t> from;
    from->resize(edges.size());
    Reused<std::uint32_t> fill;
    fill->assign(start->begin(), start->end() - 1);
    for (const auto& edge : edges)
        (*from)[(*fill)[edge.second]++] = edge.first;
    return WalkBack(count, *start, *from, targets);
}

// The same with the edges listed by the state they leave, as a search makes them: those out of u
// go to to[out[u]] … to[out[u + 1] - 1] (`out` holds count + 1 entries). Half the memory of pairs.
inline std::vector<bool> StatesReaching(std::size_t count, const std::vector<std::uint32_t>& out,
                                        const std::vector<std::uint32_t>& to,
                                        const std::vector<std::uint32_t>& targets) {
    Reused<std::uint32_t> start;
    start->assign(count + 1, 0);
    for (const std::uint32_t v : to)
        ++(*start)[v + 1];
    for (std::size_t i = 0; i < count; ++i)
        (*start)[i + 1] += (*start)[i];
    Reused<std::uint32_t> from;
    from->resize(to.size());
    Reused<std::uint32_t> fill;
    fill->assign(start->begin(), start->end() - 1);
    for (std::size_t u = 0; u < count; ++u)
        for (std::uint32_t e = out[u]; e < out[u + 1]; ++e)
            (*from)[(*fill)[to[e]]++] = static_cast<std::uint32_t>(u);
    return WalkBack(count, *start, *from, targets);
}

} // namespace level_search

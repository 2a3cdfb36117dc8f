// RecentRing: the bounded window of entries each headless recorder keeps.
#pragma once

#include <cstddef>
#include <iterator>
#include <utility>
#include <vector>

namespace engine {

// How many of the newest entries a headless recorder keeps. A headless run may play thousands of
// levels, and keeping every sound, pulse and report grew its memory without end; tests read back a
// few dozen at most, so the window holds far more than any reader asks for.
inline constexpr std::size_t kRecentWindow = 4096;

// The newest `window` entries, oldest first. Once full, a new entry takes the oldest one's slot,
// so adding costs the same however long the run has gone on (erasing from the front of a vector
// moved the whole window at every entry).
template <class T>
class RecentRing {
public:
    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = const T*;
        using reference = const T&;

        const_iterator() = default;
        const_iterator(const RecentRing* ring, std::size_t index) : ring_(ring), index_(index) {}
        reference operator*() const { return (*ring_)[index_]; }
        pointer operator->() const { return &(*ring_)[index_]; }
        const_iterator& operator++() {
            ++index_;
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator before = *this;
            ++index_;
            return before;
        }
        bool operator==(const const_iterator& other) const { return index_ == other.index_; }
        bool operator!=(const const_iterator& other) const { return index_ != other.index_; }

    private:
        const RecentRing* ring_ = nullptr;
        std::size_t index_ = 0;
    };
    using value_type = T;
    using iterator = const_iterator;

    explicit RecentRing(std::size_t window = kRecentWindow) : window_(window == 0 ? 1 : window) {}

    void push(T entry) {
        if (entries_.size() < window_) {
            entries_.push_back(std::move(entry));
            return;
        }
        entries_[oldest_] = std::move(entry);
        oldest_ = (oldest_ + 1) % window_;
    }

    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    // The `index`th entry from the oldest kept.
    const T& operator[](std::size_t index) const { return entries_[(oldest_ + index) % entries_.size()]; }
    const T& back() const { return (*this)[entries_.size() - 1]; }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, entries_.size()}; }
    void clear() {
        entries_.clear();
        oldest_ = 0;
    }
    std::vector<T> to_vector() const { return std::vector<T>(begin(), end()); }

    friend bool operator==(const RecentRing& ring, const std::vector<T>& entries) {
        return ring.to_vector() == entries;
    }

private:
    std::size_t window_;
    std::vector<T> entries_;
    // Where the oldest entry is once the window is full (0 until then).
    std::size_t oldest_ = 0;
};

} // namespace engine

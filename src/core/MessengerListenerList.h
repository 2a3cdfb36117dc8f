// MessengerListenerList: one event's listeners, walked in place by broadcasts while listeners change it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "core/Listener.h"

// A broadcast walks the list itself instead of a copy, and still sees the listeners it started with:
// it walks only the entries that were there when it began (additions go to the end), and a removal
// made while any walk is under way marks its entry with the change count instead of erasing it, so a
// walk that began earlier still calls it and every later walk passes over it. The marked entries are
// erased when the last walk ends. So a broadcast allocates nothing and copies no listener.
class MessengerListenerList {
public:
    // Whether the table has an entry for this name: from the first addition (or an explicit
    // OnListenerAdding) until the list is found empty after a removal.
    bool Exists() const { return exists_; }
    void SetExists(bool exists) { exists_ = exists; }

    // Listeners not removed.
    std::size_t Size() const { return live_; }
    bool Empty() const { return live_ == 0; }
    // The signature of the listeners; only meaningful while not Empty().
    const ListenerSignature& Signature() const { return *signature_; }

    void Append(const AnyListener& listener) {
        if (live_ == 0) {
            signature_ = listener.Signature();
        }
        entries_.push_back(Entry{listener, kLive});
        ++live_;
    }

    // Removes the most recently added listener with the same receiving object and handler; false
    // when there is none.
    bool RemoveLast(const AnyListener& handler) {
        for (std::size_t i = entries_.size(); i-- > 0;) {
            Entry& entry = entries_[i];
            if (entry.removedAt != kLive || !entry.listener.SameHandler(handler)) {
                continue;
            }
            --live_;
            if (walks_ == 0) {
                entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
            } else {
                entry.removedAt = ++changes_;
                marked_ = true;
            }
            return true;
        }
        return false;
    }

    // Calls `call(const AnyListener&)` for each listener, oldest first. `call` may add and remove
    // listeners of this list and broadcast again; an exception it raises ends the walk.
    template <typename Call>
    void Walk(Call&& call) {
        const std::size_t count = entries_.size();
        const std::uint64_t startedAt = changes_;
        const WalkScope scope(*this);
        for (std::size_t i = 0; i < count; ++i) {
            // Indexed afresh each time: a listener added by the previous call may have moved the entries.
            const Entry& entry = entries_[i];
            if (entry.removedAt > startedAt) {
                call(entry.listener);
            }
        }
    }

    // The listeners not removed, oldest first.
    template <typename Visit>
    void ForEachLive(Visit&& visit) const {
        for (const Entry& entry : entries_) {
            if (entry.removedAt == kLive) {
                visit(entry.listener);
            }
        }
    }

private:
    static constexpr std::uint64_t kLive = std::numeric_limits<std::uint64_t>::max();

    struct Entry {
        AnyListener listener;
        // The change count at which it was removed during a walk; kLive while registered.
        std::uint64_t removedAt;
    };

    class WalkScope {
    public:
        explicit WalkScope(MessengerListenerList& list) : list_(list) { ++list_.walks_; }
        WalkScope(const WalkScope&) = delete;
        WalkScope& operator=(const WalkScope&) = delete;
        ~WalkScope() {
            if (--list_.walks_ == 0 && list_.marked_) {
                std::erase_if(list_.entries_, [](const Entry& entry) { return entry.removedAt != kLive; });
                list_.marked_ = false;
            }
        }

    private:
        MessengerListenerList& list_;
    };

    std::vector<Entry> entries_;
    std::optional<ListenerSignature> signature_;
    std::uint64_t changes_ = 0;
    std::size_t live_ = 0;
    int walks_ = 0;
    bool marked_ = false;
    bool exists_ = false;
};

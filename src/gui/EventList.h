// EventList: an ordered list of argument-less callbacks that scene data binds to a moment.
#pragma once

#include <functional>
#include <utility>
#include <vector>

// Callbacks run in the order they were added. A callback may add to the list it runs from: the list
// is copied first, so the addition runs from the next call on.
class EventList {
public:
    void AddListener(std::function<void()> callback) { callbacks_.push_back(std::move(callback)); }
    void RemoveAllListeners() { callbacks_.clear(); }
    size_t Count() const { return callbacks_.size(); }

    void Invoke() const {
        const auto callbacks = callbacks_;
        for (const auto& callback : callbacks)
            if (callback)
                callback();
    }

private:
    std::vector<std::function<void()>> callbacks_;
};

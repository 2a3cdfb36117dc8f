// keep_recent: the bounded window of entries each headless recorder keeps.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace engine {

// How many of the newest entries a headless recorder keeps. A headless run may play thousands of
// levels, and keeping every sound, pulse and report grew its memory without end; tests read back a
// few dozen at most, so the window holds far more than any reader asks for.
inline constexpr std::size_t kRecentWindow = 4096;

// Appends `entry` and drops the oldest entries beyond `window`, so `entries` stays the newest ones
// in the order they came.
template <class T>
void keep_recent(std::vector<T>& entries, T entry, std::size_t window = kRecentWindow) {
    entries.push_back(std::move(entry));
    if (entries.size() > window)
        entries.erase(entries.begin(), entries.end() - static_cast<std::ptrdiff_t>(window));
}

} // namespace engine

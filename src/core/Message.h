// Message: the names of the events carried by the Messenger bus.
#pragma once

#include <string_view>

struct Message {
    // (GameState new state, GameState old state), sent while the state still reads the old value.
    static constexpr std::string_view PreGameStateChange = "PreGameStateChange";
    // (GameState new state, GameState previous state), sent once the state has changed.
    static constexpr std::string_view PostGameStateChange = "PostGameStateChange";
    // Reserved: nothing sends or listens to it yet.
    static constexpr std::string_view GUIPanelChange = "GUIPanelChange";
    // Reserved: nothing sends or listens to it yet.
    static constexpr std::string_view OnLevelStateChange = "OnLevelStateChange";
    // (int value of the moving ball after the merge), sent on every merge.
    static constexpr std::string_view OnBallMerged = "OnBallMerged";
};

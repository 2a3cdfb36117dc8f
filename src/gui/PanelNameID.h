// PanelNameID: the identifiers under which the panel system finds the interface's panels.
#pragma once

#include <cstdint>
#include <string>

// Stored as a 32-bit signed integer; controls bound in scene data pass the numbers. Menu is the
// root of the navigation history.
enum class PanelNameID : std::int32_t {
    Menu = 0,
    Settings = 1,
    Gameplay = 2,
    GameoverWin = 3,
    GameoverLose = 4,
    Pause = 5,
};

// The enumerator's name ("Menu", "GameoverWin"), as log lines and the trace print it; a value
// outside the enumeration prints as its number.
std::string PanelNameIDName(PanelNameID id);

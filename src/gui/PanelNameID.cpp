// PanelNameID: printable names of the panel identifiers.
#include "gui/PanelNameID.h"

std::string PanelNameIDName(PanelNameID id) {
    switch (id) {
        case PanelNameID::Menu:
            return "Menu";
        case PanelNameID::Settings:
            return "Settings";
        case PanelNameID::Gameplay:
            return "Gameplay";
        case PanelNameID::GameoverWin:
            return "GameoverWin";
        case PanelNameID::GameoverLose:
            return "GameoverLose";
        case PanelNameID::Pause:
            return "Pause";
    }
    // The enum's fixed underlying type lets it hold any 32-bit value, so a number bound in scene
    // data, such as 7, can match no case and comes out as "7".
    return std::to_string(static_cast<std::int32_t>(id));
}

// GuiLevelsPanel: the title screen's Levels grid: the levels reached, each with its best stars and
// swipes, any of them played again with a tap.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"

namespace engine {
class SceneObject;
class UIText;
} // namespace engine

// Lives in the menu's view. The grid has a cell for every level of the level list, made with the
// interface; opening it shows the cells of the levels reached (every one up to the player's own
// level, all of them once the list has come round) and fills in what the stars file holds for each.
// A cell's button is labelled "Level N"; pressing it plays that level (GameManager::PlayLevel).
class GuiLevelsPanel : public engine::Behaviour {
public:
    struct Cell {
        engine::Ref<engine::SceneObject> Root;
        engine::Ref<engine::UIText> Stars;
        engine::Ref<engine::UIText> Swipes;
    };

    // The overlay: a dim that catches presses, the card, the grid and its Close button.
    engine::Ref<engine::SceneObject> Overlay;
    std::vector<Cell> Cells;

    void Open();
    void Close();
    // Plays the level at `index` of the list, when it is reached; closes the grid.
    void Choose(std::int32_t index);
    bool IsOpen() const;
    // How many levels of the list the player has reached.
    static std::int32_t LevelsReached();
    // "★★☆" for 2 of 3, "☆☆☆" for a level not won yet.
    static std::string StarsCaption(std::int32_t stars);

protected:
    void on_update() override;

private:
    void Fill();
};

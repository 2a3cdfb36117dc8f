// LevelNumberLabel: a text that always shows "Level N" for the level in play.
#pragma once

#include <cstdint>

#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"

namespace engine {
class UIText;
}

// The HUD's caption: follows the player's level each frame (writing only when it changes), except
// during the win card, which still belongs to the level just won.
class LevelNumberLabel : public engine::Behaviour {
public:
    engine::Ref<engine::UIText> Text;

protected:
    void on_enable() override { Refresh(); }
    void on_update() override { Refresh(); }

private:
    void Refresh();

    std::int32_t _shown = -1;
};

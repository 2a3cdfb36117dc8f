// DirectionSwitch: the look of a direction switch; the ball itself turns when it meets the switch's tag.
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace engine {
class MeshRenderer;
}

class DirectionSwitch : public engine::Component {
public:
    // The switch's mesh, with at least two material slots: the pad and the arrow.
    engine::Ref<engine::MeshRenderer> Renderer;

protected:
    // The arrow slot takes the configured switch material, so every switch scrolls together.
    void on_create() override;
};

// AdHelper: one pass of scale pulses over a list of objects, one after the other.
#pragma once

#include <vector>

#include "engine/run/routine.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"

namespace engine {
class SceneObject;
}

// Starts by itself at creation. Each pulse scales one object towards ScaleTo over HighhlightTime
// seconds of game time, shaped by GameplayConfiguration::AdHighlightAnimCurve (a curve that
// returns to 0 leaves the object at its starting scale).
class AdHelper : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::SceneObject>> HighlightSequence;
    float ScaleTo = 1.15f;
    float HighhlightTime = 0.5f;
    float StartOffset = 0.0f;

protected:
    void on_create() override;

private:
    engine::Routine Highlight();
};

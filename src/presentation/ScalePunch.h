// ScalePunch: a quick swell of an object's scale that settles back to its size.
#pragma once

#include "engine/scene/behaviour.h"

// Over `Duration` seconds of game time the local scale rises by up to `Amount` and comes back to
// exactly 1 (on every axis), then the component disables itself. Punch restarts it.
class ScalePunch : public engine::Behaviour {
public:
    float Amount = 0.3f;
    float Duration = 0.35f;

    void Punch(float amount, float duration);
    // The scale for a punch `elapsed` seconds in.
    static float ScaleAt(float elapsed, float amount, float duration);

protected:
    void on_update() override;

private:
    float _elapsed = 0.0f;
};

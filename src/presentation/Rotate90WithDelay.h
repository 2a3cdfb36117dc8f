// Rotate90WithDelay: turns its object a quarter turn about its own vertical axis at a steady pace.
#pragma once

#include "engine/scene/behaviour.h"

// The first turn comes 0.5 s of game time after creation, then one every `Delay` seconds (a
// `Delay` of 0 or less gives the first turn only). Clockwise seen from above: about the object's
// own up axis; otherwise about its down axis. Turning stops for good once the component is
// disabled, as its repeated call belongs to it.
class Rotate90WithDelay : public engine::Behaviour {
public:
    float Delay = 1.0f;
    bool Clockwise = true;

protected:
    void on_create() override;

private:
    void Rotate();
};

// BehaviourExtensions: the delayed call, a routine owned by a behaviour that runs a callback once.
#pragma once

#include <functional>

#include "engine/run/routine.h"

namespace engine {
class Behaviour;
}

class BehaviourExtensions {
public:
    // Runs `theDelegate` once after `time` seconds of scaled game time (a time scale of 0 holds the
    // wait). Never during this call, even for 0 seconds: at the earliest in the next frame's routine
    // phase. The wait belongs to `me`: deactivating or destroying its object first means the
    // callback never runs.
    static void Invoke(engine::Behaviour& me, std::function<void()> theDelegate, float time);

private:
    // Takes its arguments by value: they live in the routine's frame for the whole wait.
    static engine::Routine ExecuteAfterTime(std::function<void()> theDelegate, float delay);
};

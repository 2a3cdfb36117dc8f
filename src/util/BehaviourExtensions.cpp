// BehaviourExtensions: the delayed call as a routine.
#include "util/BehaviourExtensions.h"

#include <utility>

#include "engine/scene/behaviour.h"

// Passes a coroutine to the behaviour, which waits out the delay and then calls the callback,
// moved along so the routine owns it.
void BehaviourExtensions::Invoke(engine::Behaviour& me, std::function<void()> theDelegate, float time) {
    me.start_routine(ExecuteAfterTime(std::move(theDelegate), time));
}

engine::Routine BehaviourExtensions::ExecuteAfterTime(std::function<void()> theDelegate, float delay) {
    co_await engine::wait_seconds(delay);
    theDelegate();
}

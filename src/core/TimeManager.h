// TimeManager: restores the normal time scale at start and changes it, at once or smoothly.
#pragma once

#include "core/SingletonBehaviour.h"

// The physics fixed step follows the time scale, so rigid bodies take as many steps per second
// of unscaled time whatever the scale: fixed step = the default step × scale.
class TimeManager : public SingletonBehaviour<TimeManager> {
public:
    // `target` at once when `time` is 0; otherwise eased from the current scale to `target` over
    // `time` seconds of unscaled time, so the change goes on even while the scale is 0. A change
    // still running is dropped where it stands and this one starts from there.
    void SetTimeScale(float target, float time);

protected:
    void on_create() override;
    void on_start() override;

private:
    // One step of a smooth change. A scale of exactly 0 keeps the default fixed step, so the
    // physics is ready to run as soon as time moves again.
    void ApplyTweenedScale(float scale);

    // The fixed step in force when the manager started.
    float _defaultFixedDeltaTime = 0.0f;
};

// OnceInSeconds: a rate limiter that answers true at most once per period.
#pragma once

class OnceInSeconds {
public:
    // `scaledTime` chooses the clock: game time (true) or unscaled time (false).
    explicit OnceInSeconds(float seconds, bool scaledTime = true)
        : _seconds(seconds), _scaledTime(scaledTime) {}

    // True when the action may run now (the first call, or `seconds` or more since the last true
    // answer), and then a new period starts; false leaves everything as it was.
    bool Check();
    // A Check whose answer is discarded: starts a new period unless one is running.
    void Reset() { Check(); }

private:
    float _seconds;
    // Clock reading at the last true answer; 0 means never answered, so an answer given while
    // the clock reads exactly 0 does not start a period.
    float _lastTimeAsked = 0.0f;
    bool _scaledTime;
};

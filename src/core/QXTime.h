// QXTime: a stamp on the game-time clock, held by value, with tests against the current game time.
#pragma once

class QXTime {
public:
    // The stamp itself, in seconds of game time.
    operator float() const { return _time; }

    // `time` is an absolute game-time value: the caller adds any delay itself.
    void Set(float time) { _time = time; }
    // True once game time has reached the stamp; also true for a stamp that is not set.
    bool Passed() const;
    // Game time minus the stamp; negative infinity when the stamp is not set.
    float TimeFromNow() const;
    // Stamps at or below 0 count as not set.
    bool IsSet() const { return _time > 0.0f; }
    void Reset() { _time = -1.0f; }

private:
    // A fresh stamp reads 0: not set, like a reset one.
    float _time = 0.0f;
};

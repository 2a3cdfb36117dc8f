// OneShotMixer: sums the one-shot clips that are playing into one mono stream.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/services/audio.h"

namespace desktop {

// Not thread safe: the audio device locks around `play` and `mix`.
class OneShotMixer {
public:
    explicit OneShotMixer(int output_rate, size_t max_voices = 32);

    // Starts `clip` at `volume`; clips at other rates are resampled. With every voice busy, the one
    // nearest its end gives way. Empty clips and silent volumes are ignored.
    void play(const engine::AudioClipPtr& clip, float volume);
    // Writes the next `frames` samples, overlapping voices added together and kept within [-1, 1]
    // by a soft limiter that leaves quiet sound untouched.
    void mix(float* out, size_t frames);
    size_t voices() const { return voices_.size(); }

    // The limiter: the identity up to 0.75, then a smooth bend that never reaches 1.
    static float limit(float sample);

private:
    struct Voice {
        engine::AudioClipPtr clip;
        double position = 0.0; // in the clip's samples
        double step = 1.0;     // clip samples per output sample
        float volume = 1.0f;
    };
    int output_rate_;
    size_t max_voices_;
    std::vector<Voice> voices_;
};

} // namespace desktop

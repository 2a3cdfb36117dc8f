// A sound clip as the game keeps it: a name, a sample rate and mono float samples in [-1, 1].
#pragma once

#include <string>
#include <vector>

// Plain data so that whoever plays it (the engine's one-shot port, the WAV writer, a test) needs
// nothing of the synthesiser. Clips are made once at start-up and shared read-only afterwards.
struct AudioClip {
    std::string name;
    int sample_rate = 44100;
    std::vector<float> samples;

    double duration_seconds() const {
        return sample_rate > 0 ? static_cast<double>(samples.size()) / sample_rate : 0.0;
    }
};

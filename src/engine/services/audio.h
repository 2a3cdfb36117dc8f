// The audio port: one-shot playback of clips, mixed by the frontend.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

// Mono samples in [-1, 1].
struct AudioClip {
    std::string name;
    int sample_rate = 44100;
    std::vector<float> samples;

    float length_seconds() const {
        return sample_rate > 0 ? static_cast<float>(samples.size()) / static_cast<float>(sample_rate) : 0.0f;
    }
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

class AudioPort {
public:
    virtual ~AudioPort() = default;
    // Starts `clip` now; overlapping one-shots play together.
    virtual void play_one_shot(const AudioClipPtr& clip, float volume) = 0;
};

} // namespace engine

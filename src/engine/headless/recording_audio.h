// RecordingAudio: the headless audio port, keeping every one-shot for tests and the trace.
#pragma once

#include <string>
#include <vector>

#include "engine/services/audio.h"

namespace engine {

// Plays nothing.
class RecordingAudio final : public AudioPort {
public:
    struct Played {
        std::string clip;
        float volume;
    };
    void play_one_shot(const AudioClipPtr& clip, float volume) override {
        played_.push_back({clip ? clip->name : std::string(), volume});
    }
    const std::vector<Played>& played() const { return played_; }
    void clear() { played_.clear(); }

private:
    std::vector<Played> played_;
};

} // namespace engine

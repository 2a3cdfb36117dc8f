// RecordingAudio: the headless audio port, keeping the newest one-shots for tests.
#pragma once

#include <string>

#include "engine/headless/recent_window.h"
#include "engine/services/audio.h"

namespace engine {

// Plays nothing; keeps the newest kRecentWindow one-shots, in order, so a long run stays small.
class RecordingAudio final : public AudioPort {
public:
    struct Played {
        std::string clip;
        float volume;
    };
    void play_one_shot(const AudioClipPtr& clip, float volume) override {
        played_.push(Played{clip ? clip->name : std::string(), volume});
    }
    const RecentRing<Played>& played() const { return played_; }
    void clear() { played_.clear(); }

private:
    RecentRing<Played> played_;
};

} // namespace engine

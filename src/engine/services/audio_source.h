// AudioSource: the component one-shot sounds are played on.
#pragma once

#include "engine/scene/component.h"
#include "engine/services/audio.h"

namespace engine {

class AudioSource : public Component {
public:
    float volume() const { return volume_; }
    void set_volume(float volume) { volume_ = volume; }

    // Plays `clip` once at this source's volume times `volume_scale`; one-shots overlap.
    void play_one_shot(const AudioClipPtr& clip, float volume_scale = 1.0f);

private:
    float volume_ = 1.0f;
};

} // namespace engine

// AudioSource.
#include "engine/services/audio_source.h"

#include "engine/run/world.h"

namespace engine {

// Hands a clip to the world's audio port with the two volumes multiplied, unclamped; null plays
// nothing.
void AudioSource::play_one_shot(const AudioClipPtr& clip, float volume_scale) {
    if (!clip)
        return;
    world().audio().play_one_shot(clip, volume_ * volume_scale);
}

} // namespace engine

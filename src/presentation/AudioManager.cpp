// AudioManager: sound effect requests.
#include "presentation/AudioManager.h"

#include <string>

#include "core/GameTrace.h"
#include "engine/services/audio_source.h"

void AudioManager::PlaySfxOneShot(Sound sound) {
    if (!sfxIsOn) return;
    GameTrace::Emit("sound", {{"sound", std::string(SoundName(sound))}});
}

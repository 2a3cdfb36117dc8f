// AudioManager: the scene singleton that plays the game's one-shot sound effects.
#pragma once

#include "core/SingletonBehaviour.h"
#include "engine/scene/ref.h"
#include "presentation/Sound.h"

namespace engine {
class AudioSource;
}

// So far only the entry point the game flow calls: each request is traced ("sound" with the
// sound's name) and nothing is heard yet. Choosing a clip of the sound from the audio
// configuration and playing it on `sfxAS` comes with the audio work.
class AudioManager : public SingletonBehaviour<AudioManager> {
public:
    // Effects are played only while true.
    bool sfxIsOn = true;
    // The source every effect plays on; set by the scene assembly.
    engine::Ref<engine::AudioSource> sfxAS;

    void PlaySfxOneShot(Sound sound);
};

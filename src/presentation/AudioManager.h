// AudioManager: the scene singleton that plays the game's one-shot sound effects.
#pragma once

#include <array>

#include "core/SingletonBehaviour.h"
#include "engine/scene/ref.h"
#include "presentation/Sound.h"

class AudioConfiguration;

namespace engine {
class AudioSource;
}

// Each request picks one clip of its sound from AudioConfiguration at random, never the one the
// same sound played last (when it has two or more), and plays it once on `sfxAS`. One-shots
// overlap, so a merge does not cut off a wall hit still ringing. Every request made while effects
// are on is also traced ("sound", its "name" the sound's), clips or not.
class AudioManager : public SingletonBehaviour<AudioManager> {
public:
    // Scene data; nothing plays music.
    bool musicInOn = false;
    engine::Ref<engine::AudioSource> musicAS;
    float musicVolume = 1.0f;
    // Effects are played only while true.
    bool sfxIsOn = true;
    // The source every effect plays on; set by the scene assembly. Its volume is the effects' volume.
    engine::Ref<engine::AudioSource> sfxAS;
    float sfxVolume = 1.0f;

    // A sound without clips is silent. When the audio configuration cannot be loaded, one error
    // line says why and every effect is silent from then on; the game itself goes on.
    void PlaySfxOneShot(Sound sound);

    // Per sound value, the index of the clip it played last; -1 before its first.
    const std::array<int, 7>& RandomOtherIndexes() const { return _randomOtherIndexes; }

protected:
    void on_create() override;
    // The clips are made here, at the scene's first frame, rather than at the first swipe.
    void on_start() override;

private:
    // The configuration, or nullptr once it has failed to load (reported once).
    const AudioConfiguration* LoadedConfiguration();

    std::array<int, 7> _randomOtherIndexes{};
    bool _configurationFailed = false;
};

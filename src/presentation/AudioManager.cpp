// AudioManager: choosing a clip for each sound request and playing it as a one-shot.
#include "presentation/AudioManager.h"

#include <string>

#include "core/Configuration.h"
#include "core/GameTrace.h"
#include "engine/run/log.h"
#include "engine/services/audio_source.h"
#include "presentation/AudioConfiguration.h"
#include "util/CollectionsExtensions.h"

// A request has to pass the sfxIsOn switch, the range check and the configuration lookup before a
// clip is drawn and played, and failing one of them ends it silently. on_create has to fill the
// remembered indexes before the first request: they start as 0, which would read as clip 0 having
// just played.
void AudioManager::on_create() {
    CollectionsExtensions::FillWith(_randomOtherIndexes, -1);
}

void AudioManager::on_start() {
    LoadedConfiguration();
}

const AudioConfiguration* AudioManager::LoadedConfiguration() {
    if (_configurationFailed)
        return nullptr;
    try {
        return &AudioConfiguration::instance();
    } catch (const ConfigurationError& error) {
        // Later calls now return at the top, so the load is not retried and the error is not
        // logged again for each sound.
        _configurationFailed = true;
        engine::log_error(std::string("AudioManager: sound effects are off: ") + error.what());
        return nullptr;
    }
}

void AudioManager::PlaySfxOneShot(Sound sound) {
    if (!sfxIsOn)
        return;
    GameTrace::Emit("sound", {{"name", std::string(SoundName(sound))}});

    // Value 7 fits the asset's twenty slots but not the seven remembered indexes, so it ends here.
    const int index = static_cast<int>(sound);
    // Only the game's own sounds have a remembered clip; a value cast from elsewhere plays nothing.
    if (index < 0 || index >= static_cast<int>(_randomOtherIndexes.size()))
        return;
    const AudioConfiguration* configuration = LoadedConfiguration();
    if (!configuration)
        return;
    const AudioConfiguration::ClipArray* clips = configuration->GetSoundArray(index);
    if (!clips || clips->empty())
        return;

    // The remembered index goes in as the clip to avoid: with three clips and 1 remembered, the
    // draw is between 0 and 2.
    const AudioClipPtr clip = CollectionsExtensions::RandomOtherElement(*clips, _randomOtherIndexes[index]);
    if (engine::AudioSource* source = sfxAS.get())
        source->play_one_shot(clip, 1.0f);
}

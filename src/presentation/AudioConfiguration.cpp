// AudioConfiguration: reading the recipes, synthesising the clips once, and exporting them as WAV files.
#include "presentation/AudioConfiguration.h"

#include <iostream>
#include <map>
#include <string>
#include <utility>

#include "core/ConfigurationReader.h"
#include "presentation/SoundExport.h"
#include "presentation/SoundSynth.h"

// Turns checked sound recipes into playable clips and sorts them into numbered slots that callers
// reach through one index lookup. Loading runs from FromJson, which checks the document, to
// FromData, which synthesises each clip once and then fills the slots by clip name. Both slot
// lookups share this switch, so a slot added to the class is reachable only once it has a case
// here. ExportSounds takes a separate path: it reads the same recipe file directly and writes the
// clips out without building the asset.
const AudioConfiguration::ClipArray* AudioConfiguration::GetSoundArray(int soundIndex) const {
    switch (soundIndex) {
        case 0:
            return &_clipsArray_0;
        case 1:
            return &_clipsArray_1;
        case 2:
            return &_clipsArray_2;
        case 3:
            return &_clipsArray_3;
        case 4:
            return &_clipsArray_4;
        case 5:
            return &_clipsArray_5;
        case 6:
            return &_clipsArray_6;
        case 7:
            return &_clipsArray_7;
        case 8:
            return &_clipsArray_8;
        case 9:
            return &_clipsArray_9;
        case 10:
            return &_clipsArray_10;
        case 11:
            return &_clipsArray_11;
        case 12:
            return &_clipsArray_12;
        case 13:
            return &_clipsArray_13;
        case 14:
            return &_clipsArray_14;
        case 15:
            return &_clipsArray_15;
        case 16:
            return &_clipsArray_16;
        case 17:
            return &_clipsArray_17;
        case 18:
            return &_clipsArray_18;
        case 19:
            return &_clipsArray_19;
        default:
            return nullptr;
    }
}

// This object is not const, so casting away the const that the other overload added is well
// defined. An index outside the slots still gives nullptr.
AudioConfiguration::ClipArray* AudioConfiguration::GetSoundArray(int soundIndex) {
    return const_cast<ClipArray*>(std::as_const(*this).GetSoundArray(soundIndex));
}

// Clips come out of synthesis keyed by name, and slots copy the pointers, so a name listed in two
// slots yields the same clip twice.
AudioConfiguration AudioConfiguration::FromData(AudioConfigurationData data) {
    AudioConfiguration configuration;
    const std::map<std::string, AudioClipPtr> clips = synthesize_clips(data);
    for (int slot = 0; slot < kAudioClipArrayCount; ++slot) {
        // Dereferenced without a test, which holds only while kAudioClipArrayCount stays within
        // the switch's cases.
        ClipArray& array = *configuration.GetSoundArray(slot);
        for (const std::string& name : data.clip_arrays[static_cast<std::size_t>(slot)]) {
            // The parser admits only names that "Clips" defines; data built in code may not.
            if (const auto it = clips.find(name); it != clips.end())
                array.push_back(it->second);
        }
    }
    // Moved last, because the loop above still reads the slot names from `data`.
    configuration.Recipes = std::move(data);
    return configuration;
}

AudioConfiguration AudioConfiguration::FromJson(ConfigurationReader& reader) {
    // The recipes have checks of their own (every key, range and clip name), made by a reader of
    // their nested objects over the same document.
    return FromData(read_audio_configuration(reader.Document(), reader.File()));
}

int ExportSounds(const std::filesystem::path& assets_dir, const std::filesystem::path& out_dir) {
    const std::filesystem::path file =
        assets_dir / Configuration::FolderName / (TypeName<AudioConfiguration>::Get() + ".json");
    // This loader reports a missing file, bad JSON or a failed check as text instead of throwing,
    // so each ends as exit code 1.
    const AudioConfigurationParse parsed = load_audio_configuration(file);
    if (!parsed) {
        std::cerr << "doubleroll: " << parsed.error << '\n';
        return 1;
    }
    if (const std::string error = export_sounds(*parsed.data, out_dir); !error.empty()) {
        std::cerr << "doubleroll: " << error << '\n';
        return 1;
    }
    std::cout << "Wrote " << parsed.data->clips.size() << " sounds to " << out_dir.string() << '\n';
    return 0;
}

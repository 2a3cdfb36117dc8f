// AudioConfiguration: the configuration asset of the sound effects, twenty slots of clips made at load.
#pragma once

#include <filesystem>
#include <vector>

#include "core/Configuration.h"
#include "presentation/AudioClip.h"
#include "presentation/AudioConfigurationData.h"

class ConfigurationReader;

// The game ships no recordings: the file "_Configuration/AudioConfiguration.json" holds a recipe per
// clip (see AudioConfigurationData.h for its keys), and every clip is synthesised once, when the
// asset loads, so no sound is made in the middle of a level. Slot N holds the clips of the Sound of
// value N; slots 7 to 19 are spare. A clip named in several slots is one shared clip.
class AudioConfiguration : public ConfigurationAsset<AudioConfiguration> {
public:
    using ClipArray = std::vector<AudioClipPtr>;

    ClipArray _clipsArray_0;
    ClipArray _clipsArray_1;
    ClipArray _clipsArray_2;
    ClipArray _clipsArray_3;
    ClipArray _clipsArray_4;
    ClipArray _clipsArray_5;
    ClipArray _clipsArray_6;
    ClipArray _clipsArray_7;
    ClipArray _clipsArray_8;
    ClipArray _clipsArray_9;
    ClipArray _clipsArray_10;
    ClipArray _clipsArray_11;
    ClipArray _clipsArray_12;
    ClipArray _clipsArray_13;
    ClipArray _clipsArray_14;
    ClipArray _clipsArray_15;
    ClipArray _clipsArray_16;
    ClipArray _clipsArray_17;
    ClipArray _clipsArray_18;
    ClipArray _clipsArray_19;

    // The recipes the clips were made from (what --export-sounds writes out).
    AudioConfigurationData Recipes;

    // Slot `soundIndex` (0 to 19); nullptr for any other index, negative ones included.
    const ClipArray* GetSoundArray(int soundIndex) const;
    ClipArray* GetSoundArray(int soundIndex);

    // Synthesises every clip of `data` and fills the slots from its names.
    static AudioConfiguration FromData(AudioConfigurationData data);
    // Checks the whole recipe file (ConfigurationError naming the key at fault), then synthesises.
    static AudioConfiguration FromJson(ConfigurationReader& reader);
};

// `doubleroll --export-sounds DIR`: reads the audio configuration under `assets_dir` and writes
// each clip as DIR/<clip name>.wav. Prints what it wrote to standard output and any error to
// standard error; returns the program's exit code (0 when every clip was written).
int ExportSounds(const std::filesystem::path& assets_dir, const std::filesystem::path& out_dir);

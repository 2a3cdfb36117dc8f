// Writing every configured sound clip as a WAV file, so the sounds can be listened to outside the game.
#include "presentation/SoundExport.h"

#include <system_error>

#include "presentation/AudioConfigurationData.h"
#include "presentation/SoundSynth.h"
#include "presentation/WavFile.h"

std::string export_sounds(const AudioConfigurationData& data, const std::filesystem::path& dir) {
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    if (error)
        return dir.string() + ": cannot create the folder: " + error.message();
    if (!std::filesystem::is_directory(dir, error))
        return dir.string() + ": is not a folder";

    const SynthSettings settings = data.synth_settings();
    for (const auto& [name, recipe] : data.clips) {
        // The parser only admits safe names; data built in code gets the same check before a
        // name becomes a path.
        if (!is_valid_clip_name(name))
            return "\"" + name + "\": not a usable clip name for a file";
        std::string failure = write_wav_file(synthesize_clip(name, recipe, settings), dir / (name + ".wav"));
        if (!failure.empty())
            return failure;
    }
    return {};
}

// Writing every configured sound clip as a WAV file, so the sounds can be listened to outside the game.
#pragma once

#include <filesystem>
#include <string>

struct AudioConfigurationData;

// Synthesises every clip of `data` and writes it as `<dir>/<name>.wav`, creating `dir` if needed
// and replacing files of the same names. Returns an error text (the first failure, naming the
// file), or an empty text when every clip was written.
std::string export_sounds(const AudioConfigurationData& data, const std::filesystem::path& dir);

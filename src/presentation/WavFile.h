// Clips as WAV files: 16-bit PCM mono, written for listening and read back for checks.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "presentation/AudioClip.h"

// Writes `clip` to `file` (replacing it). Samples beyond [-1, 1] are clamped. Returns an error
// text naming the file, or an empty text on success; a failed write leaves no partial file behind.
std::string write_wav_file(const AudioClip& clip, const std::filesystem::path& file);

// `clip` on success (named after the file's stem); otherwise `error` says what is wrong.
struct WavRead {
    std::optional<AudioClip> clip;
    std::string error;

    explicit operator bool() const { return clip.has_value(); }
};

// Reads a 16-bit PCM mono WAV file such as `write_wav_file` writes; other formats are refused
// with a message.
WavRead read_wav_file(const std::filesystem::path& file);

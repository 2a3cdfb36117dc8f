// Fuzz target: WAV files as `read_wav_file` reads them back.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "fuzz_support.h"
#include "presentation/WavFile.h"

// Writes the input to one scratch file, reads it back as a WAV file and checks the clip when there
// is one. The folder is static, so every run in the process overwrites the same file.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fuzz::ScratchFolder folder;
    const std::filesystem::path file = folder.path() / "clip.wav";
    // The stream is a temporary: it closes at the end of this statement, so the bytes are flushed
    // before the read.
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    const WavRead read = read_wav_file(file);
    fuzz::Check(read.clip.has_value() == read.error.empty(), "a read has either a clip or an error");
    if (!read)
        return 0;
    fuzz::Check(read.clip->sample_rate > 0, "a clip has a sample rate");
    // A sample takes at least two bytes, so 45 bytes of input allow at most 22.
    fuzz::Check(read.clip->samples.size() <= size / 2, "no more samples than the file has bytes for");
    for (const float sample : read.clip->samples)
        fuzz::Check(std::isfinite(sample) && std::fabs(sample) <= 1.0001f, "samples lie in [-1, 1]");
    return 0;
}

// Clips as WAV files: 16-bit PCM mono, written for listening and read back for checks.
#include "presentation/WavFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <limits>
#include <string_view>
#include <system_error>
#include <vector>

namespace {

// Turns a clip into a little-endian byte image of a WAV file and turns such bytes back into a
// clip. The writer checks the clip, builds header and samples in memory with the put helpers,
// writes them to a temporary file and renames that onto the target. The reader loads a whole file
// of limited size, walks its chunks with the get helpers, and converts samples only once both the
// format and the data have been found. Both directions scale by 32767, and both report problems as
// text that starts with the file's path.
constexpr std::uint16_t kPcmFormat = 1;
constexpr std::uint16_t kBitsPerSample = 16;
// 12 bytes of RIFF header, 24 of format chunk and 8 of data chunk header. Only the writer relies
// on this layout; the reader finds chunks wherever they lie.
constexpr std::size_t kHeaderBytes = 44;
// Larger files are not clips of ours; refusing them keeps a stray path from exhausting memory.
constexpr std::uintmax_t kLargestFile = std::uintmax_t{256} * 1024 * 1024;

// Low byte first whatever the machine's own byte order, as WAV requires: 0x1234 becomes 34 12.
void put_u16(std::vector<char>& out, std::uint16_t value) {
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>((value >> 8) & 0xFF));
}

void put_u32(std::vector<char>& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

void put_tag(std::vector<char>& out, std::string_view tag) {
    out.insert(out.end(), tag.begin(), tag.end());
}

// Scales symmetrically, so -1 gives -32767 and -32768 is never produced; 0.5 gives 16383.5, which
// rounds away from zero to 16384. NaN becomes silence, since lround has no defined result for it.
std::int16_t to_pcm(float sample) {
    const double clamped = std::clamp(static_cast<double>(sample), -1.0, 1.0);
    if (std::isnan(clamped))
        return 0;
    return static_cast<std::int16_t>(std::lround(clamped * 32767.0));
}

// Does no bounds check: the caller must know that both bytes exist.
std::uint16_t get_u16(const std::vector<unsigned char>& in, std::size_t at) {
    return static_cast<std::uint16_t>(in[at] | (in[at + 1] << 8));
}

std::uint32_t get_u32(const std::vector<unsigned char>& in, std::size_t at) {
    return static_cast<std::uint32_t>(in[at]) | (static_cast<std::uint32_t>(in[at + 1]) << 8) |
           (static_cast<std::uint32_t>(in[at + 2]) << 16) | (static_cast<std::uint32_t>(in[at + 3]) << 24);
}

// The bounds test assumes a tag of exactly four characters.
bool tag_at(const std::vector<unsigned char>& in, std::size_t at, std::string_view tag) {
    return at + 4 <= in.size() &&
           std::equal(tag.begin(), tag.end(), in.begin() + static_cast<std::ptrdiff_t>(at));
}

WavRead failed(const std::filesystem::path& file, const std::string& problem) {
    return {std::nullopt, file.string() + ": " + problem};
}

} // namespace

// A clip refused by the first checks touches nothing on disk. A clip without samples gives a file
// of just the 44 header bytes.
std::string write_wav_file(const AudioClip& clip, const std::filesystem::path& file) {
    if (clip.sample_rate <= 0)
        return file.string() + ": the clip has no sample rate";
    const std::size_t data_bytes = clip.samples.size() * sizeof(std::int16_t);
    // The RIFF size field must hold the data plus 36 header bytes in 32 bits.
    if (data_bytes > std::numeric_limits<std::uint32_t>::max() - kHeaderBytes) {
        return file.string() + ": the clip is too long for a WAV file";
    }

    std::vector<char> bytes;
    bytes.reserve(kHeaderBytes + data_bytes);
    put_tag(bytes, "RIFF");
    // Counts everything after this field: 1000 samples give 36 + 2000 = 2036. The data length is
    // always even, so no padding byte is needed.
    put_u32(bytes, static_cast<std::uint32_t>(kHeaderBytes - 8 + data_bytes));
    put_tag(bytes, "WAVE");
    put_tag(bytes, "fmt ");
    put_u32(bytes, 16);
    put_u16(bytes, kPcmFormat);
    put_u16(bytes, 1); // mono
    put_u32(bytes, static_cast<std::uint32_t>(clip.sample_rate));
    put_u32(bytes, static_cast<std::uint32_t>(clip.sample_rate) * (kBitsPerSample / 8)); // bytes per second
    put_u16(bytes, kBitsPerSample / 8);                                                  // bytes per frame
    put_u16(bytes, kBitsPerSample);
    put_tag(bytes, "data");
    put_u32(bytes, static_cast<std::uint32_t>(data_bytes));
    for (const float sample : clip.samples)
        put_u16(bytes, static_cast<std::uint16_t>(to_pcm(sample)));

    // Written beside the target and renamed over it, so a failure never leaves half a file. The
    // temporary file is made afresh (a leftover, or a link planted in its place, is removed first,
    // and O_EXCL with O_NOFOLLOW never opens an existing file), so nothing outside is written.
    std::filesystem::path temporary = file;
    // Appended to the full name, so the temporary file shares the target's directory and the
    // rename stays within one file system.
    temporary += ".partial";
    ::unlink(temporary.c_str());
    {
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0)
            return file.string() + ": cannot be created";
        std::string_view left(bytes.data(), bytes.size());
        bool written = true;
        // One write may take only part of the bytes, so the loop goes on from where the last one
        // stopped; an interrupted call is simply repeated.
        while (!left.empty()) {
            const ssize_t n = ::write(fd, left.data(), left.size());
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                written = false;
                break;
            }
            left.remove_prefix(static_cast<std::size_t>(n));
        }
        // Closing can report a write error that was delayed until now, so it counts before the
        // rename.
        if (::close(fd) != 0)
            written = false;
        if (!written) {
            ::unlink(temporary.c_str());
            return file.string() + ": could not be written (disk full?)";
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, file, error);
    if (error) {
        // A separate code keeps the rename's error intact for the message.
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        return file.string() + ": could not be written: " + error.message();
    }
    return {};
}

WavRead read_wav_file(const std::filesystem::path& file) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error)
        return failed(file, "cannot be read: " + error.message());
    if (size > kLargestFile)
        return failed(file, "is too large for a sound clip");
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return failed(file, "cannot be opened");
    // The extra parentheses keep this from being parsed as a function declaration. Unsigned bytes
    // keep values above 127 from sign-extending in the shifts.
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                           std::istreambuf_iterator<char>());
    if (in.bad())
        return failed(file, "cannot be read");

    if (bytes.size() < 12 || !tag_at(bytes, 0, "RIFF") || !tag_at(bytes, 8, "WAVE")) {
        return failed(file, "is not a WAV file");
    }
    bool have_format = false;
    int sample_rate = 0;
    bool have_data = false;
    std::size_t data_at = 0;
    std::size_t data_size = 0;
    // The condition guarantees a whole chunk header, so the subtraction below cannot wrap. Unknown
    // chunks are skipped, and fewer than 8 trailing bytes are ignored.
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::uint32_t chunk_size = get_u32(bytes, at + 4);
        const std::size_t body = at + 8;
        if (chunk_size > bytes.size() - body)
            return failed(file, "is cut short");
        if (tag_at(bytes, at, "fmt ")) {
            if (chunk_size < 16)
                return failed(file, "has a broken format chunk");
            const std::uint16_t format = get_u16(bytes, body);
            const std::uint16_t channels = get_u16(bytes, body + 2);
            const std::uint16_t bits = get_u16(bytes, body + 14);
            if (format != kPcmFormat || channels != 1 || bits != kBitsPerSample) {
                return failed(file, "is not 16-bit PCM mono");
            }
            // A rate too large for int turns negative here and is refused with zero.
            sample_rate = static_cast<int>(get_u32(bytes, body + 4));
            if (sample_rate <= 0)
                return failed(file, "has no sample rate");
            have_format = true;
        } else if (tag_at(bytes, at, "data")) {
            have_data = true;
            data_at = body;
            data_size = chunk_size;
        }
        // A 5-byte body at 44 puts the next chunk at 50.
        at = body + chunk_size + (chunk_size % 2); // chunks are padded to an even length
    }
    if (!have_format)
        return failed(file, "has no format chunk");
    if (!have_data)
        return failed(file, "has no sample data");

    AudioClip clip{file.stem().string(), sample_rate, {}};
    clip.samples.reserve(data_size / 2);
    // An odd last byte is dropped: 5 data bytes give 2 samples.
    for (std::size_t at = data_at; at + 1 < data_at + data_size; at += 2) {
        clip.samples.push_back(static_cast<float>(static_cast<std::int16_t>(get_u16(bytes, at))) / 32767.0f);
    }
    return {std::move(clip), {}};
}

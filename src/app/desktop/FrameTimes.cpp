// Timing the drawn frames.
#include "app/desktop/FrameTimes.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace desktop {
namespace {

// Keeps a wall-clock and a CPU mark, turns the time since them into one entry a frame, and saves
// the entries as text on request. The marks need setting once before the first frame, or its span
// would count from each clock's own zero.
double milliseconds(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

} // namespace

void FrameTimes::start() {
    wall_mark_ = milliseconds(CLOCK_MONOTONIC);
    cpu_mark_ = milliseconds(CLOCK_PROCESS_CPUTIME_ID);
}

void FrameTimes::frame_presented(uint64_t frame) {
    const double wall = milliseconds(CLOCK_MONOTONIC);
    const double cpu = milliseconds(CLOCK_PROCESS_CPUTIME_ID);
    // One reading of each clock ends this span and starts the next, so no time falls between
    // frames.
    entries_.push_back({frame, wall - wall_mark_, cpu - cpu_mark_});
    wall_mark_ = wall;
    cpu_mark_ = cpu;
}

std::string FrameTimes::write(const std::filesystem::path& file) const {
    std::FILE* out = std::fopen(file.c_str(), "w");
    if (!out)
        return "cannot write " + file.string() + ": " + std::strerror(errno);
    std::fprintf(out, "# frame wall_ms cpu_ms\n");
    for (const Entry& entry : entries_)
        std::fprintf(out, "%llu %.3f %.3f\n", static_cast<unsigned long long>(entry.frame), entry.wall_ms,
                     entry.cpu_ms);
    // Buffered text may fail only when flushed; the stream's error flag also remembers earlier
    // failed prints.
    const bool written = std::fflush(out) == 0 && std::ferror(out) == 0;
    const bool closed = std::fclose(out) == 0;
    return written && closed ? std::string{} : "cannot write " + file.string();
}

} // namespace desktop

// FrameTimes: each drawn frame's wall and CPU time, kept in memory and written out at the end.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace desktop {

// The frames of one run, as the benchmarks read them: the wall time from the end of one presented
// frame to the end of the next (the game's frame, its drawing and the driver's rasterising and
// presenting), and the process's CPU time over the same span, every thread counted (a software
// renderer rasterises on threads of its own). Nothing is written while the game plays.
class FrameTimes {
public:
    // Starts the first frame's span.
    void start();
    // Ends the span of the frame numbered `frame` (the trace's frame number) and starts the next.
    void frame_presented(uint64_t frame);
    // One line a frame, "FRAME WALL_MS CPU_MS", after a header line; answers an empty text, or why
    // the file could not be written.
    std::string write(const std::filesystem::path& file) const;

private:
    struct Entry {
        uint64_t frame;
        double wall_ms;
        double cpu_ms;
    };
    std::vector<Entry> entries_;
    double wall_mark_ = 0.0;
    double cpu_mark_ = 0.0;
};

} // namespace desktop

// Screenshot: the window's last drawn frame written as a PNG.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace desktop {

// RGB rows from the top, as image files keep them.
struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;
};

// Reads the window's back buffer (GL rows run from the bottom; they are flipped here).
Pixels read_back_buffer(int width, int height);
// Answers an empty text, or why the file could not be written.
std::string write_png(const std::filesystem::path& file, const Pixels& pixels);

} // namespace desktop

// Reading the frame back and writing it with stb_image_write.
#include "app/desktop/Screenshot.h"

#include <cstddef>
#include <stb_image_write.h>

#include <algorithm>
#include <cstring>

#include "app/render_gl/GlApi.h"

namespace desktop {

// Copies the window's back buffer into top-down RGB rows and saves such rows as a PNG. The read
// belongs before the buffer swap, after which the back buffer's contents are undefined.
Pixels read_back_buffer(int width, int height) {
    Pixels pixels{width, height,
                  std::vector<uint8_t>(static_cast<size_t>(width) * static_cast<size_t>(height) * 3)};
    // Read as RGBA, a format OpenGL ES also guarantees for reading; alpha is dropped below.
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    render_gl::glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    render_gl::glReadBuffer(GL_BACK);
    render_gl::glPixelStorei(GL_PACK_ALIGNMENT, 1);
    render_gl::glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    for (int y = 0; y < height; ++y) {
        // With a height of 4, output row 0 comes from GL row 3.
        const uint8_t* from = &rgba[static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width) * 4];
        uint8_t* to = &pixels.rgb[static_cast<size_t>(y) * static_cast<size_t>(width) * 3];
        for (int x = 0; x < width; ++x)
            std::memcpy(to + static_cast<std::ptrdiff_t>(x) * 3, from + static_cast<std::ptrdiff_t>(x) * 4,
                        3);
    }
    return pixels;
}

std::string write_png(const std::filesystem::path& file, const Pixels& pixels) {
    if (pixels.width <= 0 || pixels.height <= 0)
        return "there is no frame to save";
    // A folder that cannot be created is not reported here; the write then fails and gives the
    // answer.
    std::error_code ec;
    if (file.has_parent_path())
        std::filesystem::create_directories(file.parent_path(), ec);
    // The last argument is the row stride in bytes: rows are packed without padding.
    if (!stbi_write_png(file.string().c_str(), pixels.width, pixels.height, 3, pixels.rgb.data(),
                        pixels.width * 3))
        return file.string() + ": cannot be written";
    return {};
}

} // namespace desktop

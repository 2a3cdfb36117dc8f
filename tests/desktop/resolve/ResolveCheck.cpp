// The multisampled frame reaches the window the same whichever way it is resolved: one picture of
// slanted, overlapping triangles (so edge pixels mix one to three of their samples) is drawn into
// the frame twice, resolved once by the renderer's own draw and once by the driver's blit, and the
// two windows' pixels must agree byte for byte. Exit 0 when they do, 77 (a skip) when the driver
// offers only the blit, 1 with the first difference otherwise.

#include <cstdint>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "../WindowCheck.h"
#include "app/desktop/GameWindow.h"
#include "app/render_gl/FrameTarget.h"
#include "app/render_gl/GlObjects.h"
#include "app/render_gl/ShaderProgram.h"

namespace render_gl {
namespace {

constexpr const char* vertex = R"(
in vec2 a_position;
in vec4 a_color;
out vec4 v_color;
void main() {
    v_color = a_color;
    gl_Position = vec4(a_position, 0.0, 1.0);
}
)";

constexpr const char* fragment = R"(
in vec4 v_color;
out vec4 frag_color;
void main() { frag_color = v_color; }
)";

// x, y, r, g, b, a per vertex; the last triangle is half transparent, blended over the others.
const std::vector<float> triangles = {
    -0.93f, -0.81f, 0.90f, 0.30f, 0.55f,  1.0f,  0.71f, -0.52f, 0.90f,  0.30f,  0.55f, 1.0f,   -0.20f, 0.88f,
    0.90f,  0.30f,  0.55f, 1.0f,  -0.61f, 0.47f, 0.10f, 0.80f,  0.35f,  1.0f,   0.87f, -0.93f, 0.10f,  0.80f,
    0.35f,  1.0f,   0.33f, 0.79f, 0.10f,  0.80f, 0.35f, 1.0f,   -0.77f, -0.13f, 0.60f, 0.45f,  0.95f,  0.5f,
    0.95f,  0.21f,  0.60f, 0.45f, 0.95f,  0.5f,  0.05f, -0.99f, 0.60f,  0.45f,  0.95f, 0.5f,
};

std::vector<uint8_t> picture(FrameTarget& target, ShaderProgram& program, int width, int height) {
    target.begin(width, height);
    glViewport(0, 0, width, height);
    glClearColor(0.05f, 0.06f, 0.11f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    program.use();
    GlVertexArray vertices = make_vertex_array();
    GlBuffer buffer = make_buffer();
    glBindVertexArray(vertices.get());
    glBindBuffer(GL_ARRAY_BUFFER, buffer.get());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(triangles.size() * sizeof(float)), triangles.data(),
                 GL_STATIC_DRAW);
    constexpr GLsizei stride = 6 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, buffer_offset(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, buffer_offset(2 * sizeof(float)));
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(triangles.size() / 6));
    glBindVertexArray(0);
    target.finish();
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

int check(desktop::GameWindow& window) {
    int width = 0;
    int height = 0;
    window.pixel_size(width, height);
    ShaderProgram program(window.flavour(), "check", vertex, fragment, {"a_position", "a_color"});
    FrameTarget drawn(4, window.flavour());
    FrameTarget blitted(4, window.flavour(), FrameTarget::Resolve::by_blit);
    const std::vector<uint8_t> by_drawing = picture(drawn, program, width, height);
    const std::vector<uint8_t> by_blit = picture(blitted, program, width, height);
    if (const std::string gl_error = take_gl_error(); !gl_error.empty()) {
        std::fprintf(stderr, "FAIL: %s while drawing\n", gl_error.c_str());
        return 1;
    }
    if (!drawn.resolves_by_drawing() || !blitted.multisampled()) {
        std::printf("skipped: this driver resolves only by blit (%s)\n", window.describe().c_str());
        return 77;
    }
    if (blitted.resolves_by_drawing()) {
        std::fprintf(stderr, "FAIL: the target asked for the blit resolves by drawing\n");
        return 1;
    }
    // Four flat colours and the clear make up the picture's insides; anything else is an edge's
    // mean of samples, which is what the two resolves could disagree on.
    std::set<uint32_t> colours;
    for (size_t i = 0; i < by_drawing.size(); i += 4) {
        const uint32_t rgba = static_cast<uint32_t>(by_drawing[i]) << 24 |
                              static_cast<uint32_t>(by_drawing[i + 1]) << 16 |
                              static_cast<uint32_t>(by_drawing[i + 2]) << 8 | by_drawing[i + 3];
        colours.insert(rgba);
        if (by_drawing[i] != by_blit[i] || by_drawing[i + 1] != by_blit[i + 1] ||
            by_drawing[i + 2] != by_blit[i + 2]) {
            const size_t pixel = i / 4;
            std::fprintf(stderr, "FAIL: pixel (%zu, %zu) is %u %u %u drawn and %u %u %u blitted\n",
                         pixel % static_cast<size_t>(width), pixel / static_cast<size_t>(width),
                         by_drawing[i], by_drawing[i + 1], by_drawing[i + 2], by_blit[i], by_blit[i + 1],
                         by_blit[i + 2]);
            return 1;
        }
    }
    if (colours.size() < 20) {
        std::fprintf(stderr, "FAIL: only %zu colours: the edges were not anti-aliased\n", colours.size());
        return 1;
    }
    std::printf("PASS: %dx%d pixels, %zu colours, the same both ways\n", width, height, colours.size());
    return 0;
}

} // namespace
} // namespace render_gl

int main() {
    return run_window_check("doubleroll resolve check", render_gl::check);
}

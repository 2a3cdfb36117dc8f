// The glyph distance bake: stb_truetype's arithmetic, pixel for pixel, over only what can matter.
//
// Each texel's byte comes from two things: whether its centre is inside the outline (a ray's
// crossings), and its distance to the outline, the least of a set of candidates (each piece's
// end point, a line's perpendicular foot, a curve's nearest points), clamped once it is
// `saturation` or more. The reference measures every piece of the outline from every texel and
// counts every crossing anew for each texel. Here:
// - the crossings of a row's ray depend on the row alone but for where the texel sits along it,
//   so they are worked out once a row and each texel compares its own x against them;
// - the running least distance starts at a cap just past saturation instead of "very far", and a
//   block of texels measures only the pieces that come within that cap of the block.
// Neither changes a byte: the pieces left out could only offer distances beyond the cap, which
// the reference would have refused too (its running distance is never above the cap once a
// texel's byte depends on it), and the pieces kept are measured in the reference's order with its
// exact operations, so every accepted candidate, and the clamped byte, is the same float.
// tests/desktop/GlyphDistanceFieldTest.cpp holds the bake to the reference's bytes.
#include "app/render_gl/GlyphDistanceField.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <memory>

namespace render_gl {
namespace {

// The outline in texel space (y down), one entry a vertex as the font gives them.
struct Outline {
    std::vector<unsigned char> type;
    std::vector<float> x, y, cx, cy; // scaled
    std::vector<float> inverse;      // a line's 1 / length; a curve's 1 / |second difference|^2 (0: flat)
    // The font-unit coordinates the inside test works in.
    std::vector<int> ux, uy, ucx, ucy;
};

// A piece near a block of texels, with its box (a line's ends, or a curve's three points).
struct Nearby {
    int vertex;
    float box_x0, box_y0, box_x1, box_y1;
};

#ifdef __EMSCRIPTEN__
constexpr bool pow_is_slow = true; // WebAssembly's pow is half of a bake there
#else
constexpr bool pow_is_slow = false;
#endif

float power_third(float x) {
    if constexpr (pow_is_slow)
        return power_third_as_pow(x);
    return static_cast<float>(std::pow(static_cast<double>(x), static_cast<double>(1.0f / 3.0f)));
}

// x^3 + a x^2 + b x + c = 0: the reference's solver, operation for operation.
float cube_root(float x) {
    if (x < 0)
        return -power_third(-x);
    return power_third(x);
}

int solve_cubic(float a, float b, float c, float* r) {
    const float s = -a / 3;
    const float p = b - a * a / 3;
    const float q = a * (2 * a * a - 9 * b) / 27 + c;
    const float p3 = p * p * p;
    const float d = q * q + 4 * p3 / 27;
    if (d >= 0) {
        const auto z = static_cast<float>(std::sqrt(static_cast<double>(d)));
        float u = (-q + z) / 2;
        float v = (-q - z) / 2;
        u = cube_root(u);
        v = cube_root(v);
        r[0] = s + u + v;
        return 1;
    }
    const auto u = static_cast<float>(std::sqrt(static_cast<double>(-p / 3)));
    const float v = static_cast<float>(
                        std::acos(-std::sqrt(static_cast<double>(-27 / p3)) * static_cast<double>(q) / 2)) /
                    3;
    const auto m = static_cast<float>(std::cos(static_cast<double>(v)));
    const float n = static_cast<float>(std::cos(static_cast<double>(v) - 3.141592 / 2)) * 1.732050808f;
    r[0] = s + u * 2 * m;
    r[1] = s - u * (m + n);
    r[2] = s - u * (m - n);
    return 3;
}

float sqrt_as_reference(float v) {
    return static_cast<float>(std::sqrt(static_cast<double>(v)));
}

// Where a texel's running distance can start: the reference ends no farther than the nearest end
// point of a piece, which it always measures; a sixteenth of a pixel beyond that (far more than
// any rounding), every piece whose box is farther is passed over (a curve without solving its
// cubic), and the distance it ends on is still one the reference takes too. `cap` when that is
// farther.
float starting_distance(const Outline& o, const std::vector<Nearby>& near, float sx, float sy, float cap) {
    float nearest2 = cap * cap;
    for (const Nearby& piece : near) {
        const float dx = o.x[piece.vertex] - sx, dy = o.y[piece.vertex] - sy;
        nearest2 = std::min(nearest2, dx * dx + dy * dy);
    }
    return std::min(cap, sqrt_as_reference(nearest2) + 0.0625f);
}

// The least distance from (sx, sy) to the pieces in `near`, from `start` down.
float least_distance(const Outline& o, const std::vector<Nearby>& near, float sx, float sy, float start) {
    float min_dist = start;
    for (const Nearby& piece : near) {
        const int i = piece.vertex;
        const float x0 = o.x[i], y0 = o.y[i];
        if (o.type[i] == STBTT_vline) {
            // A line whose box is farther than the distance so far offers nothing nearer (its
            // end points and its foot lie in the box); the hundredth of a pixel covers rounding.
            const float reach = min_dist + 0.01f;
            if (sx < piece.box_x0 - reach || sx > piece.box_x1 + reach || sy < piece.box_y0 - reach ||
                sy > piece.box_y1 + reach)
                continue;
            const float x1 = o.x[i - 1], y1 = o.y[i - 1];
            const float dist2 = (x0 - sx) * (x0 - sx) + (y0 - sy) * (y0 - sy);
            if (dist2 < min_dist * min_dist)
                min_dist = sqrt_as_reference(dist2);
            const float dist = std::fabs((x1 - x0) * (y0 - sy) - (y1 - y0) * (x0 - sx)) * o.inverse[i];
            if (dist < min_dist) {
                const float dx = x1 - x0, dy = y1 - y0;
                const float px = x0 - sx, py = y0 - sy;
                const float t = -(px * dx + py * dy) / (dx * dx + dy * dy);
                if (t >= 0.0f && t <= 1.0f)
                    min_dist = dist;
            }
            continue;
        }
        // A curve: measured only where its box, grown by the distance so far, holds the texel.
        if (!(sx > piece.box_x0 - min_dist && sx < piece.box_x1 + min_dist && sy > piece.box_y0 - min_dist &&
              sy < piece.box_y1 + min_dist))
            continue;
        const float x2 = o.x[i - 1], y2 = o.y[i - 1];
        const float x1 = o.cx[i], y1 = o.cy[i];
        int num = 0;
        const float ax = x1 - x0, ay = y1 - y0;
        const float bx = x0 - 2 * x1 + x2, by = y0 - 2 * y1 + y2;
        const float mx = x0 - sx, my = y0 - sy;
        float res[3] = {0.f, 0.f, 0.f};
        const float a_inv = o.inverse[i];
        if (a_inv == 0.0f) {
            // Flat: the nearest points solve a quadratic, or a line.
            const float a = 3 * (ax * bx + ay * by);
            const float b = 2 * (ax * ax + ay * ay) + (mx * bx + my * by);
            const float c = mx * ax + my * ay;
            if (a == 0.0f) {
                if (b != 0.0f)
                    res[num++] = -c / b;
            } else {
                const float discriminant = b * b - 4 * a * c;
                if (discriminant >= 0) {
                    const float root = sqrt_as_reference(discriminant);
                    res[0] = (-b - root) / (2 * a);
                    res[1] = (-b + root) / (2 * a);
                    num = 2;
                }
            }
        } else {
            const float b = 3 * (ax * bx + ay * by) * a_inv;
            const float c = (2 * (ax * ax + ay * ay) + (mx * bx + my * by)) * a_inv;
            const float d = (mx * ax + my * ay) * a_inv;
            num = solve_cubic(b, c, d, res);
        }
        float dist2 = (x0 - sx) * (x0 - sx) + (y0 - sy) * (y0 - sy);
        if (dist2 < min_dist * min_dist)
            min_dist = sqrt_as_reference(dist2);
        for (int k = 0; k < num; ++k) {
            if (!(res[k] >= 0.0f && res[k] <= 1.0f))
                continue;
            const float t = res[k], it = 1.0f - t;
            const float px = it * it * x0 + 2 * t * it * x1 + t * t * x2;
            const float py = it * it * y0 + 2 * t * it * y1 + t * t * y2;
            dist2 = (px - sx) * (px - sx) + (py - sy) * (py - sy);
            if (dist2 < min_dist * min_dist)
                min_dist = sqrt_as_reference(dist2);
        }
    }
    return min_dist;
}

// The crossings of one row's ray (from far left to a texel), so that each texel only compares.
class RowCrossings {
public:
    explicit RowCrossings(const Outline& o) : outline_(o) {}

    // The row whose texel centres sit at `y` (font units, y up), nudged off the vertices.
    void start_row(float y) {
        const float y_frac = static_cast<float>(std::fmod(static_cast<double>(y), 1.0));
        if (y_frac < 0.01f)
            y += 0.01f;
        else if (y_frac > 0.99f)
            y -= 0.01f;
        lines_.clear();
        curves_.clear();
        const Outline& o = outline_;
        const auto count = static_cast<int>(o.type.size());
        for (int i = 0; i < count; ++i) {
            if (o.type[i] == STBTT_vline) {
                add_line(y, o.ux[i - 1], o.uy[i - 1], o.ux[i], o.uy[i], -1e30f);
            } else if (o.type[i] == STBTT_vcurve) {
                add_curve(y, i);
            }
        }
    }

    // The winding number at `x` (font units) along the row.
    int winding(float x) const {
        int winding = 0;
        for (const Line& line : lines_)
            if (x > line.left && line.x_inter < x)
                winding += line.direction;
        for (const Curve& curve : curves_) {
            if (!(x > curve.left))
                continue;
            const float rod = x * curve.rayn_x + curve.rod_y;
            for (int k = 0; k < curve.hits; ++k) {
                const float q0rd = curve.q0d - rod;
                if (q0rd + curve.term1[k] + curve.term2[k] < 0)
                    winding += curve.direction[k];
            }
        }
        return winding;
    }

private:
    struct Line {
        float left;
        float x_inter;
        int direction;
    };
    struct Curve {
        float left;
        float rayn_x, rod_y, q0d;
        float term1[2], term2[2];
        int direction[2];
        int hits;
    };

    // The reference's line test; `gate` is a further bound the texel's x must pass (a curve's box).
    void add_line(float y, int x0, int y0, int x1, int y1, float gate) {
        if (!(y > static_cast<float>(std::min(y0, y1)) && y < static_cast<float>(std::max(y0, y1))))
            return;
        const float x_inter =
            (y - static_cast<float>(y0)) / static_cast<float>(y1 - y0) * static_cast<float>(x1 - x0) +
            static_cast<float>(x0);
        lines_.push_back({std::max(gate, static_cast<float>(std::min(x0, x1))), x_inter, y0 < y1 ? 1 : -1});
    }

    void add_curve(float y, int i) {
        const Outline& o = outline_;
        const int x0 = o.ux[i - 1], y0 = o.uy[i - 1];
        const int x1 = o.ucx[i], y1 = o.ucy[i];
        const int x2 = o.ux[i], y2 = o.uy[i];
        const int ax = std::min(x0, std::min(x1, x2)), ay = std::min(y0, std::min(y1, y2));
        const int by = std::max(y0, std::max(y1, y2));
        if (!(y > static_cast<float>(ay) && y < static_cast<float>(by)))
            return;
        const float q0[2] = {static_cast<float>(x0), static_cast<float>(y0)};
        const float q1[2] = {static_cast<float>(x1), static_cast<float>(y1)};
        const float q2[2] = {static_cast<float>(x2), static_cast<float>(y2)};
        if ((q0[0] == q1[0] && q0[1] == q1[1]) || (q1[0] == q2[0] && q1[1] == q2[1])) {
            add_line(y, o.ux[i - 1], o.uy[i - 1], o.ux[i], o.uy[i], static_cast<float>(ax));
            return;
        }
        // The ray runs along +x: its perpendicular parts depend on the row alone.
        const float ray[2] = {1, 0};
        const float q0perp = q0[1] * ray[0] - q0[0] * ray[1];
        const float q1perp = q1[1] * ray[0] - q1[0] * ray[1];
        const float q2perp = q2[1] * ray[0] - q2[0] * ray[1];
        const float roperp = y * ray[0];
        const float a = q0perp - 2 * q1perp + q2perp;
        const float b = q1perp - q0perp;
        const float c = q0perp - roperp;
        float s0 = 0., s1 = 0.;
        int num_s = 0;
        if (a != 0.0f) {
            const float discr = b * b - a * c;
            if (discr > 0.0f) {
                const float rcpna = -1 / a;
                const float d = sqrt_as_reference(discr);
                s0 = (b + d) * rcpna;
                s1 = (b - d) * rcpna;
                if (s0 >= 0.0f && s0 <= 1.0f)
                    num_s = 1;
                if (d > 0.0f && s1 >= 0.0f && s1 <= 1.0f) {
                    if (num_s == 0)
                        s0 = s1;
                    ++num_s;
                }
            }
        } else {
            s0 = c / (-2 * b);
            if (s0 >= 0.0f && s0 <= 1.0f)
                num_s = 1;
        }
        if (num_s == 0)
            return;
        const float rcp_len2 = 1 / (ray[0] * ray[0] + ray[1] * ray[1]);
        const float rayn_x = ray[0] * rcp_len2, rayn_y = ray[1] * rcp_len2;
        const float q0d = q0[0] * rayn_x + q0[1] * rayn_y;
        const float q1d = q1[0] * rayn_x + q1[1] * rayn_y;
        const float q2d = q2[0] * rayn_x + q2[1] * rayn_y;
        const float q10d = q1d - q0d;
        const float q20d = q2d - q0d;
        Curve curve{};
        curve.left = static_cast<float>(ax);
        curve.rayn_x = rayn_x;
        curve.rod_y = y * rayn_y;
        curve.q0d = q0d;
        curve.hits = num_s > 1 ? 2 : 1;
        const float roots[2] = {s0, s1};
        for (int k = 0; k < curve.hits; ++k) {
            const float s = roots[k];
            curve.term1[k] = s * (2.0f - 2.0f * s) * q10d;
            curve.term2[k] = s * s * q20d;
            curve.direction[k] = (a * s + b) < 0 ? -1 : 1;
        }
        curves_.push_back(curve);
    }

    const Outline& outline_;
    std::vector<Line> lines_;
    std::vector<Curve> curves_;
};

constexpr int block = 8; // texels a side of a block that shares one list of nearby pieces

} // namespace

// The exponent is 1/3 + 1/(3 * 2^25) exactly, so the power is cbrt(x) * exp(ln(x) / (3 * 2^25)): the
// library's cbrt and log are good to an ulp or so and its pow to half an ulp, so the two doubles lie
// within 2^-49 of each other and round to the same float unless a halfway point between two floats
// lies that close (2^-44 is asked for). Then, and for zero, infinities and NaN, pow itself answers.
float power_third_as_pow(float x) {
    const auto from_pow = [x] {
        return static_cast<float>(std::pow(static_cast<double>(x), static_cast<double>(1.0f / 3.0f)));
    };
    if (!(x > 0.0f) || !std::isfinite(x))
        return from_pow();
    const double t = std::log(static_cast<double>(x)) / 100663296.0; // 3 * 2^25
    const double power = std::cbrt(static_cast<double>(x)) * (1.0 + t + t * t / 2);
    const auto rounded = static_cast<float>(power);
    const double below =
        (static_cast<double>(rounded) + static_cast<double>(std::nextafter(rounded, 0.0f))) / 2;
    const double above =
        (static_cast<double>(rounded) +
         static_cast<double>(std::nextafter(rounded, std::numeric_limits<float>::infinity()))) /
        2;
    const double margin = power * 0x1p-44;
    if (std::fabs(power - below) <= margin || std::fabs(power - above) <= margin)
        return from_pow();
    return rounded;
}

namespace {

// The glyph's outline as the reference reads it, scaled to texels, with each piece's inverse length.
Outline read_outline(const stbtt_fontinfo& font, int glyph, float scale_x, float scale_y) {
    stbtt_vertex* raw = nullptr;
    const int num_verts = stbtt_GetGlyphShape(&font, glyph, &raw);
    const auto free_shape = [&font](stbtt_vertex* v) { stbtt_FreeShape(&font, v); };
    const std::unique_ptr<stbtt_vertex, decltype(free_shape)> verts(raw, free_shape);
    Outline o;
    const auto n = static_cast<size_t>(std::max(num_verts, 0));
    o.type.resize(n);
    o.x.resize(n), o.y.resize(n), o.cx.resize(n), o.cy.resize(n), o.inverse.assign(n, 0.0f);
    o.ux.resize(n), o.uy.resize(n), o.ucx.resize(n), o.ucy.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const stbtt_vertex& v = raw[i];
        o.type[i] = v.type;
        o.x[i] = v.x * scale_x;
        o.y[i] = v.y * scale_y;
        o.cx[i] = v.cx * scale_x;
        o.cy[i] = v.cy * scale_y;
        o.ux[i] = v.x;
        o.uy[i] = v.y;
        o.ucx[i] = v.cx;
        o.ucy[i] = v.cy;
    }
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        if (o.type[i] == STBTT_vline) {
            const float x0 = o.x[i], y0 = o.y[i], x1 = o.x[j], y1 = o.y[j];
            const float dist = sqrt_as_reference((x1 - x0) * (x1 - x0) + (y1 - y0) * (y1 - y0));
            o.inverse[i] = (dist == 0) ? 0.0f : 1.0f / dist;
        } else if (o.type[i] == STBTT_vcurve) {
            const float x2 = o.x[j], y2 = o.y[j], x1 = o.cx[i], y1 = o.cy[i], x0 = o.x[i], y0 = o.y[i];
            const float bx = x0 - 2 * x1 + x2, by = y0 - 2 * y1 + y2;
            const float len2 = bx * bx + by * by;
            o.inverse[i] = len2 != 0.0f ? 1.0f / (bx * bx + by * by) : 0.0f;
        }
    }
    return o;
}

// Each piece the reference measures, in the outline's order, with the box it culls the piece by.
std::vector<Nearby> outline_pieces(const Outline& o) {
    std::vector<Nearby> pieces;
    for (size_t i = 1; i < o.type.size(); ++i) {
        if (o.type[i] == STBTT_vline && o.inverse[i] != 0.0f) {
            pieces.push_back({static_cast<int>(i), std::min(o.x[i], o.x[i - 1]), std::min(o.y[i], o.y[i - 1]),
                              std::max(o.x[i], o.x[i - 1]), std::max(o.y[i], o.y[i - 1])});
        } else if (o.type[i] == STBTT_vcurve) {
            const float x0 = o.x[i], x1 = o.cx[i], x2 = o.x[i - 1];
            const float y0 = o.y[i], y1 = o.cy[i], y2 = o.y[i - 1];
            pieces.push_back({static_cast<int>(i), std::min(std::min(x0, x1), x2),
                              std::min(std::min(y0, y1), y2), std::max(std::max(x0, x1), x2),
                              std::max(std::max(y0, y1), y2)});
        }
    }
    return pieces;
}

// One glyph's image, baked a band of `block` rows at a time and, in a band, a block at a time.
class Bake {
public:
    Bake(const Outline& o, const DistanceFieldStyle& style, float scale, GlyphDistanceField& out)
        : o_(o),
          pieces_(outline_pieces(o)),
          style_(style),
          scale_x_(scale),
          scale_y_(-scale),
          out_(out),
          crossings_(o),
          starts_(static_cast<size_t>(block) * block),
          windings_(static_cast<size_t>(out.width) * static_cast<size_t>(block)) {
        // Past this distance every byte is clamped (0 outside, 255 inside), so a texel's running
        // distance can start here; one pixel more keeps the rounding of the two apart.
        const float saturation =
            static_cast<float>(std::max(static_cast<int>(style.on_edge), 255 - style.on_edge) + 1) /
            style.distance_scale;
        cap_ = saturation + 1.0f;
    }

    void run() {
        const int ix0 = out_.x_offset, ix1 = out_.x_offset + out_.width;
        const int iy0 = out_.y_offset, iy1 = out_.y_offset + out_.height;
        for (int by0 = iy0; by0 < iy1; by0 += block) {
            const int by1 = std::min(by0 + block, iy1);
            // The inside test, a row at a time, for this band of rows.
            for (int y = by0; y < by1; ++y) {
                const float sy = static_cast<float>(y) + 0.5f;
                crossings_.start_row(sy / scale_y_);
                for (int x = ix0; x < ix1; ++x) {
                    const float sx = static_cast<float>(x) + 0.5f;
                    windings_[band_slot(x, y, by0)] = crossings_.winding(sx / scale_x_);
                }
            }
            for (int bx0 = ix0; bx0 < ix1; bx0 += block)
                bake_block(bx0, std::min(bx0 + block, ix1), by0, by1);
        }
    }

private:
    size_t band_slot(int x, int y, int by0) const {
        return static_cast<size_t>(y - by0) * static_cast<size_t>(out_.width) +
               static_cast<size_t>(x - out_.x_offset);
    }

    void bake_block(int bx0, int bx1, int by0, int by1) {
        const float left = static_cast<float>(bx0) + 0.5f, right = static_cast<float>(bx1 - 1) + 0.5f;
        const float top = static_cast<float>(by0) + 0.5f, bottom = static_cast<float>(by1 - 1) + 0.5f;
        const auto within = [&](const std::vector<Nearby>& from, float reach, std::vector<Nearby>& to) {
            to.clear();
            for (const Nearby& piece : from) {
                const float gap_x = std::max({0.0f, piece.box_x0 - right, left - piece.box_x1});
                const float gap_y = std::max({0.0f, piece.box_y0 - bottom, top - piece.box_y1});
                if (gap_x <= reach && gap_y <= reach)
                    to.push_back(piece);
            }
        };
        within(pieces_, cap_ + 1.0f, near_);
        const auto slot = [&](int x, int y) {
            return static_cast<size_t>(y - by0) * static_cast<size_t>(block) + static_cast<size_t>(x - bx0);
        };
        // Each texel's start, then only the pieces that come within the farthest start.
        float farthest = 0.0f;
        for (int y = by0; y < by1; ++y)
            for (int x = bx0; x < bx1; ++x) {
                const float start = starting_distance(o_, near_, static_cast<float>(x) + 0.5f,
                                                      static_cast<float>(y) + 0.5f, cap_);
                starts_[slot(x, y)] = start;
                farthest = std::max(farthest, start);
            }
        within(near_, farthest + 1.0f, nearer_);
        for (int y = by0; y < by1; ++y) {
            const float sy = static_cast<float>(y) + 0.5f;
            for (int x = bx0; x < bx1; ++x) {
                const float sx = static_cast<float>(x) + 0.5f;
                float min_dist = least_distance(o_, nearer_, sx, sy, starts_[slot(x, y)]);
                if (windings_[band_slot(x, y, by0)] == 0)
                    min_dist = -min_dist; // outside the glyph
                float val = style_.on_edge + style_.distance_scale * min_dist;
                val = std::clamp(val, 0.0f, 255.0f);
                out_.pixels[static_cast<size_t>(y - out_.y_offset) * static_cast<size_t>(out_.width) +
                            static_cast<size_t>(x - out_.x_offset)] = static_cast<unsigned char>(val);
            }
        }
    }

    const Outline& o_;
    const std::vector<Nearby> pieces_;
    const DistanceFieldStyle& style_;
    const float scale_x_, scale_y_; // the image's rows run down
    GlyphDistanceField& out_;
    float cap_ = 0.0f;
    RowCrossings crossings_;
    std::vector<Nearby> near_, nearer_;
    std::vector<float> starts_;
    std::vector<int> windings_;
};

} // namespace

std::optional<GlyphDistanceField> bake_glyph_distance_field(const stbtt_fontinfo& font, int glyph,
                                                            float scale, const DistanceFieldStyle& style) {
    if (scale == 0)
        return std::nullopt;
    int ix0 = 0, iy0 = 0, ix1 = 0, iy1 = 0;
    stbtt_GetGlyphBitmapBoxSubpixel(&font, glyph, scale, scale, 0.0f, 0.0f, &ix0, &iy0, &ix1, &iy1);
    if (ix0 == ix1 || iy0 == iy1)
        return std::nullopt;
    GlyphDistanceField out;
    out.width = ix1 - ix0 + 2 * style.padding;
    out.height = iy1 - iy0 + 2 * style.padding;
    out.x_offset = ix0 - style.padding;
    out.y_offset = iy0 - style.padding;
    out.pixels.assign(static_cast<size_t>(out.width) * static_cast<size_t>(out.height), 0);
    const Outline o = read_outline(font, glyph, scale, -scale);
    Bake(o, style, scale, out).run();
    return out;
}

} // namespace render_gl

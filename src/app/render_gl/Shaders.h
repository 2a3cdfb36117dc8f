// Shaders: the GLSL sources of the desktop renderer, in the subset GL 3.3 core and ES 3.0 share.
#pragma once

namespace render_gl::shaders {

// Meshes, lit by one directional light with ambient, a soft rim and a small highlight. The same
// program draws the outline pass: vertices pushed out along their outline direction by a width
// in pixels, drawn in one colour where the stencil says the object itself is not.
inline constexpr const char* mesh_vertex = R"(
in vec3 a_position;
in vec3 a_normal;
in vec2 a_uv;
in vec3 a_outline;
uniform mat4 u_model;
uniform mat4 u_normal_matrix;
uniform mat4 u_view_projection;
uniform float u_outline_width;
uniform float u_outline_radius;
uniform vec2 u_viewport;
uniform vec3 u_eye;
out vec3 v_world;
out vec3 v_normal;
out vec2 v_uv;
void main() {
    vec4 world = u_model * vec4(a_position, 1.0);
    v_world = world.xyz;
    v_normal = normalize(mat3(u_normal_matrix) * a_normal);
    v_uv = a_uv;
    vec4 clip = u_view_projection * world;
    if (u_outline_width > 0.0) {
        vec3 out_dir = normalize(mat3(u_normal_matrix) * a_outline);
        vec2 screen_dir = (u_view_projection * vec4(out_dir, 0.0)).xy;
        float len = length(screen_dir);
        if (len > 1e-6) screen_dir /= len;
        clip.xy += screen_dir * (2.0 * u_outline_width / u_viewport) * clip.w;
        // The rim lies at the depth of the object's nearest point, so whatever is in front of the
        // object hides it and nothing behind the object does.
        vec3 centre = (u_model * vec4(0.0, 0.0, 0.0, 1.0)).xyz;
        vec4 front = u_view_projection * vec4(centre + normalize(u_eye - centre) * u_outline_radius, 1.0);
        clip.z = clamp(front.z / front.w, -1.0, 1.0) * clip.w;
    }
    gl_Position = clip;
}
)";

// The outline pass returns before any lighting, and unlit surfaces return before shadows and the
// shoulder. u_light_direction points from the light and is not normalised here, so it must arrive
// at unit length. When u_shadowed is set, u_shadow_grid must be at least 1, as the sum is divided
// by its square; a grid of 2 samples one texel either side of the point on each axis. Points
// outside the map count as lit. The nudge grows from 0.02 facing the light to 0.05 edge-on. The
// shoulder leaves values up to 0.8 alone and turns 1.0 into about 0.93, approaching 1 but not
// passing it.
inline constexpr const char* mesh_fragment = R"(
in vec3 v_world;
in vec3 v_normal;
in vec2 v_uv;
uniform vec4 u_color;
uniform vec4 u_emission;
uniform int u_unlit;
uniform int u_textured;
uniform sampler2D u_texture;
uniform vec2 u_texture_scale;
uniform vec2 u_texture_offset;
uniform vec3 u_light_direction;
uniform vec3 u_light_color;
uniform vec3 u_ambient;
uniform vec3 u_eye;
uniform int u_outline_pass;
uniform vec4 u_outline_color;
uniform int u_shadowed;
uniform mediump sampler2DShadow u_shadow_map;
uniform mat4 u_shadow_matrix;
uniform float u_shadow_texel;
uniform int u_shadow_grid;
out vec4 frag_color;
// How much of the light reaches this point: 1 in the open, down to 0 in full shadow. The point is
// nudged along its normal first so a surface never shadows itself. Percentage-closer filtering: a
// square grid of depth comparisons (u_shadow_grid, 2 a side, two texels apart), each already
// blended over its four nearest texels by the sampler, so an edge fades over about five texels of
// the map instead of stepping; the grid is turned a little per pixel so what banding is left
// breaks up.
float light_reaching(vec3 n, vec3 to_light) {
    if (u_shadowed == 0) return 1.0;
    float facing = dot(n, to_light);
    vec3 nudged = v_world + n * (0.02 + 0.03 * (1.0 - clamp(facing, 0.0, 1.0)));
    vec4 p = u_shadow_matrix * vec4(nudged, 1.0);
    vec3 q = p.xyz / p.w * 0.5 + 0.5;
    if (q.x <= 0.0 || q.x >= 1.0 || q.y <= 0.0 || q.y >= 1.0 || q.z >= 1.0) return 1.0;
    float angle = fract(sin(dot(gl_FragCoord.xy, vec2(12.9898, 78.233))) * 43758.5453) * 1.5708;
    mat2 turn = mat2(cos(angle), sin(angle), -sin(angle), cos(angle));
    float spacing = u_shadow_texel * 2.0;
    float sum = 0.0;
    for (int y = 0; y < u_shadow_grid; ++y) {
        for (int x = 0; x < u_shadow_grid; ++x) {
            vec2 offset = turn * (vec2(float(x), float(y)) - 0.5 * float(u_shadow_grid - 1)) * spacing;
            sum += texture(u_shadow_map, vec3(q.xy + offset, q.z - 0.0015));
        }
    }
    return sum / float(u_shadow_grid * u_shadow_grid);
}
// Bright highlights bend towards white instead of clipping flat.
vec3 shoulder(vec3 c) {
    vec3 over = max(c - 0.8, 0.0);
    return min(c, 0.8) + 0.2 * (1.0 - exp(-over / 0.2));
}
void main() {
    if (u_outline_pass == 1) {
        frag_color = u_outline_color;
        return;
    }
    vec4 base = u_color;
    if (u_textured == 1) base *= texture(u_texture, v_uv * u_texture_scale + u_texture_offset);
    if (u_unlit == 1) {
        frag_color = vec4(base.rgb + u_emission.rgb, base.a);
        return;
    }
    vec3 n = normalize(v_normal);
    vec3 to_light = -u_light_direction;
    vec3 to_eye = normalize(u_eye - v_world);
    // Half-wrapped diffuse keeps the sides away from the light shaded rather than flat.
    // Shadowed places keep a little of the light, as if bounced off the bright floor.
    float shade = mix(0.35, 1.0, light_reaching(n, to_light));
    float diffuse = clamp(dot(n, to_light) * 0.8 + 0.2, 0.0, 1.0) * shade;
    vec3 halfway = normalize(to_light + to_eye);
    float highlight = pow(max(dot(n, halfway), 0.0), 40.0) * 0.22 * shade;
    float rim = pow(1.0 - clamp(dot(n, to_eye), 0.0, 1.0), 3.0) * 0.18;
    // Scaled so a face turned up to the light shows about its own colour: materials are picked
    // as the colours the player should see.
    vec3 lit = base.rgb * (u_ambient * 0.75 + u_light_color * diffuse * 0.7) + u_light_color * highlight +
               (u_ambient + u_light_color) * rim * 0.5;
    frag_color = vec4(shoulder(lit + u_emission.rgb), base.a);
}
)";

// The shadow map: depth only, seen from the light.
inline constexpr const char* shadow_vertex = R"(
in vec3 a_position;
uniform mat4 u_model;
uniform mat4 u_light_view_projection;
void main() {
    gl_Position = u_light_view_projection * (u_model * vec4(a_position, 1.0));
}
)";

// The depth that matters is the rasteriser's own: nothing here writes gl_FragDepth or discards, so
// each triangle casts a solid shadow whatever its material's alpha or texture. The white is a
// constant that carries no information. No inputs are declared because shadow_vertex passes none
// on. The depths stored this way are what light_reaching in mesh_fragment compares against, after
// taking 0.0015 off its own depth, so a change to how depth is written here would also upset that
// bias.
inline constexpr const char* shadow_fragment = R"(
out vec4 frag_color;
void main() {
    frag_color = vec4(1.0);
}
)";

// World labels: the quad moves towards the eye by `u_pull` world units so a number sitting inside
// its ball passes the depth test against the ball's front, without changing where it shows.
inline constexpr const char* label_vertex = R"(
in vec2 a_position;
in vec2 a_uv;
uniform mat4 u_model;
uniform mat4 u_view_projection;
uniform vec3 u_eye;
uniform float u_pull;
out vec2 v_uv;
void main() {
    vec3 world = (u_model * vec4(a_position, 0.0, 1.0)).xyz;
    world += normalize(u_eye - world) * u_pull;
    v_uv = a_uv;
    gl_Position = u_view_projection * vec4(world, 1.0);
}
)";

inline constexpr const char* text_fragment = R"(
in vec2 v_uv;
uniform sampler2D u_atlas;
uniform vec4 u_color;
uniform vec4 u_outline_color;
uniform float u_outline;
out vec4 frag_color;
void main() {
    float d = texture(u_atlas, v_uv).r;
    float w = max(fwidth(d) * 0.7, 1e-4);
    float fill = smoothstep(0.5 - w, 0.5 + w, d);
    if (u_outline > 0.0) {
        float edge = smoothstep(0.5 - u_outline - w, 0.5 - u_outline + w, d);
        vec4 c = mix(u_outline_color, u_color, fill);
        frag_color = vec4(c.rgb, c.a * edge);
    } else {
        frag_color = vec4(u_color.rgb, u_color.a * fill);
    }
}
)";

// Particles: camera-facing quads, one instance each, shaped by the effect's look.
inline constexpr const char* particle_vertex = R"(
in vec2 a_corner;
in vec4 a_position_size;
in vec4 a_color;
in vec4 a_extra;
uniform mat4 u_view_projection;
uniform vec3 u_camera_right;
uniform vec3 u_camera_up;
uniform int u_kind;
uniform float u_time;
out vec2 v_local;
out vec4 v_color;
out float v_random;
void main() {
    float random = a_extra.x;
    float life = a_extra.y;
    vec2 corner = a_corner;
    if (u_kind == 3) {
        // Confetti: paper strips that tumble (flip) and spin as they fall.
        float spin = random * 6.2831 + (u_time * (2.0 + random * 3.0));
        corner.x *= 0.55 * (0.25 + 0.75 * abs(cos(u_time * (3.0 + random * 4.0) + random * 10.0)));
        corner = vec2(cos(spin) * corner.x - sin(spin) * corner.y, sin(spin) * corner.x + cos(spin) * corner.y);
    }
    vec3 world = a_position_size.xyz + (u_camera_right * corner.x + u_camera_up * corner.y) * a_position_size.w;
    v_local = a_corner * 2.0;
    v_color = a_color;
    v_random = random;
    gl_Position = u_view_projection * vec4(world, 1.0);
}
)";

// Each kind works out only a coverage a, which scales the particle's own alpha; kinds without a
// branch, 0 and 4 among them, get the glow. Shapes are laid out for v_local from -1 to 1, with r =
// 1 touching the quad's sides. The glow is still about 0.05 there, so it is faded out from 0.9 to
// keep the square from showing. The sparkle's arms follow the axes, where the smaller product is
// zero, and the merge ring reaches 0.12 either side of r = 0.75. hue mixes in 15% white: h = 0
// gives (1, 0.15, 0.15). Pixels that are almost transparent are discarded and write nothing.
inline constexpr const char* particle_fragment = R"(
in vec2 v_local;
in vec4 v_color;
in float v_random;
uniform int u_kind;
out vec4 frag_color;
vec3 hue(float h) {
    vec3 k = clamp(abs(fract(h + vec3(0.0, 2.0 / 3.0, 1.0 / 3.0)) * 6.0 - 3.0) - 1.0, 0.0, 1.0);
    return mix(vec3(1.0), k, 0.85);
}
void main() {
    float r = length(v_local);
    float w = max(fwidth(r), 1e-3);
    vec4 c = v_color;
    float a;
    if (u_kind == 1) {
        // Splash: a droplet with a bright spot.
        a = 1.0 - smoothstep(1.0 - w * 1.5, 1.0, r);
        c.rgb = mix(c.rgb, vec3(1.0), 0.45 * (1.0 - smoothstep(0.0, 0.45, length(v_local - vec2(-0.3, 0.3)))));
    } else if (u_kind == 2) {
        // Chest burst: a four-pointed sparkle with a glowing core.
        vec2 p = abs(v_local);
        float star = 1.0 - smoothstep(0.0, 0.22, min(p.x * (0.2 + p.y), p.y * (0.2 + p.x)));
        float core = 1.0 - smoothstep(0.0, 0.5, r);
        a = max(star, core) * (1.0 - smoothstep(0.9, 1.0, r));
    } else if (u_kind == 3) {
        // Confetti: an opaque strip in a colour of its own, its edges faded over a pixel, since
        // the strips over the interface are drawn without multisampling.
        vec2 inside = (1.0 - abs(v_local)) / max(fwidth(v_local), vec2(1e-4));
        a = clamp(min(inside.x, inside.y) + 0.5, 0.0, 1.0);
        c.rgb *= hue(v_random);
    } else if (u_kind == 5) {
        // Merge: a thin bright ring.
        a = (1.0 - smoothstep(0.12, 0.12 + w * 2.0, abs(r - 0.75))) * (1.0 - step(1.0, r));
    } else {
        // Background and anything else: a soft glowing dot.
        a = exp(-r * r * 3.0) * (1.0 - smoothstep(0.9, 1.0, r));
    }
    frag_color = vec4(c.rgb, c.a * a);
    if (frag_color.a < 0.003) discard;
}
)";

// The UI: one rectangle a draw, its sprite shaped in the fragment shader from distances in pixels.
inline constexpr const char* ui_vertex = R"(
in vec2 a_corner;
uniform vec4 u_rect;
uniform vec2 u_screen;
out vec2 v_pixel;
void main() {
    vec2 p = u_rect.xy + a_corner * u_rect.zw;
    v_pixel = p;
    gl_Position = vec4(p / u_screen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Each kind sets d, a signed distance in pixels that is negative inside, and one line at the end
// turns it into coverage: d = -0.5 is full, 0 is half and 0.5 is none, an edge one pixel wide.
// Shapes drawn in units of m, half the shorter side, must be multiplied back by m or their edges
// blur or harden with size. u_fill cuts from the left without squeezing the shape: a 200 pixel bar
// at 0.25 keeps its first 50. star folds the point into one mirrored sector, so a single edge
// serves all ten. Kinds without a branch become plain rectangles.
inline constexpr const char* ui_fragment = R"(
in vec2 v_pixel;
uniform vec4 u_rect;
uniform vec4 u_color;
uniform int u_kind;
uniform float u_fill;
uniform float u_radius;
uniform float u_scale;
out vec4 frag_color;
float box(vec2 p, vec2 half_size, float radius) {
    vec2 q = abs(p) - half_size + radius;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
}
float capsule(vec2 p, vec2 a, vec2 b, float radius) {
    vec2 pa = p - a;
    vec2 ba = b - a;
    float h = clamp(dot(pa, ba) / dot(ba, ba), 0.0, 1.0);
    return length(pa - ba * h) - radius;
}
float star(vec2 p, float radius) {
    // Five points, inner radius 0.45 of the outer.
    float angle = atan(p.x, p.y);
    float sector = 6.2831853 / 5.0;
    float a = mod(angle + sector * 0.5, sector) - sector * 0.5;
    vec2 q = length(p) * vec2(abs(sin(a)), cos(a));
    vec2 tip = vec2(0.0, radius);
    vec2 inner = radius * 0.45 * vec2(sin(sector * 0.5), cos(sector * 0.5));
    vec2 e = inner - tip;
    vec2 d = q - tip;
    float h = clamp(dot(d, e) / dot(e, e), 0.0, 1.0);
    float dist = length(d - e * h);
    float side = e.x * d.y - e.y * d.x;
    return side > 0.0 ? dist : -dist;
}
void main() {
    vec2 centre = u_rect.xy + u_rect.zw * 0.5;
    vec2 half_size = u_rect.zw * 0.5;
    vec2 p = v_pixel - centre;
    if (v_pixel.x > u_rect.x + u_rect.z * u_fill) discard;
    float m = min(half_size.x, half_size.y);
    vec4 c = u_color;
    float d;
    if (u_kind == 1) {
        d = box(p, half_size, min(u_radius, m));
    } else if (u_kind == 2) {
        d = length(p) - m;
    } else if (u_kind == 3) {
        // Coin: a gold disc with a darker rim, a raised inner ring and a glint.
        float r = length(p);
        d = r - m;
        vec3 gold = vec3(1.0, 0.78, 0.2);
        vec3 face = mix(gold, vec3(1.0, 0.9, 0.45), clamp(0.5 + dot(p / m, vec2(-0.4, 0.5)), 0.0, 1.0));
        float rim = smoothstep(m * 0.8, m * 0.84, r);
        float ring = 1.0 - smoothstep(0.0, m * 0.05, abs(r - m * 0.62));
        vec3 col = mix(face, gold * 0.72, rim);
        col = mix(col, gold * 0.8, ring * 0.7);
        c.rgb *= col;
    } else if (u_kind == 4) {
        // Hand: a pointing finger over a palm with a thumb, white with a dark outline.
        vec2 q = p / m;
        float finger = capsule(q, vec2(-0.05, -0.05), vec2(-0.05, 0.78), 0.16);
        float palm = box(q - vec2(0.1, -0.45), vec2(0.4, 0.38), 0.2);
        float thumb = capsule(q, vec2(-0.32, -0.3), vec2(-0.55, 0.02), 0.13);
        float knuckles = capsule(q, vec2(0.18, -0.08), vec2(0.45, -0.12), 0.14);
        float shape = min(min(finger, palm), min(thumb, knuckles)) * m;
        float outline = 0.09 * m;
        d = shape - outline;
        float inside = clamp(0.5 - shape / max(u_scale, 1.0), 0.0, 1.0);
        c.rgb *= mix(vec3(0.12, 0.12, 0.16), vec3(1.0), inside);
    } else if (u_kind == 5) {
        d = star(p, m);
    } else if (u_kind == 6) {
        // Check mark: a short stroke down into the corner and a long one up, rounded at the ends.
        vec2 q = p / m;
        float stroke = 0.16;
        float shape = min(capsule(q, vec2(-0.62, 0.02), vec2(-0.2, -0.42), stroke),
                          capsule(q, vec2(-0.2, -0.42), vec2(0.66, 0.5), stroke));
        d = shape * m;
    } else {
        d = box(p, half_size, 0.0);
    }
    float coverage = clamp(0.5 - d, 0.0, 1.0);
    frag_color = vec4(c.rgb, c.a * coverage);
    if (frag_color.a < 0.002) discard;
}
)";

// Positions arrive in screen pixels, already laid out by draw_text inside a rectangle that
// includes any pressed-button shrink, so no model matrix is needed. On a screen 1920 wide, x = 0
// maps to -1, 960 to 0 and 1920 to 1; y is not flipped, so zero is the bottom row. ui_vertex uses
// the same mapping, and the two must change together or texts drift off their images. u_screen has
// to match the viewport and must not be zero. Depth is constant, since UiRenderer::draw turns the
// depth test off and relies on draw order. v_uv is the one input text_fragment takes.
inline constexpr const char* ui_text_vertex = R"(
in vec2 a_position;
in vec2 a_uv;
uniform vec2 u_screen;
out vec2 v_uv;
void main() {
    v_uv = a_uv;
    gl_Position = vec4(a_position / u_screen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The multisampled frame resolved into the window by drawing (desktop OpenGL only: ES 3.0 has no
// multisampled textures). One triangle covers the screen; each pixel is the mean of its samples,
// summed in sample order and then scaled, as the driver's own resolve does, so the picture is the
// same as a blit's. A driver compiles this once and keeps it in its shader cache, where the blit's
// internal programs are compiled again on every launch.
inline constexpr const char* resolve_vertex = R"(
void main() {
    vec2 corner = vec2(float((gl_VertexID & 1) << 2), float((gl_VertexID & 2) << 1));
    gl_Position = vec4(corner - 1.0, 0.0, 1.0);
}
)";

inline constexpr const char* resolve_fragment = R"(
uniform sampler2DMS u_frame;
uniform int u_samples;
out vec4 frag_color;
void main() {
    ivec2 pixel = ivec2(gl_FragCoord.xy);
    vec4 sum = vec4(0.0);
    for (int i = 0; i < u_samples; ++i)
        sum += texelFetch(u_frame, pixel, i);
    frag_color = sum * (1.0 / float(u_samples));
}
)";

} // namespace render_gl::shaders

// Camera projection and the screen/world conversions.
#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/run/world.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace engine {
namespace {

// Converts between world space and screen pixels for a perspective camera looking along its local
// +z. The half height and half width of the view at depth 1 come from the field of view and the
// aspect, and both directions of conversion share them, so that one undoes the other at ordinary
// depths. Overloads without a Screen use the current one. Position and rotation are read from the
// transform on each call, and its scale plays no part.
float tan_half_fov(float fov_degrees) {
    return std::tan(fov_degrees * std::numbers::pi_v<float> / 360.0f);
}

// A depth this close to the camera plane is nudged off it so the division stays finite.
float safe_depth(float z) {
    constexpr float tiny = 1e-6f;
    if (std::fabs(z) >= tiny)
        return z;
    // Keeps the sign, so a point just behind the camera plane is still divided as one behind it.
    return z < 0.0f ? -tiny : tiny;
}

// Width over height, 1 for a screen with no area yet (a window being created or minimised).
float safe_aspect(const Screen& screen) {
    return screen.width > 0 && screen.height > 0 ? screen.aspect() : 1.0f;
}

} // namespace

Screen current_screen() {
    return World::exists() ? world().screen() : Screen{};
}

void Camera::set_field_of_view(float degrees) {
    // Near 180 degrees the tangent of the half angle runs off to infinity, and at 0 the view has
    // no width to divide by.
    field_of_view_ = std::clamp(degrees, 0.01f, 179.0f);
}

void Camera::set_clip_planes(float near_clip, float far_clip) {
    near_clip_ = std::max(near_clip, 0.001f);
    // Uses the near value just stored, so the order matters: near 5 with far 2 becomes 5 and
    // 5.001.
    far_clip_ = std::max(far_clip, near_clip_ + 0.001f);
}

Ray Camera::screen_point_to_ray(Vector2 pixels) const {
    return screen_point_to_ray(pixels, current_screen());
}

Ray Camera::screen_point_to_ray(Vector2 pixels, const Screen& screen) const {
    const float w = static_cast<float>(std::max(screen.width, 1));
    const float h = static_cast<float>(std::max(screen.height, 1));
    const float ty = tan_half_fov(field_of_view_);
    const float tx = ty * safe_aspect(screen);
    // The direction in camera space for depth 1, then into the world.
    const Vector3 local{(pixels.x / w * 2.0f - 1.0f) * tx, (pixels.y / h * 2.0f - 1.0f) * ty, 1.0f};
    const Quaternion rot = transform().rotation();
    const Vector3 position = transform().position();
    const Vector3 direction = (rot * local).normalized();
    // local has depth 1 and is not normalised, so scaling it by near_clip_ starts the ray on the
    // near plane at every pixel, not at a fixed distance from the camera.
    return {position + rot * (local * near_clip_), direction};
}

Vector3 Camera::world_to_screen_point(Vector3 world_point) const {
    return world_to_screen_point(world_point, current_screen());
}

Vector3 Camera::world_to_screen_point(Vector3 world_point, const Screen& screen) const {
    const Vector3 local = transform().rotation().inverse() * (world_point - transform().position());
    const float z = safe_depth(local.z);
    const float ty = tan_half_fov(field_of_view_);
    const float tx = ty * safe_aspect(screen);
    const float nx = local.x / (z * tx);
    const float ny = local.y / (z * ty);
    // Returns the true signed depth, not the nudged one: a negative z is how a caller can tell
    // that the point is behind the camera, where x and y come out mirrored.
    return {(nx + 1.0f) * 0.5f * static_cast<float>(screen.width),
            (ny + 1.0f) * 0.5f * static_cast<float>(screen.height), local.z};
}

Vector3 Camera::screen_to_world_point(Vector3 screen_point) const {
    return screen_to_world_point(screen_point, current_screen());
}

Vector3 Camera::screen_to_world_point(Vector3 screen_point, const Screen& screen) const {
    const float w = static_cast<float>(std::max(screen.width, 1));
    const float h = static_cast<float>(std::max(screen.height, 1));
    const float ty = tan_half_fov(field_of_view_);
    const float tx = ty * safe_aspect(screen);
    const float z = screen_point.z;
    // z is depth along the view axis, not distance from the camera. With 90 degrees on an 800 by
    // 600 screen, pixel (800, 300) at depth 10 gives local (13.33, 0, 10).
    const Vector3 local{(screen_point.x / w * 2.0f - 1.0f) * tx * z,
                        (screen_point.y / h * 2.0f - 1.0f) * ty * z, z};
    return transform().position() + transform().rotation() * local;
}

Matrix4 Camera::view_matrix() const {
    return Matrix4::view_from_pose(transform().position(), transform().rotation());
}

Matrix4 Camera::projection_matrix() const {
    return projection_matrix(current_screen());
}

Matrix4 Camera::projection_matrix(const Screen& screen) const {
    return Matrix4::perspective(field_of_view_, safe_aspect(screen), near_clip_, far_clip_);
}

// Searches the scene on every call. The first camera found with the main tag wins, then the first
// camera of any kind; the result is null without a world or a camera.
Camera* main_camera() {
    if (!World::exists())
        return nullptr;
    const std::vector<Camera*> cameras = scene().find_all<Camera>();
    for (Camera* c : cameras)
        if (c->object().compare_tag(Camera::main_tag))
            return c;
    return cameras.empty() ? nullptr : cameras.front();
}

} // namespace engine

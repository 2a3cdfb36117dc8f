// Camera: the perspective view the frontend draws the world through, and screen/world conversions.
#pragma once

#include "engine/math/color.h"
#include "engine/math/matrix4.h"
#include "engine/math/ray.h"
#include "engine/math/vector.h"
#include "engine/render/screen.h"
#include "engine/scene/component.h"

namespace engine {

// The camera looks along its transform's forward axis with its up axis as screen-up; its pose is
// its transform's world position and rotation (scale is ignored). Screen points are pixels with
// the origin at the bottom-left corner of the world's Screen.
class Camera : public Component {
public:
    static constexpr const char* main_tag = "MainCamera";

    // Full vertical angle in degrees; the horizontal angle follows from the screen's aspect.
    float field_of_view() const { return field_of_view_; }
    // Kept within (0, 179) so the projection stays finite.
    void set_field_of_view(float degrees);
    float near_clip() const { return near_clip_; }
    float far_clip() const { return far_clip_; }
    // A near plane of at least 0.001 and a far plane beyond it.
    void set_clip_planes(float near_clip, float far_clip);
    Color background() const { return background_; }
    void set_background(Color color) { background_ = color; }

    // The ray from the near plane through a pixel, with a unit direction.
    Ray screen_point_to_ray(Vector2 pixels) const;
    Ray screen_point_to_ray(Vector2 pixels, const Screen& screen) const;
    // (x, y) in pixels from the bottom-left corner, z = distance in front of the camera along its
    // view axis. A point behind the camera has a negative z and its x, y are mirrored: check z.
    Vector3 world_to_screen_point(Vector3 world) const;
    Vector3 world_to_screen_point(Vector3 world, const Screen& screen) const;
    // The inverse of world_to_screen_point: the world point at depth `screen.z` under pixel (x, y).
    Vector3 screen_to_world_point(Vector3 screen_point) const;
    Vector3 screen_to_world_point(Vector3 screen_point, const Screen& screen) const;

    // For the frontend (GL conventions; see Matrix4).
    Matrix4 view_matrix() const;
    Matrix4 projection_matrix() const;
    Matrix4 projection_matrix(const Screen& screen) const;

private:
    float field_of_view_ = 60.0f;
    float near_clip_ = 0.3f;
    float far_clip_ = 1000.0f;
    Color background_{0.1f, 0.1f, 0.12f, 1.0f};
};

// The camera the game views the world through: the first enabled camera on an active object
// tagged "MainCamera", else the first enabled camera on an active object; nullptr when there is none.
Camera* main_camera();

// The world's screen, or the default portrait screen when no world exists.
Screen current_screen();

} // namespace engine

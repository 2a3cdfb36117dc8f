// PhysicsSettings: gravity, the ground plane and how bodies come to rest on it.
#pragma once

#include "engine/math/vector.h"

namespace engine {

struct PhysicsSettings {
    Vector3 gravity{0.0f, -9.81f, 0.0f};
    // The ground is the horizontal plane y = ground_height; bodies never sink below it. The
    // program sets where it lies in its world.
    bool ground_enabled = true;
    float ground_height = 0.0f;
    // Share of the speed into the ground that a body keeps as it bounces back.
    float bounce = 0.3f;
    // Hits slower than this (units per second) do not bounce, so bodies settle instead of buzzing.
    float bounce_threshold = 1.0f;
    // Coulomb friction against the ground.
    float friction = 0.6f;
    // Slow spinning and rolling while a body touches the ground: a share of the spin lost per
    // second, and a steady braking in radians per second squared, so rolling comes to an end.
    float spin_damping = 2.0f;
    float spin_braking = 4.0f;
    // A body that touches the ground and moves slower than both speeds for `sleep_delay` seconds
    // stops and sleeps until it is pushed or loses the ground.
    float sleep_speed = 0.08f;
    float sleep_angular_speed = 0.1f;
    float sleep_delay = 0.5f;
    // Spin is capped here (radians per second) so one hard push cannot make a body a blur.
    float max_angular_speed = 50.0f;
    // Points this close above the ground count as touching it.
    float contact_slop = 0.005f;
    // Passes of the contact solver per body and step.
    int contact_iterations = 8;
};

} // namespace engine

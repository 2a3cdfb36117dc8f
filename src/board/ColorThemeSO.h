// ColorThemeSO: one colour theme of the boards (wall, floor and background materials, background effect).
#pragma once

#include <string>

#include "engine/render/material.h"
#include "engine/scene/template.h"

// Themes are shared assets read from the assets configuration; boards and the background take
// their materials by reference, never copies.
struct ColorThemeSO {
    // For messages and the trace; not shown to the player.
    std::string Name;
    engine::MaterialPtr OuterWallMaterial;
    engine::MaterialPtr InnerWallMaterial;
    engine::MaterialPtr FloorMaterial;
    engine::MaterialPtr BgMaterial;
    // The theme's background particle effect; empty for a theme without one.
    engine::TemplatePtr BackParticleTemplate;
};

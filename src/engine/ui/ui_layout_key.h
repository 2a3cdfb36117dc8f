// UILayoutKey: what a cached UI layout (rect frames, the draw list) was built for.
#pragma once

#include <cstdint>

namespace engine {

class Scene;

// A layout is reused only while its key equals the current one. The scene's UI revision moves on
// with every change to the tree, the components or the settings a layout reads; the screen's size
// is part of the key because every canvas's scale follows it. So whatever rule a canvas scales by,
// as long as it reads only its own settings and the screen, a resize or a rescale rebuilds every
// cached layout, here in one place.
struct UILayoutKey {
    uint64_t revision = 0; // never a scene's revision: an empty key matches nothing
    int width = 0;
    int height = 0;

    bool operator==(const UILayoutKey&) const = default;
};

// The key for `scene` on the current world's screen.
UILayoutKey ui_layout_key(const Scene& scene);

} // namespace engine

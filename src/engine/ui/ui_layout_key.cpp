// The UI layout key from the scene's UI revision and the screen.
#include "engine/ui/ui_layout_key.h"

#include "engine/render/camera.h"
#include "engine/scene/scene.h"

namespace engine {

UILayoutKey ui_layout_key(const Scene& scene) {
    const Screen screen = current_screen();
    return {scene.ui_revision(), screen.width, screen.height};
}

} // namespace engine

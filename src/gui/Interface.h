// Interface: builds the game's whole interface (canvas, panels, HUD, menu, tutorial) under a parent.
#pragma once

namespace engine {
class Transform;
}

// Everything the Main scene's interface holds, as an editor's scene would: the canvas at the
// 1080×1920 reference resolution, the screen flow and panel system, the input lock, every panel
// with its content and its buttons bound, and the tutorial hint. Call it inside the scene's build
// so that each component sees its settings at creation.
void BuildInterface(engine::Transform* parent);

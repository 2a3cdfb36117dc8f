// MainScene: the one scene of the game, assembled in code: managers, camera rig, background, interface.
#pragma once

namespace engine {
class World;
}

// Everything an editor's scene file would hold: the managers with their settings, the camera rig
// framed for a 7-size board on a 9:16 portrait screen, the light, the background plane, a floor
// collider under the HUD's coin icon and the whole interface with its buttons bound. Hooks run
// after the whole scene exists, so each component sees its settings at creation.
void BuildMainScene(engine::World& world);

// Presentation: adds the sound, haptics, effects and camera-shake managers to the Main scene.
#pragma once

namespace engine {
class SceneObject;
class Transform;
} // namespace engine

// On `managers`: AudioManager with its effects source `sfxAS` (an AudioSource on the same object),
// HapticsManager, and EffectsManager with its two impulse sources (children "Shake" and "BigShake")
// and its confetti. On `cameraLayer`'s object, the child of the camera rig whose world pose the rig
// gives the rendering camera: CameraTransformManager and CameraShake, with the confetti object
// ("Confetti", inactive) below it so that it always bursts up into view in front of the camera.
void AddPresentation(engine::SceneObject& managers, engine::Transform& cameraLayer);

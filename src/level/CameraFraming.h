// CameraFraming: where the gameplay camera stands for a board's camera size and anchor on a screen.
// One pure function, so the game's camera and the level tool's checks frame a board alike.
#pragma once

#include "engine/math/vector.h"

namespace CameraFraming {

// Screens narrower than this (width / height) take the camera farther back.
inline constexpr float NarrowAspect = 0.56f;
// The ends of the remap of narrow screens: at MaxSizeAspect a size frames as its GetMaxSize, at
// SizeAspect as itself. The test above stays at NarrowAspect, so just below it the camera is
// already a little farther back than at it (about 2.6 % of the way towards the maximum).
inline constexpr float MaxSizeAspect = 0.486f;
inline constexpr float SizeAspect = 0.562f;

// The size a screen of aspect MaxSizeAspect needs: 7 → 8, 8 → 8.7, 9 → 10, 10 → 11, 11 → 12.4, any
// other size itself (exact comparisons).
float GetMaxSize(float size);
// The distance the camera backs off beyond its start distance for `size`, times `multiplier`:
// 0, 4, 10, 15 and 23 for the sizes 7 to 11, nothing for any other.
float GetExtraDistance(float size, float multiplier);
// What the anchor moves by for `size`: sizes 10 and 11 one and two units along the forward axis.
engine::Vector3 AnchorShift(float size);

// The multiplier of a screen `width` x `height` pixels: GetMaxSize remapped towards `size` over
// narrow screens, divided by `size`; 1 on screens of aspect NarrowAspect or wider. `size` must be
// positive.
float SizeMultiplier(float size, int width, int height);

// Where the camera stands: the anchor (`cameraPos` plus its shift) plus m × (m × e(size) +
// `defaultCameraDistance`) × `cameraDir`, m the screen's multiplier. `cameraDir` and
// `defaultCameraDistance` are the camera's start-up direction from the world origin and its
// distance; the answer never depends on an earlier call.
engine::Vector3 FramedCameraPosition(float size, engine::Vector3 cameraPos, int width, int height,
                                     engine::Vector3 cameraDir, float defaultCameraDistance);

} // namespace CameraFraming

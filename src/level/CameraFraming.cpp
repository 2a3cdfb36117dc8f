// CameraFraming: the size table, the remap of narrow screens and the camera's place.
#include "level/CameraFraming.h"

namespace CameraFraming {

// Whole-number sizes are held exactly by a float, so these == tests are reliable. A size such as
// 7.5 reaches the last return unchanged, which gives SizeMultiplier a multiplier of 1 on every
// screen.
float GetMaxSize(float size) {
    if (size == 7.0f)
        return 8.0f;
    if (size == 8.0f)
        return 8.7f;
    if (size == 9.0f)
        return 10.0f;
    if (size == 10.0f)
        return 11.0f;
    if (size == 11.0f)
        return 12.4f;
    return size;
}

float GetExtraDistance(float size, float multiplier) {
    float extra = 0.0f;
    if (size == 8.0f)
        extra = 4.0f;
    else if (size == 9.0f)
        extra = 10.0f;
    else if (size == 10.0f)
        extra = 15.0f;
    else if (size == 11.0f)
        extra = 23.0f;
    return extra * multiplier;
}

engine::Vector3 AnchorShift(float size) {
    if (size == 10.0f)
        return {0.0f, 0.0f, 1.0f};
    if (size == 11.0f)
        return {0.0f, 0.0f, 2.0f};
    return {};
}

float SizeMultiplier(float size, int width, int height) {
    // Both sides are cast before dividing, since integer division would turn any portrait screen
    // into 0.
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    float effective = size;
    if (aspect < NarrowAspect) {
        // A linear remap with no clamping, in this order of operations: below MaxSizeAspect it
        // carries on past GetMaxSize.
        const float from = GetMaxSize(size);
        // Size 9 on 1080 x 2400: aspect 0.45 gives a factor of about -0.474, times (9 - 10) plus
        // 10 is about 10.47, so the multiplier is about 1.16.
        effective = (aspect - MaxSizeAspect) / (SizeAspect - MaxSizeAspect) * (size - from) + from;
    }
    return effective / size;
}

engine::Vector3 FramedCameraPosition(float size, engine::Vector3 cameraPos, int width, int height,
                                     engine::Vector3 cameraDir, float defaultCameraDistance) {
    const float m = SizeMultiplier(size, width, height);
    const engine::Vector3 anchor = cameraPos + AnchorShift(size);
    const float distance = GetExtraDistance(size, m) + defaultCameraDistance;
    // The multiplier enters twice, so the extra distance grows with its square and the default
    // distance only in proportion: at size 9 and m = 1.1, the extra 10 becomes 11, then 12.1.
    return anchor + cameraDir * (m * distance);
}

} // namespace CameraFraming

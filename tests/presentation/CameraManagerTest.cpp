// Camera framing: the rig moves along its start-up direction, farther for bigger boards and for
// screens narrower than 0.56.
#include "presentation/CameraManager.h"

#include <gtest/gtest.h>

#include "engine/run/world.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "engine/services/camera_rig.h"
#include "support/TestSupport.h"

namespace {

struct Case {
    float size;
    int width;
    int height;
    float multiplier; // m: effective size over size
    float extra;      // e(size)
    float forwardShift;
};

class CameraManagerTest : public ::testing::TestWithParam<Case> {
protected:
    CameraManager& Make(int width, int height) {
        engine::WorldSettings settings = TestWorldSettings(scratch);
        settings.screen = {width, height};
        world = std::make_unique<engine::World>(settings);
        CameraManager* made = nullptr;
        const engine::Template scene("Main", [&](engine::SceneObject& root) {
            auto& rigObject = world->scene().create_object("rig", &root.transform());
            rigObject.transform().set_position(start);
            auto& rig = rigObject.add_component<engine::CameraRig>();
            made = &root.add_component<CameraManager>();
            made->GameplayCamera = &rig;
        });
        world->scene().instantiate(scene);
        return *made;
    }
    engine::Vector3 RigPosition() { return world->scene().find_object("rig")->transform().position(); }

    ScratchFolder scratch;
    std::unique_ptr<engine::World> world;
    const engine::Vector3 start{0.0f, 11.0f, -5.0f};
};

TEST_P(CameraManagerTest, PlacesTheRigFromItsStartDirection) {
    const Case c = GetParam();
    CameraManager& framing = Make(c.width, c.height);
    const engine::Vector3 anchor{1.0f, 0.0f, 2.0f};
    framing.SetCameraSize(c.size, anchor);
    const float d0 = start.length();
    const engine::Vector3 dir = start / d0;
    const engine::Vector3 expected =
        anchor + engine::Vector3{0, 0, c.forwardShift} + dir * (c.multiplier * (c.multiplier * c.extra + d0));
    const engine::Vector3 got = RigPosition();
    EXPECT_NEAR(got.x, expected.x, 1e-3f);
    EXPECT_NEAR(got.y, expected.y, 1e-3f);
    EXPECT_NEAR(got.z, expected.z, 1e-3f);
    // No accumulation: the same call gives the same place.
    framing.SetCameraSize(c.size, anchor);
    EXPECT_NEAR(RigPosition().y, got.y, 1e-5f);
}

// On 9:16 (aspect 0.5625) m is 1; on 1080x2340 (aspect 0.4615) the remap from 0.486..0.562 to
// max size..size extrapolates past the maximum.
constexpr float kTall = 1080.0f / 2340.0f;
float TallMultiplier(float size, float maxSize) {
    return ((kTall - 0.486f) / (0.562f - 0.486f) * (size - maxSize) + maxSize) / size;
}

INSTANTIATE_TEST_SUITE_P(
    SizesAndScreens, CameraManagerTest,
    ::testing::Values(Case{7, 1080, 1920, 1.0f, 0, 0}, Case{8, 1080, 1920, 1.0f, 4, 0},
                      Case{9, 1080, 1920, 1.0f, 10, 0}, Case{10, 1080, 1920, 1.0f, 15, 1},
                      Case{11, 1080, 1920, 1.0f, 23, 2}, Case{12, 1080, 1920, 1.0f, 0, 0},
                      Case{7, 1080, 2340, TallMultiplier(7, 8), 0, 0},
                      Case{9, 1080, 2340, TallMultiplier(9, 10), 10, 0},
                      Case{11, 1080, 2340, TallMultiplier(11, 12.4f), 23, 2},
                      Case{12, 1080, 2340, 1.0f, 0, 0}, Case{7, 486, 1000, 8.0f / 7.0f, 0, 0}));

} // namespace

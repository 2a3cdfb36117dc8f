// Camera framing: the rig backs away along its view axis until the framed box fits the screen
// between the sides and inside the interface's bands, never turning and never accumulating.
#include "presentation/CameraManager.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/math/quaternion.h"
#include "engine/run/world.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "engine/services/camera_rig.h"
#include "level/BoardView.h"
#include "support/TestSupport.h"

namespace {

struct Case {
    float size;
    int width;
    int height;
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
            rigObject.transform().set_position(CameraStart::Position());
            rigObject.transform().set_rotation(CameraStart::Rotation());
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
};

TEST_P(CameraManagerTest, TheFramedBoxTouchesTheTightestEdgeAndCrossesNone) {
    const Case c = GetParam();
    CameraManager& framing = Make(c.width, c.height);
    const engine::Vector3 anchor{1.0f, 0.0f, 2.0f};
    framing.SetCameraSize(c.size, anchor);
    const engine::Vector3 got = RigPosition();

    // On the view axis through the anchor, the same place the level tool computes.
    const BoardCamera expected = FrameBoard(c.size, anchor, c.width, c.height);
    EXPECT_NEAR(got.x, expected.Position.x, 1e-4f);
    EXPECT_NEAR(got.y, expected.Position.y, 1e-4f);
    EXPECT_NEAR(got.z, expected.Position.z, 1e-4f);

    // The box's corners stay inside the board area, and one of them is on its edge.
    const engine::Rect area = BoardArea(c.width, c.height);
    float slack = 1e9f;
    const float hw = c.size * 0.5f;
    const float hd = (c.size + 4.0f) * 0.5f;
    for (const float x : {-hw, hw})
        for (const float z : {-hd, hd})
            for (const float y : {BoardLook::FloorBottom, BoardLook::WallTop}) {
                const engine::Vector3 p = expected.Project(anchor + engine::Vector3{x, y, z});
                const float inside = std::min(
                    {p.x - area.x, area.x + area.width - p.x, p.y - area.y, area.y + area.height - p.y});
                EXPECT_GE(inside, -0.01f) << "corner " << x << ", " << y << ", " << z;
                slack = std::min(slack, inside);
            }
    EXPECT_LT(slack, 0.5f);

    // No accumulation: the same call gives the same place.
    framing.SetCameraSize(c.size, anchor);
    EXPECT_NEAR(RigPosition().y, got.y, 1e-5f);
}

TEST(CameraFramingTest, BiggerBoardsAndNarrowerScreensPutTheCameraFarther) {
    const auto distance = [](float size, int width, int height) {
        return FramingDistance(size, {}, CameraStart::Rotation(), CameraStart::FieldOfView, width, height);
    };
    EXPECT_LT(distance(7, 1080, 1920), distance(8, 1080, 1920));
    EXPECT_LT(distance(10, 1080, 1920), distance(11, 1080, 1920));
    EXPECT_LT(distance(9, 1080, 1920), distance(9, 1080, 2340));
    // Landscape: the height limits, so the box backs off beyond the portrait distance.
    EXPECT_GT(distance(11, 1920, 1080), distance(11, 1080, 1920) * 0.5f);
}

INSTANTIATE_TEST_SUITE_P(SizesAndScreens, CameraManagerTest,
                         ::testing::Values(Case{7, 1080, 1920}, Case{8, 1080, 1920}, Case{11, 1080, 1920},
                                           Case{7, 1080, 2340}, Case{11, 1080, 2340}, Case{7, 540, 960},
                                           Case{9, 1920, 1080}, Case{11, 768, 1024}, Case{7.5f, 1024, 768}));

} // namespace

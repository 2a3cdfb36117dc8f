// Camera framing: the size table, the remap of screens narrower than 0.56 with its 0.486 and 0.562
// ends, the anchor shift of sizes 10 and 11 and the multiplier applied twice, from the rig's
// start-up placement and never accumulating.
#include "presentation/CameraManager.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/run/world.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "engine/services/camera_rig.h"
#include "level/BoardView.h"
#include "level/CameraFraming.h"
#include "support/TestSupport.h"

namespace {

// A start pose of the test's own, so that nothing here leans on the scene's.
const engine::Vector3 Start{0.0f, 30.0f, -16.0f}; // 34 units from the origin

struct Case {
    const char* name;
    float size;
    int width;
    int height;
    float multiplier; // m, as the table and the remap give it
    float extra;      // e(size)
    float shift;      // along the forward axis
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class CameraManagerTest : public ::testing::TestWithParam<Case> {
protected:
    CameraManager& Make(int width, int height) {
        engine::WorldSettings settings = TestWorldSettings(scratch);
        settings.screen = {width, height};
        world = std::make_unique<engine::World>(settings);
        CameraManager* made = nullptr;
        const engine::Template scene("Main", [&](engine::SceneObject& root) {
            auto& rigObject = world->scene().create_object("rig", &root.transform());
            rigObject.transform().set_position(Start);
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

TEST_P(CameraManagerTest, PutsTheCameraWhereTheTableAndTheScreenSay) {
    const Case c = GetParam();
    CameraManager& framing = Make(c.width, c.height);
    const engine::Vector3 anchor{1.0f, 0.5f, -2.0f};
    framing.SetCameraSize(c.size, anchor);

    EXPECT_NEAR(CameraFraming::SizeMultiplier(c.size, c.width, c.height), c.multiplier, 1e-5f);
    // anchor + shift + m × (m × e + start distance) × start direction.
    const double m = c.multiplier;
    const double along = m * (m * c.extra + 34.0);
    const engine::Vector3 got = RigPosition();
    EXPECT_NEAR(got.x, anchor.x, 1e-4);
    EXPECT_NEAR(got.y, anchor.y + along * 30.0 / 34.0, 1e-3);
    EXPECT_NEAR(got.z, anchor.z + c.shift + along * -16.0 / 34.0, 1e-3);

    // Twice the same call: the same place, since each call frames from the start-up placement.
    framing.SetCameraSize(c.size, anchor);
    EXPECT_EQ(RigPosition(), got);
    // And the level tool's framing is the same function.
    EXPECT_EQ(CameraFraming::FramedCameraPosition(c.size, anchor, c.width, c.height, Start.normalized(),
                                                  Start.length()),
              got);
}

// The worked example: size 9 on 1080x2340 (aspect 0.4615) remaps to about 10.32, m about 1.147.
constexpr float WorkedM = ((1080.0f / 2340.0f - 0.486f) / (0.562f - 0.486f) * (9.0f - 10.0f) + 10.0f) / 9.0f;

INSTANTIATE_TEST_SUITE_P(
    TableAndScreens, CameraManagerTest,
    ::testing::Values(
        Case{"WorkedExampleSize9At1080x2340", 9, 1080, 2340, WorkedM, 10, 0},
        Case{"Size9At9by16", 9, 1080, 1920, 1.0f, 10, 0}, Case{"Size7AtExactly056", 7, 560, 1000, 1.0f, 0, 0},
        Case{"Size11AtExactly056", 11, 560, 1000, 1.0f, 23, 2},
        // Just below 0.56 the remap is already 2.6 % of the way to the maximum (0.562 is its end).
        Case{"Size7JustBelow056", 7, 559, 1000, (8.0f - (0.559f - 0.486f) / 0.076f) / 7.0f, 0, 0},
        Case{"Size7AtExactly0486", 7, 486, 1000, 8.0f / 7.0f, 0, 0},
        Case{"Size8AtExactly0486", 8, 486, 1000, 8.7f / 8.0f, 4, 0},
        Case{"Size10AtExactly0486", 10, 486, 1000, 11.0f / 10.0f, 15, 1},
        Case{"Size11AtExactly0486", 11, 486, 1000, 12.4f / 11.0f, 23, 2},
        // Below 0.486 the remap carries on past the maximum.
        Case{"Size7At04", 7, 400, 1000, ((0.4f - 0.486f) / 0.076f * (7.0f - 8.0f) + 8.0f) / 7.0f, 0, 0},
        Case{"Size10At9by16", 10, 1080, 1920, 1.0f, 15, 1},
        Case{"Size11At9by16", 11, 1080, 1920, 1.0f, 23, 2},
        Case{"Size11AtLandscape", 11, 1920, 1080, 1.0f, 23, 2},
        // A size outside the table: its own maximum, no extra distance, no shift, on every screen.
        Case{"Size12At1080x2340", 12, 1080, 2340, 1.0f, 0, 0},
        Case{"Size12AtExactly0486", 12, 486, 1000, 1.0f, 0, 0},
        Case{"Size7point5At1080x2340", 7.5f, 1080, 2340, 1.0f, 0, 0}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(CameraFramingTable, MaximaExtraDistancesAndShiftsBySize) {
    struct Row {
        float size, maximum, extra, shift;
    };
    for (const Row row : {Row{7, 8, 0, 0}, Row{8, 8.7f, 4, 0}, Row{9, 10, 10, 0}, Row{10, 11, 15, 1},
                          Row{11, 12.4f, 23, 2}, Row{12, 12, 0, 0}, Row{6.999f, 6.999f, 0, 0}}) {
        EXPECT_EQ(CameraFraming::GetMaxSize(row.size), row.maximum) << row.size;
        // e(size) × multiplier: the multiplier scales the extra distance.
        EXPECT_EQ(CameraFraming::GetExtraDistance(row.size, 2.0f), 2.0f * row.extra) << row.size;
        EXPECT_EQ(CameraFraming::AnchorShift(row.size), (engine::Vector3{0, 0, row.shift})) << row.size;
    }
}

TEST(CameraFramingScene, TheGameFramesFromTheSceneStartPose) {
    // The level tool frames from CameraStart; a 9:16 screen puts a size-9 board 10 units beyond the
    // start distance, along the start direction.
    const BoardCamera camera = FrameBoard(9, {}, 1080, 1920);
    const engine::Vector3 start = CameraStart::Position();
    const engine::Vector3 expected = start.normalized() * (10.0f + start.length());
    EXPECT_NEAR((camera.Position - expected).length(), 0.0f, 1e-4f);
    const engine::Quaternion r = CameraStart::Rotation();
    EXPECT_EQ(camera.Rotation.x, r.x);
    EXPECT_EQ(camera.Rotation.w, r.w);
}

} // namespace

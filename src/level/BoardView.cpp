// BoardView: the framing distance, the projection, and the readability measures.
#include "level/BoardView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "level/LevelData.h"

namespace {

using engine::Vector3;

// Finds how far back a camera of fixed tilt must stand for a board to fit between the interface's
// bands, then measures how the board reads on a given screen. FrameBoard turns the result of
// FramingDistance into a BoardCamera, MeasureBoard projects the level's tiles through it, and
// ReadabilityProblems holds the measures against the goals and BoardArea. No state is kept between
// calls. LimitsFor and BoardArea describe the same bands, one as fractions for the framing and one
// in pixels for the check, so they must change together.
float TanHalf(float fieldOfView) {
    return std::tan(fieldOfView * std::numbers::pi_v<float> / 360.0f);
}

// A zero or negative side gives 1, so the division never meets a zero height.
float Aspect(int width, int height) {
    return width > 0 && height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
}

// The bands as fractions of the screen's height.
struct Limits {
    float Side;   // |x| / half width may reach this
    float Top;    // y / half height may reach this above the middle
    float Bottom; // and this below it (as a positive number)
};

// Each band is doubled because it is compared with half the screen's extent. At 1080x1920 a unit
// is one pixel, so Side is 0.96, Top is 1 - 400 / 1920 = 0.79 and Bottom is 1 - 300 / 1920 = 0.84.
Limits LimitsFor(int width, int height) {
    const float h = static_cast<float>(std::max(height, 1));
    const float unit = static_cast<float>(std::max(std::min(width, height), 1)) / ScreenBands::Reference;
    return {1.0f - 2.0f * ScreenBands::SideFraction, 1.0f - 2.0f * ScreenBands::Top * unit / h,
            1.0f - 2.0f * ScreenBands::Bottom * unit / h};
}

std::string Percent(float fraction) {
    char text[16];
    // The argument is a fraction: 0.07 gives "7.0 %".
    std::snprintf(text, sizeof text, "%.1f %%", static_cast<double>(fraction * 100.0f));
    return text;
}

bool IsFloor(const LevelData& level, LevelCell cell) {
    return level.TileAt(cell) == LevelTileKind::Floor;
}

} // namespace

namespace CameraStart {

engine::Quaternion Rotation() {
    return engine::Quaternion::from_euler(PitchDegrees, 0.0f, 0.0f);
}

Vector3 Position() {
    const float pitch = PitchDegrees * std::numbers::pi_v<float> / 180.0f;
    // Tilting down by the pitch points the view along (0, -sin, cos), and the start lies the
    // opposite way from the origin: about 16.1 up and 6.5 back.
    return {0.0f, Distance * std::sin(pitch), -Distance * std::cos(pitch)};
}

} // namespace CameraStart

// Two digits come to 2 * 0.597 * 0.68 = 0.81 wide and keep their full width; four come to 1.62 and
// are drawn at 0.92 / 1.62, about 0.57.
float BoardLook::NumberSqueeze(int digits) {
    const float width = static_cast<float>(digits) * DigitAdvancePerLine * NumberLineHeight;
    return width > NumberMaxWidth ? NumberMaxWidth / width : 1.0f;
}

Vector3 BoardCamera::Project(Vector3 world) const {
    const Vector3 local = Rotation.inverse() * (world - Position);
    // Depth is held at least 1e-6 from zero, with its sign kept, so a point in the camera's own
    // plane causes no division by zero. The z returned is the depth before this adjustment.
    const float z = std::fabs(local.z) < 1e-6f ? (local.z < 0.0f ? -1e-6f : 1e-6f) : local.z;
    const float ty = TanHalf(FieldOfView);
    const float tx = ty * Aspect(Width, Height);
    return {(local.x / (z * tx) + 1.0f) * 0.5f * static_cast<float>(Width),
            (local.y / (z * ty) + 1.0f) * 0.5f * static_cast<float>(Height), local.z};
}

float FramingDistance(float size, Vector3 anchor, engine::Quaternion rotation, float fieldOfView, int width,
                      int height) {
    // The camera stands at anchor - forward * d, so a point's view-space x and y do not depend on d
    // and its depth is its depth from the anchor plus d: each corner of the box gives the least d
    // that keeps it inside the bands, and the framing takes the largest of them.
    const float ty = TanHalf(fieldOfView);
    const float tx = ty * Aspect(width, height);
    const Limits limits = LimitsFor(width, height);
    const engine::Quaternion toView = rotation.inverse();
    const float halfWidth = size * 0.5f;
    const float halfDepth = (size + 4.0f) * 0.5f;
    // The distance never falls below 1, however small the box.
    float distance = 1.0f;
    for (const float x : {-halfWidth, halfWidth})
        for (const float z : {-halfDepth, halfDepth})
            for (const float y : {BoardLook::FloorBottom, BoardLook::WallTop}) {
                // The box is centred on the anchor in x and z, but its floor and wall heights are
                // world heights, so only the anchor's y is subtracted.
                const Vector3 local = toView * Vector3{x, y - anchor.y, z};
                // A corner at depth local.z + d stays inside while |x| / ((local.z + d) * tx) is
                // at most Side; solved for d, that is the bound taken here. The vertical bound
                // below is solved the same way.
                distance = std::max(distance, std::fabs(local.x) / (tx * limits.Side) - local.z);
                // The top and bottom bands differ in height, so the limit depends on which side of
                // the view axis the corner falls.
                const float vertical = local.y >= 0.0f ? limits.Top : limits.Bottom;
                distance = std::max(distance, std::fabs(local.y) / (ty * vertical) - local.z);
            }
    return distance;
}

// The rectangle's y is measured from the bottom of the screen, as in Project. At 1080x1920 it
// starts at (21.6, 150) and is 1036.8 wide and 1570 high.
engine::Rect BoardArea(int width, int height) {
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    const float unit = static_cast<float>(std::max(std::min(width, height), 1)) / ScreenBands::Reference;
    const float side = ScreenBands::SideFraction * w;
    return {side, ScreenBands::Bottom * unit, w - 2.0f * side,
            h - (ScreenBands::Top + ScreenBands::Bottom) * unit};
}

BoardCamera FrameBoard(float size, Vector3 cameraPos, int width, int height) {
    BoardCamera camera;
    camera.Rotation = CameraStart::Rotation();
    camera.Width = width;
    camera.Height = height;
    const float distance =
        FramingDistance(size, cameraPos, camera.Rotation, CameraStart::FieldOfView, width, height);
    // cameraPos is the point looked at, not where the camera stands: stepping back from it along
    // the view axis leaves it at the screen's centre, at a depth of distance.
    camera.Position = cameraPos - camera.Rotation * Vector3{0.0f, 0.0f, distance};
    return camera;
}

BoardViewMeasure MeasureBoard(const LevelData& level, int width, int height) {
    const BoardCamera camera = FrameBoard(level.CameraSize, level.CameraPos, width, height);
    // Both offsets follow the camera's axes, not the world's: half a ball across the view, and a
    // pull straight back against the view direction.
    const Vector3 right = camera.Rotation * Vector3{0.5f * BoardLook::BallDiameter, 0.0f, 0.0f};
    const Vector3 towardCamera = camera.Rotation * Vector3{0.0f, 0.0f, -BoardLook::NumberPull};
    const float pixelsPerUnitAtDepth1 =
        static_cast<float>(height) / (2.0f * TanHalf(camera.FieldOfView)); // times 1 / depth
    const float digitHeight = BoardLook::DigitHeightPerLine * BoardLook::NumberLineHeight;

    BoardViewMeasure measure;
    // These start high so that the first floor cell replaces them; a level without floor cells
    // keeps them, and they then pass both goals.
    measure.SmallestBall = 1e9f;
    measure.SmallestNumber = 1e9f;
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (int row = 0; row < level.Height; ++row)
        for (int column = 0; column < level.Width; ++column) {
            const LevelCell cell{column, row};
            const LevelTileKind tile = level.TileAt(cell);
            if (tile == LevelTileKind::None)
                continue;
            const Vector3 at = level.WorldPosition(cell);
            for (const float dx : {-0.5f, 0.5f})
                for (const float dz : {-0.5f, 0.5f})
                    for (const float y : {BoardLook::FloorBottom, BoardLook::WallTop}) {
                        const Vector3 p = camera.Project(at + Vector3{dx, y, dz});
                        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
                        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
                    }
            if (tile != LevelTileKind::Floor)
                continue;
            // The two points share one depth because they differ only along the camera's right, so
            // their gap in x is the ball's width in pixels.
            const float ball = camera.Project(at + right).x - camera.Project(at - right).x;
            measure.SmallestBall = std::min(measure.SmallestBall, ball / static_cast<float>(width));
            const Vector3 number =
                camera.Project(at + Vector3{0.0f, BoardLook::NumberLift, 0.0f} + towardCamera);
            // The number's own depth is used, since the lift and the pull bring it nearer the
            // camera and so make it larger relative to its ball.
            const float numberPixels = digitHeight * pixelsPerUnitAtDepth1 / number.z;
            measure.SmallestNumber = std::min(measure.SmallestNumber, numberPixels / ball);
            // The row nearest the camera: the wall in front must not rise over the ball's middle.
            const LevelCell front{column, row + 1};
            // This runs for each floor cell whose next row is not floor, so walls inside the board
            // are tested as well as the outer one.
            if (!IsFloor(level, front)) {
                const Vector3 edge = at + Vector3{0.0f, BoardLook::WallTop, -0.5f};
                // Pixel y grows upward, so the ball's middle must land strictly above the wall's
                // top edge; level with it already counts as hidden.
                if (camera.Project(at).y <= camera.Project(edge).y)
                    measure.FrontRowSeen = false;
            }
        }
    measure.Bounds = engine::Rect::from_corners({x0, y0}, {x1, y1});
    return measure;
}

std::vector<std::string> ReadabilityProblems(const LevelData& level) {
    std::vector<std::string> problems;
    for (const ScreenSize screen : LayoutScreens) {
        const engine::Rect b = MeasureBoard(level, screen.Width, screen.Height).Bounds;
        const engine::Rect area = BoardArea(screen.Width, screen.Height);
        // A hundredth of a pixel for the rounding of the framing's own solution.
        constexpr float slack = 0.01f;
        if (b.x < area.x - slack || b.y < area.y - slack || b.x + b.width > area.x + area.width + slack ||
            b.y + b.height > area.y + area.height + slack)
            problems.push_back("at " + std::to_string(screen.Width) + "x" + std::to_string(screen.Height) +
                               " the board reaches beyond the space the interface leaves it");
    }
    // The checks are independent, so one screen can add up to three sentences.
    for (const ScreenSize screen : PortraitScreens) {
        const BoardViewMeasure m = MeasureBoard(level, screen.Width, screen.Height);
        const std::string at = "at " + std::to_string(screen.Width) + "x" + std::to_string(screen.Height);
        if (m.SmallestBall < ReadabilityGoal::BallOfWidth)
            problems.push_back(at + " the smallest ball is " + Percent(m.SmallestBall) +
                               " of the screen's width, less than " + Percent(ReadabilityGoal::BallOfWidth));
        if (m.SmallestNumber < ReadabilityGoal::NumberOfBall)
            problems.push_back(at + " a ball's number is " + Percent(m.SmallestNumber) +
                               " of the ball, less than " + Percent(ReadabilityGoal::NumberOfBall));
        if (!m.FrontRowSeen)
            problems.push_back(at + " the front wall hides the balls of the row nearest the camera");
    }
    return problems;
}

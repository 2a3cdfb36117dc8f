// BoardView: the framed camera, the projection, and the readability measures.
#include "level/BoardView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "level/CameraFraming.h"
#include "level/LevelData.h"

namespace {

using engine::Vector3;

// Dividing by 360 halves the angle and turns degrees into radians at once: 18 degrees gives
// tan(9°), about 0.158, which is half the view's height at depth 1.
float TanHalf(float fieldOfView) {
    return std::tan(fieldOfView * std::numbers::pi_v<float> / 360.0f);
}

// An empty screen counts as square, so the horizontal scale Project divides by does not become
// zero.
float Aspect(int width, int height) {
    return width > 0 && height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
}

// Takes a share of one, so 0.667 reads "66.7 %". The goals are compared before this rounding: a
// ball of 0.0699 misses 0.07 yet prints as "7.0 %".
std::string Percent(float fraction) {
    char text[16];
    std::snprintf(text, sizeof text, "%.1f %%", static_cast<double>(fraction * 100.0f));
    return text;
}

bool IsFloor(const LevelData& level, LevelCell cell) {
    return level.TileAt(cell) == LevelTileKind::Floor;
}

} // namespace

namespace CameraStart {

// Must use the same pitch as Position, or the view axis would no longer pass through the world
// origin.
engine::Quaternion Rotation() {
    return engine::Quaternion::from_euler(PitchDegrees, 0.0f, 0.0f);
}

// At 80 degrees and 40 units this is about (0, 39.4, -6.9): nearly overhead, and on the negative z
// side.
Vector3 Position() {
    const float pitch = PitchDegrees * std::numbers::pi_v<float> / 180.0f;
    return {0.0f, Distance * std::sin(pitch), -Distance * std::cos(pitch)};
}

} // namespace CameraStart

float BoardLook::NumberSqueeze(int digits) {
    const float width = static_cast<float>(digits) * DigitAdvancePerLine * NumberLineHeight;
    return width > NumberMaxWidth ? NumberMaxWidth / width : 1.0f;
}

Vector3 BoardCamera::Project(Vector3 world) const {
    const Vector3 local = Rotation.inverse() * (world - Position);
    // Keeps the divisor away from zero without changing its sign. Only the divisions use it: the
    // returned depth is the true one, which a caller needs to tell a point behind the camera,
    // since its x and y come out mirrored.
    const float z = std::fabs(local.z) < 1e-6f ? (local.z < 0.0f ? -1e-6f : 1e-6f) : local.z;
    const float ty = TanHalf(FieldOfView);
    const float tx = ty * Aspect(Width, Height);
    // The divisions give -1 to 1 across the view, then shifted and scaled to 0 to Width or Height;
    // a point at local.x = z * tx lands on the right edge.
    return {(local.x / (z * tx) + 1.0f) * 0.5f * static_cast<float>(Width),
            (local.y / (z * ty) + 1.0f) * 0.5f * static_cast<float>(Height), local.z};
}

engine::Rect BoardArea(int width, int height) {
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    // The smaller side sets the unit, so 1080x1920 leaves 1920 - 350 = 1570 pixels of height and
    // 1920x1080 leaves 730. The inner maximum keeps the unit above zero for an empty screen.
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
    const Vector3 start = CameraStart::Position();
    // The start pose goes in as a direction and a length. Only the position depends on the board;
    // rotation and field of view stay those of the start pose.
    camera.Position = CameraFraming::FramedCameraPosition(size, cameraPos, width, height, start.normalized(),
                                                          start.length());
    return camera;
}

namespace {

// A ball on a cell, as the screen shows it: its outline's top and bottom and its number's.
struct BallOnScreen {
    // In pixels with y growing upward, so a top is the larger number.
    float Top = 0.0f;
    float Bottom = 0.0f;
    float NumberTop = 0.0f;
    float NumberBottom = 0.0f;
};

BallOnScreen ProjectBall(const BoardCamera& camera, Vector3 at) {
    const float radius = 0.5f * BoardLook::BallDiameter;
    // The outline's top and bottom lie across the line of sight, in the camera's vertical plane.
    const Vector3 up = camera.Rotation * Vector3{0.0f, 1.0f, 0.0f};
    const Vector3 sight = (at - camera.Position).normalized();
    // Taking away the part of the camera's up that runs along the line of sight leaves the
    // direction square to it. For a ball away from the screen's middle this differs from plain up.
    const Vector3 across = (up - sight * Vector3::dot(up, sight)).normalized();
    BallOnScreen ball;
    ball.Top = camera.Project(at + across * radius).y;
    ball.Bottom = camera.Project(at - across * radius).y;
    // The camera looks along its own positive z, so a negative z offset brings the number nearer.
    const Vector3 towardCamera = camera.Rotation * Vector3{0.0f, 0.0f, -BoardLook::NumberPull};
    const Vector3 number = camera.Project(at + Vector3{0.0f, BoardLook::NumberLift, 0.0f} + towardCamera);
    const float pixelsPerUnitAtDepth1 =
        static_cast<float>(camera.Height) / (2.0f * TanHalf(camera.FieldOfView)); // times 1 / depth
    // The digits are measured as facing the camera, so depth alone sets their height: 0.626 * 0.68
    // = 0.43 units at depth 40 on a 1920-pixel-tall screen is about 64 pixels, half of it on each
    // side of the centre.
    const float half =
        0.5f * BoardLook::DigitHeightPerLine * BoardLook::NumberLineHeight * pixelsPerUnitAtDepth1 / number.z;
    ball.NumberTop = number.y + half;
    ball.NumberBottom = number.y - half;
    return ball;
}

bool IsWall(const LevelData& level, LevelCell cell) {
    const LevelTileKind tile = level.TileAt(cell);
    return tile == LevelTileKind::OuterWall || tile == LevelTileKind::InnerWall;
}

} // namespace

BoardViewMeasure MeasureBoard(const LevelData& level, int width, int height) {
    const BoardCamera camera = FrameBoard(level.CameraSize, level.CameraPos, width, height);
    const Vector3 right = camera.Rotation * Vector3{0.5f * BoardLook::BallDiameter, 0.0f, 0.0f};
    // The ring scales with height only: 6 pixels at 1920 become 3 at 960.
    const float ring = BoardLook::RingWidth * static_cast<float>(height) / BoardLook::RingReferenceHeight;

    BoardViewMeasure measure;
    // Starting values for the minimums. A level without floor cells keeps them, and so passes the
    // size goals.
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
            // All eight corners are projected, because perspective decides which is outermost.
            // Floor cells are also taken up to WallTop, which leaves room for a ball's upper half.
            for (const float dx : {-0.5f, 0.5f})
                for (const float dz : {-0.5f, 0.5f})
                    for (const float y : {BoardLook::FloorBottom, BoardLook::WallTop}) {
                        const Vector3 p = camera.Project(at + Vector3{dx, y, dz});
                        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
                        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
                    }
            // Other tiles count towards the bounds only; the ball measures below are for cells a
            // ball can stand on.
            if (tile != LevelTileKind::Floor)
                continue;
            const float ball = camera.Project(at + right).x - camera.Project(at - right).x;
            measure.SmallestBall = std::min(measure.SmallestBall, ball / static_cast<float>(width));
            const BallOnScreen seen = ProjectBall(camera, at);
            const float numberPixels = seen.NumberTop - seen.NumberBottom;
            measure.SmallestNumber = std::min(measure.SmallestNumber, numberPixels / ball);

            // The cell in front, nearer the camera: a wall there rises over the ball's lower part
            // (its top's far edge is the highest of it on the screen), a ball there over its ring.
            const LevelCell front{column, row + 1};
            if (IsWall(level, front)) {
                // The front cell lies towards negative z, so its far edge is the border shared
                // with this cell, half a unit from the centre.
                const float edge = camera.Project(at + Vector3{0.0f, BoardLook::WallTop, -0.5f}).y;
                // With the ball from 40 to 100 and the edge at 60, (100 - 60) / 60 shows two
                // thirds. The clamp gives 1 for an edge below the ball and 0 for one above it.
                const float shown = std::clamp((seen.Top - edge) / (seen.Top - seen.Bottom), 0.0f, 1.0f);
                measure.LeastBallShown = std::min(measure.LeastBallShown, shown);
                if (seen.NumberBottom < edge)
                    measure.NumbersShown = false;
            } else if (IsFloor(level, front)) {
                const BallOnScreen near = ProjectBall(camera, level.WorldPosition(front));
                // With the ball's bottom at 500 and a ring of 6, the front number may reach 494
                // and the front ball 506.
                if (near.NumberTop > seen.Bottom - ring || near.Top > seen.Bottom + ring)
                    measure.RingsClear = false;
            }
        }
    measure.Bounds = engine::Rect::from_corners({x0, y0}, {x1, y1});
    const engine::Rect area = BoardArea(width, height);
    // The height left is negative for a screen of height zero, which then reports no fill.
    measure.Fill = area.height > 0.0f ? measure.Bounds.height / area.height : 0.0f;
    return measure;
}

namespace {

// A board this near to filling the space the bands leave, in either direction, is as near as it
// can come.
constexpr float NearestShare = 0.98f;

std::string At(ScreenSize screen) {
    return "at " + std::to_string(screen.Width) + "x" + std::to_string(screen.Height);
}

} // namespace

std::vector<std::string> ReadabilityProblems(const LevelData& level) {
    std::vector<std::string> problems;
    std::vector<BoardViewMeasure> measures;
    bool nearest = false; // on some screen the board reaches the bands, so it can come no nearer
    for (const ScreenSize screen : LayoutScreens) {
        // One measure is added per layout screen, in list order; the lookup below relies on the
        // two sharing an index.
        const BoardViewMeasure& m = measures.emplace_back(MeasureBoard(level, screen.Width, screen.Height));
        const engine::Rect b = m.Bounds;
        const engine::Rect area = BoardArea(screen.Width, screen.Height);
        // A hundredth of a pixel for the rounding of the framing's floats.
        constexpr float slack = 0.01f;
        if (b.x < area.x - slack || b.y < area.y - slack || b.x + b.width > area.x + area.width + slack ||
            b.y + b.height > area.y + area.height + slack)
            problems.push_back(At(screen) + " the board reaches beyond the space the interface leaves it");
        // Gathered over all layout screens, so this loop must finish before the landscape check
        // reads it.
        nearest = nearest || b.width >= NearestShare * area.width || b.height >= NearestShare * area.height;
        if (m.LeastBallShown < ReadabilityGoal::BallShownOverWall)
            problems.push_back(At(screen) + " the wall in front of a ball leaves only " +
                               Percent(m.LeastBallShown) + " of it in sight, less than " +
                               Percent(ReadabilityGoal::BallShownOverWall));
        if (!m.NumbersShown)
            problems.push_back(At(screen) + " the wall in front of a ball hides part of its number");
        if (!m.RingsClear)
            problems.push_back(At(screen) + " a ball in front of the player's ball covers its ring");
    }
    // Reuses the first loop's measures, which cover every portrait and landscape screen listed. A
    // screen outside LayoutScreens would be measured and appended, which can move the vector's
    // storage, so a returned reference must not be kept past the next call.
    const auto measured = [&](ScreenSize screen) -> const BoardViewMeasure& {
        for (size_t i = 0; i < std::size(LayoutScreens); ++i)
            if (LayoutScreens[i].Width == screen.Width && LayoutScreens[i].Height == screen.Height)
                return measures[i];
        return measures.emplace_back(MeasureBoard(level, screen.Width, screen.Height));
    };
    for (const ScreenSize screen : PortraitScreens) {
        const BoardViewMeasure& m = measured(screen);
        if (m.SmallestBall < ReadabilityGoal::BallOfWidth)
            problems.push_back(At(screen) + " the smallest ball is " + Percent(m.SmallestBall) +
                               " of the screen's width, less than " + Percent(ReadabilityGoal::BallOfWidth));
        if (m.SmallestNumber < ReadabilityGoal::NumberOfBall)
            problems.push_back(At(screen) + " a ball's number is " + Percent(m.SmallestNumber) +
                               " of the ball, less than " + Percent(ReadabilityGoal::NumberOfBall));
    }
    // Every screen of aspect 0.56 or more shares one camera, so a board wider on the screen than
    // tall cannot fill a landscape screen's height and still fit a 9:16 one's width: it must then
    // come as near as the bands let it.
    for (const ScreenSize screen : LandscapeScreens) {
        const BoardViewMeasure& m = measured(screen);
        // A board filling 70 % of the height is reported only if it also stays short of the bands
        // on every layout screen.
        if (m.Fill < ReadabilityGoal::LandscapeFill && !nearest)
            problems.push_back(At(screen) + " the board fills " + Percent(m.Fill) +
                               " of the height the interface leaves it, less than " +
                               Percent(ReadabilityGoal::LandscapeFill) +
                               ", and could come nearer on every screen");
    }
    // FitCamera ranks framings by how many sentences come back before it looks at ball size, so
    // each added check weighs on its choice.
    return problems;
}

// CameraFit: a search over camera sizes and anchors for the framing that meets the goals best.
#include "level/CameraFit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <optional>

#include "engine/math/quaternion.h"
#include "engine/math/rect.h"
#include "level/BoardView.h"
#include "level/CameraFraming.h"
#include "level/LevelData.h"
#include "level/LevelFormat.h"

namespace {

using engine::Vector3;

constexpr float FitSizes[] = {7.0f, 8.0f, 9.0f, 10.0f, 11.0f};

// The centre of every tile's box, where the anchor starts.
Vector3 TileCentre(const LevelData& level) {
    int c0 = level.Width, c1 = -1, r0 = level.Height, r1 = -1;
    for (int r = 0; r < level.Height; ++r)
        for (int c = 0; c < level.Width; ++c)
            if (level.TileAt({c, r}) != LevelTileKind::None) {
                c0 = std::min(c0, c), c1 = std::max(c1, c);
                r0 = std::min(r0, r), r1 = std::max(r1, r);
            }
    if (c1 < 0)
        return {};
    const Vector3 a = level.WorldPosition({c0, r0});
    const Vector3 b = level.WorldPosition({c1, r1});
    return (a + b) * 0.5f;
}

float Hundredths(float v) {
    return std::round(v * 100.0f) / 100.0f;
}

Vector3 Rounded(Vector3 v) {
    return {Hundredths(v.x), Hundredths(v.y), Hundredths(v.z)};
}

// The corners that can be the board's outermost on a screen, in the camera's axes from the board's
// centre (the camera never turns, so this is done once). The camera neither turns nor rolls, so
// within a row the screen's x grows with the world's, and within a column the screen's y moves one
// way along the column: the ends of every row and column are enough.
std::vector<Vector3> OutlineCorners(const LevelData& level, Vector3 centre) {
    std::vector<LevelCell> cells;
    for (int r = 0; r < level.Height; ++r) {
        int first = -1, last = -1;
        for (int c = 0; c < level.Width; ++c)
            if (level.TileAt({c, r}) != LevelTileKind::None)
                first = first < 0 ? c : first, last = c;
        if (first >= 0)
            cells.push_back({first, r}), cells.push_back({last, r});
    }
    for (int c = 0; c < level.Width; ++c) {
        int first = -1, last = -1;
        for (int r = 0; r < level.Height; ++r)
            if (level.TileAt({c, r}) != LevelTileKind::None)
                first = first < 0 ? r : first, last = r;
        if (first >= 0)
            cells.push_back({c, first}), cells.push_back({c, last});
    }
    std::sort(cells.begin(), cells.end(),
              [](LevelCell a, LevelCell b) { return a.Row != b.Row ? a.Row < b.Row : a.Column < b.Column; });
    cells.erase(std::unique(cells.begin(), cells.end()), cells.end());
    const engine::Quaternion toView = CameraStart::Rotation().inverse();
    std::vector<Vector3> out;
    for (const LevelCell cell : cells)
        for (const float dx : {-0.5f, 0.5f})
            for (const float dz : {-0.5f, 0.5f})
                for (const float y : {BoardLook::FloorBottom, BoardLook::WallTop})
                    out.push_back(toView * (level.WorldPosition(cell) + Vector3{dx, y, dz} - centre));
    return out;
}

// The bands of one screen and its projection's scale, computed once.
struct ScreenFrame {
    ScreenSize Screen;
    engine::Rect Area;
    float Tx, Ty;
};

std::vector<ScreenFrame> ScreenFrames() {
    std::vector<ScreenFrame> frames;
    const float ty = std::tan(CameraStart::FieldOfView * std::numbers::pi_v<float> / 360.0f);
    for (const ScreenSize screen : LayoutScreens)
        frames.push_back({screen, BoardArea(screen.Width, screen.Height),
                          ty * static_cast<float>(screen.Width) / static_cast<float>(screen.Height), ty});
    return frames;
}

// Whether the board stays inside the bands on every layout screen: MeasureBoard's bounds, on the
// outline's corners only, projected as BoardCamera does.
bool FitsEveryScreen(const std::vector<Vector3>& corners, const std::vector<ScreenFrame>& frames,
                     Vector3 centre, float size, Vector3 cameraPos) {
    const Vector3 start = CameraStart::Position();
    const engine::Quaternion toView = CameraStart::Rotation().inverse();
    for (const ScreenFrame& f : frames) {
        const Vector3 eye = CameraFraming::FramedCameraPosition(
            size, cameraPos, f.Screen.Width, f.Screen.Height, start.normalized(), start.length());
        const Vector3 v = toView * (eye - centre);
        const float w = static_cast<float>(f.Screen.Width), h = static_cast<float>(f.Screen.Height);
        for (const Vector3 corner : corners) {
            const Vector3 local = corner - v;
            if (local.z <= 1e-6f)
                return false;
            const float x = (local.x / (local.z * f.Tx) + 1.0f) * 0.5f * w;
            const float y = (local.y / (local.z * f.Ty) + 1.0f) * 0.5f * h;
            if (x < f.Area.x || y < f.Area.y || x > f.Area.x + f.Area.width || y > f.Area.y + f.Area.height)
                return false;
        }
    }
    return true;
}

struct Candidate {
    float Size = 7.0f;
    Vector3 Pos;
    float Distance = 0.0f; // the board's centre's depth ahead of the camera: nearer, larger balls
    float Shift = 0.0f;    // how far the board was moved up or down the screen, to prefer less
    std::vector<std::string> Problems;
    float SmallestBall = 0.0f;
};

bool Better(const Candidate& a, const Candidate& b) {
    if (a.Problems.size() != b.Problems.size())
        return a.Problems.size() < b.Problems.size();
    // Balls within a twentieth of a percent of the screen count as the same size.
    if (std::fabs(a.SmallestBall - b.SmallestBall) > 0.0005f)
        return a.SmallestBall > b.SmallestBall;
    return std::fabs(a.Shift) < std::fabs(b.Shift);
}

struct Outline {
    Vector3 Centre;
    std::vector<Vector3> Corners;
    std::vector<ScreenFrame> Frames;

    bool Fits(float size, Vector3 cameraPos) const {
        return FitsEveryScreen(Corners, Frames, Centre, size, cameraPos);
    }
};

// The nearest camera along the view axis at which the board fits every screen, for one size and
// one shift up or down the screen; none when not even the farthest tried fits.
std::optional<Candidate> NearestFit(const Outline& outline, float size, Vector3 base, float shift) {
    const Vector3 dir = CameraStart::Position().normalized();
    float nearT = -0.6f * CameraStart::Distance;
    float farT = 3.0f * CameraStart::Distance;
    if (!outline.Fits(size, base + dir * farT))
        return std::nullopt;
    if (outline.Fits(size, base + dir * nearT))
        farT = nearT;
    for (int step = 0; step < 30 && farT - nearT > 0.002f; ++step) {
        const float middle = 0.5f * (nearT + farT);
        (outline.Fits(size, base + dir * middle) ? farT : nearT) = middle;
    }
    // Rounded as the file keeps it, then backed off a hundredth at a time until it fits again.
    Vector3 pos = Rounded(base + dir * farT);
    for (int tries = 0; tries < 200 && !outline.Fits(size, pos); ++tries)
        pos = Rounded(pos + dir * 0.01f);
    Candidate c;
    c.Size = size;
    c.Pos = pos;
    // How far the board's centre lies ahead of the camera on a 9:16 screen (every screen of aspect
    // 0.56 or more has the same): what sets the board's size there.
    const Vector3 start = CameraStart::Position();
    const Vector3 eye =
        CameraFraming::FramedCameraPosition(size, pos, 1080, 1920, start.normalized(), start.length());
    c.Distance = (CameraStart::Rotation().inverse() * (outline.Centre - eye)).z;
    c.Shift = shift;
    return c;
}

// What the goals make of a candidate: its problems and its smallest ball on the portrait screens.
void Measure(const LevelData& level, Candidate& c) {
    LevelData framed = level;
    framed.CameraSize = c.Size;
    framed.CameraPos = c.Pos;
    c.Problems = ReadabilityProblems(framed);
    c.SmallestBall = 1e9f;
    for (const ScreenSize screen : PortraitScreens)
        c.SmallestBall =
            std::min(c.SmallestBall, MeasureBoard(framed, screen.Width, screen.Height).SmallestBall);
}

// The nearest fits of one size over the shifts, nearest first.
std::vector<Candidate> FitsOfSize(const Outline& outline, float size) {
    const Vector3 base = outline.Centre - CameraFraming::AnchorShift(size);
    std::vector<Candidate> fits;
    const auto tryShift = [&](float shift) {
        if (std::optional<Candidate> c = NearestFit(outline, size, base + Vector3{0.0f, 0.0f, shift}, shift))
            fits.push_back(*c);
    };
    // A board held by the screen's width comes no nearer for any shift: within a hundredth of a
    // unit the least shift wins, so such a board stays in the middle of the screen.
    const auto nearer = [](const Candidate& a, const Candidate& b) {
        if (std::fabs(a.Distance - b.Distance) > 0.01f)
            return a.Distance < b.Distance;
        return std::fabs(a.Shift) < std::fabs(b.Shift);
    };
    // Coarse steps over the shifts that keep the board on the screen, then fine ones round the
    // nearest of them.
    for (int i = -6; i <= 6; ++i)
        tryShift(0.5f * static_cast<float>(i));
    if (fits.empty())
        return fits;
    const float around = std::min_element(fits.begin(), fits.end(), nearer)->Shift;
    for (int i = -5; i <= 5; ++i)
        if (i != 0)
            tryShift(around + 0.05f * static_cast<float>(i));
    std::stable_sort(fits.begin(), fits.end(), nearer);
    return fits;
}

} // namespace

CameraFitResult FitCamera(const LevelData& level) {
    Outline outline;
    outline.Centre = TileCentre(level);
    outline.Corners = OutlineCorners(level, outline.Centre);
    outline.Frames = ScreenFrames();
    std::optional<Candidate> best;
    for (const float size : FitSizes) {
        // The nearest fit has the largest balls; farther ones are measured only while the nearer
        // miss a goal (a ball over the ring, say), a few at most.
        const std::vector<Candidate> fits = FitsOfSize(outline, size);
        for (size_t i = 0; i < fits.size() && i < 4; ++i) {
            Candidate c = fits[i];
            Measure(level, c);
            if (!best || Better(c, *best))
                best = c;
            if (c.Problems.empty())
                break;
        }
    }
    CameraFitResult result;
    if (best) {
        result.CameraSize = best->Size;
        result.CameraPos = best->Pos;
        result.Problems = best->Problems;
    } else {
        result.CameraSize = level.CameraSize;
        result.CameraPos = level.CameraPos;
        result.Problems = {"no camera size and anchor keep the board inside the bands on every screen"};
    }
    return result;
}

namespace {

// Hundredths, without trailing zeros: "0", "-1.5", "12.34".
std::string Number(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(value));
    std::string s = text;
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.')
        s.pop_back();
    return s == "-0" ? "0" : s;
}

std::string Position(Vector3 p) {
    return Number(p.x) + " " + Number(p.y) + " " + Number(p.z);
}

} // namespace

std::string WriteCameraHeaders(std::string_view text, const CameraFitResult& fit) {
    return WriteHeader(WriteHeader(text, "CameraSize", Number(fit.CameraSize)), "CameraPos",
                       Position(fit.CameraPos));
}

std::string DescribeCameraFit(const CameraFitResult& fit) {
    return "CameraSize " + Number(fit.CameraSize) + ", CameraPos " + Position(fit.CameraPos);
}

// CameraFit: a search over camera sizes and anchors for the framing that meets the goals best.
#include "level/CameraFit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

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

// The tiles whose corners can be the board's outermost on a screen: the camera neither turns nor
// rolls, so within a row the screen's x grows with the world's, and within a column the screen's
// y moves one way along the column: the ends of every row and column.
std::vector<Vector3> OutlineTiles(const LevelData& level) {
    std::vector<Vector3> out;
    const auto add = [&](LevelCell cell) { out.push_back(level.WorldPosition(cell)); };
    for (int r = 0; r < level.Height; ++r) {
        int first = -1, last = -1;
        for (int c = 0; c < level.Width; ++c)
            if (level.TileAt({c, r}) != LevelTileKind::None)
                first = first < 0 ? c : first, last = c;
        if (first >= 0)
            add({first, r}), add({last, r});
    }
    for (int c = 0; c < level.Width; ++c) {
        int first = -1, last = -1;
        for (int r = 0; r < level.Height; ++r)
            if (level.TileAt({c, r}) != LevelTileKind::None)
                first = first < 0 ? r : first, last = r;
        if (first >= 0)
            add({c, first}), add({c, last});
    }
    return out;
}

// Whether the board stays inside the bands on every layout screen (MeasureBoard's bounds, on the
// outline's tiles only).
bool FitsEveryScreen(const std::vector<Vector3>& outline, float size, Vector3 cameraPos) {
    for (const ScreenSize screen : LayoutScreens) {
        const BoardCamera camera = FrameBoard(size, cameraPos, screen.Width, screen.Height);
        const engine::Rect area = BoardArea(screen.Width, screen.Height);
        for (const Vector3 at : outline)
            for (const float dx : {-0.5f, 0.5f})
                for (const float dz : {-0.5f, 0.5f})
                    for (const float y : {BoardLook::FloorBottom, BoardLook::WallTop}) {
                        const Vector3 p = camera.Project(at + Vector3{dx, y, dz});
                        if (p.z <= 0.0f || p.x < area.x || p.y < area.y || p.x > area.x + area.width ||
                            p.y > area.y + area.height)
                            return false;
                    }
    }
    return true;
}

struct Candidate {
    float Size = 7.0f;
    Vector3 Pos;
    std::vector<std::string> Problems;
    float SmallestBall = 0.0f;
    float Shift = 0.0f; // how far the board was moved up or down the screen, to prefer less
};

bool Better(const Candidate& a, const Candidate& b) {
    if (a.Problems.size() != b.Problems.size())
        return a.Problems.size() < b.Problems.size();
    // Balls within a twentieth of a percent of the screen count as the same size.
    if (std::fabs(a.SmallestBall - b.SmallestBall) > 0.0005f)
        return a.SmallestBall > b.SmallestBall;
    return std::fabs(a.Shift) < std::fabs(b.Shift);
}

// The nearest camera along the view axis at which the board fits every screen, for one size and
// one shift up or down the screen; none when not even the farthest tried fits.
bool NearestFit(const LevelData& level, const std::vector<Vector3>& outline, float size, Vector3 base,
                Candidate& out) {
    const Vector3 dir = CameraStart::Position().normalized();
    float nearT = -0.6f * CameraStart::Distance;
    float farT = 3.0f * CameraStart::Distance;
    if (!FitsEveryScreen(outline, size, base + dir * farT))
        return false;
    if (FitsEveryScreen(outline, size, base + dir * nearT))
        farT = nearT;
    for (int step = 0; step < 30 && farT - nearT > 0.002f; ++step) {
        const float middle = 0.5f * (nearT + farT);
        (FitsEveryScreen(outline, size, base + dir * middle) ? farT : nearT) = middle;
    }
    // Rounded as the file keeps it, then backed off a hundredth at a time until it fits again.
    Vector3 pos = Rounded(base + dir * farT);
    for (int tries = 0; tries < 200 && !FitsEveryScreen(outline, size, pos); ++tries)
        pos = Rounded(pos + dir * 0.01f);
    LevelData framed = level;
    framed.CameraSize = size;
    framed.CameraPos = pos;
    out.Size = size;
    out.Pos = pos;
    out.Problems = ReadabilityProblems(framed);
    out.SmallestBall = 1e9f;
    for (const ScreenSize screen : PortraitScreens)
        out.SmallestBall =
            std::min(out.SmallestBall, MeasureBoard(framed, screen.Width, screen.Height).SmallestBall);
    return true;
}

} // namespace

CameraFitResult FitCamera(const LevelData& level) {
    const std::vector<Vector3> outline = OutlineTiles(level);
    const Vector3 centre = TileCentre(level);
    Candidate best;
    bool found = false;
    const auto consider = [&](float size, float shift) {
        Candidate c;
        const Vector3 base = centre - CameraFraming::AnchorShift(size) + Vector3{0.0f, 0.0f, shift};
        if (!NearestFit(level, outline, size, base, c))
            return;
        c.Shift = shift;
        if (!found || Better(c, best))
            best = c, found = true;
    };
    for (const float size : FitSizes) {
        // Coarse steps over the shifts that keep the board on the screen, then fine ones around
        // the best of them.
        Candidate coarseBest;
        bool any = false;
        for (int i = -6; i <= 6; ++i) {
            const float shift = 0.5f * static_cast<float>(i);
            Candidate c;
            const Vector3 base = centre - CameraFraming::AnchorShift(size) + Vector3{0.0f, 0.0f, shift};
            if (!NearestFit(level, outline, size, base, c))
                continue;
            c.Shift = shift;
            if (!any || Better(c, coarseBest))
                coarseBest = c, any = true;
        }
        if (!any)
            continue;
        for (int i = -10; i <= 10; ++i)
            consider(size, coarseBest.Shift + 0.05f * static_cast<float>(i));
    }
    CameraFitResult result;
    if (found) {
        result.CameraSize = best.Size;
        result.CameraPos = best.Pos;
        result.Problems = best.Problems;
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

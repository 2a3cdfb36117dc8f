// BoardView: where the camera frames a board, where the board lands on the screen, and whether its
// balls and numbers read at a phone's size.
#pragma once

#include <string>
#include <vector>

#include "engine/math/quaternion.h"
#include "engine/math/rect.h"
#include "engine/math/vector.h"

struct LevelData;

// The camera's start-up pose in the Main scene: it looks at the world origin from above and behind.
// The framing moves it along that line only, by the size table's extra distances (0, 4, 10, 15
// and 23 for the sizes 7 to 11), which from about 40 units away grow with the board's width; the
// narrow field of view then spans a board of the camera size across a 9:16 screen, and keeps the
// far rows of a big board nearly as large as the near ones. The steep pitch shows each ball above
// the wall and the ball in front of it.
namespace CameraStart {
inline constexpr float Distance = 40.0f;
inline constexpr float PitchDegrees = 80.0f; // below the horizon
inline constexpr float FieldOfView = 18.0f;  // vertical, degrees
// The start position, on the line from the origin back to the camera.
engine::Vector3 Position();
engine::Quaternion Rotation();
} // namespace CameraStart

// Where the interface sits around the board, in units of the screen's smaller side taken as
// `Reference` units long (the canvas scales the same way): the HUD's band at the top, the menu's
// hint at the bottom, and a margin at the sides.
namespace ScreenBands {
inline constexpr float Reference = 1080.0f;
inline constexpr float Top = 200.0f;
inline constexpr float Bottom = 150.0f;
inline constexpr float SideFraction = 0.01f; // of the screen's width, each side
} // namespace ScreenBands

// The board's looks the readability rules measure, in world units.
namespace BoardLook {
inline constexpr float BallDiameter = 1.0f;
// A ball's number: its line height, and how much of a line the digits fill in the game's font.
inline constexpr float NumberLineHeight = 0.68f;
inline constexpr float DigitHeightPerLine = 0.626f;
inline constexpr float DigitAdvancePerLine = 0.597f;
// The widest a number may be before it is drawn narrower, so 1024 stays on its ball.
inline constexpr float NumberMaxWidth = 0.92f;
// The number sits on top of the ball and is drawn this much nearer the camera.
inline constexpr float NumberLift = 0.51f;
inline constexpr float NumberPull = 0.6f;
// Tiles: walls rise to WallTop, floors sink to FloorBottom.
inline constexpr float WallTop = 0.5f;
inline constexpr float FloorBottom = -0.6f;
// The ring round the player's ball, in pixels of a 1920-pixel-tall screen (the renderer scales it
// with the screen's height).
inline constexpr float RingWidth = 6.0f;
inline constexpr float RingReferenceHeight = 1920.0f;
// How much narrower than written a number of `digits` is drawn (1 when it fits).
float NumberSqueeze(int digits);
} // namespace BoardLook

// Readability goals on the portrait screens the game is made for, and what every screen must show.
namespace ReadabilityGoal {
inline constexpr float BallOfWidth = 0.07f;  // a ball's width across, of the screen's width
inline constexpr float NumberOfBall = 0.40f; // a number's digit height, of the ball's width
// The share of a ball's height, from its top, that the wall in front of it leaves in sight.
inline constexpr float BallShownOverWall = 2.0f / 3.0f;
// On landscape screens, the board's height, of the height the bands leave it (unless the board
// already comes as near as the bands let it on some screen).
inline constexpr float LandscapeFill = 0.80f;
} // namespace ReadabilityGoal

// One camera pose and screen: projects world points to screen pixels (origin bottom-left) the way
// the game's camera does.
struct BoardCamera {
    engine::Vector3 Position;
    engine::Quaternion Rotation;
    float FieldOfView = CameraStart::FieldOfView;
    int Width = 1080;
    int Height = 1920;

    // x, y in pixels; z the depth along the view axis (negative behind the camera).
    engine::Vector3 Project(engine::Vector3 world) const;
};

// The camera of a level's framing on a screen: the game's framing (CameraFraming) from the
// camera's start pose.
BoardCamera FrameBoard(float size, engine::Vector3 cameraPos, int width, int height);

// What the player sees of a board on one screen. A ball may stand on any floor cell, so every
// floor cell is measured as if it held one.
struct BoardViewMeasure {
    engine::Rect Bounds;         // every tile's box, projected, in pixels
    float SmallestBall = 0.0f;   // the narrowest ball on any floor cell, of the screen's width
    float SmallestNumber = 0.0f; // the lowest ratio of a number's digit height to its ball's width
    // The least share of a ball's height, from its top, seen above the wall in front of it.
    float LeastBallShown = 1.0f;
    // Every ball's number shows whole above the wall in front of it.
    bool NumbersShown = true;
    // A ball in the cell in front of the player's ball leaves its ring and its ball clear: the
    // front ball's number stays below the ring, and the front ball itself covers no more than the
    // ring's own width of it (balls side by side on a tilted board always touch on screen).
    bool RingsClear = true;
    float Fill = 0.0f; // the board's height, of the height the bands leave it
};
BoardViewMeasure MeasureBoard(const LevelData& level, int width, int height);

struct ScreenSize {
    int Width;
    int Height;
};
// The portrait screens the readability goals hold on: phones from 9:16 to a browser of 390x844 CSS
// pixels at a device pixel ratio of 3.
inline constexpr ScreenSize PortraitScreens[] = {{540, 960}, {1080, 1920}, {1080, 2340}, {1170, 2532}};
// The landscape screens the board must fill the height of, up to a browser of 844x390 CSS pixels at
// a device pixel ratio of 3.
inline constexpr ScreenSize LandscapeScreens[] = {{1920, 1080}, {1080, 608}, {2532, 1170}};
// Every screen the board must stay inside the bands on, its balls seen over their walls: those,
// and a tablet's.
inline constexpr ScreenSize LayoutScreens[] = {{540, 960},   {1080, 1920}, {1080, 2340}, {1170, 2532},
                                               {1920, 1080}, {1080, 608},  {2532, 1170}, {768, 1024}};

// The part of a screen, in pixels, that the bands leave to the board.
engine::Rect BoardArea(int width, int height);

// One sentence per goal the level misses on a screen (readable on the portrait screens, inside the
// board area with every ball seen on every layout screen, filling the landscape screens); empty
// when it misses none.
std::vector<std::string> ReadabilityProblems(const LevelData& level);

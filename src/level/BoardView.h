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
// The framing moves it along that line only. A narrow field of view keeps the far rows of a big
// board nearly as large as the near ones.
namespace CameraStart {
inline constexpr float Distance = 17.4f;
inline constexpr float PitchDegrees = 68.0f; // below the horizon
inline constexpr float FieldOfView = 45.0f;  // vertical, degrees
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
inline constexpr float SideFraction = 0.02f; // of the screen's width, each side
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
// How much narrower than written a number of `digits` is drawn (1 when it fits).
float NumberSqueeze(int digits);
} // namespace BoardLook

// Readability goals on the portrait screens the game is made for.
namespace ReadabilityGoal {
inline constexpr float BallOfWidth = 0.07f;  // a ball's width across, of the screen's width
inline constexpr float NumberOfBall = 0.40f; // a number's digit height, of the ball's width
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

// How far back from `anchor`, along the camera's view axis, the camera stands so that a box
// `size` cells wide and `size` + 4 cells deep around the anchor fits the screen inside the bands.
// The same answer on every machine for the same inputs.
float FramingDistance(float size, engine::Vector3 anchor, engine::Quaternion rotation, float fieldOfView,
                      int width, int height);

// The camera of a level's framing on a screen.
BoardCamera FrameBoard(float size, engine::Vector3 cameraPos, int width, int height);

// What the player sees of a board on one screen.
struct BoardViewMeasure {
    engine::Rect Bounds;         // every tile's box, projected, in pixels
    float SmallestBall = 0.0f;   // the narrowest ball on any floor cell, of the screen's width
    float SmallestNumber = 0.0f; // the lowest ratio of a number's digit height to its ball's width
    bool FrontRowSeen = true;    // the balls of the row nearest the camera show above its wall
};
BoardViewMeasure MeasureBoard(const LevelData& level, int width, int height);

// The portrait screens the goals hold on.
struct ScreenSize {
    int Width;
    int Height;
};
inline constexpr ScreenSize PortraitScreens[] = {{540, 960}, {1080, 1920}, {1080, 2340}};
// And the screens the board must stay inside the bands on: those, landscape and a tablet's.
inline constexpr ScreenSize LayoutScreens[] = {
    {540, 960}, {1080, 1920}, {1080, 2340}, {1920, 1080}, {768, 1024}};

// The part of a screen, in pixels, that the bands leave to the board.
engine::Rect BoardArea(int width, int height);

// One sentence per goal the level misses on a screen (readable on the portrait screens, inside the
// board area on every layout screen); empty when it misses none.
std::vector<std::string> ReadabilityProblems(const LevelData& level);

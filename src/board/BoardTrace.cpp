// BoardTrace: formatting the board's trace events.
#include "board/BoardTrace.h"

#include <cmath>
#include <optional>
#include <sstream>

#include "core/GameTrace.h"

namespace {

// Positions are printed rounded to a thousandth, so the trace reads the same at -O0 and -O2.
double Tidy(float value) {
    // Widening to double before scaling makes the quotient the double nearest the short decimal:
    // 0.3f arrives as 0.300000012, scales to 300.000012, rounds to 300 and comes out as 0.3.
    // Dividing as a float would bring the noise back into the output.
    const double rounded = std::round(static_cast<double>(value) * 1000.0) / 1000.0;
    // A small negative such as -0.0002 rounds to negative zero, which compares equal to 0.0 and is
    // replaced here, so the trace does not show "-0".
    return rounded == 0.0 ? 0.0 : rounded;
}

// Height is dropped and the order is x, then z. The values keep their fractions, unlike the cell
// of SlideEnd, which is snapped to whole numbers.
GameTrace::Fields Cell(engine::Vector3 at) {
    return GameTrace::Fields::array({Tidy(at.x), Tidy(at.z)});
}

} // namespace

namespace BoardTrace {

std::string DirectionName(engine::Vector3 direction) {
    // A switch's forward axis comes out of its rotation with float noise in the last bits.
    if (const std::optional<LevelDirection> along = DirectionOfAxis(direction))
        return DirectionWord(*along);
    // Reached when the direction matches no board axis; (0.70711, 0, 0.70711) gives "(0.707,
    // 0.707)".
    std::ostringstream out;
    out << "(" << Tidy(direction.x) << ", " << Tidy(direction.z) << ")";
    return out.str();
}

const char* MoveWord(LevelDirection direction) {
    switch (direction) {
        case LevelDirection::Up:
            return "forward";
        case LevelDirection::Down:
            return "back";
        case LevelDirection::Left:
            return "left";
        case LevelDirection::Right:
            return "right";
    }
    // Reached only by a value outside the four enumerators; it keeps the function from running off
    // its end.
    return "forward";
}

void Swipe(engine::Vector3 direction, std::string_view action) {
    // Checked before the fields are built, so without an active trace an event costs no string or
    // array work. The other events below start the same way.
    if (!GameTrace::Active())
        return;
    GameTrace::Emit("swipe", {{"dir", DirectionName(direction)}, {"action", std::string(action)}});
}

void Slide(engine::Vector3 direction, engine::Vector3 from, engine::Vector3 to, std::string_view hit) {
    if (!GameTrace::Active())
        return;
    GameTrace::Emit("slide", {{"dir", DirectionName(direction)},
                              {"from", Cell(from)},
                              {"to", Cell(to)},
                              {"hit", std::string(hit)}});
}

void Move(engine::Vector3 direction) {
    if (!GameTrace::Active())
        return;
    const std::optional<LevelDirection> along = DirectionOfAxis(direction);
    // The same direction reads differently here than in the swipe, slide and turn events: Up is
    // "forward" here and "up" there. Off the axes, this falls back to the printed pair.
    GameTrace::Emit("move", {{"dir", along ? std::string(MoveWord(*along)) : DirectionName(direction)}});
}

void SlideEnd(std::string_view outcome, engine::Vector3 cell, int value) {
    if (!GameTrace::Active())
        return;
    // Rounds to nearest where a plain cast would cut towards zero: 2.9999 gives 3, not 2, and
    // -1.9999 gives -2.
    const auto whole = [](float v) { return static_cast<int>(std::lround(v)); };
    GameTrace::Emit("slide_end", {{"outcome", std::string(outcome)},
                                  {"cell", GameTrace::Fields::array({whole(cell.x), whole(cell.z)})},
                                  {"value", value}});
}

void Merge(int value, engine::Vector3 at) {
    if (!GameTrace::Active())
        return;
    GameTrace::Emit("merge", {{"value", value}, {"at", Cell(at)}});
}

void WallHit(engine::Vector3 at) {
    if (!GameTrace::Active())
        return;
    GameTrace::Emit("wall_hit", {{"at", Cell(at)}});
}

void Turn(engine::Vector3 direction, engine::Vector3 at) {
    if (!GameTrace::Active())
        return;
    GameTrace::Emit("turn", {{"dir", DirectionName(direction)}, {"at", Cell(at)}});
}

void Break(engine::Vector3 at) {
    if (!GameTrace::Active())
        return;
    GameTrace::Emit("break", {{"at", Cell(at)}});
}

void Chest(engine::Vector3 at, int coins) {
    if (!GameTrace::Active())
        return;
    GameTrace::Emit("chest", {{"at", Cell(at)}, {"coins", coins}});
}

void Coin(std::string_view event) {
    if (!GameTrace::Active())
        return;
    GameTrace::Emit("coin_pickup", {{"event", std::string(event)}});
}

} // namespace BoardTrace

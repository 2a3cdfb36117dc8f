// LevelCells: the board characters of a level file.
#include "level/LevelCells.h"

#include <algorithm>

namespace LevelCells {

std::optional<CellKind> KindOf(char c) {
    if (c >= 'a' && c <= 'k')
        return CellKind::Ball;
    if (c >= 'A' && c <= 'K')
        return CellKind::MovingBall;
    // The switch letters lie outside both ball ranges ('v' comes after 'k'), so the tests above
    // cannot claim one.
    if (SwitchDirectionOf(c))
        return CellKind::Switch;
    switch (c) {
        case ' ':
            return CellKind::Space;
        case '-':
        case '_':
            return CellKind::Floor;
        case '#':
            return CellKind::Wall;
        case '!':
            return CellKind::Obstacle;
        case '$':
            return CellKind::Coin;
        case '&':
            return CellKind::ChestWithCoins;
        case '%':
            return CellKind::Chest;
        case '*':
            return CellKind::Spawner;
        default:
            return std::nullopt;
    }
}

bool LooksLikeBoard(std::string_view text) {
    // Empty text passes, as there is no character to fail.
    return std::all_of(text.begin(), text.end(), [](char c) { return c == '\t' || KindOf(c).has_value(); });
}

int BallValue(char c) {
    // Small letters follow capitals in ASCII, so one comparison finds the base: 'D' is 3 past 'A',
    // and 2 << 3 is 16. The character must be a ball letter, or the shift count may be negative or
    // too large.
    const char base = c >= 'a' ? 'a' : 'A';
    return 2 << (c - base);
}

} // namespace LevelCells

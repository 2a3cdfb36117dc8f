// `render`: a picture of a board in the terminal, in colour when stdout is one.
#include "LevelTool.h"

#include "level/LevelGridModel.h"
#include "level/LevelSolver.h"

#include <CLI/CLI.hpp>

#include <iostream>
#include <memory>
#include <set>
#include <sstream>

namespace {

// Prints a level's start board as rows of fixed-width text cells and, with --solution, solves the
// level and prints the board again after each winning swipe. AddRenderCommand registers the
// options and returns a callback that loads the file, builds a LevelGridModel and draws it through
// Picture. The model stays as loaded; what changes from swipe to swipe is a GridState and the set
// of cells already picked up, and both are passed to Draw. Every cell has to fill CellWidth
// columns, or the board stops lining up.
constexpr int CellWidth = 6;

struct RenderOptions {
    std::string File;
    bool Solution = false;
    ColourMode Colour = ColourMode::Auto;
};

// Counts bytes, not screen columns, so it suits ASCII text. An odd gap leaves the extra space on
// the right: "128" gets one space before and two after. Longer text is cut, so "(16384)" becomes
// "(16384".
std::string Centred(const std::string& text) {
    if (static_cast<int>(text.size()) >= CellWidth)
        return text.substr(0, CellWidth);
    const size_t left = (CellWidth - text.size()) / 2;
    return std::string(left, ' ') + text + std::string(CellWidth - text.size() - left, ' ');
}

// Background colours of the 256-colour palette, one per ball value from 2 to 2048.
int BallColour(int value) {
    static const int colours[] = {33, 37, 35, 71, 107, 142, 178, 172, 166, 161, 125, 91};
    int step = 0;
    // Each halving moves one colour on: 8 becomes 4, then 2, so step is 2 and the colour is 35.
    // The bound of 11 is the last index of the array, so 4096 and anything above it share 91.
    while (value > 2 && step < 11) {
        value /= 2;
        ++step;
    }
    return colours[step];
}

// Holds a reference to the model, so the model has to outlive the picture.
class Picture {
public:
    Picture(const LevelGridModel& model, bool colour) : model_(model), colour_(colour) {}

    // `taken`: cells whose coin or chest the ball has already passed.
    std::string Draw(const GridState& state, const std::set<int>& taken = {}) const {
        const LevelData& level = model_.Level();
        std::ostringstream out;
        for (int row = 0; row < level.Height; ++row) {
            for (int column = 0; column < level.Width; ++column) {
                const int index = model_.Index({column, row});
                // The ball may rest on a cell it has just picked up. Without the test against
                // state.Cell that cell would be drawn as floor and the ball would vanish.
                out << (index != state.Cell && taken.contains(index) ? Floor() : Cell(state, index));
            }
            out << '\n';
        }
        return out.str();
    }

private:
    std::string Paint(const std::string& text, const char* style) const {
        if (!colour_)
            return text;
        // The closing reset keeps one cell's style from running into the next cell or the line
        // break.
        return std::string("\x1b[") + style + "m" + text + "\x1b[0m";
    }

    std::string PaintBall(const std::string& text, int value, bool moving) const {
        if (!colour_)
            return moving ? Centred("(" + text + ")") : Centred(text);
        const std::string style = moving ? "1;97;41" : "30;48;5;" + std::to_string(BallColour(value));
        return Paint(Centred(text), style.c_str());
    }

    std::string Cell(const GridState& state, int index) const {
        const LevelData& level = model_.Level();
        // Tested before the content, which does not depend on the state and would show whatever
        // the level has under the moving ball.
        if (index == state.Cell)
            return PaintBall(std::to_string(state.Value), state.Value, true);
        using C = LevelGridModel::Content;
        switch (model_.ContentAt(index)) {
            case C::Outside:
                return std::string(CellWidth, ' ');
            case C::Wall: {
                const bool outer = level.Tiles[static_cast<size_t>(index)] == LevelTileKind::OuterWall;
                if (!colour_)
                    return outer ? std::string(CellWidth, '#') : "[####]";
                return Paint(std::string(CellWidth, ' '), outer ? "48;5;238" : "48;5;246");
            }
            case C::Ball: {
                // The detail of a ball cell is the ball's index, both as a bit in Remaining and
                // into level.Balls. With Remaining at binary 101, ball 1 is gone and its cell
                // becomes floor.
                const int ball = model_.DetailAt(index);
                // Balls past the model's tracked ones stay where they are (they never merge), and the
                // mask has no bit for them.
                if (ball < LevelGridModel::MaxBalls && (state.Remaining >> ball & 1) == 0)
                    return Floor();
                const int value = level.Balls[static_cast<size_t>(ball)].Value;
                return PaintBall(std::to_string(value), value, false);
            }
            case C::Obstacle:
                return Paint(Centred("!!"), "1;91");
            case C::Switch: {
                // Indexed by the direction's number, so the order here has to follow
                // LevelDirection.
                static const char* arrows[] = {"\u2191", "\u2193", "\u2190", "\u2192"};
                const int direction = model_.DetailAt(index);
                if (!colour_)
                    return Centred(std::string(1, SwitchLetter(static_cast<LevelDirection>(direction))));
                // Padded by hand because an arrow is three bytes in UTF-8 but one column wide:
                // Centred would add three spaces instead of five, leaving the cell two columns
                // short.
                return Paint("  " + std::string(arrows[direction]) + "   ", "1;93");
            }
            case C::Coin:
                return Paint(Centred("$"), "33");
            case C::ChestWithCoins:
                return Paint(Centred("&$"), "38;5;130");
            case C::Chest:
                return Paint(Centred("&"), "38;5;130");
            case C::Spawner:
                return Paint(Centred("*&"), "38;5;130");
            case C::Floor:
                return Floor();
        }
        return Floor();
    }

    // The coloured dot is two bytes for one column, so it too carries its own padding.
    std::string Floor() const { return colour_ ? Paint("  \u00b7   ", "38;5;240") : Centred("."); }

    const LevelGridModel& model_;
    bool colour_;
};

std::string Join(const std::vector<int>& values) {
    std::string text;
    for (const int v : values)
        text += (text.empty() ? "" : " ") + std::to_string(v);
    return text;
}

// Tells which cells turn to floor in later pictures once the ball has passed them.
bool PickedUp(LevelGridModel::Content content) {
    using C = LevelGridModel::Content;
    return content == C::Coin || content == C::Chest || content == C::ChestWithCoins || content == C::Spawner;
}

int Render(const RenderOptions& options) {
    const std::optional<LevelData> level = LoadOrReport(options.File);
    if (!level)
        return ToolFailed;
    const LevelGridModel model(*level);
    const Picture picture(model, UseColour(options.Colour));

    std::cout << options.File;
    if (!level->Title.empty())
        std::cout << " \"" << level->Title << '"';
    std::cout << "\ncamera size " << level->CameraSize << " at (" << level->CameraPos.x << ", "
              << level->CameraPos.y << ", " << level->CameraPos.z << "), target " << model.Target();
    if (!level->MovesForStars.empty())
        std::cout << ", stars " << Join(level->MovesForStars);
    std::cout << "\n\n" << picture.Draw(model.Start());

    if (!options.Solution)
        return ToolOk;
    // Runs after the start board is printed, so a level without a solution still gets its picture
    // before the command fails.
    const SolveResult solved = SolveLevel(*level);
    if (solved.Outcome != SolveOutcome::Solved) {
        std::cout << "\nno solution found (" << solved.StatesSearched << " board states searched)\n";
        return ToolFailed;
    }
    GridState state = model.Start();
    // Grows over the whole solution and is never reset, because ContentAt would go on reporting a
    // coin that an earlier swipe collected.
    std::set<int> taken;
    for (size_t i = 0; i < solved.Moves.size(); ++i) {
        const SlideResult slide = model.Slide(state, solved.Moves[i]);
        state = slide.State;
        for (const int cell : slide.Passed)
            if (PickedUp(model.ContentAt(cell)))
                taken.insert(cell);
        std::cout << '\n'
                  << i + 1 << ". swipe " << DirectionWord(solved.Moves[i])
                  << (slide.End == SlideEnd::Win ? ": won" : "") << '\n'
                  << picture.Draw(state, taken);
    }
    return ToolOk;
}

} // namespace

ToolCommand AddRenderCommand(CLI::App& app) {
    // CLI11 writes into these fields while parsing, after this function has returned. The copy of
    // the pointer in the callback keeps them alive until then.
    auto options = std::make_shared<RenderOptions>();
    CLI::App* command =
        app.add_subcommand("render", "Draw a board in the terminal (in colour when stdout is one).");
    command->add_option("file", options->File, "Level file")->required();
    command->add_flag("--solution", options->Solution,
                      "Also draw the board after each swipe of the shortest win");
    command->add_option("--colour,--color", options->Colour, "auto, always or never")
        ->transform(CLI::CheckedTransformer(std::map<std::string, ColourMode>{{"auto", ColourMode::Auto},
                                                                              {"always", ColourMode::Always},
                                                                              {"never", ColourMode::Never}},
                                            CLI::ignore_case));
    return {command, [options] { return Render(*options); }};
}

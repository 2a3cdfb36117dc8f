// The generator keeps a board as its rows of characters, the way a level file draws it, so that every
// change is a change of one or two characters and every candidate is read by the same parser as a
// shipped level.
#include "level/LevelGenerator.h"

#include "level/CameraFit.h"

#include "engine/run/random.h"
#include "level/LevelCheck.h"
#include "level/LevelFormat.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <sstream>
#include <utility>
#include <vector>

namespace {

using Rows = std::vector<std::string>;

constexpr char Floor = '-';
constexpr char Wall = '#';

// The generator's numbers: plain splitmix64, the sequence its boards were always made with, so the
// seed in a level's first line still makes that board.
engine::Random::Source SplitMix64(std::uint64_t seed) {
    return [state = seed]() mutable {
        std::uint64_t z = (state += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    };
}

// The letter of the switch whose direction is the `index`th of the four (the generator draws 0 to 3).
char SwitchOfIndex(int index) {
    return SwitchLetter(AllLevelDirections[static_cast<size_t>(index)]);
}

// The letter of a ball value: a = 2 … k = 2048; capitals for the moving ball.
char BallLetter(int value, bool moving) {
    int power = 0;
    while ((2 << power) < value)
        ++power;
    return static_cast<char>((moving ? 'A' : 'a') + power);
}

bool IsPowerOfTwo(int value) {
    return value > 0 && (value & (value - 1)) == 0;
}

// log2 from the float's exponent and a series for the rest: plain arithmetic only, so the score, and
// with it the board of the day, is the same on every machine and in the browser.
double ExactLog2(double x) {
    if (x <= 0)
        return -64;
    int exponent = 0;
    const double mantissa = std::frexp(x, &exponent); // in [0.5, 1)
    // ln(m) = 2 atanh((m - 1) / (m + 1)), a series that converges fast for m near 1.
    const double t = (mantissa - 1) / (mantissa + 1);
    const double t2 = t * t;
    double term = t;
    double sum = 0;
    for (int k = 1; k < 40; k += 2) {
        sum += term / k;
        term *= t2;
    }
    constexpr double log2e = 1.4426950408889634;
    return exponent + 2 * sum * log2e;
}

class Search {
public:
    explicit Search(GeneratorOptions options)
        : options_(std::move(options)), random_(SplitMix64(options_.Seed)) {
        height_ = options_.Height > 0 ? options_.Height : Between(options_.Width + 1, options_.Width + 4);
    }

    bool Done() const { return rated_ >= options_.Candidates; }

    // Rates one more board: a fresh one when there is no climb going on, else a change to the
    // current board, kept when it is no easier. A climb ends after 300 boards without a better one.
    void Step() {
        if (!current_) {
            current_ = Rate(RandomBoard());
            ++rated_;
            sinceBetter_ = 0;
            return;
        }
        Rows changed = current_->Board;
        Mutate(changed);
        std::optional<Scored> next = Rate(changed);
        ++rated_;
        ++sinceBetter_;
        if (next && next->Score >= current_->Score) {
            if (next->Score > current_->Score)
                sinceBetter_ = 0;
            current_ = std::move(next);
            KeepIfBest(*current_);
        }
        if (sinceBetter_ >= 300)
            current_.reset();
    }

    std::optional<GeneratedLevel> TakeBest() {
        if (best_)
            best_->Candidates = rated_;
        return std::move(best_);
    }

private:
    struct Scored {
        Rows Board;
        LevelData Level;
        LevelRating Rating;
        double Score = 0;
        bool Passes = false;
    };

    int Between(int low, int high) { return random_.range(low, high + 1); }

    std::vector<std::pair<int, int>> Cells(const Rows& rows, char what) const {
        std::vector<std::pair<int, int>> cells;
        for (int r = 1; r < height_ - 1; ++r)
            for (int c = 1; c < options_.Width - 1; ++c)
                if (rows[static_cast<size_t>(r)][static_cast<size_t>(c)] == what)
                    cells.emplace_back(r, c);
        return cells;
    }

    // Things: every interior cell that is neither floor nor wall.
    std::vector<std::pair<int, int>> Things(const Rows& rows) const {
        std::vector<std::pair<int, int>> cells;
        for (int r = 1; r < height_ - 1; ++r)
            for (int c = 1; c < options_.Width - 1; ++c) {
                const char at = rows[static_cast<size_t>(r)][static_cast<size_t>(c)];
                if (at != Floor && at != Wall)
                    cells.emplace_back(r, c);
            }
        return cells;
    }

    template <typename T>
    const T& Pick(const std::vector<T>& from) {
        return from[static_cast<size_t>(Between(0, static_cast<int>(from.size()) - 1))];
    }

    static char& At(Rows& rows, std::pair<int, int> cell) {
        return rows[static_cast<size_t>(cell.first)][static_cast<size_t>(cell.second)];
    }

    void Place(Rows& rows, char what) {
        const std::vector<std::pair<int, int>> free = Cells(rows, Floor);
        if (!free.empty())
            At(rows, Pick(free)) = what;
    }

    Rows RandomBoard() {
        Rows rows(static_cast<size_t>(height_), std::string(static_cast<size_t>(options_.Width), Wall));
        for (int r = 1; r < height_ - 1; ++r)
            for (int c = 1; c < options_.Width - 1; ++c)
                rows[static_cast<size_t>(r)][static_cast<size_t>(c)] = Floor;
        const int start = options_.Target >> options_.Merges;
        Place(rows, BallLetter(start, true));
        for (int i = 0; i < options_.Merges; ++i)
            Place(rows, BallLetter(start << i, false));
        for (int i = 0; i < options_.Decoys; ++i) {
            // Half the decoys repeat a value on the way, the rest are smaller than the moving ball and
            // so never merge with it: they only stop it.
            const bool repeat = start < 4 || Between(0, 1) == 0;
            const int value = repeat ? start << Between(0, options_.Merges - 1) : start >> Between(1, 2);
            Place(rows, BallLetter(std::max(2, value), false));
        }
        for (int i = 0; i < options_.Walls; ++i)
            Place(rows, Wall);
        for (int i = 0; i < options_.Switches; ++i)
            Place(rows, SwitchOfIndex(Between(0, 3)));
        for (int i = 0; i < options_.Obstacles; ++i)
            Place(rows, '!');
        for (int i = 0; i < options_.Coins; ++i)
            Place(rows, '$');
        for (int i = 0; i < options_.Chests; ++i)
            Place(rows, Between(0, 2) == 0 ? '%' : '&');
        return rows;
    }

    void Mutate(Rows& rows) {
        const std::vector<std::pair<int, int>> things = Things(rows);
        const std::vector<std::pair<int, int>> floor = Cells(rows, Floor);
        const std::vector<std::pair<int, int>> walls = Cells(rows, Wall);
        switch (Between(0, 5)) {
            case 0:
            case 1: // move a thing to a free cell
                if (!things.empty() && !floor.empty())
                    std::swap(At(rows, Pick(things)), At(rows, Pick(floor)));
                break;
            case 2: // swap two things
                if (things.size() >= 2)
                    std::swap(At(rows, Pick(things)), At(rows, Pick(things)));
                break;
            case 3: // add a wall
                if (!floor.empty() && static_cast<int>(walls.size()) < options_.Walls * 2 + 2)
                    At(rows, Pick(floor)) = Wall;
                break;
            case 4: // take a wall away, or move one
                if (!walls.empty()) {
                    const std::pair<int, int> wall = Pick(walls);
                    At(rows, wall) = Floor;
                    if (Between(0, 1) == 0 && !floor.empty())
                        At(rows, Pick(floor)) = Wall;
                }
                break;
            default: { // turn a switch, or else move a thing
                const std::vector<std::pair<int, int>> switches = SwitchCells(rows);
                if (!switches.empty())
                    At(rows, Pick(switches)) = SwitchOfIndex(Between(0, 3));
                else if (!things.empty() && !floor.empty())
                    std::swap(At(rows, Pick(things)), At(rows, Pick(floor)));
                break;
            }
        }
    }

    std::vector<std::pair<int, int>> SwitchCells(const Rows& rows) const {
        std::vector<std::pair<int, int>> cells;
        for (const auto& cell : Things(rows))
            if (SwitchDirectionOf(rows[static_cast<size_t>(cell.first)][static_cast<size_t>(cell.second)]))
                cells.push_back(cell);
        return cells;
    }

    std::string Text(const Rows& rows, int par) const {
        std::ostringstream out;
        out << ":: made by doubleroll-levels generate " << GeneratorCommandLine(options_) << "\n";
        out << "Format: " << LevelFormatVersion << "\n";
        if (!options_.Title.empty())
            out << "Title: " << options_.Title << "\n";
        out << "CameraSize: " << options_.Width << "\n";
        out << "Stars:";
        for (const int stars : StarsForShortest(std::max(par, 1)))
            out << ' ' << stars;
        out << "\n\n";
        for (const std::string& row : rows)
            out << row << "\n";
        return out.str();
    }

    // Higher is harder. The luck random play needs leads; every gate missed costs, by how far it is
    // missed, so that the search is drawn towards boards that pass; a pass is worth a bonus.
    std::optional<Scored> Rate(const Rows& rows) const {
        LevelParseResult parsed = ParseLevel(Text(rows, 1), "generated.level");
        if (!parsed)
            return std::nullopt;
        Scored scored;
        scored.Board = rows;
        scored.Rating = RateLevel(*parsed.Level, options_.StateLimit);
        const LevelRating& rating = scored.Rating;
        if (rating.Outcome != SolveOutcome::Solved || rating.Loops || rating.OpenSlides ||
            rating.Par > options_.MaxPar)
            return std::nullopt;
        scored.Level = std::move(*parsed.Level);
        const LevelGates& gates = options_.Gates;
        double score = std::min(40.0, -ExactLog2(rating.RandomWinChance));
        score += 0.25 * std::min(rating.CriticalSteps, 8);
        if (rating.RandomWinChance > gates.MostRandomWinChance)
            score -= 2;
        if (rating.GreedyWinChance > gates.MostGreedyWinChance)
            score -= 2 + 2 * ExactLog2(rating.GreedyWinChance / gates.MostGreedyWinChance);
        if (rating.ShortestWins > gates.MostShortestWins)
            score -= 2 + 2 * ExactLog2(rating.ShortestWins / gates.MostShortestWins);
        if (rating.CriticalSteps < gates.FewestCriticalSteps)
            score -= 2.0 * (gates.FewestCriticalSteps - rating.CriticalSteps);
        if (rating.Par < options_.MinPar)
            score -= 2.0 * (options_.MinPar - rating.Par);
        // What the board holds must be part of the win, or it would be there for nothing.
        const LevelMechanics& on = rating.OnBoard;
        const LevelMechanics& used = rating.Used;
        const int unused = (on.Switch && !used.Switch) + (on.Obstacle && !used.Obstacle) +
                           (on.Chest && !used.Chest) + (on.Coin && !used.Coin);
        score -= 3.0 * unused;
        scored.Passes = unused == 0 && rating.Par >= options_.MinPar &&
                        GateProblems(scored.Level, rating, false, gates).empty();
        scored.Score = score + (scored.Passes ? 10 : 0);
        return scored;
    }

    // The candidate as a level file, and whether it passes every check a shipped level gets.
    std::optional<GeneratedLevel> Finish(const Scored& scored) const {
        GeneratedLevel level;
        level.Text = Text(scored.Board, scored.Rating.Par);
        LevelParseResult parsed = ParseLevel(level.Text, "generated.level");
        if (!parsed)
            return std::nullopt;
        // Framed as `frame` frames a file: the camera size and anchor that meet the camera's goals.
        level.Text = WriteCameraHeaders(level.Text, FitCamera(*parsed.Level));
        parsed = ParseLevel(level.Text, "generated.level");
        if (!parsed)
            return std::nullopt;
        level.Level = std::move(*parsed.Level);
        level.Rating = scored.Rating;
        level.PassesGates = scored.Passes && CheckLevel(level.Level, options_.StateLimit).empty();
        return level;
    }

    void KeepIfBest(const Scored& scored) {
        if (best_ && scored.Score <= bestScore_)
            return;
        if (std::optional<GeneratedLevel> level = Finish(scored)) {
            // A board that passes the gates beats every one that does not.
            if (!best_ || level->PassesGates || !best_->PassesGates) {
                best_ = std::move(level);
                bestScore_ = scored.Score;
            }
        }
    }

    GeneratorOptions options_;
    engine::Random random_;
    int height_ = 0;
    int rated_ = 0;
    std::optional<Scored> current_;
    int sinceBetter_ = 0;
    std::optional<GeneratedLevel> best_;
    double bestScore_ = 0;
};

} // namespace

std::string GeneratorCommandLine(const GeneratorOptions& o) {
    std::ostringstream out;
    out << "--seed " << o.Seed << " --camera " << o.Width << " --height " << o.Height << " --target "
        << o.Target << " --chain " << o.Merges << " --decoys " << o.Decoys << " --walls " << o.Walls;
    if (o.Switches > 0)
        out << " --switches " << o.Switches;
    if (o.Obstacles > 0)
        out << " --obstacles " << o.Obstacles;
    if (o.Coins > 0)
        out << " --coins " << o.Coins;
    if (o.Chests > 0)
        out << " --chests " << o.Chests;
    out << " --min-moves " << o.MinPar << " --max-moves " << o.MaxPar << " --tries " << o.Candidates;
    return out.str();
}

namespace {

bool CanSearch(const GeneratorOptions& options) {
    if (!IsKnownCameraSize(static_cast<float>(options.Width)) || !IsPowerOfTwo(options.Target) ||
        options.Target < 8 || options.Target > 2048 || options.Merges < 1 ||
        (options.Target >> options.Merges) < 2 || options.Candidates < 1)
        return false;
    return options.Height == 0 || (options.Height >= 4 && options.Height <= options.Width + 4);
}

} // namespace

struct LevelSearch::State : Search {
    using Search::Search;
};

LevelSearch::LevelSearch(const GeneratorOptions& options) {
    if (CanSearch(options))
        state_ = std::make_unique<State>(options);
}

LevelSearch::~LevelSearch() = default;
LevelSearch::LevelSearch(LevelSearch&&) noexcept = default;
LevelSearch& LevelSearch::operator=(LevelSearch&&) noexcept = default;

bool LevelSearch::Advance(int boards) {
    for (int i = 0; i < boards && !Done(); ++i)
        state_->Step();
    return Done();
}

bool LevelSearch::Done() const {
    return !state_ || state_->Done();
}

std::optional<GeneratedLevel> LevelSearch::TakeResult() {
    if (!state_)
        return std::nullopt;
    std::optional<GeneratedLevel> best = state_->TakeBest();
    state_.reset();
    return best;
}

std::optional<GeneratedLevel> GenerateLevel(const GeneratorOptions& options) {
    LevelSearch search(options);
    while (!search.Advance(std::numeric_limits<int>::max())) {}
    return search.TakeResult();
}

// The rating builds the whole graph of board states once (four swipes out of each), then reads every
// measure off it: breadth-first depths for the shortest wins, a backward sweep for the dead states,
// and the players' chances step by step, exactly, as sums over the graph.
#include "level/LevelRating.h"

#include "level/LevelGridModel.h"
#include "level/LevelStateIndex.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <iomanip>
#include <sstream>

namespace {

using level_search::KeyOf;
using level_search::None;
using level_search::StateIndex;

// Where a swipe leads: a state's index, or one of these.
constexpr std::int32_t ToWin = -1;
constexpr std::int32_t ToLose = -2;
constexpr std::int32_t Still = -3; // the ball does not move (or circles forever): not a swipe a player counts

// To holds an index into Graph::States when it is zero or more; the three special outcomes are
// negative, so a sign test is enough to tell an edge of the graph from an ending.
struct Swipe {
    std::int32_t To = Still;
    bool Merge = false; // absorbs a ball (winning merges included)
};

// The vectors run in parallel, one entry per state in the order of discovery, with the start at
// index 0. Swipes is the exception while exploring: a state gets its row only once its four
// directions are done, so after LimitHit it is shorter than States.
struct Graph {
    std::vector<GridState> States;
    std::vector<std::array<Swipe, 4>> Swipes;
    std::vector<std::uint32_t> Parent;
    std::vector<LevelDirection> Move; // the swipe that first reached each state
    std::vector<int> Depth;
    bool LimitHit = false;
    bool Loops = false;
    bool OpenSlides = false;
};

// States doubles as the search queue: the loop walks it while new states are appended at its end.
// That makes the order breadth-first, so Depth never decreases along the vector and Parent always
// points to an earlier index. RateLevel relies on both.
Graph Explore(const LevelGridModel& model, std::size_t stateLimit) {
    Graph graph;
    StateIndex index(model);
    bool added = false;
    graph.States.push_back(model.Start());
    graph.Parent.push_back(None);
    graph.Move.push_back(LevelDirection::Up);
    graph.Depth.push_back(0);
    // The start must be in the index before the first slide, so that a swipe leading back to it
    // finds state 0 instead of adding a duplicate.
    index.FindOrAdd(KeyOf(graph.States[0]), 0, added);
    for (std::size_t at = 0; at < graph.States.size(); ++at) {
        std::array<Swipe, 4> swipes{};
        for (const LevelDirection direction : AllLevelDirections) {
            // Read afresh for each direction, because the push_back further down can reallocate
            // States and would leave a reference held across directions dangling.
            const GridState from = graph.States[at];
            const SlideStop slide = model.SlideForSearch(from, direction);
            Swipe& swipe = swipes[static_cast<std::size_t>(direction)];
            swipe.Merge = slide.End == SlideEnd::Merge || slide.End == SlideEnd::Win;
            graph.OpenSlides = graph.OpenSlides || slide.End == SlideEnd::Abandoned || slide.LostAfterTurn;
            graph.Loops = graph.Loops || slide.End == SlideEnd::Loop;
            if (slide.End == SlideEnd::Win) {
                swipe.To = ToWin;
                continue;
            }
            if (slide.End == SlideEnd::Lose) {
                swipe.To = ToLose;
                continue;
            }
            // These swipes keep the default Still, so neither kind of player counts them as an
            // option.
            if (slide.End == SlideEnd::Abandoned || slide.End == SlideEnd::Loop || slide.State == from)
                continue;
            // The index this state will get if it is new. FindOrAdd hands back either that or the
            // index of the equal state found earlier, and `added` tells which.
            const auto candidate = static_cast<std::uint32_t>(graph.States.size());
            const std::uint32_t target = index.FindOrAdd(KeyOf(slide.State), candidate, added);
            if (added) {
                // With a limit of 100, meeting the 101st distinct state stops the search. That
                // state is already in the index but not in States, and the current row of swipes
                // is dropped, so the graph is not fit for measuring from here on.
                if (graph.States.size() >= stateLimit) {
                    graph.LimitHit = true;
                    return graph;
                }
                graph.States.push_back(slide.State);
                graph.Parent.push_back(static_cast<std::uint32_t>(at));
                graph.Move.push_back(direction);
                graph.Depth.push_back(graph.Depth[at] + 1);
            }
            swipe.To = static_cast<std::int32_t>(target);
        }
        graph.Swipes.push_back(swipes);
    }
    return graph;
}

// Turns the swipes into an edge list and collects the states with a winning swipe, from which
// StatesReaching works backwards. Bursting and still swipes add no edge, so a state that has
// nothing else counts as dead. A state with two winning swipes is listed twice.
std::vector<bool> CanStillWin(const Graph& graph) {
    std::vector<std::pair<std::uint32_t, std::uint32_t>> edges;
    std::vector<std::uint32_t> winners;
    for (std::size_t u = 0; u < graph.Swipes.size(); ++u)
        for (const Swipe& swipe : graph.Swipes[u]) {
            if (swipe.To >= 0)
                edges.emplace_back(static_cast<std::uint32_t>(u), static_cast<std::uint32_t>(swipe.To));
            else if (swipe.To == ToWin)
                winners.push_back(static_cast<std::uint32_t>(u));
        }
    return level_search::StatesReaching(graph.States.size(), edges, winners);
}

// The chance of a win within `swipes` swipes from the start, for a player who at each state picks
// uniformly among the swipes `choose` keeps (and has lost when it keeps none).
template <typename Choose>
double WinChance(const Graph& graph, int swipes, Choose choose) {
    const std::size_t count = graph.States.size();
    // The choice depends on a state's swipes alone, not on the step, so it is made once before the
    // rounds.
    std::vector<std::array<bool, 4>> kept(count);
    for (std::size_t u = 0; u < count; ++u)
        kept[u] = choose(graph.Swipes[u]);
    std::vector<double> chance(count, 0.0);
    std::vector<double> next(count, 0.0);
    for (int step = 0; step < swipes; ++step) {
        // Each round reads only the previous round's values. Updating chance in place would let a
        // state use results from the same round and so count wins that need more swipes than
        // allowed.
        for (std::size_t u = 0; u < count; ++u) {
            double sum = 0;
            int options = 0;
            for (std::size_t d = 0; d < 4; ++d) {
                if (!kept[u][d])
                    continue;
                ++options;
                const std::int32_t to = graph.Swipes[u][d].To;
                sum += to == ToWin ? 1.0 : to == ToLose ? 0.0 : chance[static_cast<std::size_t>(to)];
            }
            next[u] = options == 0 ? 0.0 : sum / options;
        }
        chance.swap(next);
    }
    return count == 0 ? 0.0 : chance[0];
}

std::array<bool, 4> MovingSwipes(const std::array<Swipe, 4>& swipes) {
    std::array<bool, 4> kept{};
    for (std::size_t d = 0; d < 4; ++d)
        kept[d] = swipes[d].To != Still;
    return kept;
}

// Takes a merge whenever there is one; otherwise any moving swipe that does not burst the ball; with
// only bursting swipes left it bursts.
std::array<bool, 4> GreedySwipes(const std::array<Swipe, 4>& swipes) {
    std::array<bool, 4> merges{};
    std::array<bool, 4> safe{};
    bool anyMerge = false;
    bool anySafe = false;
    for (std::size_t d = 0; d < 4; ++d) {
        merges[d] = swipes[d].Merge;
        safe[d] = swipes[d].To != Still && swipes[d].To != ToLose;
        anyMerge = anyMerge || merges[d];
        anySafe = anySafe || safe[d];
    }
    return anyMerge ? merges : anySafe ? safe : MovingSwipes(swipes);
}

LevelMechanics OnBoard(const LevelData& level) {
    LevelMechanics on;
    on.Switch = !level.Switches.empty();
    on.Chest = !level.Chests.empty() || !level.ChestSpawners.empty();
    // Coins inside a chest count as coins too, matching how ReadShortestWin treats a chest with
    // coins.
    on.Coin = !level.Coins.empty() || std::any_of(level.Chests.begin(), level.Chests.end(),
                                                  [](const LevelChest& c) { return c.HasCoins; });
    on.Obstacle = !level.Obstacles.empty();
    return on;
}

// Needs a fully explored graph and a winAt that has a winning swipe. It follows Parent back to the
// start, so that Moves[i] is the swipe made from path[i], then looks at each step's three other
// swipes and at what the taken slide passes.
void ReadShortestWin(const LevelGridModel& model, const Graph& graph, const std::vector<bool>& alive,
                     std::uint32_t winAt, LevelDirection winMove, LevelRating& rating) {
    std::vector<std::uint32_t> path;
    for (std::uint32_t at = winAt; at != None; at = graph.Parent[at])
        path.push_back(at);
    std::reverse(path.begin(), path.end());
    // Starts at 1 because Move[0] is only a placeholder for the start. A path of states 0, 3, 7
    // gives Move[3], Move[7] and then winMove: three swipes for three states.
    for (std::size_t i = 1; i < path.size(); ++i)
        rating.Moves.push_back(graph.Move[path[i]]);
    rating.Moves.push_back(winMove);

    for (std::size_t i = 0; i < path.size(); ++i) {
        const LevelDirection taken = rating.Moves[i];
        bool critical = false;
        bool declined = false;
        for (const LevelDirection other : AllLevelDirections) {
            if (other == taken)
                continue;
            const Swipe& swipe = graph.Swipes[path[i]][static_cast<std::size_t>(other)];
            const std::int32_t to = swipe.To;
            declined = declined || swipe.Merge;
            if (to == ToLose)
                rating.Used.Obstacle = true;
            // A burst counts as critical just like a dead state. Another winning swipe or one that
            // does not move the ball does not.
            critical = critical || to == ToLose || (to >= 0 && !alive[static_cast<std::size_t>(to)]);
        }
        // Each step adds at most one to either count, however many of its other swipes qualify. A
        // merge is declined only when the taken swipe is not a merge itself.
        rating.CriticalSteps += critical ? 1 : 0;
        rating.DeclinedMerges +=
            declined && !graph.Swipes[path[i]][static_cast<std::size_t>(taken)].Merge ? 1 : 0;

        // The graph keeps only where a swipe ends, so the slide is replayed to learn its turns and
        // the cells it passed. Since only flags are set, passing the same cell again changes
        // nothing.
        const SlideResult slide = model.Slide(graph.States[path[i]], taken);
        rating.Used.Switch = rating.Used.Switch || slide.Turns > 0;
        for (const int cell : slide.Passed) {
            switch (model.ContentAt(cell)) {
                case LevelGridModel::Content::Coin:
                    rating.Used.Coin = true;
                    break;
                case LevelGridModel::Content::ChestWithCoins:
                    rating.Used.Coin = true;
                    rating.Used.Chest = true;
                    break;
                case LevelGridModel::Content::Chest:
                case LevelGridModel::Content::Spawner:
                    rating.Used.Chest = true;
                    break;
                default:
                    break;
            }
        }
    }
}

// Letters before a match rule it out, letters after it do not: "Switches" names "switch", but
// "Return" does not name "turn". The cast is needed because isalpha is undefined for negative char
// values.
bool StartsWord(const std::string& text, std::size_t at) {
    return at == 0 || std::isalpha(static_cast<unsigned char>(text[at - 1])) == 0;
}

// Looks past a rejected match for later ones: in "return turn" the hit at position 2 fails and the
// one at 7 counts. The text must already be lower case, as the words are.
bool NamesWord(const std::string& text, std::initializer_list<const char*> words) {
    for (const char* word : words)
        for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1))
            if (StartsWord(text, at))
                return true;
    return false;
}

// Small chances get more decimals so that they do not all print as zero: 0.0123 becomes "1.23 %",
// 0.00001 becomes "0.0010 %".
std::string Percent(double chance) {
    std::ostringstream out;
    out << std::fixed << std::setprecision(chance < 0.001 ? 4 : 2) << chance * 100 << " %";
    return out.str();
}

} // namespace

double LevelRating::Difficulty() const {
    constexpr double most = 40;
    // Also keeps log2 away from zero. A chance of 1/8 gives 3; a level without a win, or one left
    // unrated, still has chance 0 and gets the maximum.
    if (RandomWinChance <= 0)
        return most;
    return std::min(most, -std::log2(RandomWinChance));
}

LevelRating RateLevel(const LevelData& level, std::size_t stateLimit) {
    LevelRating rating;
    rating.OnBoard = OnBoard(level);
    // Leaves Outcome at its default, Unsolvable, with OnBoard already filled in.
    if (level.Width <= 0 || level.Height <= 0 || !level.Inside(level.MovingBall.Cell))
        return rating;
    if (static_cast<int>(level.Balls.size()) > LevelGridModel::MaxBalls) {
        rating.Outcome = SolveOutcome::TooManyBalls;
        return rating;
    }
    const LevelGridModel model(level);
    const Graph graph = Explore(model, stateLimit);
    rating.States = graph.States.size();
    rating.Loops = graph.Loops;
    rating.OpenSlides = graph.OpenSlides;
    // Must come before any measure: states still waiting in the queue have no row in Swipes, and
    // the code below indexes that by state.
    if (graph.LimitHit) {
        rating.Outcome = SolveOutcome::StateLimitReached;
        return rating;
    }

    // States come in breadth-first order, so the first with a winning swipe is a nearest one, and the
    // first of its winning swipes in direction order is the one the solver reports.
    std::uint32_t winAt = None;
    LevelDirection winMove = LevelDirection::Up;
    for (std::size_t u = 0; u < graph.States.size() && winAt == None; ++u)
        for (const LevelDirection direction : AllLevelDirections)
            if (graph.Swipes[u][static_cast<std::size_t>(direction)].To == ToWin) {
                // The break leaves only the loop over directions; the outer loop ends because
                // winAt is no longer None.
                winAt = static_cast<std::uint32_t>(u);
                winMove = direction;
                break;
            }
    const std::vector<bool> alive = CanStillWin(graph);
    // Counted before the return for boards without a win, so those report their dead states as
    // well.
    rating.DeadStates = static_cast<std::size_t>(std::count(alive.begin(), alive.end(), false));
    if (winAt == None)
        return rating;
    rating.Outcome = SolveOutcome::Solved;
    // Depth counts the swipes up to the state, and the winning swipe comes on top.
    rating.Par = graph.Depth[winAt] + 1;

    // Shortest ways into each state, summed along the edges that go one level deeper.
    std::vector<double> ways(graph.States.size(), 0.0);
    // Breadth-first order makes ways[u] final before it is passed on, as all shallower states come
    // first. If the start leads to A and B, both lead to C, and C has one winning swipe, then Par
    // is 3, ways[C] is 2 and ShortestWins is 2. Doubles are used because such counts can multiply
    // at each level.
    ways[0] = 1;
    for (std::size_t u = 0; u < graph.States.size(); ++u) {
        // No state shallower than Par - 1 can have a winning swipe, and anything deeper would make
        // a longer win.
        if (graph.Depth[u] >= rating.Par - 1) {
            if (graph.Depth[u] == rating.Par - 1)
                for (const Swipe& swipe : graph.Swipes[u])
                    rating.ShortestWins += swipe.To == ToWin ? ways[u] : 0.0;
            continue;
        }
        for (const Swipe& swipe : graph.Swipes[u])
            if (swipe.To >= 0 && graph.Depth[static_cast<std::size_t>(swipe.To)] == graph.Depth[u] + 1)
                ways[static_cast<std::size_t>(swipe.To)] += ways[u];
    }

    ReadShortestWin(model, graph, alive, winAt, winMove, rating);
    // The random player's allowance grows with the level: a Par of 4 gives 9 swipes. The greedy
    // player's is fixed, so a Par above GreedyPlaySwipes leaves that chance at 0.
    rating.RandomWinChance = WinChance(graph, rating.Par + RandomPlaySlack, MovingSwipes);
    rating.GreedyWinChance = WinChance(graph, GreedyPlaySwipes, GreedySwipes);
    return rating;
}

LevelMechanics MechanicsNamedBy(std::string_view title) {
    std::string text(title);
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    LevelMechanics named;
    named.Switch = NamesWord(text, {"switch", "turn", "sign", "arrow"});
    named.Chest = NamesWord(text, {"chest", "treasure"});
    named.Coin = NamesWord(text, {"coin", "money", "cash"});
    named.Obstacle = NamesWord(text, {"spike", "obstacle", "burst", "thorn"});
    return named;
}

// An unsolved rating yields a single problem, since its measures would mean nothing. The title
// checks apply to lessons and other levels alike. A measure exactly at its threshold passes.
std::vector<std::string> GateProblems(const LevelData& level, const LevelRating& rating, bool lesson,
                                      const LevelGates& gates) {
    std::vector<std::string> problems;
    if (rating.Outcome != SolveOutcome::Solved) {
        problems.emplace_back("the level cannot be rated: it has no win within the state limit");
        return problems;
    }
    const LevelMechanics named = MechanicsNamedBy(level.Title);
    // Works one way only: a mechanic the win uses but the title leaves out is no problem.
    auto need = [&](bool isNamed, bool used, const char* what) {
        if (isNamed && !used)
            problems.push_back(std::string("the title names ") + what +
                               ", but the shortest win does without");
    };
    need(named.Switch, rating.Used.Switch, "direction switches");
    need(named.Chest, rating.Used.Chest, "chests");
    need(named.Coin, rating.Used.Coin, "coins");
    need(named.Obstacle, rating.Used.Obstacle, "obstacles");
    if (lesson)
        return problems;
    if (rating.RandomWinChance > gates.MostRandomWinChance)
        problems.push_back("random swiping wins within " + std::to_string(rating.Par + RandomPlaySlack) +
                           " swipes " + Percent(rating.RandomWinChance) + " of the time (at most " +
                           Percent(gates.MostRandomWinChance) + ")");
    if (rating.GreedyWinChance > gates.MostGreedyWinChance)
        problems.push_back("greedy play wins within " + std::to_string(GreedyPlaySwipes) + " swipes " +
                           Percent(rating.GreedyWinChance) + " of the time (at most " +
                           Percent(gates.MostGreedyWinChance) + ")");
    if (rating.ShortestWins > gates.MostShortestWins)
        // Counts beyond what a whole number holds are only ever "very many".
        problems.push_back(std::to_string(static_cast<long long>(std::min(rating.ShortestWins, 1e18))) +
                           " different shortest wins (at most " +
                           std::to_string(static_cast<int>(gates.MostShortestWins)) + ")");
    // The one gate with a lower bound. Since a step counts at most once, a win shorter than
    // FewestCriticalSteps cannot pass it: with the default of 3, a two-swipe win always fails.
    if (rating.CriticalSteps < gates.FewestCriticalSteps)
        problems.push_back(std::to_string(rating.CriticalSteps) + " critical steps (at least " +
                           std::to_string(gates.FewestCriticalSteps) + ")");
    return problems;
}

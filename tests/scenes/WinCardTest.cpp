// The win card of a won level: what it says, when it covers the board, and the coins it counts.
#include "scenes/GameRunFixture.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "game/GameManager.h"
#include "game/GameState.h"
#include "gui/WinCard.h"

namespace {

// The card's texts as the trace last wrote them, by their names below the panel's view.
std::map<std::string, std::string> CardTexts(const std::vector<nlohmann::json>& texts) {
    // Events come in trace order and a later text of the same name overwrites an earlier one, so
    // the map ends with what the card finally says. Names keep their path, such as "Card/Title",
    // and the panel filter keeps other panels' texts out.
    std::map<std::string, std::string> out;
    for (const auto& e : texts)
        if (e["panel"] == "GameoverWin")
            out[e["name"].get<std::string>()] = e["text"].get<std::string>();
    return out;
}

// CheckCard is a free function, so the fixture's Start, Play and Events are made public here for
// it to call.
class WinCardRun : public GameRun {
public:
    using GameRun::Events;
    using GameRun::Play;
    using GameRun::Start;

    WinCard& Card() {
        engine::SceneObject* panel = runner->world().scene().find_object("GameoverWinPanel");
        EXPECT_TRUE(panel);
        return *panel->find_component<WinCard>();
    }
    // A missing card gives -1, a value that fails each of the comparisons made with it below:
    // equal to 0, above 0 and equal to 1.
    float CardAlpha() {
        engine::Transform* card = Card().Card.get();
        EXPECT_TRUE(card);
        return card ? engine::effective_alpha(card->object()) : -1.0f;
    }
};

// `swipes` is a piece of script that CheckCard sets between its own lines, so it has no newline at
// either end; `count` is the number of swipes in it.
struct Win {
    const char* swipes;
    int count;
    int stars;
    int coins;
};

// Wins the card's fixture level with `swipes` and checks what the card says.
void CheckCard(WinCardRun& run, const Win& win);

// The level's Stars line is 1 3 6: one swipe earns three stars, three swipes two.
TEST_F(WinCardRun, TheShortWayEarnsThreeStarsAndNoCoins) {
    CheckCard(*this, {"swipe down\nidle", 1, 3, 0});
}

TEST_F(WinCardRun, TheLongWayOverTheCoinEarnsTwoStarsAndTheCoin) {
    // Beside the rating, this run covers the plural "3 swipes" and "+1", where the short way
    // covers "1 swipe" and "+0".
    CheckCard(*this, {"swipe right\nidle\nswipe down\nidle\nswipe left\nidle", 3, 2, 1});
}

// The ball starts in the top-left corner: up and left run into walls it already touches. They
// play as swipes do (the sound, the bump, the move line) but take the ball nowhere, so the card
// counts only the swipe that won.
TEST_F(WinCardRun, SwipesIntoAWallTheBallTouchesAreNotCounted) {
    CheckCard(*this, {"swipe up\nidle\nswipe left\nidle\nswipe up\nidle\nswipe down\nidle", 1, 3, 0});
    EXPECT_EQ(Road({"move", "slide_end"}),
              (std::vector<std::string>{"move forward", "slide_end wall", "move left", "slide_end wall",
                                        "move forward", "slide_end wall", "move back", "slide_end merge"}));
}

// The ASSERT macros return from the function they stand in, which must be void; both callers end
// with this call, so nothing runs on after an early return.
void CheckCard(WinCardRun& run, const Win& win) {
    run.Start({"win_card.level"});
    // The final three seconds let the card fade in and its coins finish counting; read earlier,
    // the last coin text could still be "+0".
    run.Play(std::string("frames 2\nwait 0.6\ntap\nwait 1\n") + win.swipes + "\nwait 3");
    ASSERT_EQ(GameManager::instance().GameState(), GameState::GameOverWin);

    // Exactly one event is required, so a card announced twice fails here, and cards[0] is read
    // only once it is known to exist.
    const std::vector<nlohmann::json> cards = run.Events("win_card");
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_EQ(cards[0]["level"], 1);
    EXPECT_EQ(cards[0]["title"], "Coin on the way");
    EXPECT_EQ(cards[0]["swipes"], win.count);
    EXPECT_EQ(cards[0]["stars"], win.stars);

    const auto texts = CardTexts(run.Events("text"));
    EXPECT_EQ(texts.at("Card/Heading"), "LEVEL 1 COMPLETE");
    EXPECT_EQ(texts.at("Card/Title"), "Coin on the way");
    EXPECT_EQ(texts.at("Card/SwipesPill/Count"),
              std::to_string(win.count) + (win.count == 1 ? " swipe" : " swipes"));
    EXPECT_EQ(texts.at("Card/CoinsPill/Count"), "+" + std::to_string(win.coins));

    // The UI model agrees: the lit stars are the rating's.
    WinCard& card = run.Card();
    EXPECT_EQ(card.StarsShown(), win.stars);
    EXPECT_EQ(card.CoinsCounted(), win.coins);
    // A lit star is told from an unlit one by its low blue. With two stars, indices 0 and 1 must
    // be below 0.4 and index 2 must not.
    for (int i = 0; i < WinCard::MaxStars; ++i) {
        const engine::UIImage* star = card.Stars[static_cast<std::size_t>(i)].get();
        ASSERT_TRUE(star);
        EXPECT_EQ(star->color().b < 0.4f, i < win.stars) << "star " << i + 1;
    }
}

// The winning slide rolls over a coin: it is still flying to the HUD's counter when the card
// comes, and the HUD stays until it has landed and been counted, not pressable meanwhile.
TEST_F(WinCardRun, TheHudStaysUnderTheCardUntilTheLastCoinLands) {
    Start({"coin_on_the_win.level"});
    Play("frames 2\nwait 0.6\ntap\nwait 1\nswipe right\nidle");
    ASSERT_EQ(GameManager::instance().GameState(), GameState::GameOverWin);
    engine::SceneObject* hud = runner->world().scene().find_object("GameplayPanel");
    ASSERT_TRUE(hud);
    engine::Button* pause = hud->find_component_in_children<engine::Button>();
    ASSERT_TRUE(pause);
    EXPECT_FALSE(pause->takes_presses());
    Play("wait 2");
    const std::vector<std::string> road = Road({"state", "panel", "coin"});
    const auto win = std::find(road.begin(), road.end(), "state Gameplay>GameOverWin");
    ASSERT_NE(win, road.end());
    EXPECT_EQ(std::vector<std::string>(win, road.end()),
              (std::vector<std::string>{"state Gameplay>GameOverWin", "panel GameoverWin+", "coin",
                                        "panel Gameplay-"}));
}

TEST_F(WinCardRun, TheCoinsCountUpOneAStepOnceTheCardIsIn) {
    Start({"coin.level"});
    Play("frames 2\nwait 0.6\ntap\nwait 1\nswipe right\nidle\nwait 1\nswipe down\nidle\nswipe left\nidle");
    ASSERT_EQ(GameManager::instance().GameState(), GameState::GameOverWin);
    Play("wait 3");
    // The texts are kept in order, not just the last one, because the steps of the count are what
    // is tested. A jump straight to the total would leave "+1" alone.
    std::vector<std::string> counts;
    for (const auto& e : Events("text"))
        if (e["name"] == "Card/CoinsPill/Count")
            counts.push_back(e["text"]);
    EXPECT_EQ(counts, (std::vector<std::string>{"+0", "+1"}));
}

TEST_F(WinCardRun, TheWinningMergeIsSeenBeforeTheCardFadesIn) {
    Start({"one_merge.level"});
    Play("frames 2\nwait 0.6\ntap\nwait 1\nswipe right\nidle");
    ASSERT_EQ(GameManager::instance().GameState(), GameState::GameOverWin);
    // The panel opened at once, as the state changed...
    const auto road = Road({"state", "panel"});
    // The panel's opening must be the very next entry after the state change; the two ASSERTs keep
    // the iterator from being read at or past the end.
    const auto win = std::find(road.begin(), road.end(), "state Gameplay>GameOverWin");
    ASSERT_NE(win, road.end());
    ASSERT_NE(win + 1, road.end());
    EXPECT_EQ(*(win + 1), "panel GameoverWin+");
    // ...but its card is not drawn, nor its Next pressable, until the merge has been seen.
    Play("wait 0.5");
    // The waits add up from the win: at 0.5 s the card is still fully transparent, at 1.1 s it has
    // begun to show, and at 1.6 s it is opaque.
    EXPECT_EQ(CardAlpha(), 0.0f);
    EXPECT_EQ(engine::find_button_by_label("Next"), nullptr);
    Play("wait 0.6");
    EXPECT_GT(CardAlpha(), 0.0f);
    Play("wait 0.5");
    EXPECT_EQ(CardAlpha(), 1.0f);
    EXPECT_NE(engine::find_button_by_label("Next"), nullptr);
    Play("button Next\nwait 1");
    EXPECT_EQ(GameManager::instance().GameState(), GameState::Menu);
}

TEST(WinCardStars, TheSwipesRateAgainstTheLevelsCounts) {
    struct Case {
        int swipes;
        std::vector<std::int32_t> counts;
        int stars;
    };
    // Each count is an inclusive limit: against 1 3 6, three swipes still earn two stars and four
    // earn one. Going past the last count never drops below one star, and a level without counts
    // gives three. With the single count 2, a third swipe falls straight to one star.
    for (const Case& c : std::vector<Case>{{1, {1, 3, 6}, 3},
                                           {2, {1, 3, 6}, 2},
                                           {3, {1, 3, 6}, 2},
                                           {4, {1, 3, 6}, 1},
                                           {40, {1, 3, 6}, 1},
                                           {5, {}, 3},
                                           {2, {2}, 3},
                                           {3, {2}, 1},
                                           {4, {2, 4}, 2}}) {
        EXPECT_EQ(WinCard::StarsFor(c.swipes, c.counts), c.stars) << c.swipes << " swipes";
    }
}

} // namespace

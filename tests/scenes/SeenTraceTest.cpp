// What the player sees, as the trace tells it: the menu's and the HUD's texts, the first level's
// hint, the camera's framing of a board, and the win's confetti.
#include "scenes/GameRunFixture.h"

#include <cmath>

#include "board/LevelManager.h"
#include "engine/run/world.h"
#include "level/BoardView.h"
#include "presentation/CameraManager.h"

namespace {

using Texts = std::vector<std::string>;

class SeenTrace : public GameRun {
protected:
    // What one control showed, in order.
    Texts TextsOf(const std::string& panel, const std::string& name) const {
        Texts out;
        for (const auto& e : Events("text"))
            if (e["panel"] == panel && e["name"] == name)
                out.push_back(e["text"]);
        return out;
    }
    // The frame of the first state change to `to`.
    uint64_t FrameOfState(const std::string& to) const {
        for (const auto& e : Events("state"))
            if (e["to"] == to)
                return e["frame"];
        ADD_FAILURE() << "no state change to " << to;
        return 0;
    }
};

TEST_F(SeenTrace, TheMenuSaysLevelOneAtStartAndLevelTwoAfterAWinAndNext) {
    Start({"one_merge.level"});
    Play("frames 2");
    EXPECT_EQ(TextsOf("Menu", "LevelPill/LevelText"), (Texts{"Level 1"}));
    EXPECT_EQ(TextsOf("Menu", "TapToPlay/Caption"), (Texts{"TAP TO PLAY"}));
    Play("tap\nframes 2");
    // The tap hides the hint; the menu's caption did not change, so it is not written again.
    EXPECT_EQ(TextsOf("Menu", "TapToPlay/Caption"), (Texts{"TAP TO PLAY", ""}));
    Play("swipe right\nidle\nwait 1\nbutton Next\nframes 3");
    EXPECT_EQ(TextsOf("Menu", "LevelPill/LevelText"), (Texts{"Level 1", "Level 2"}));
    // The hint belongs to the menu of the start only.
    EXPECT_EQ(TextsOf("Menu", "TapToPlay/Caption"), (Texts{"TAP TO PLAY", ""}));
    // A level without a title of its own is won with the card's own words.
    EXPECT_EQ(TextsOf("GameoverWin", "Card/Heading"), (Texts{"LEVEL 1 COMPLETE"}));
    EXPECT_EQ(TextsOf("GameoverWin", "Card/Title"), (Texts{"Nicely rolled"}));
}

TEST_F(SeenTrace, TheHudCountsTheCoinTheMomentItArrives) {
    Start({"coin.level"});
    Play("frames 2\ntap\nframes 2");
    EXPECT_EQ(TextsOf("Gameplay", "CoinCounter/CoinsCount"), (Texts{"0"}));
    EXPECT_EQ(TextsOf("Gameplay", "LevelPanel/LevelText"), (Texts{"Level 1"}));
    Play("swipe right\nidle\nwait 1.5");
    EXPECT_EQ(TextsOf("Gameplay", "CoinCounter/CoinsCount"), (Texts{"0", "1"}));
    // The flight's end, the coin counted, the counter's new text: one after the other.
    const auto events = Events();
    auto coin = std::find_if(events.begin(), events.end(), [](const auto& e) { return e["ev"] == "coin"; });
    ASSERT_NE(coin, events.end());
    ASSERT_NE(coin, events.begin());
    ASSERT_NE(coin + 1, events.end());
    EXPECT_EQ((*(coin - 1))["ev"], "effect");
    EXPECT_EQ((*(coin - 1))["name"], "coin_flight");
    EXPECT_EQ((*(coin - 1))["shown"], false);
    EXPECT_EQ((*(coin + 1))["ev"], "text");
    EXPECT_EQ((*(coin + 1))["text"], "1");
    EXPECT_EQ(Events("effect").front()["name"], "coin_flight");
    EXPECT_EQ(Events("effect").front()["shown"], true);
}

TEST_F(SeenTrace, TheFirstLevelsHintShowsWhenPlayBeginsAndGoesAtTheFirstMove) {
    Start({"one_merge.level"});
    Play("frames 2\ntap\nframes 2");
    auto tutorial = Events("tutorial");
    ASSERT_EQ(tutorial.size(), 1u);
    EXPECT_EQ(tutorial[0]["shown"], true);
    EXPECT_EQ(tutorial[0]["frame"], FrameOfState("Gameplay"));
    EXPECT_EQ(TextsOf("Gameplay", "L0P0/Caption"), (Texts{"Swipe to roll your ball"}));

    Play("swipe right\nidle");
    tutorial = Events("tutorial");
    ASSERT_EQ(tutorial.size(), 2u);
    EXPECT_EQ(tutorial[1]["shown"], false);
    // Seen gone in the frame the slide starts or the next.
    const uint64_t moved = Events("move").front()["frame"];
    EXPECT_GE(tutorial[1]["frame"].get<uint64_t>(), moved);
    EXPECT_LE(tutorial[1]["frame"].get<uint64_t>(), moved + 1);
    EXPECT_EQ(TextsOf("Gameplay", "L0P0/Caption"), (Texts{"Swipe to roll your ball", ""}));

    // The second level has no hint.
    Play("wait 1\nbutton Next\nframes 3\ntap\nframes 2\nswipe right\nidle");
    EXPECT_EQ(Events("tutorial").size(), 2u);
}

struct Framing {
    const char* level;
    float size;
    int width;
    int height;
};

void PrintTo(const Framing& f, std::ostream* os) {
    *os << f.level << " at " << f.width << "x" << f.height;
}

class CameraFraming : public SeenTrace, public ::testing::WithParamInterface<Framing> {};

TEST_P(CameraFraming, TheCameraLineTellsTheFramingsSizeAndPlace) {
    const Framing f = GetParam();
    Start({f.level}, 0, f.width, f.height);
    Play("frames 2");
    const auto cameras = Events("camera");
    ASSERT_EQ(cameras.size(), 1u);
    const auto& line = cameras[0];
    EXPECT_NEAR(line["size"].get<double>(), f.size, 1e-5);

    const CameraManager& camera = CameraManager::instance();
    const engine::Vector3 start = camera.DefaultCameraPos();
    const LevelManager* level = LevelManager::instance();
    ASSERT_NE(level, nullptr);
    // The level tool's framing of the same board on the same screen.
    const engine::Vector3 place = FrameBoard(f.size, level->CameraPos, f.width, f.height).Position;
    const double expected[3] = {place.x, place.y, place.z};
    ASSERT_EQ(line["position"].size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(line["position"][i].get<double>(), expected[i], 1e-4) << "axis " << i;
    // Framing moves the camera along its start-up direction and never turns it: it still looks
    // back along that direction, pitched down towards the board.
    ASSERT_EQ(line["rotation"].size(), 3u);
    const double pitch = std::atan2(start.y, -start.z) * 180.0 / 3.14159265358979323846;
    EXPECT_NEAR(line["rotation"][0].get<double>(), pitch, 1e-3);
    EXPECT_NEAR(line["rotation"][1].get<double>(), 0.0, 1e-4);
    EXPECT_NEAR(line["rotation"][2].get<double>(), 0.0, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(SizesAndScreens, CameraFraming,
                         ::testing::Values(Framing{"one_merge.level", 7.0f, 1080, 1920},
                                           Framing{"one_merge.level", 7.0f, 1080, 2340},
                                           Framing{"wide.level", 11.0f, 1080, 1920},
                                           Framing{"wide.level", 11.0f, 1080, 2340}),
                         [](const ::testing::TestParamInfo<Framing>& info) {
                             return "Size" + std::to_string(static_cast<int>(info.param.size)) + "At" +
                                    std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

TEST_F(SeenTrace, AScreenSizeChangeTellsTheCameraAgainAsItIs) {
    Start({"one_merge.level"});
    Play("frames 2");
    ASSERT_EQ(Events("camera").size(), 1u);
    runner->world().screen() = engine::Screen{1080, 2340};
    Play("frames 2");
    const auto cameras = Events("camera");
    ASSERT_EQ(cameras.size(), 2u);
    // Nothing is framed anew: the same size and pose, now on the taller screen.
    EXPECT_EQ(cameras[1]["size"], cameras[0]["size"]);
    EXPECT_EQ(cameras[1]["position"], cameras[0]["position"]);
    EXPECT_EQ(cameras[1]["rotation"], cameras[0]["rotation"]);
}

TEST_F(SeenTrace, TheConfettiShowsAtTheWinForThreeSeconds) {
    Start({"one_merge.level"});
    Play("frames 2\ntap\nframes 2\nswipe right\nidle\nwait 2");
    auto confetti = Events("effect");
    std::erase_if(confetti, [](const auto& e) { return e["name"] != "confetti"; });
    ASSERT_EQ(confetti.size(), 1u);
    EXPECT_EQ(confetti[0]["shown"], true);
    EXPECT_EQ(confetti[0]["frame"], FrameOfState("GameOverWin"));
    Play("wait 1.5");
    confetti = Events("effect");
    std::erase_if(confetti, [](const auto& e) { return e["name"] != "confetti"; });
    ASSERT_EQ(confetti.size(), 2u);
    EXPECT_EQ(confetti[1]["shown"], false);
    const double shownFor = confetti[1]["t"].get<double>() - confetti[0]["t"].get<double>();
    EXPECT_GE(shownFor, 3.0 - 1e-5);
    EXPECT_LE(shownFor, 3.0 + 1.0 / 60.0 + 1e-5);
}

} // namespace

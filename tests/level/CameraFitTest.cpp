// Picking a level's camera: the fit meets the goals `check` holds the camera to, and the two header
// lines it writes read back as the values it measured.
#include "level/CameraFit.h"

#include <gtest/gtest.h>

#include <string>

#include "level/BoardView.h"
#include "level/LevelCheck.h"
#include "level/LevelFormat.h"

namespace {

const std::string LevelFixtures = std::string(DOUBLEROLL_TEST_FIXTURES) + "/levels";

TEST(CameraFit, FramesABoardTheDefaultCameraCannotShowAndWritesWhatItMeasured) {
    // Eleven cells wide at camera size 7: beyond the bands on the portrait screens as written.
    const std::string path = LevelFixtures + "/unsound/too_wide_for_camera.level";
    const std::optional<std::string> text = ReadLevelText(path);
    ASSERT_TRUE(text);
    const LevelParseResult before = ParseLevel(*text, "wide.level");
    ASSERT_TRUE(before);
    ASSERT_FALSE(ReadabilityProblems(*before.Level).empty());

    const CameraFitResult fit = FitCamera(*before.Level);
    EXPECT_EQ(fit.Problems, std::vector<std::string>{});
    EXPECT_TRUE(IsKnownCameraSize(fit.CameraSize));

    const std::string framed = WriteCameraHeaders(*text, fit);
    const LevelParseResult after = ParseLevel(framed, "wide.level");
    ASSERT_TRUE(after) << after.Error->ToString();
    EXPECT_EQ(after.Level->CameraSize, fit.CameraSize);
    EXPECT_NEAR((after.Level->CameraPos - fit.CameraPos).length(), 0.0f, 1e-5f);
    EXPECT_EQ(CheckLevel(*after.Level).size(), 0u);
    // The board, the comments and the other headers are as they were; framing again changes nothing.
    EXPECT_NE(framed.find("Stars: 1 3 6\n"), std::string::npos);
    EXPECT_NE(framed.find("#A-------a#\n"), std::string::npos);
    EXPECT_EQ(WriteCameraHeaders(framed, FitCamera(*after.Level)), framed);
}

TEST(CameraFit, ABoardNoFramingCanShowSaysWhatItMisses) {
    // Far wider than any screen can show with readable balls.
    const std::string wall(40, '#');
    const LevelParseResult parsed = ParseLevel("Format: 1\nCameraSize: 11\n" + wall + "\n#A" +
                                                   std::string(36, '-') + "a#\n" + wall + "\n",
                                               "wide.level");
    ASSERT_TRUE(parsed) << parsed.Error->ToString();
    EXPECT_FALSE(FitCamera(*parsed.Level).Problems.empty());
}

TEST(LevelHeaders, AHeaderIsReplacedInPlaceOrAddedAfterTheLastOne) {
    const std::string text =
        "Format: 1\r\nCameraSize: 7  :: the width\r\nStars: 1\r\n\r\n###\r\n#A#\r\n###\r\n";
    EXPECT_EQ(WriteHeader(text, "CameraSize", "9"),
              "Format: 1\r\nCameraSize: 9  :: the width\r\nStars: 1\r\n\r\n###\r\n#A#\r\n###\r\n");
    EXPECT_EQ(WriteHeader(text, "CameraPos", "0 1.5 -2"),
              "Format: 1\r\nCameraSize: 7  :: the width\r\nStars: 1\r\nCameraPos: 0 1.5 "
              "-2\r\n\r\n###\r\n#A#\r\n###\r\n");
}

} // namespace

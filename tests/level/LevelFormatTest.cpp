// Reading level text files: cells, tiles, world positions, headers, errors, and the Stars rewrite.
#include "level/LevelFormat.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const std::string LevelFixtures = std::string(DOUBLEROLL_TEST_FIXTURES) + "/levels";

// Uses EXPECT because ASSERT works only in functions that return void. On a failure the caller
// gets an empty level and goes on, so one bad text can bring further failures after the first.
LevelData MustParse(std::string_view text) {
    const LevelParseResult result = ParseLevel(text, "test.level");
    EXPECT_TRUE(result) << (result.Error ? result.Error->ToString() : "");
    return result.Level.value_or(LevelData{});
}

// The counterpart of MustParse: text that parses is the failure here, and it yields an empty
// string, which then also fails the caller's comparison.
std::string ErrorOf(std::string_view text) {
    const LevelParseResult result = ParseLevel(text, "test.level");
    EXPECT_FALSE(result) << "expected an error for:\n" << text;
    return result.Error ? result.Error->ToString() : "";
}

TEST(LevelFormat, ReadsEveryCellCharacter) {
    const LevelParseResult result = LoadLevelFile(LevelFixtures + "/every_piece.level", "every_piece.level");
    // Stops the test on failure, as the next line dereferences the level.
    ASSERT_TRUE(result) << result.Error->ToString();
    const LevelData& level = *result.Level;

    EXPECT_EQ(level.SourceFile, "every_piece.level");
    EXPECT_EQ(level.Title, "Every piece");
    EXPECT_EQ(level.CameraSize, 8.0f);
    EXPECT_EQ(level.MovesForStars, (std::vector<int>{4, 6, 9}));
    EXPECT_EQ(level.ChestCoinsMin, 3.0f);
    EXPECT_EQ(level.ChestCoinsMax, 3.0f);

    // Rows count from the first board line; the leading space is column 0.
    EXPECT_EQ(level.MovingBall.Cell, (LevelCell{6, 5}));
    EXPECT_EQ(level.MovingBall.Value, 2);
    // Eleven balls, one for each letter from a to k; the loop below expects 2 for the first and
    // doubles up to 2 * 2^10 = 2048 for the last.
    ASSERT_EQ(level.Balls.size(), 11u);
    int expected = 2;
    for (const LevelBall& ball : level.Balls) {
        EXPECT_EQ(ball.Value, expected);
        expected *= 2;
    }
    // A cell is written column first, then row, both counted from 0.
    EXPECT_EQ(level.Balls[0].Cell, (LevelCell{2, 1}));
    EXPECT_EQ(level.Balls[10].Cell, (LevelCell{4, 4}));
    // The target equals the sum of all balls: the moving 2 plus 2 + 4 + ... + 2048 = 4094 makes
    // 4096. It is also what the moving ball reaches by doubling at each of eleven merges.
    EXPECT_EQ(level.LevelTarget(), 4096);

    ASSERT_EQ(level.Switches.size(), 4u);
    EXPECT_EQ(level.Switches[0].Direction, LevelDirection::Up);
    EXPECT_EQ(level.Switches[1].Direction, LevelDirection::Down);
    EXPECT_EQ(level.Switches[2].Direction, LevelDirection::Left);
    EXPECT_EQ(level.Switches[3].Direction, LevelDirection::Right);
    EXPECT_EQ(level.Switches[1].Cell, (LevelCell{7, 2}));

    EXPECT_EQ(level.Obstacles, (std::vector<LevelCell>{{3, 2}}));
    EXPECT_EQ(level.Coins, (std::vector<LevelCell>{{7, 3}}));
    ASSERT_EQ(level.Chests.size(), 2u);
    EXPECT_TRUE(level.Chests[0].HasCoins);
    EXPECT_FALSE(level.Chests[1].HasCoins);
    EXPECT_EQ(level.ChestSpawners, (std::vector<LevelCell>{{6, 4}}));

    // An inner wall at (4, 5); a space inside the ring is floor; the leading space is no tile.
    EXPECT_EQ(level.TileAt({4, 5}), LevelTileKind::InnerWall);
    // Two cells that are both blank in the file differ by where they stand: inside the walls a
    // blank is floor, outside them it is nothing.
    EXPECT_EQ(level.TileAt({7, 1}), LevelTileKind::Floor);
    EXPECT_EQ(level.TileAt({0, 1}), LevelTileKind::None);
    EXPECT_EQ(level.TileAt({1, 0}), LevelTileKind::OuterWall);
    EXPECT_EQ(level.TileAt({3, 2}), LevelTileKind::Floor) << "an obstacle stands on floor";
    EXPECT_EQ(level.FileLine({4, 5}), 13);
    EXPECT_EQ(level.FileColumn({4, 5}), 5);
}

TEST(LevelFormat, PlacesCellsAroundTheBoardCentre) {
    // 7 wide, 5 tall: the centre cell (3, 2) is the world origin and the camera looks at it.
    const LevelData odd =
        MustParse("Format: 1\nCameraSize: 7\n#######\n#-----#\n#--A--#\n#-----#\n#######\n");
    // Halving the last indexes gives the origin: 6 / 2 = 3 and 4 / 2 = 2.
    EXPECT_EQ(odd.Origin, (LevelCell{3, 2}));
    EXPECT_EQ(odd.WorldPosition(odd.MovingBall.Cell), (engine::Vector3{0, 0, 0}));
    // Measured from the origin (3, 2), the cell is 3 columns to the right and 2 rows up, so x = 6
    // - 3 and z = 2 - 0.
    EXPECT_EQ(odd.WorldPosition({6, 0}), (engine::Vector3{3, 0, 2})) << "columns go +x, rows go -z";
    EXPECT_EQ(odd.WorldPosition({0, 4}), (engine::Vector3{-3, 0, -2}));
    EXPECT_EQ(odd.CameraPos, (engine::Vector3{0, 0, 0}));
    // Without a CameraPos header the position is worked out from the board, and this flag tells it
    // from one given in the file, as in the L-shaped fixture of the next test.
    EXPECT_FALSE(odd.CameraPosAuthored);
    // The inverse of WorldPosition: x 3 and z 2 lead back to the cell they came from above.
    EXPECT_EQ(odd.CellAt(3, 2), (LevelCell{6, 0}));

    // 8 wide, 4 tall: the origin rounds down, so the centre sits half a cell right and down of it.
    const LevelData even = MustParse("Format: 1\nCameraSize: 8\n########\n#A-----#\n#------#\n########\n");
    // In whole numbers 7 / 2 = 3 and 3 / 2 = 1, while the true centre is column 3.5 and row 1.5.
    // The camera takes up the difference: 0.5 in x, and -0.5 in z because rows run towards -z.
    EXPECT_EQ(even.Origin, (LevelCell{3, 1}));
    EXPECT_EQ(even.CameraPos, (engine::Vector3{0.5f, 0, -0.5f}));
}

TEST(LevelFormat, TellsOuterWallsFromInnerOnes) {
    const LevelParseResult result = LoadLevelFile(LevelFixtures + "/lshape.level");
    ASSERT_TRUE(result) << result.Error->ToString();
    const LevelData& level = *result.Level;
    // #####
    // #A--#
    // #-###
    // #-#
    // ###
    EXPECT_EQ(level.TileAt({2, 2}), LevelTileKind::OuterWall)
        << "the concave corner touches the outside diagonally";
    // This wall has the outside directly below it, where the corner before it meets the outside at
    // one diagonal.
    EXPECT_EQ(level.TileAt({3, 2}), LevelTileKind::OuterWall);
    // Row 3 is only three characters long, so a column past its end counts as outside, just as a
    // blank there would.
    EXPECT_EQ(level.TileAt({3, 3}), LevelTileKind::None);
    EXPECT_EQ(level.TileAt({1, 3}), LevelTileKind::Floor);
    EXPECT_EQ(level.CameraPos, (engine::Vector3{0.5f, 0, -1}));
    EXPECT_TRUE(level.CameraPosAuthored);

    // A pillar and a spur off the ring are inner walls; the ring itself is outer.
    const LevelData room =
        MustParse("Format: 1\nCameraSize: 7\n#######\n#A-#--#\n#-----#\n#--#--#\n#######\n");
    // What matters is contact with the outside, not with the ring: this wall hangs from the ring,
    // but none of its eight neighbours lies outside.
    EXPECT_EQ(room.TileAt({3, 1}), LevelTileKind::InnerWall) << "spur";
    EXPECT_EQ(room.TileAt({3, 3}), LevelTileKind::InnerWall) << "spur from below";
    EXPECT_EQ(room.TileAt({3, 0}), LevelTileKind::OuterWall);
    EXPECT_EQ(room.TileAt({0, 2}), LevelTileKind::OuterWall);
    const LevelData pillar = MustParse("Format: 1\nCameraSize: 7\n#####\n#A--#\n#-#-#\n#---#\n#####\n");
    // The pillar has floor on all eight sides.
    EXPECT_EQ(pillar.TileAt({2, 2}), LevelTileKind::InnerWall);
}

TEST(LevelFormat, ReadsHeadersCommentsLineEndingsAndByteOrderMarks) {
    // Mixes the freedoms the format allows: Windows line endings, comments in every place, headers
    // below the board and a last line with no line break.
    const LevelData level = MustParse(":: a comment line\r\n"
                                      "Format: 1   :: trailing comment\r\n"
                                      "Title:   Two words  \r\n"
                                      "#####\r\n"
                                      ":: a comment inside the board does not end it\r\n"
                                      "#A-a#   :: nor does one after a row\r\n"
                                      "#####\r\n"
                                      "\r\n"
                                      "CameraSize: 7.5\r\n"
                                      "ChestCoins: 0 0");
    EXPECT_EQ(level.Title, "Two words");
    // The comment between the rows adds no row, and the comment after a row, with the spaces
    // before it, adds no width.
    EXPECT_EQ(level.Height, 3);
    EXPECT_EQ(level.Width, 5);
    EXPECT_EQ(level.RowLines, (std::vector<int>{4, 6, 7}));
    EXPECT_EQ(level.CameraSize, 7.5f);
    EXPECT_EQ(level.ChestCoinsMin, 0.0f);
    // A level without a Stars header still parses; the list just stays empty.
    EXPECT_TRUE(level.MovesForStars.empty());

    // The literal is split after the byte order mark because a hex escape takes in every hex digit
    // that follows, and the F of Format is one.
    const LevelData defaults = MustParse("\xEF\xBB\xBF"
                                         "Format: 1\nCameraSize: 7\n####\n#A&#\n####\n");
    // With no ChestCoins header the range is 2 to 4.
    EXPECT_EQ(defaults.ChestCoinsMin, 2.0f);
    EXPECT_EQ(defaults.ChestCoinsMax, 4.0f);
}

// Positions are line:column, both from 1. A problem with a value points at the value: in 'Stars: 3
// 0' the 0 is at column 10. A header without a value points just after its colon, and one that is
// missing altogether is reported at 1:1.
TEST(LevelFormat, ReportsTheFirstProblemWithItsPosition) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"Format: 1\nCameraSize: 7\n#####\n#A\t-#\n#####\n",
         "test.level:4:3: tab in a board row; use spaces so that the columns line up"},
        {"Format: 1\nCameraSize: 7\n#####\n#A-é#\n#####\n", "test.level:4:4: unknown cell character '\\xc3'"},
        {"Format: 1\nCameraSize: 7\n#####\n#A-l#\n#####\n", "test.level:4:4: unknown cell character 'l'"},
        {"Format: 1\nCameraSize: 7\n#####\n#A-#-:#\n#####\n",
         "test.level:4:6: unknown cell character ':' (a header line reads 'Key: value', a comment starts "
         "with '::')"},
        {"Format: 2\nCameraSize: 7\n###\n#A#\n###\n",
         "test.level:1:9: unsupported format version 2 (this build reads version 1)"},
        {"Format: one\nCameraSize: 7\n###\n#A#\n###\n",
         "test.level:1:9: Format expects one whole number, the format version"},
        {"Format: 1\n###\n#A#\n###\n",
         "test.level:1:1: missing header 'CameraSize' (7 for a board about 7 cells wide)"},
        {"Format: 1\nCameraSize: 7\n", "test.level:1:1: no board: draw the board as rows of cell characters"},
        {"Format: 1\nCameraSize: 0\n###\n#A#\n###\n",
         "test.level:2:13: CameraSize expects one positive number"},
        {"Format: 1\nCameraSize: 7\nCameraSize: 8\n###\n#A#\n###\n",
         "test.level:3:1: duplicate header 'CameraSize' (first given on line 2)"},
        {"Format: 1\nCameraSize: 7\nTheme: 3\n###\n#A#\n###\n",
         "test.level:3:1: unknown header 'Theme' (known: Format, Title, CameraSize, CameraPos, Stars, "
         "ChestCoins)"},
        {"Format: 1\nCamera Size: 7\n###\n#A#\n###\n",
         "test.level:2:1: 'Camera Size' is not a header name: a header reads 'Key: value', the key letters "
         "and digits "
         "only"},
        {"Format: 1\nCameraSize: 7\nCameraPos: 1 2\n###\n#A#\n###\n",
         "test.level:3:12: CameraPos expects three numbers: x y z"},
        {"Format: 1\nCameraSize: 7\nCameraPos: 1 nan 3\n###\n#A#\n###\n",
         "test.level:3:14: 'nan' is not a number"},
        {"Format: 1\nCameraSize: 7\nStars:\n###\n#A#\n###\n",
         "test.level:3:7: Stars expects one or more move counts"},
        {"Format: 1\nCameraSize: 7\nStars: 3 0\n###\n#A#\n###\n",
         "test.level:3:10: '0' is not a positive whole number of moves"},
        {"Format: 1\nCameraSize: 7\nChestCoins: 4 2\n###\n#A#\n###\n",
         "test.level:3:15: ChestCoins: the most coins is less than the fewest"},
        {"Format: 1\nCameraSize: 7\nChestCoins: 2 1000000\n###\n#A#\n###\n",
         "test.level:3:15: '1000000' is not a coin count from 0 to 100"},
        {"Format: 1\nCameraSize: 7\n#####\n#-a-#\n#####\n",
         "test.level:3:1: no moving ball: mark the player's ball with a capital letter A…K"},
        {"Format: 1\nCameraSize: 7\n###\n#A#\n###\n\n###\n#a#\n###\n",
         "test.level:7:1: a second board starts here; a level file holds one board, its rows on consecutive "
         "lines"},
        {"Format: 1\nCameraSize: 7\n#####\n#A--#\n##-##\n",
         "test.level:5:3: the board is not closed: the moving ball could reach the edge of the board here; "
         "surround "
         "the play area with walls '#'"},
        {"Format: 1\nCameraSize: 7\n#####\n#A--#\n#####\n#-#\n###\n",
         "test.level:6:2: '-' lies outside the walls around the moving ball; only spaces may stand there"},
    };
    // The level text is streamed into the failure message, since the cases carry no names.
    for (const Case& c : cases)
        EXPECT_EQ(ErrorOf(c.text), c.error) << c.text;
}

// Each broken fixture names, in its first line, the message it must produce.
TEST(LevelFormat, BrokenFixturesGiveTheirExpectedMessage) {
    // Guards against an empty folder, where the loop would pass without a single comparison.
    int checked = 0;
    for (const auto& entry : std::filesystem::directory_iterator(LevelFixtures + "/broken")) {
        std::ifstream in(entry.path());
        std::string first;
        std::getline(in, first);
        const std::string marker = ":: expect: ";
        // Stops at a fixture without the marker, because cutting the marker off a shorter line
        // would throw.
        ASSERT_EQ(first.rfind(marker, 0), 0u) << entry.path();
        const std::string name = entry.path().filename().string();
        // Messages begin with the name given here, so the fixture's first line can hold the
        // complete text without any folder.
        const LevelParseResult result = LoadLevelFile(entry.path().string(), name);
        ASSERT_FALSE(result) << name;
        EXPECT_EQ(result.Error->ToString(), first.substr(marker.size())) << name;
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

TEST(LevelFormat, NamesAFileThatCannotBeRead) {
    const LevelParseResult result = LoadLevelFile(LevelFixtures + "/no-such.level", "levels/no-such.level");
    ASSERT_FALSE(result);
    // The message uses the given name rather than the path that was opened, and has no line or
    // column because nothing was read.
    EXPECT_EQ(result.Error->ToString(), "levels/no-such.level: cannot open the file");
}

// A file that is no level (an environment dump, a binary) is quoted only in a short, escaped piece.
TEST(LevelFormat, QuotesAtMostAShortEscapedExcerptOfTheFile) {
    // The zero byte is added as a char, so it becomes part of the string and does not end it. The
    // colon in the last piece makes the whole line look like a header, and everything before that
    // colon becomes the key that is quoted.
    const std::string environ = std::string("SECRET=") + std::string(200, 'x') + '\0' + "PATH=/usr/bin:/bin";
    const std::string message = ErrorOf(environ);
    EXPECT_EQ(message,
              "test.level:1:1: 'SECRET=xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx...' is not a header name: a "
              "header reads 'Key: value', the key letters and digits only");
    // Control bytes come out as visible \x text. Printed raw, the sequence after \x01 would clear
    // a terminal.
    EXPECT_EQ(ErrorOf("Format: 1\nCameraSize: 7\nStars: 3 \x01\x1b[2J\n###\n#A#\n###\n"),
              "test.level:3:10: '\\x01\\x1b[2J' is not a positive whole number of moves");
}

// Opening a FIFO would wait for a writer that never comes; it is refused before it is opened.
TEST(LevelFormat, RefusesAFileThatIsNotARegularFile) {
    // The process id in the name keeps test runs at the same time from meeting on one path, where
    // mkfifo would fail for the second.
    const std::filesystem::path fifo =
        std::filesystem::temp_directory_path() / ("level_fifo_" + std::to_string(::getpid()));
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const LevelParseResult result = LoadLevelFile(fifo.string(), "pipe.level");
    // Removed before the checks, so that a failed assertion cannot leave the pipe behind.
    std::filesystem::remove(fifo);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.Error->ToString(), "pipe.level: is not a regular file");
    // A folder is refused in the same way. No name is passed here, so the bare message is compared
    // without its prefix.
    EXPECT_EQ(LoadLevelFile(LevelFixtures).Error->Message, "is not a regular file");
}

TEST(LevelFormat, RewritesOnlyTheStarsHeader) {
    struct Case {
        const char* before;
        const char* after;
    };
    // In the second case the header below the board is passed over: the new line goes above the
    // blank line that precedes the board. In the third the last line has no line break, so one is
    // added before the new header and one after it. The byte order mark has to stay the first
    // thing in the file.
    const Case cases[] = {
        // An existing line keeps its comment; nothing else moves.
        {"Format: 1\nStars: 9  :: old\nCameraSize: 7\n###\n#A#\n###\n",
         "Format: 1\nStars: 2 4 7  :: old\nCameraSize: 7\n###\n#A#\n###\n"},
        // A missing line goes after the last header above the board, with the file's line endings.
        {"Format: 1\r\nCameraSize: 7\r\n\r\n###\r\n#A#\r\n###\r\nTitle: after\r\n",
         "Format: 1\r\nCameraSize: 7\r\nStars: 2 4 7\r\n\r\n###\r\n#A#\r\n###\r\nTitle: after\r\n"},
        {"Format: 1\nCameraSize: 7", "Format: 1\nCameraSize: 7\nStars: 2 4 7\n"},
        {"\xEF\xBB\xBF"
         "Format: 1\nCameraSize: 7\n",
         "\xEF\xBB\xBF"
         "Format: 1\nCameraSize: 7\nStars: 2 4 7\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WriteStarsHeader(c.before, {2, 4, 7}), c.after);

    // The rewritten fixture still reads the same, stars aside.
    std::ifstream in(LevelFixtures + "/every_piece.level");
    // Stream buffer iterators skip no whitespace, so the line breaks and leading spaces the board
    // depends on are kept. The extra parentheses stop the line from being read as a function
    // declaration.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const LevelData before = MustParse(text);
    const LevelData after = MustParse(WriteStarsHeader(text, {5, 7, 10}));
    EXPECT_EQ(after.MovesForStars, (std::vector<int>{5, 7, 10}));
    EXPECT_EQ(after.Tiles, before.Tiles);
    // Equal row lines show that the header was replaced where it stood; an added line above the
    // board would have moved each row down by one.
    EXPECT_EQ(after.RowLines, before.RowLines);
}

} // namespace

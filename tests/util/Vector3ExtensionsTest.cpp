// Vector3Extensions: half-to-even snapping, the held-back step between cells, flattening and range picks.
#include "util/Vector3Extensions.h"

#include "engine/run/random.h"
#include "util/WorldFixture.h"

namespace {

using engine::Vector3;
using engine::Vector3Int;

// Checks the vector helpers with worked numbers: rounding, rounding with an offset against the
// previous cell, dropping the height, and drawing from a range. The pure arithmetic runs without
// an engine world; the random draw takes the fixture, because its source belongs to the world.
TEST(Vector3ExtensionsTest, RoundingSendsHalvesToTheEvenNeighbour) {
    EXPECT_EQ(Vector3Extensions::RoundVector3ToInt({2.5f, -2.5f, 3.5f}), (Vector3Int{2, -2, 4}));
    // 0.49999997 is the float just below one half: adding 0.5 and rounding down would give 1, as
    // the float sum itself rounds up to 1.
    const struct {
        float in;
        int out;
    } cases[] = {{0.5f, 0},   {1.5f, 2},        {-0.5f, 0}, {-1.5f, -2},
                 {-3.5f, -4}, {0.49999997f, 0}, {2.6f, 3},  {-2.6f, -3}};
    for (const auto& c : cases)
        EXPECT_EQ(Vector3Extensions::RoundToInt(c.in), c.out) << c.in;
}

TEST(Vector3ExtensionsTest, AStepAwayFromThePreviousCellIsHeldBackByTheOffset) {
    // The offset pulls the value back towards this cell before rounding, so 0.75 becomes 0.5 and
    // stays at 0, while 0.9 becomes 0.65 and moves on to 1.
    const Vector3Int previous{0, 0, 0};
    const struct {
        float value;
        int cell;
    } cases[] = {
        {0.5f, 0},   // exactly half: no offset, and half goes to even
        {0.6f, 0},   // round(0.35)
        {0.75f, 0},  // round(0.5)
        {0.9f, 1},   // round(0.65)
        {-0.9f, -1}, // round(-0.65)
        {1.75f, 2},  // round(1.5)
        {-0.5f, 0},  {0.2f, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Vector3Extensions::RoundVector3ToIntWithMinOffset({c.value, 0, 0}, previous, 0.25f).x,
                  c.cell)
            << "x = " << c.value;
        // The same table serves z, since both horizontal axes follow one rule.
        EXPECT_EQ(Vector3Extensions::RoundVector3ToIntWithMinOffset({0, 0, c.value}, previous, 0.25f).z,
                  c.cell)
            << "z = " << c.value;
    }
    // y takes no offset.
    EXPECT_EQ(Vector3Extensions::RoundVector3ToIntWithMinOffset({0, 0.6f, 0}, previous, 0.25f).y, 1);
    // The offset is measured from the previous cell, wherever it is.
    EXPECT_EQ(Vector3Extensions::RoundVector3ToIntWithMinOffset({3.6f, 0, -2.6f}, {3, 0, -2}, 0.25f),
              (Vector3Int{3, 0, -2}));
}

TEST(Vector3ExtensionsTest, FlatteningDropsTheHeight) {
    EXPECT_EQ(Vector3Extensions::noY({1, 2, 3}), Vector3(1, 0, 3));
    // Height goes before the length is taken: 3 and 4 give length 5, hence 0.6 and 0.8.
    const Vector3 unit = Vector3Extensions::noYnormalized({3, 9, 4});
    EXPECT_FLOAT_EQ(unit.x, 0.6f);
    EXPECT_FLOAT_EQ(unit.y, 0.0f);
    EXPECT_FLOAT_EQ(unit.z, 0.8f);
    // Without its height this vector is too short to normalise, and the answer is zero rather than
    // a unit vector along x.
    EXPECT_EQ(Vector3Extensions::noYnormalized({1e-6f, 5, 0}), Vector3::zero());
}

class Vector3ExtensionsWorldTest : public WorldFixture {};

TEST_F(Vector3ExtensionsWorldTest, RandomDrawsFromTheSharedSourceWithinTheRange) {
    engine::Random twin(1); // the world's seed
    for (int i = 0; i < 200; ++i) {
        const float value = Vector3Extensions::Random({2.0f, 5.0f});
        EXPECT_GE(value, 2.0f);
        EXPECT_LE(value, 5.0f);
        // Equal values on every pass show that a call takes the same draws as one range call; an
        // extra draw would put the two sources out of step.
        EXPECT_EQ(value, twin.range(2.0f, 5.0f));
    }
    EXPECT_EQ(Vector3Extensions::Random({4.0f, 4.0f}), 4.0f);
}

} // namespace

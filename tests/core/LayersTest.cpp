// The game's layer table: each of its layers by name and by number, and masks built from it.
#include "core/Layers.h"

#include <gtest/gtest.h>

namespace {

TEST(Layers, TheTableHoldsEveryLayerBothWays) {
    const struct {
        const char* name;
        int number;
    } cases[] = {{Layers::DEFAULT, Layers::DEFAULT_INT},
                 {Layers::TRANSPARENT_FX, Layers::TRANSPARENT_FX_INT},
                 {Layers::IGNORE_RAYCAST, Layers::IGNORE_RAYCAST_INT},
                 {Layers::WALL, Layers::WALL_INT},
                 {Layers::WATER, Layers::WATER_INT},
                 {Layers::UI, Layers::UI_INT},
                 {Layers::BALL, Layers::BALL_INT},
                 {Layers::FLOOR, Layers::FLOOR_INT},
                 {Layers::PROPS, Layers::PROPS_INT}};
    for (const auto& c : cases) {
        EXPECT_EQ(Layers::Table().number_of(c.name), c.number) << c.name;
        EXPECT_EQ(Layers::Table().name_of(c.number), c.name) << c.number;
    }
    for (int i = Layers::PROPS_INT + 1; i < engine::LayerTable::slot_count; ++i)
        EXPECT_EQ(Layers::Table().name_of(i), "") << i;
}

// Objects go on a layer by its number and casts mask by name: both must meet in the same bits.
TEST(Layers, MasksHaveTheGamesBits) {
    EXPECT_EQ(Layers::Mask({Layers::BALL, Layers::WALL}).bits, (1u << 6) | (1u << 3));
    EXPECT_EQ(Layers::Mask({Layers::FLOOR}).bits, 1u << 7);
    EXPECT_EQ(Layers::Mask({Layers::PROPS, Layers::DEFAULT, "No Such Layer"}).bits, (1u << 8) | 1u);
}

} // namespace

// Layers: the game's layer table.
#include "core/Layers.h"

namespace {

// Pairs each layer number with its name and turns lists of names into masks. Mask resolves names
// through Table, so both use the same numbering.
engine::LayerTable MakeTable() {
    engine::LayerTable table;
    table.set_name(Layers::DEFAULT_INT, Layers::DEFAULT);
    table.set_name(Layers::TRANSPARENT_FX_INT, Layers::TRANSPARENT_FX);
    table.set_name(Layers::IGNORE_RAYCAST_INT, Layers::IGNORE_RAYCAST);
    table.set_name(Layers::WALL_INT, Layers::WALL);
    table.set_name(Layers::WATER_INT, Layers::WATER);
    table.set_name(Layers::UI_INT, Layers::UI);
    table.set_name(Layers::BALL_INT, Layers::BALL);
    table.set_name(Layers::FLOOR_INT, Layers::FLOOR);
    table.set_name(Layers::PROPS_INT, Layers::PROPS);
    return table;
}

} // namespace

const engine::LayerTable& Layers::Table() {
    // Built on the first call, once even if threads race to it; later calls return the same
    // object.
    static const engine::LayerTable table = MakeTable();
    return table;
}

engine::LayerMask Layers::Mask(std::initializer_list<std::string_view> names) {
    return engine::LayerMask::from_names(names, Table());
}

// Layers: the project's table of the 32 layer slots by number and name, and masks built from names.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The names of the layer slots. Like an editor's project settings, this is data of the project,
// not of a run: the game's table is `project_layers()`. A slot with an empty name is unused.
class LayerTable {
public:
    static constexpr int slot_count = 32;

    // A table holding the project's names: "Default" 0, "TransparentFX" 1, "Ignore Raycast" 2,
    // "Wall" 3, "Water" 4, "UI" 5, "Ball" 6, "Floor" 7, "Props" 8; the other slots unnamed.
    LayerTable();

    // The slot's name; empty for an unnamed slot or a number outside 0..31.
    std::string_view name_of(int layer) const;
    // The lowest-numbered slot with this exact (case-sensitive) name; none for an unknown or
    // empty name.
    std::optional<int> number_of(std::string_view name) const;
    // Names a slot; a number outside 0..31 is ignored.
    void set_name(int layer, std::string name);

private:
    std::array<std::string, slot_count> names_;
};

// The game's layer table.
const LayerTable& project_layers();

// A set of layers as bits: bit n stands for layer n.
struct LayerMask {
    uint32_t bits = 0;

    constexpr bool operator==(const LayerMask&) const = default;

    // The layers with these names; an unknown name contributes nothing.
    static LayerMask from_names(std::initializer_list<std::string_view> names,
                                const LayerTable& table = project_layers());
    static LayerMask from_names(const std::vector<std::string>& names,
                                const LayerTable& table = project_layers());
    static constexpr LayerMask of_layer(int layer) {
        return LayerMask{layer >= 0 && layer < LayerTable::slot_count ? uint32_t{1} << layer : 0u};
    }
    static constexpr LayerMask everything() { return LayerMask{0xFFFFFFFFu}; }
    static constexpr LayerMask nothing() { return LayerMask{0u}; }

    // False for a number outside 0..31.
    constexpr bool contains(int layer) const { return (bits & of_layer(layer).bits) != 0; }
    constexpr LayerMask operator|(LayerMask o) const { return LayerMask{bits | o.bits}; }
    constexpr LayerMask operator&(LayerMask o) const { return LayerMask{bits & o.bits}; }
    constexpr LayerMask operator~() const { return LayerMask{~bits}; }
};

} // namespace engine

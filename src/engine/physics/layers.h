// Layers: a table of the 32 layer slots by number and name, and masks built from names.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The names of the layer slots. The names are the game's: it fills a table with them and builds
// its masks from that table. A slot with an empty name is unused.
class LayerTable {
public:
    static constexpr int slot_count = 32;

    // Every slot unnamed.
    LayerTable() = default;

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

// A set of layers as bits: bit n stands for layer n.
struct LayerMask {
    uint32_t bits = 0;

    constexpr bool operator==(const LayerMask&) const = default;

    // The layers with these names in `table`; an unknown name contributes nothing.
    static LayerMask from_names(std::initializer_list<std::string_view> names, const LayerTable& table);
    static LayerMask from_names(const std::vector<std::string>& names, const LayerTable& table);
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

// Layer names and name lookups.
#include "engine/physics/layers.h"

#include <utility>

namespace engine {

// Looks layers up by number or name over one fixed array, and folds names into a bit mask; a
// number or name that fits no slot yields an empty result instead of an error.
std::string_view LayerTable::name_of(int layer) const {
    if (layer < 0 || layer >= slot_count)
        return {};
    return names_[static_cast<size_t>(layer)];
}

std::optional<int> LayerTable::number_of(std::string_view name) const {
    // Unnamed slots hold empty strings, so without this check an empty name would match the first
    // unused slot.
    if (name.empty())
        return std::nullopt;
    for (int i = 0; i < slot_count; ++i)
        if (names_[static_cast<size_t>(i)] == name)
            return i;
    return std::nullopt;
}

void LayerTable::set_name(int layer, std::string name) {
    if (layer < 0 || layer >= slot_count)
        return;
    names_[static_cast<size_t>(layer)] = std::move(name);
}

LayerMask LayerMask::from_names(std::initializer_list<std::string_view> names, const LayerTable& table) {
    LayerMask mask;
    // Names found in slots 3 and 5 give 8 | 32 = 40; a repeated name changes nothing.
    for (const std::string_view name : names)
        if (const auto layer = table.number_of(name))
            mask = mask | of_layer(*layer);
    return mask;
}

LayerMask LayerMask::from_names(const std::vector<std::string>& names, const LayerTable& table) {
    LayerMask mask;
    for (const std::string& name : names)
        if (const auto layer = table.number_of(name))
            mask = mask | of_layer(*layer);
    return mask;
}

} // namespace engine

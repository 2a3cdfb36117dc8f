// Emergencies: the world's note of what it stood in for.
#include "core/Emergencies.h"

#include <algorithm>
#include <memory>

#include "engine/run/world.h"

namespace {

// Keeps the distinct texts noted for a world in a slot of that world, so one world's notes stay
// out of another's. Present turns a missing piece into a text for Record, and In copies the list
// out.
struct EmergencyNote {
    std::vector<std::string> made;
};

} // namespace

void Emergencies::Record(const std::string& what) {
    engine::World* const world = engine::World::current();
    if (world == nullptr)
        return;
    std::vector<std::string>& made = world->ensure_slot<EmergencyNote>().made;
    if (std::find(made.begin(), made.end(), what) == made.end())
        made.push_back(what);
}

bool Emergencies::Present(const engine::TemplatePtr& piece, std::string_view name) {
    if (piece)
        return true;
    Record("no " + std::string(name) + " in the assets configuration");
    return false;
}

std::vector<std::string> Emergencies::In(const engine::World& world) {
    const std::shared_ptr<EmergencyNote> note = world.slot<EmergencyNote>();
    // A null slot, as in a world with nothing recorded, reads as an empty list.
    return note ? note->made : std::vector<std::string>{};
}

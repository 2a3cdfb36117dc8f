// MessengerInternal: the registry of listener lists by event name, and the checks made on it.
#include "core/MessengerInternal.h"

#include <algorithm>
#include <functional>
#include <map>
#include <stdexcept>

#include "engine/run/world.h"

namespace {

// Event name (exact, case-sensitive) -> its listeners, oldest first. An entry exists only while its
// list is non-empty, except inside AddListener between the check and the append.
using EventTable = std::map<std::string, std::vector<AnyListener>, std::less<>>;

// What one world's bus holds. Kept in the world so that a new world (a new run, a new test) starts
// with no listeners and the default mode, and two worlds never hear each other.
struct BusState {
    EventTable table;
    MessengerMode defaultMode = MessengerMode::DONT_REQUIRE_LISTENER;
};

// Null when no world exists: reads then see an empty bus, writes refuse.
BusState* currentBus() {
    return engine::World::exists() ? &engine::world().ensure_slot<BusState>() : nullptr;
}

std::vector<AnyListener>* findList(BusState* bus, std::string_view eventType) {
    if (bus == nullptr) {
        return nullptr;
    }
    const auto entry = bus->table.find(eventType);
    return entry == bus->table.end() ? nullptr : &entry->second;
}

std::vector<AnyListener>* findList(std::string_view eventType) {
    return findList(currentBus(), eventType);
}

} // namespace

MessengerMode MessengerInternal::DefaultMode() {
    const BusState* const bus = currentBus();
    return bus == nullptr ? MessengerMode::DONT_REQUIRE_LISTENER : bus->defaultMode;
}

void MessengerInternal::SetDefaultMode(MessengerMode mode) {
    BusState* const bus = currentBus();
    if (bus == nullptr) {
        throw std::logic_error("Setting the messenger's default mode but no engine world exists.");
    }
    bus->defaultMode = mode;
}

void MessengerInternal::AddListener(std::string_view eventType, const AnyListener& callback) {
    OnListenerAdding(eventType, callback);
    findList(eventType)->push_back(callback);
}

void MessengerInternal::RemoveListener(std::string_view eventType, const AnyListener& handler) {
    OnListenerRemoving(eventType, handler);
    std::vector<AnyListener>& listeners = *findList(eventType);
    const auto last = std::find_if(listeners.rbegin(), listeners.rend(), [&](const AnyListener& listener) {
        return listener.SameHandler(handler);
    });
    if (last != listeners.rend()) {
        listeners.erase(std::next(last).base());
    }
    OnListenerRemoved(eventType);
}

void MessengerInternal::OnListenerAdding(std::string_view eventType, const AnyListener& listenerBeingAdded) {
    BusState* const bus = currentBus();
    if (bus == nullptr) {
        throw ListenerException("Attempting to add listener for event type " + std::string(eventType) +
                                " but no engine world exists.");
    }
    // Check before touching the table, so that a refused listener leaves no trace.
    const std::vector<AnyListener>* const listeners = findList(bus, eventType);
    if (listeners != nullptr && !listeners->empty() &&
        listeners->front().Signature() != listenerBeingAdded.Signature()) {
        throw ListenerException("Attempting to add listener with inconsistent signature for event type " +
                                std::string(eventType) + ". Current listeners have type " +
                                listeners->front().Signature().Name() +
                                " and listener being added has type " +
                                listenerBeingAdded.Signature().Name());
    }
    if (listeners == nullptr) {
        bus->table.emplace(std::string(eventType), std::vector<AnyListener>{});
    }
}

void MessengerInternal::OnListenerRemoving(std::string_view eventType,
                                           const AnyListener& listenerBeingRemoved) {
    const std::vector<AnyListener>* const listeners = findList(eventType);
    if (listeners == nullptr) {
        throw ListenerException("Attempting to remove listener for type " + std::string(eventType) +
                                " but Messenger doesn't know about this event type.");
    }
    if (listeners->empty()) {
        throw ListenerException("Attempting to remove listener with for event type " +
                                std::string(eventType) + " but current listener is null.");
    }
    if (listeners->front().Signature() != listenerBeingRemoved.Signature()) {
        throw ListenerException("Attempting to remove listener with inconsistent signature for event type " +
                                std::string(eventType) + ". Current listeners have type " +
                                listeners->front().Signature().Name() +
                                " and listener being removed has type " +
                                listenerBeingRemoved.Signature().Name());
    }
}

void MessengerInternal::OnListenerRemoved(std::string_view eventType) {
    BusState* const bus = currentBus();
    if (bus == nullptr) {
        return;
    }
    const auto entry = bus->table.find(eventType);
    if (entry != bus->table.end() && entry->second.empty()) {
        bus->table.erase(entry);
    }
}

void MessengerInternal::OnBroadcasting(std::string_view eventType, MessengerMode mode) {
    CheckBroadcast(eventType, &mode);
}

const std::vector<AnyListener>* MessengerInternal::CheckBroadcast(std::string_view eventType,
                                                                  const MessengerMode* mode) {
    BusState* const bus = currentBus();
    const std::vector<AnyListener>* const listeners = findList(bus, eventType);
    const MessengerMode effective =
        mode != nullptr ? *mode : (bus == nullptr ? MessengerMode::DONT_REQUIRE_LISTENER : bus->defaultMode);
    if (effective == MessengerMode::REQUIRE_LISTENER && listeners == nullptr) {
        throw BroadcastException("Broadcasting message " + std::string(eventType) +
                                 " but no listener found.");
    }
    return listeners;
}

MessengerInternal::BroadcastException
MessengerInternal::CreateBroadcastSignatureException(std::string_view eventType) {
    return BroadcastException("Broadcasting message " + std::string(eventType) +
                              " but listeners have a different signature than the broadcaster.");
}

const std::vector<AnyListener>* MessengerInternal::FindListeners(std::string_view eventType) {
    return findList(eventType);
}

// MessengerInternal: the registry of listener lists by event, and the checks made on it.
#include "core/MessengerInternal.h"

#include <memory>
#include <stdexcept>

#include "engine/run/world.h"

namespace {

struct BusState;

// The bus of the world that was current at the last look-up, so that a broadcast does not search
// the world's slots every time. A bus clears it as it goes, so it never points at a bus that ended.
struct BusCache {
    engine::World* world = nullptr;
    BusState* bus = nullptr;
};
BusCache g_lastBus;

// What one world's bus holds. Kept in the world so that a new world (a new run, a new test) starts
// with no listeners and the default mode, and two worlds never hear each other.
struct BusState {
    BusState() = default;
    BusState(const BusState&) = delete;
    BusState& operator=(const BusState&) = delete;
    ~BusState() {
        if (g_lastBus.bus == this) {
            g_lastBus = {};
        }
    }

    // By MessengerEvent index. A list is never freed before the world ends, since a broadcast may be
    // walking it while its last listener goes; held by pointer, so that a new name (a longer table)
    // moves no list under a walk.
    std::vector<std::unique_ptr<MessengerListenerList>> lists;
    MessengerMode defaultMode = MessengerMode::DONT_REQUIRE_LISTENER;
};

// Kept out of line, so that the broadcast's path through currentBus stays short.
[[gnu::noinline]] BusState* lookUpBus(engine::World& current) {
    g_lastBus = {&current, &current.ensure_slot<BusState>()};
    return g_lastBus.bus;
}

// Null when no world exists: reads then see an empty bus, writes refuse.
BusState* currentBus() {
    engine::World* const current = engine::World::current();
    if (current == nullptr) {
        return nullptr;
    }
    if (g_lastBus.world != current || g_lastBus.bus == nullptr) {
        return lookUpBus(*current);
    }
    return g_lastBus.bus;
}

[[noreturn, gnu::noinline]] void throwNoListener(const MessengerEvent& eventType) {
    throw MessengerInternal::BroadcastException("Broadcasting message " + std::string(eventType.Name()) +
                                                " but no listener found.");
}

// The name's list when the table has an entry for it.
MessengerListenerList* findList(BusState* bus, const MessengerEvent& eventType) {
    if (bus == nullptr || eventType.Index() >= bus->lists.size()) {
        return nullptr;
    }
    MessengerListenerList* const list = bus->lists[eventType.Index()].get();
    return list != nullptr && list->Exists() ? list : nullptr;
}

MessengerListenerList& ensureList(BusState& bus, const MessengerEvent& eventType) {
    if (eventType.Index() >= bus.lists.size()) {
        bus.lists.resize(eventType.Index() + 1);
    }
    std::unique_ptr<MessengerListenerList>& list = bus.lists[eventType.Index()];
    if (list == nullptr) {
        list = std::make_unique<MessengerListenerList>();
    }
    return *list;
}

std::string nameOf(const MessengerEvent& eventType) {
    return std::string(eventType.Name());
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

void MessengerInternal::AddListener(const MessengerEvent& eventType, const AnyListener& callback) {
    OnListenerAdding(eventType, callback);
    findList(currentBus(), eventType)->Append(callback);
}

void MessengerInternal::RemoveListener(const MessengerEvent& eventType, const AnyListener& handler) {
    OnListenerRemoving(eventType, handler);
    findList(currentBus(), eventType)->RemoveLast(handler);
    OnListenerRemoved(eventType);
}

void MessengerInternal::OnListenerAdding(const MessengerEvent& eventType,
                                         const AnyListener& listenerBeingAdded) {
    BusState* const bus = currentBus();
    if (bus == nullptr) {
        throw ListenerException("Attempting to add listener for event type " + nameOf(eventType) +
                                " but no engine world exists.");
    }
    // Check before touching the table, so that a refused listener leaves no trace.
    const MessengerListenerList* const listeners = findList(bus, eventType);
    if (listeners != nullptr && !listeners->Empty() &&
        listeners->Signature() != listenerBeingAdded.Signature()) {
        throw ListenerException("Attempting to add listener with inconsistent signature for event type " +
                                nameOf(eventType) + ". Current listeners have type " +
                                listeners->Signature().Name() + " and listener being added has type " +
                                listenerBeingAdded.Signature().Name());
    }
    ensureList(*bus, eventType).SetExists(true);
}

void MessengerInternal::OnListenerRemoving(const MessengerEvent& eventType,
                                           const AnyListener& listenerBeingRemoved) {
    const MessengerListenerList* const listeners = FindListeners(eventType);
    if (listeners == nullptr) {
        throw ListenerException("Attempting to remove listener for type " + nameOf(eventType) +
                                " but Messenger doesn't know about this event type.");
    }
    if (listeners->Empty()) {
        throw ListenerException("Attempting to remove listener with for event type " + nameOf(eventType) +
                                " but current listener is null.");
    }
    if (listeners->Signature() != listenerBeingRemoved.Signature()) {
        throw ListenerException("Attempting to remove listener with inconsistent signature for event type " +
                                nameOf(eventType) + ". Current listeners have type " +
                                listeners->Signature().Name() + " and listener being removed has type " +
                                listenerBeingRemoved.Signature().Name());
    }
}

void MessengerInternal::OnListenerRemoved(const MessengerEvent& eventType) {
    MessengerListenerList* const listeners = FindListeners(eventType);
    if (listeners != nullptr && listeners->Empty()) {
        listeners->SetExists(false);
    }
}

MessengerListenerList* MessengerInternal::CheckBroadcast(const MessengerEvent& eventType,
                                                         const MessengerMode* mode) {
    BusState* const bus = currentBus();
    MessengerListenerList* const listeners = findList(bus, eventType);
    const MessengerMode effective =
        mode != nullptr ? *mode : (bus == nullptr ? MessengerMode::DONT_REQUIRE_LISTENER : bus->defaultMode);
    if (effective == MessengerMode::REQUIRE_LISTENER && listeners == nullptr) {
        throwNoListener(eventType);
    }
    return listeners;
}

MessengerInternal::BroadcastException
MessengerInternal::CreateBroadcastSignatureException(std::string_view eventType) {
    return BroadcastException("Broadcasting message " + std::string(eventType) +
                              " but listeners have a different signature than the broadcaster.");
}

MessengerListenerList* MessengerInternal::FindListeners(const MessengerEvent& eventType) {
    return findList(currentBus(), eventType);
}

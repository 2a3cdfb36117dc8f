// MessengerInternal: the registry of listener lists by event name, and the checks made on it.
#include "core/MessengerInternal.h"

#include <algorithm>
#include <functional>
#include <map>

namespace {

// Event name (exact, case-sensitive) -> its listeners, oldest first. An entry exists only while its
// list is non-empty, except inside AddListener between the check and the append.
using EventTable = std::map<std::string, std::vector<AnyListener>, std::less<>>;

EventTable& eventTable() {
    static EventTable table;
    return table;
}

std::vector<AnyListener>* findList(std::string_view eventType) {
    EventTable& table = eventTable();
    const auto entry = table.find(eventType);
    return entry == table.end() ? nullptr : &entry->second;
}

} // namespace

void MessengerInternal::AddListener(std::string_view eventType, const AnyListener& callback) {
    OnListenerAdding(eventType, callback);
    eventTable().find(eventType)->second.push_back(callback);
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
    // Check before touching the table, so that a refused listener leaves no trace.
    const std::vector<AnyListener>* const listeners = findList(eventType);
    if (listeners != nullptr && !listeners->empty() &&
        listeners->front().Signature() != listenerBeingAdded.Signature()) {
        throw ListenerException("Attempting to add listener with inconsistent signature for event type " +
                                std::string(eventType) + ". Current listeners have type " +
                                listeners->front().Signature().Name() +
                                " and listener being added has type " +
                                listenerBeingAdded.Signature().Name());
    }
    if (listeners == nullptr) {
        eventTable().emplace(std::string(eventType), std::vector<AnyListener>{});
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
    EventTable& table = eventTable();
    const auto entry = table.find(eventType);
    if (entry != table.end() && entry->second.empty()) {
        table.erase(entry);
    }
}

void MessengerInternal::OnBroadcasting(std::string_view eventType, MessengerMode mode) {
    if (mode == MessengerMode::REQUIRE_LISTENER && findList(eventType) == nullptr) {
        throw BroadcastException("Broadcasting message " + std::string(eventType) +
                                 " but no listener found.");
    }
}

MessengerInternal::BroadcastException
MessengerInternal::CreateBroadcastSignatureException(std::string_view eventType) {
    return BroadcastException("Broadcasting message " + std::string(eventType) +
                              " but listeners have a different signature than the broadcaster.");
}

void MessengerInternal::ResetForTests() {
    eventTable().clear();
    DEFAULT_MODE = MessengerMode::DONT_REQUIRE_LISTENER;
}

const std::vector<AnyListener>* MessengerInternal::FindListeners(std::string_view eventType) {
    return findList(eventType);
}

// MessengerInternal: the registry behind Messenger, kept by the current world, and every check the bus makes.
#pragma once

#include <exception>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/Listener.h"
#include "core/MessengerEvent.h"
#include "core/MessengerListenerList.h"
#include "core/MessengerMode.h"

// Every operation that takes an event name also takes a MessengerEvent, the same name looked up once;
// the two are interchangeable.
class MessengerInternal {
public:
    // A broadcast that nobody required listens to, or whose arguments do not match the listeners'.
    class BroadcastException : public std::exception {
    public:
        explicit BroadcastException(std::string message) : message_(std::move(message)) {}
        const char* what() const noexcept override { return message_.c_str(); }

    private:
        std::string message_;
    };

    // A listener added or removed with a signature other than the list's, or removed from an unknown name.
    class ListenerException : public std::exception {
    public:
        explicit ListenerException(std::string message) : message_(std::move(message)) {}
        const char* what() const noexcept override { return message_.c_str(); }

    private:
        std::string message_;
    };

    // The mode of every broadcast made without one, read at the moment of the call. It belongs to the
    // current world, like the listeners: each world starts with DONT_REQUIRE_LISTENER.
    static MessengerMode DefaultMode();
    // Raises std::logic_error when no world exists, since the setting would have nowhere to live.
    static void SetDefaultMode(MessengerMode mode);

    // Appends `callback` to the list of `eventType` in the current world; the first listener of a name
    // fixes its signature. With no world there is no table to join: raises ListenerException.
    static void AddListener(const MessengerEvent& eventType, const AnyListener& callback);
    static void AddListener(std::string_view eventType, const AnyListener& callback) {
        AddListener(MessengerEvent(eventType), callback);
    }

    // Removes the most recently added listener with the same receiving object and handler as `handler`;
    // one that was never added is ignored. A name whose list becomes empty is forgotten. With no world
    // every name is unknown.
    static void RemoveListener(const MessengerEvent& eventType, const AnyListener& handler);
    static void RemoveListener(std::string_view eventType, const AnyListener& handler) {
        RemoveListener(MessengerEvent(eventType), handler);
    }

    // A copy of the listeners of `eventType`, oldest first; empty when the name has none (and when no
    // world exists). Raises BroadcastException when the name's listeners have a signature other than
    // `Signature`.
    template <typename Signature>
    static std::vector<Listener<Signature>> GetInvocationList(std::string_view eventType) {
        const MessengerEvent event(eventType);
        std::vector<Listener<Signature>> copy;
        const MessengerListenerList* const listeners = Matching<Signature>(event, FindListeners(event));
        if (listeners != nullptr) {
            copy.reserve(listeners->Size());
            listeners->ForEachLive(
                [&](const AnyListener& listener) { copy.push_back(Listener<Signature>(listener)); });
        }
        return copy;
    }

    // What a broadcast in `mode` (the default mode when null) walks: the checks of OnBroadcasting and of
    // GetInvocationList, made with one look-up of the world's table. Null when there is nobody to call.
    template <typename Signature>
    static MessengerListenerList* BroadcastList(const MessengerEvent& eventType, const MessengerMode* mode) {
        return Matching<Signature>(eventType, CheckBroadcast(eventType, mode));
    }

    // Calls a listener of a list BroadcastList<R(A...)> returned. Only the core is touched, before the
    // call: the listener may change the list it sits in.
    template <typename Signature, typename... Values>
    static decltype(auto) Invoke(const AnyListener& listener, const Values&... values) {
        const auto& target = static_cast<const listener_detail::Invocable<Signature>&>(*listener.core_);
        return target.Invoke(values...);
    }

    // Ensures `eventType` has an entry, and raises ListenerException when its listeners have another
    // signature.
    static void OnListenerAdding(std::string_view eventType, const AnyListener& listenerBeingAdded) {
        OnListenerAdding(MessengerEvent(eventType), listenerBeingAdded);
    }
    static void OnListenerAdding(const MessengerEvent& eventType, const AnyListener& listenerBeingAdded);
    // Raises ListenerException when the name is unknown, its list is empty, or the signatures differ.
    static void OnListenerRemoving(std::string_view eventType, const AnyListener& listenerBeingRemoved) {
        OnListenerRemoving(MessengerEvent(eventType), listenerBeingRemoved);
    }
    static void OnListenerRemoving(const MessengerEvent& eventType, const AnyListener& listenerBeingRemoved);
    // Forgets `eventType` once its list is empty.
    static void OnListenerRemoved(std::string_view eventType) {
        OnListenerRemoved(MessengerEvent(eventType));
    }
    static void OnListenerRemoved(const MessengerEvent& eventType);
    // Raises BroadcastException when `mode` requires a listener and the name has none.
    static void OnBroadcasting(std::string_view eventType, MessengerMode mode) {
        CheckBroadcast(MessengerEvent(eventType), &mode);
    }
    // Made, not raised: the caller throws it.
    static BroadcastException CreateBroadcastSignatureException(std::string_view eventType);

private:
    // Null when the name has no entry or no world exists.
    static MessengerListenerList* FindListeners(const MessengerEvent& eventType);
    // Raises BroadcastException as OnBroadcasting does; returns the name's list, null when it has none.
    static MessengerListenerList* CheckBroadcast(const MessengerEvent& eventType, const MessengerMode* mode);

    // `listeners`, or null when it has nobody; raises when its signature is not `Signature`. The
    // whole list is checked before any listener is called.
    template <typename Signature>
    static MessengerListenerList* Matching(const MessengerEvent& eventType,
                                           MessengerListenerList* listeners) {
        if (listeners == nullptr || listeners->Empty()) {
            return nullptr;
        }
        if (listeners->Signature() != ListenerSignature::Of<Signature>()) {
            throw CreateBroadcastSignatureException(eventType.Name());
        }
        return listeners;
    }
};

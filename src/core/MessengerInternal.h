// MessengerInternal: the registry behind Messenger, kept by the current world, and every check the bus makes.
#pragma once

#include <exception>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/Listener.h"
#include "core/MessengerMode.h"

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
    static void AddListener(std::string_view eventType, const AnyListener& callback);

    // Removes the most recently added listener with the same receiving object and handler as `handler`;
    // one that was never added is ignored. A name whose list becomes empty is forgotten. With no world
    // every name is unknown.
    static void RemoveListener(std::string_view eventType, const AnyListener& handler);

    // A copy of the listeners of `eventType`, oldest first; empty when the name has none (and when no
    // world exists). Raises BroadcastException when the name's listeners have a signature other than
    // `Signature`.
    template <typename Signature>
    static std::vector<Listener<Signature>> GetInvocationList(std::string_view eventType) {
        return Snapshot<Signature>(eventType, FindListeners(eventType));
    }

    // What a broadcast in `mode` (the default mode when null) walks: the checks of OnBroadcasting and
    // the copy of GetInvocationList, made with one look-up of the world's table.
    template <typename Signature>
    static std::vector<Listener<Signature>> BroadcastList(std::string_view eventType,
                                                          const MessengerMode* mode) {
        return Snapshot<Signature>(eventType, CheckBroadcast(eventType, mode));
    }

    // Ensures `eventType` has an entry, and raises ListenerException when its listeners have another
    // signature.
    static void OnListenerAdding(std::string_view eventType, const AnyListener& listenerBeingAdded);
    // Raises ListenerException when the name is unknown, its list is empty, or the signatures differ.
    static void OnListenerRemoving(std::string_view eventType, const AnyListener& listenerBeingRemoved);
    // Forgets `eventType` once its list is empty.
    static void OnListenerRemoved(std::string_view eventType);
    // Raises BroadcastException when `mode` requires a listener and the name has none.
    static void OnBroadcasting(std::string_view eventType, MessengerMode mode);
    // Made, not raised: the caller throws it.
    static BroadcastException CreateBroadcastSignatureException(std::string_view eventType);

private:
    // Null when the name has no entry or no world exists.
    static const std::vector<AnyListener>* FindListeners(std::string_view eventType);
    // Raises BroadcastException as OnBroadcasting does; returns the name's list, null when it has none.
    static const std::vector<AnyListener>* CheckBroadcast(std::string_view eventType,
                                                          const MessengerMode* mode);

    template <typename Signature>
    static std::vector<Listener<Signature>> Snapshot(std::string_view eventType,
                                                     const std::vector<AnyListener>* listeners) {
        if (listeners == nullptr || listeners->empty()) {
            return {};
        }
        if (listeners->front().Signature() != ListenerSignature::Of<Signature>()) {
            throw CreateBroadcastSignatureException(eventType);
        }
        std::vector<Listener<Signature>> snapshot;
        snapshot.reserve(listeners->size());
        for (const AnyListener& listener : *listeners) {
            snapshot.push_back(Listener<Signature>(listener));
        }
        return snapshot;
    }
};

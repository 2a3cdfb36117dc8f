// Messenger<Args...>: the event bus facade, one form per number of event arguments (none to three).
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "core/Listener.h"
#include "core/MessengerEvent.h"
#include "core/MessengerInternal.h"
#include "core/MessengerListenerList.h"
#include "core/MessengerMode.h"

// Listeners are called synchronously, oldest first, before Broadcast returns. Each broadcast calls the
// listeners there were when it started: a listener added meanwhile is first called by the next
// broadcast, one removed meanwhile is still called by this one. The bus does not track receivers'
// lifetimes; a subscriber removes its listener before it goes away. The listeners are the current
// world's: a new world starts with none, and ending a world forgets the ones it had.
//
// Every operation takes the event as its name or as a MessengerEvent made from the name once; a
// broadcast that runs often keeps its MessengerEvent, so that it finds its listeners by index.
//
//   Messenger<GameState, GameState>::AddListener(Message::PostGameStateChange,
//                                                Listener(this, &LevelManager::OnGameStateChange));
//   static const MessengerEvent post(Message::PostGameStateChange);
//   Messenger<GameState, GameState>::Broadcast(post, newState, oldState);
template <typename... Args>
class Messenger {
    static_assert(sizeof...(Args) <= 3, "events carry at most three arguments");

public:
    // TReturn is void for a listener without result.
    template <typename TReturn>
    static void AddListener(std::string_view eventType, const Listener<TReturn(Args...)>& handler) {
        MessengerInternal::AddListener(eventType, handler);
    }
    template <typename TReturn>
    static void AddListener(const MessengerEvent& eventType, const Listener<TReturn(Args...)>& handler) {
        MessengerInternal::AddListener(eventType, handler);
    }

    // `handler` may be a fresh listener made for the same receiving object and handler.
    template <typename TReturn>
    static void RemoveListener(std::string_view eventType, const Listener<TReturn(Args...)>& handler) {
        MessengerInternal::RemoveListener(eventType, handler);
    }
    template <typename TReturn>
    static void RemoveListener(const MessengerEvent& eventType, const Listener<TReturn(Args...)>& handler) {
        MessengerInternal::RemoveListener(eventType, handler);
    }

    // In the current world's default mode, read now.
    static void Broadcast(std::string_view eventType, Args... args) {
        Deliver(MessengerEvent(eventType), nullptr, args...);
    }
    static void Broadcast(const MessengerEvent& eventType, Args... args) {
        Deliver(eventType, nullptr, args...);
    }

    static void Broadcast(std::string_view eventType, Args... args, MessengerMode mode) {
        Deliver(MessengerEvent(eventType), &mode, args...);
    }
    static void Broadcast(const MessengerEvent& eventType, Args... args, MessengerMode mode) {
        Deliver(eventType, &mode, args...);
    }

    // Calls each listener and hands its result to `returnCall` before calling the next one.
    template <typename TReturn>
    static void Broadcast(std::string_view eventType, Args... args,
                          const std::function<void(TReturn)>& returnCall) {
        DeliverReturning<TReturn>(MessengerEvent(eventType), nullptr, returnCall, args...);
    }
    template <typename TReturn>
    static void Broadcast(const MessengerEvent& eventType, Args... args,
                          const std::function<void(TReturn)>& returnCall) {
        DeliverReturning<TReturn>(eventType, nullptr, returnCall, args...);
    }

    template <typename TReturn>
    static void Broadcast(std::string_view eventType, Args... args,
                          const std::function<void(TReturn)>& returnCall, MessengerMode mode) {
        DeliverReturning<TReturn>(MessengerEvent(eventType), &mode, returnCall, args...);
    }
    template <typename TReturn>
    static void Broadcast(const MessengerEvent& eventType, Args... args,
                          const std::function<void(TReturn)>& returnCall, MessengerMode mode) {
        DeliverReturning<TReturn>(eventType, &mode, returnCall, args...);
    }

private:
    // `mode` null: the default mode. Every listener gets its own copy of the same values.
    static void Deliver(const MessengerEvent& eventType, const MessengerMode* mode, const Args&... args) {
        using Signature = void(Args...);
        MessengerListenerList* const listeners = MessengerInternal::BroadcastList<Signature>(eventType, mode);
        if (listeners != nullptr) {
            listeners->Walk([&](const AnyListener& listener) {
                MessengerInternal::Invoke<Signature>(listener, args...);
            });
        }
    }

    template <typename TReturn>
    static void DeliverReturning(const MessengerEvent& eventType, const MessengerMode* mode,
                                 const std::function<void(TReturn)>& returnCall, const Args&... args) {
        using Signature = TReturn(Args...);
        MessengerListenerList* const listeners = MessengerInternal::BroadcastList<Signature>(eventType, mode);
        if (listeners != nullptr) {
            listeners->Walk([&](const AnyListener& listener) {
                returnCall(MessengerInternal::Invoke<Signature>(listener, args...));
            });
        }
    }
};

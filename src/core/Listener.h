// Listener<R(Args...)>: a callable bound to a receiving object and one of its handlers, as the bus stores it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>

#include "core/TypeName.h"

class MessengerInternal;

// What a listener list is fixed to: the argument types and the result type. A listener returning
// nothing and one returning a value are different signatures even for the same arguments.
class ListenerSignature {
public:
    template <typename Signature>
    static ListenerSignature Of() {
        return ListenerSignature(typeid(Signature), &SignatureName<Signature>::Get);
    }

    // Printable form, e.g. "void(GameState, GameState)".
    std::string Name() const { return describe_(); }

    bool operator==(const ListenerSignature& other) const { return type_ == other.type_; }

private:
    ListenerSignature(const std::type_info& type, std::string (*describe)())
        : type_(type), describe_(describe) {}

    std::type_index type_;
    std::string (*describe_)();
};

namespace listener_detail {

// The type-erased part shared by every listener: its signature and its identity.
class Core {
public:
    Core(const void* receiver, ListenerSignature signature) : receiver_(receiver), signature_(signature) {}
    virtual ~Core() = default;
    Core(const Core&) = delete;
    Core& operator=(const Core&) = delete;

    const ListenerSignature& Signature() const { return signature_; }

    // Identity is (receiving object, handler), never the callable value itself.
    bool SameIdentity(const Core& other) const {
        return receiver_ == other.receiver_ && KeyType() == other.KeyType() && KeyEquals(other.KeyAddress());
    }

protected:
    virtual const std::type_info& KeyType() const = 0;
    virtual const void* KeyAddress() const = 0;
    // Only called with the key of a listener whose KeyType() is ours.
    virtual bool KeyEquals(const void* otherKey) const = 0;

private:
    const void* receiver_;
    ListenerSignature signature_;
};

template <typename Signature>
class Invocable;

template <typename R, typename... A>
class Invocable<R(A...)> : public Core {
public:
    using Core::Core;
    virtual R Invoke(A... args) const = 0;
};

template <typename Signature, typename Key, typename Callable>
class Bound;

template <typename R, typename... A, typename Key, typename Callable>
class Bound<R(A...), Key, Callable> final : public Invocable<R(A...)> {
public:
    Bound(const void* receiver, Key key, Callable callable)
        : Invocable<R(A...)>(receiver, ListenerSignature::Of<R(A...)>()),
          key_(std::move(key)),
          callable_(std::move(callable)) {}

    R Invoke(A... args) const override {
        if constexpr (std::is_void_v<R>) {
            std::invoke(callable_, std::forward<A>(args)...);
        } else {
            return std::invoke(callable_, std::forward<A>(args)...);
        }
    }

protected:
    const std::type_info& KeyType() const override { return typeid(Key); }
    const void* KeyAddress() const override { return &key_; }
    bool KeyEquals(const void* otherKey) const override { return key_ == *static_cast<const Key*>(otherKey); }

private:
    Key key_;
    Callable callable_;
};

// Listeners carry their arguments and result by value, whatever the handler's parameters look like,
// so that `void OnName(const std::string&)` listens to Messenger<std::string>.
template <typename R, typename... A>
using ValueSignature = std::remove_cvref_t<R>(std::remove_cvref_t<A>...);

template <typename Handler>
struct MemberOf;

template <typename C, typename R, typename... A>
struct MemberOf<R (C::*)(A...)> {
    using Class = C;
    using Signature = ValueSignature<R, A...>;
};

template <typename C, typename R, typename... A>
struct MemberOf<R (C::*)(A...) const> {
    using Class = const C;
    using Signature = ValueSignature<R, A...>;
};

template <typename C, typename R, typename... A>
struct MemberOf<R (C::*)(A...) noexcept> {
    using Class = C;
    using Signature = ValueSignature<R, A...>;
};

template <typename C, typename R, typename... A>
struct MemberOf<R (C::*)(A...) const noexcept> {
    using Class = const C;
    using Signature = ValueSignature<R, A...>;
};

template <typename Function>
struct FunctionOf;

template <typename R, typename... A>
struct FunctionOf<R(A...)> {
    using Signature = ValueSignature<R, A...>;
};

template <typename R, typename... A>
struct FunctionOf<R(A...) noexcept> {
    using Signature = ValueSignature<R, A...>;
};

} // namespace listener_detail

// A listener of any signature, as the registry holds it. Never empty: a moved-from listener still
// refers to its handler.
class AnyListener {
public:
    AnyListener(const AnyListener&) = default;
    AnyListener& operator=(const AnyListener&) = default;
    ~AnyListener() = default;

    const ListenerSignature& Signature() const { return core_->Signature(); }

    // True when both are bound to the same receiving object and the same handler.
    bool SameHandler(const AnyListener& other) const { return core_->SameIdentity(*other.core_); }

protected:
    // The bus calls a stored listener through its core, so that a broadcast copies no handle.
    friend class MessengerInternal;

    explicit AnyListener(std::shared_ptr<const listener_detail::Core> core) : core_(std::move(core)) {}

    std::shared_ptr<const listener_detail::Core> core_;
};

template <typename Signature>
class Listener;

template <typename R, typename... A>
class Listener<R(A...)> : public AnyListener {
public:
    // receiver->*handler. The receiving object is taken as the subobject the handler belongs to, so a
    // listener made from a derived-class pointer matches one made from a base-class pointer.
    template <typename Receiver, typename Handler>
    requires std::is_member_function_pointer_v<Handler> Listener(Receiver* receiver, Handler handler)
        : AnyListener(MakeMember(receiver, handler)) {}

    // A free function; its identity is the function alone.
    template <typename Function>
    requires std::is_function_v<Function>
    explicit Listener(Function* function) : AnyListener(MakeFunction(function)) {}

    // Any callable, identified by (receiver, handlerKey): make a fresh one with the same pair to remove it.
    template <typename Callable>
    requires std::is_invocable_r_v<R, const Callable&, A...>
    Listener(const void* receiver, std::string handlerKey, Callable callable)
        : AnyListener(std::make_shared<const listener_detail::Bound<R(A...), std::string, Callable>>(
              receiver, std::move(handlerKey), std::move(callable))) {}

    R operator()(A... args) const {
        return static_cast<const listener_detail::Invocable<R(A...)>&>(*core_).Invoke(
            std::forward<A>(args)...);
    }

private:
    friend class MessengerInternal;

    // Only for listeners whose signature has been checked to be R(A...).
    explicit Listener(const AnyListener& checked) : AnyListener(checked) {}

    template <typename Receiver, typename Handler>
    static std::shared_ptr<const listener_detail::Core> MakeMember(Receiver* receiver, Handler handler) {
        using Class = typename listener_detail::MemberOf<Handler>::Class;
        static_assert(
            std::is_convertible_v<Receiver*, Class*>,
            "the receiver must be an object of the handler's class (and non-const for a non-const handler)");
        Class* const target = receiver;
        static_assert(std::is_invocable_r_v<R, Handler, Class*, A...>,
                      "the handler cannot be called with this listener's arguments and result");
        auto call = [target, handler](A... args) -> decltype(auto) {
            return std::invoke(handler, target, std::forward<A>(args)...);
        };
        return std::make_shared<const listener_detail::Bound<R(A...), Handler, decltype(call)>>(
            static_cast<const void*>(target), handler, std::move(call));
    }

    template <typename Function>
    static std::shared_ptr<const listener_detail::Core> MakeFunction(Function* function) {
        static_assert(std::is_invocable_r_v<R, Function*, A...>,
                      "the function cannot be called with this listener's arguments and result");
        return std::make_shared<const listener_detail::Bound<R(A...), Function*, Function*>>(
            nullptr, function, function);
    }
};

template <typename Receiver, typename Handler>
requires std::is_member_function_pointer_v<Handler> Listener(Receiver*, Handler)
->Listener<typename listener_detail::MemberOf<Handler>::Signature>;

template <typename Function>
requires std::is_function_v<Function> Listener(Function*)
->Listener<typename listener_detail::FunctionOf<Function>::Signature>;

// Ref<T>: a handle to a scene object or component that reads as none once its target is destroyed.
#pragma once

#include <memory>
#include <type_traits>

namespace engine {

// Shared between a scene object (or component) and every handle to it; cleared when the target
// is destroyed, so stale handles are detectably empty rather than dangling.
struct LifeToken {
    bool alive = true;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : target_(target) {
        if (target_)
            token_ = target_->life_token();
    }
    Ref(T& target) : Ref(&target) {}

    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : target_(other.raw_unchecked()), token_(other.token()) {}

    // The target, or nullptr once it has been destroyed (or was never set).
    T* get() const {
        const auto token = token_.lock();
        return token && token->alive ? target_ : nullptr;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }

    bool operator==(const Ref& other) const { return get() == other.get(); }
    bool operator==(const T* other) const { return get() == other; }

    void reset() {
        target_ = nullptr;
        token_.reset();
    }

    // For conversions between handle types; not for game code.
    T* raw_unchecked() const { return target_; }
    const std::weak_ptr<LifeToken>& token() const { return token_; }

private:
    T* target_ = nullptr;
    std::weak_ptr<LifeToken> token_;
};

// A handle of the target's own type: `ref_to(ball)` gives a Ref<Ball>.
template <class T>
Ref<T> ref_to(T* target) {
    return Ref<T>(target);
}

} // namespace engine

// Ref<T>: a handle to a scene object or component that reads as none once its target is destroyed.
#pragma once

#include <memory>
#include <type_traits>

#include "engine/run/invariant.h"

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
    // Reaching through a handle promises a live target: test it (or use get()) when it may be gone.
    // Broken, this stops with a message in every build rather than reading freed or null memory.
    T* operator->() const { return live(); }
    T& operator*() const { return *live(); }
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
    T* live() const {
        T* const target = get();
        ENGINE_INVARIANT(target != nullptr,
                         "a Ref was reached through after its target was destroyed, or with none");
        return target;
    }

    T* target_ = nullptr;
    std::weak_ptr<LifeToken> token_;
};

// A handle of the target's own type: `ref_to(camera)` gives a Ref<Camera>.
template <class T>
Ref<T> ref_to(T* target) {
    return Ref<T>(target);
}

} // namespace engine

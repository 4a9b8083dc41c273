#pragma once
// A handle to a scene object or component that reads empty once its target is
// destroyed. Reading is O(1): one pointer and one flag.
#include <memory>
#include <type_traits>

namespace engine {

struct Lifetime {
    bool alive = true;
};
using LifeToken = std::shared_ptr<Lifetime>;

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target, LifeToken life) : ptr_(target), life_(target ? std::move(life) : nullptr) {}
    // From a live object or component: anything with lifeToken().
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(U* target) : ptr_(target), life_(target ? target->lifeToken() : nullptr) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(U& target) : ptr_(&target), life_(target.lifeToken()) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : ptr_(other.get()), life_(other.get() ? other.token() : nullptr) {}

    T* get() const { return (life_ && life_->alive) ? ptr_ : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    const LifeToken& token() const { return life_; }
    void reset() {
        ptr_ = nullptr;
        life_.reset();
    }

    // Two handles are equal when they reach the same live target (or both are empty).
    template <class U>
    bool operator==(const Ref<U>& other) const {
        return static_cast<const void*>(get()) == static_cast<const void*>(other.get());
    }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    bool operator==(const T* p) const { return get() == p; }

private:
    T* ptr_ = nullptr;
    LifeToken life_;
};

}  // namespace engine

// Weak references between objects and components.
//
// A Ref reads as empty once its target has been destroyed (at the end of the
// frame in which destroy was asked, or when its scene unloads), so game code
// tests `if (coin)` instead of keeping pointers that can dangle.
#pragma once

#include <memory>

namespace zubo {

// Shared by a target and every Ref to it; expires when the target dies.
using LifeToken = std::shared_ptr<const bool>;

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}  // NOLINT: allows `ref = nullptr`
    Ref(T* target) { reset(target); }  // NOLINT: a live target converts implicitly
    template <class U>
    Ref(const Ref<U>& other) : ptr_(other.ptr_), life_(other.life_) {}  // NOLINT: upcasts

    T* get() const { return life_.expired() ? nullptr : ptr_; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* o) const { return get() == o; }

    void reset(T* target = nullptr) {
        ptr_ = target;
        life_ = target ? std::weak_ptr<const bool>(target->lifeToken()) : std::weak_ptr<const bool>();
    }

private:
    template <class U>
    friend class Ref;
    T* ptr_ = nullptr;
    std::weak_ptr<const bool> life_;
};

}  // namespace zubo

#pragma once
// Weak handles: a reference to an object or component that reads as absent as
// soon as its target is destroyed, even before the memory is freed.
#include <memory>
#include <type_traits>

namespace eng {

class GameObject;
class Component;

namespace detail {
bool aliveObject(const GameObject* o);
bool aliveComponent(const Component* c);
}  // namespace detail

// Handles live on the main thread, where the engine frees objects only at the
// end of a frame: that the target's memory is still owned (the weak pointer has
// not expired) is enough to read it through the address kept beside, with no
// shared count taken and dropped on every read.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(const std::shared_ptr<T>& p) : p_(p), raw_(p.get()) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& o) : p_(o.weak()), raw_(p_.expired() ? nullptr : o.address()) {}
  // From a raw pointer to a live engine-owned object or component.
  explicit Ref(T* raw) {
    if (raw) {
      auto p = std::static_pointer_cast<T>(raw->sharedFromThis());
      p_ = p;
      raw_ = p.get();
    }
  }

  T* get() const {
    if (p_.expired()) return nullptr;
    if constexpr (std::is_base_of_v<GameObject, T>) {
      if (!detail::aliveObject(raw_)) return nullptr;
    } else {
      if (!detail::aliveComponent(raw_)) return nullptr;
    }
    return raw_;  // the engine owns it until end of frame at the earliest
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }
  void reset() {
    p_.reset();
    raw_ = nullptr;
  }
  const std::weak_ptr<T>& weak() const { return p_; }
  // Where the target is or was, alive or not: for handing on to another handle.
  T* address() const { return raw_; }

 private:
  std::weak_ptr<T> p_;
  T* raw_ = nullptr;
};

}  // namespace eng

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

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(const std::shared_ptr<T>& p) : p_(p) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& o) : p_(o.weak()) {}
  // From a raw pointer to a live engine-owned object or component.
  explicit Ref(T* raw) {
    if (raw) p_ = std::static_pointer_cast<T>(raw->sharedFromThis());
  }

  T* get() const {
    auto s = p_.lock();
    if (!s) return nullptr;
    T* raw = s.get();
    if constexpr (std::is_base_of_v<GameObject, T>) {
      if (!detail::aliveObject(raw)) return nullptr;
    } else {
      if (!detail::aliveComponent(raw)) return nullptr;
    }
    return raw;  // the engine owns it until end of frame at the earliest
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }
  void reset() { p_.reset(); }
  const std::weak_ptr<T>& weak() const { return p_; }

 private:
  std::weak_ptr<T> p_;
};

}  // namespace eng

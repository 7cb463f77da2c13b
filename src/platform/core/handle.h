// SPDX-License-Identifier: GPL-3.0-or-later
// Weak handles: a reference to a scene object or component that reads as none once it is gone.
#pragma once
#include <memory>

namespace Kinnoli {

/// Shared "still alive" token owned by every object and component; handles watch it.
using LifeToken = std::shared_ptr<const bool>;

/// A weak reference. Converts to false after the referent has been destroyed (end of frame).
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  /// Takes a raw pointer from an object that exposes `Life()`; nullptr gives an empty handle.
  Ref(T* p) : ptr_(p) {
    if (p) life_ = p->Life();
  }
  template <class U>
  Ref(const Ref<U>& other) : ptr_(other.Get()) {
    if (ptr_) life_ = ptr_->Life();
  }

  T* Get() const { return life_.expired() ? nullptr : ptr_; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Ref& o) const { return Get() == o.Get(); }
  bool operator==(std::nullptr_t) const { return Get() == nullptr; }

 private:
  T* ptr_ = nullptr;
  std::weak_ptr<const bool> life_;
};

}  // namespace Kinnoli

// SPDX-License-Identifier: GPL-3.0-or-later
// Lists of listeners that can leave: adding one gives a handle, and dropping the handle removes it. A
// component that listens keeps its handle as a member, so its listener goes with it.
#pragma once
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Kinnoli {

/// A listener's registration. Dropping it (or Reset) removes the listener; it may outlive its list.
class [[nodiscard]] ListenerHandle {
 public:
  ListenerHandle() = default;
  explicit ListenerHandle(std::function<void()> remove) : remove_(std::move(remove)) {}
  ListenerHandle(ListenerHandle&& other) noexcept : remove_(std::exchange(other.remove_, nullptr)) {}
  ListenerHandle& operator=(ListenerHandle&& other) noexcept {
    if (this != &other) {
      Reset();
      remove_ = std::exchange(other.remove_, nullptr);
    }
    return *this;
  }
  ListenerHandle(const ListenerHandle&) = delete;
  ListenerHandle& operator=(const ListenerHandle&) = delete;
  ~ListenerHandle() { Reset(); }

  /// Removes the listener now; nothing if it is already gone.
  void Reset() {
    if (auto remove = std::exchange(remove_, nullptr)) remove();
  }
  /// Lets go of the handle, not the listener: it stays for as long as its list (a run-long listener).
  void Detach() { remove_ = nullptr; }
  explicit operator bool() const { return static_cast<bool>(remove_); }

 private:
  std::function<void()> remove_;
};

template <class... Args>
class ListenerList {
 public:
  ListenerHandle Add(std::function<void(Args...)> listener) {
    const std::uint64_t id = state_->next++;
    state_->items.push_back({id, std::move(listener)});
    return ListenerHandle([weak = std::weak_ptr<State>(state_), id] {
      if (auto state = weak.lock()) std::erase_if(state->items, [id](const Item& i) { return i.id == id; });
    });
  }
  /// Calls the listeners there when the call starts, in the order they came, each unless it has been removed
  /// by an earlier one. Listeners added meanwhile wait for the next call.
  void Call(Args... args) const {
    const std::vector<Item> now = state_->items;
    for (const Item& item : now)
      if (std::any_of(state_->items.begin(), state_->items.end(), [&](const Item& i) { return i.id == item.id; }))
        item.listener(args...);
  }
  size_t size() const { return state_->items.size(); }

 private:
  struct Item {
    std::uint64_t id;
    std::function<void(Args...)> listener;
  };
  struct State {
    std::vector<Item> items;
    std::uint64_t next = 0;
  };
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace Kinnoli

// SPDX-License-Identifier: GPL-3.0-or-later
// A list of listeners called in the order they were added, the fruit game's notifications.
#pragma once
#include <functional>
#include <vector>

namespace Kinnoli {

template <class... Args>
class Event {
 public:
  void AddListener(std::function<void(Args...)> f) { listeners_.push_back(std::move(f)); }
  void RemoveAllListeners() { listeners_.clear(); }
  /// Calls every listener present when the call began; one added meanwhile waits for the next call.
  void Invoke(Args... args) const {
    auto now = listeners_;
    for (auto& f : now) f(args...);
  }
  size_t listenerCount() const { return listeners_.size(); }

 private:
  std::vector<std::function<void(Args...)>> listeners_;
};

}  // namespace Kinnoli

#pragma once

#include <algorithm>
#include <memory>
#include <vector>

namespace zorv::sim {

class ClientWindow;

// The client's open windows, in the order they opened. A window leaves when it is
// destroyed.
class WindowRegistry {
 public:
  void Add(std::shared_ptr<ClientWindow> window) { windows_.push_back(std::move(window)); }
  void Remove(const ClientWindow* window) {
    std::erase_if(windows_, [&](const auto& w) { return w.get() == window; });
  }

  // The first open window of type T, or null.
  template <typename T>
  std::shared_ptr<T> First() const {
    for (const auto& w : windows_) {
      if (auto t = std::dynamic_pointer_cast<T>(w)) return t;
    }
    return nullptr;
  }
  template <typename T>
  std::vector<std::shared_ptr<T>> All() const {
    std::vector<std::shared_ptr<T>> found;
    for (const auto& w : windows_) {
      if (auto t = std::dynamic_pointer_cast<T>(w)) found.push_back(std::move(t));
    }
    return found;
  }
  // A copy: destroying windows while walking it is safe.
  std::vector<std::shared_ptr<ClientWindow>> windows() const { return windows_; }
  void Clear() { windows_.clear(); }

 private:
  std::vector<std::shared_ptr<ClientWindow>> windows_;
};

}  // namespace zorv::sim

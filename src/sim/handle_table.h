#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

namespace zorv::sim {

// Records named by 16-bit handles, 0 naming none. A freed handle is not given out again
// while a never-used one remains; after that the handle freed longest ago comes back
// first. A record stays at one address until it is removed.
template <typename T>
class HandleTable {
 public:
  static constexpr std::uint32_t kMaxHandles = 0xFFFF;

  explicit HandleTable(std::uint32_t capacity = kMaxHandles)
      : capacity_(capacity < kMaxHandles ? capacity : kMaxHandles) {}

  // The new record's handle, or 0 when every handle is in use.
  std::uint16_t Add(std::unique_ptr<T> record) {
    std::uint16_t handle = 0;
    if (slots_.size() < capacity_) {
      slots_.push_back(nullptr);
      handle = static_cast<std::uint16_t>(slots_.size());
    } else if (!freed_.empty()) {
      handle = freed_.front();
      freed_.pop_front();
    } else {
      return 0;
    }
    slots_[handle - 1] = std::move(record);
    ++live_;
    return handle;
  }

  T* Find(std::uint16_t handle) {
    if (handle == 0 || handle > slots_.size()) return nullptr;
    return slots_[handle - 1].get();
  }
  const T* Find(std::uint16_t handle) const {
    if (handle == 0 || handle > slots_.size()) return nullptr;
    return slots_[handle - 1].get();
  }

  // Hands the record back to the caller (which may still be inside code that uses it).
  std::unique_ptr<T> Remove(std::uint16_t handle) {
    if (Find(handle) == nullptr) return nullptr;
    std::unique_ptr<T> record = std::move(slots_[handle - 1]);
    freed_.push_back(handle);
    --live_;
    return record;
  }

  // Calls fn(handle, record) for every live record, in handle order. `fn` must not add
  // or remove records.
  template <typename F>
  void ForEach(F&& fn) {
    for (std::size_t i = 0; i < slots_.size(); ++i) {
      if (slots_[i]) fn(static_cast<std::uint16_t>(i + 1), *slots_[i]);
    }
  }

  std::size_t size() const { return live_; }

 private:
  std::uint32_t capacity_;
  std::vector<std::unique_ptr<T>> slots_;  // handle h lives at h - 1
  std::deque<std::uint16_t> freed_;        // oldest first
  std::size_t live_ = 0;
};

}  // namespace zorv::sim

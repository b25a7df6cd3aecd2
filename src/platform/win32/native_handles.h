#pragma once

#include <cstdint>
#include <unordered_map>

namespace zorv::win32 {

// Gives each native handle (a pointer-sized value) a 16-bit handle of the contract, and
// back. Handles are drawn round the 16-bit space from where the last one was drawn, so a
// forgotten handle is given out again only after every other value has been, and a
// handle kept across a wait names nothing rather than a new window.
class NativeHandles {
 public:
  using Native = std::uintptr_t;

  // The small handle of `native`, drawing a new one the first time; 0 for native 0 or
  // when all 65535 are in use.
  std::uint16_t Small(Native native) {
    if (native == 0) return 0;
    if (const auto it = to_small_.find(native); it != to_small_.end()) return it->second;
    for (int tries = 0; tries < 0xFFFF; ++tries) {
      next_ = next_ == 0xFFFF ? 1 : static_cast<std::uint16_t>(next_ + 1);
      if (!to_native_.contains(next_)) {
        to_native_[next_] = native;
        to_small_[native] = next_;
        return next_;
      }
    }
    return 0;
  }
  // The small handle of `native` if it has one, else 0.
  std::uint16_t Find(Native native) const {
    const auto it = to_small_.find(native);
    return it == to_small_.end() ? 0 : it->second;
  }
  // 0 for a handle never drawn or forgotten.
  Native NativeOf(std::uint16_t small) const {
    const auto it = to_native_.find(small);
    return it == to_native_.end() ? 0 : it->second;
  }
  void Forget(std::uint16_t small) {
    const auto it = to_native_.find(small);
    if (it == to_native_.end()) return;
    to_small_.erase(it->second);
    to_native_.erase(it);
  }
  std::size_t size() const { return to_native_.size(); }

 private:
  std::unordered_map<std::uint16_t, Native> to_native_;
  std::unordered_map<Native, std::uint16_t> to_small_;
  std::uint16_t next_ = 0;
};

}  // namespace zorv::win32

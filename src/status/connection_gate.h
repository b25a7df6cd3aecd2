#pragma once

#include <condition_variable>
#include <mutex>

namespace zorv::status {

// How many connections the status server holds at once. The listener enters before it
// hands a connection to a thread and waits while the gate is full, so further clients wait
// in the kernel's listen backlog instead of taking the process's file descriptors, which
// the robot needs for its own files.
class ConnectionGate {
 public:
  explicit ConnectionGate(int most) : most_(most) {}

  // Waits for room (or for the gate to be released), then counts one connection in.
  void Enter() {
    std::unique_lock lock(mutex_);
    room_.wait(lock, [this] { return open_ < most_ || released_; });
    ++open_;
  }
  void Leave() {
    {
      std::lock_guard lock(mutex_);
      --open_;
    }
    room_.notify_one();
  }
  // From now on nobody waits: the server is stopping and its listener must get out.
  void Release() {
    {
      std::lock_guard lock(mutex_);
      released_ = true;
    }
    room_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable room_;
  const int most_;
  int open_ = 0;
  bool released_ = false;
};

}  // namespace zorv::status

#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "status/encoded_forms.h"

namespace zorv::status {

// What the server shows, made whole on the loop and never changed after: the state as
// JSON text and the metrics as Prometheus text. Every answer is sent from these bytes, with
// no copy; their tags and gzip forms are made by the first server thread that needs them.
struct StatusSnapshot {
  std::uint64_t version = 0;
  std::string state_json = "{}";
  std::string metrics_text;
  EncodedForms state_forms;
  EncodedForms metrics_forms;
};

// One watcher of the live events: a bounded buffer of Server-Sent Event messages. The loop
// only appends; a watcher whose buffer is full has fallen behind and is dropped.
class EventWatcher {
 public:
  explicit EventWatcher(std::size_t capacity) : capacity_(capacity) {}

  // The loop's side: never blocks for longer than the buffer's lock.
  void Push(const std::string& message);
  void Close();
  // The server thread's side: the next messages, waiting at most `wait` for one; nothing
  // once the watcher is dropped or closed.
  struct Taken {
    std::vector<std::string> messages;
    bool open = true;
  };
  Taken Take(std::chrono::milliseconds wait);
  bool dropped() const;

 private:
  mutable std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<std::string> buffer_;
  std::size_t capacity_;
  bool open_ = true;
  bool dropped_ = false;
};

// Between the loop and the server's threads: the latest snapshot and the watchers. The
// loop publishes and broadcasts; the server threads read and subscribe. Nothing here
// makes the loop wait for a server thread.
class StatusHub {
 public:
  explicit StatusHub(std::size_t watcher_capacity = 4096, std::size_t max_watchers = 64)
      : watcher_capacity_(watcher_capacity), max_watchers_(max_watchers) {}

  void Publish(std::shared_ptr<const StatusSnapshot> snapshot);
  std::shared_ptr<const StatusSnapshot> Latest() const;

  // Sends `data` (one line of JSON) as an event of `type` to every watcher.
  void Broadcast(const std::string& type, const std::string& data);
  // A new watcher, or null when there are as many as allowed.
  std::shared_ptr<EventWatcher> Watch();
  void Unwatch(const std::shared_ptr<EventWatcher>& watcher);
  // Ends every watcher (the program is ending).
  void CloseAll();
  std::size_t watcher_count() const;

 private:
  // Read by every request: a reader never waits on the watchers' lock or on the loop.
  std::atomic<std::shared_ptr<const StatusSnapshot>> latest_{std::make_shared<StatusSnapshot>()};
  mutable std::mutex mutex_;
  std::vector<std::shared_ptr<EventWatcher>> watchers_;
  std::uint64_t next_event_id_ = 1;
  std::size_t watcher_capacity_;
  std::size_t max_watchers_;
  bool closed_ = false;
};

}  // namespace zorv::status

#include "status/status_hub.h"

#include <algorithm>
#include <utility>

namespace zorv::status {

void EventWatcher::Push(const std::string& message) {
  {
    const std::lock_guard lock(mutex_);
    if (!open_) return;
    if (buffer_.size() >= capacity_) {
      dropped_ = true;
      open_ = false;
      buffer_.clear();
    } else {
      buffer_.push_back(message);
    }
  }
  ready_.notify_one();
}

void EventWatcher::Close() {
  {
    const std::lock_guard lock(mutex_);
    open_ = false;
  }
  ready_.notify_one();
}

EventWatcher::Taken EventWatcher::Take(std::chrono::milliseconds wait) {
  std::unique_lock lock(mutex_);
  ready_.wait_for(lock, wait, [this] { return !buffer_.empty() || !open_; });
  Taken taken;
  taken.messages.assign(std::make_move_iterator(buffer_.begin()),
                        std::make_move_iterator(buffer_.end()));
  buffer_.clear();
  taken.open = open_;
  return taken;
}

bool EventWatcher::dropped() const {
  const std::lock_guard lock(mutex_);
  return dropped_;
}

void StatusHub::Publish(std::shared_ptr<const StatusSnapshot> snapshot) {
  latest_.store(std::move(snapshot));
}

std::shared_ptr<const StatusSnapshot> StatusHub::Latest() const { return latest_.load(); }

void StatusHub::Broadcast(const std::string& type, const std::string& data) {
  std::vector<std::shared_ptr<EventWatcher>> watchers;
  std::string message;
  {
    const std::lock_guard lock(mutex_);
    if (watchers_.empty()) return;
    message = "id: " + std::to_string(next_event_id_++) + "\nevent: " + type + "\ndata: " + data +
              "\n\n";
    watchers = watchers_;
  }
  for (const auto& watcher : watchers) watcher->Push(message);
  // Watchers that fell behind leave the list; their threads end their streams.
  const std::lock_guard lock(mutex_);
  std::erase_if(watchers_, [](const auto& w) { return w->dropped(); });
}

std::shared_ptr<EventWatcher> StatusHub::Watch() {
  const std::lock_guard lock(mutex_);
  if (closed_ || watchers_.size() >= max_watchers_) return nullptr;
  watchers_.push_back(std::make_shared<EventWatcher>(watcher_capacity_));
  return watchers_.back();
}

void StatusHub::Unwatch(const std::shared_ptr<EventWatcher>& watcher) {
  const std::lock_guard lock(mutex_);
  std::erase(watchers_, watcher);
}

void StatusHub::CloseAll() {
  std::vector<std::shared_ptr<EventWatcher>> watchers;
  {
    const std::lock_guard lock(mutex_);
    closed_ = true;
    watchers.swap(watchers_);
  }
  for (const auto& watcher : watchers) watcher->Close();
}

std::size_t StatusHub::watcher_count() const {
  const std::lock_guard lock(mutex_);
  return watchers_.size();
}

}  // namespace zorv::status

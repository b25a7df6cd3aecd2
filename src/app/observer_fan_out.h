#pragma once

#include <string_view>
#include <vector>

#include "robot/robot.h"  // the engine's observer interface

namespace zorv {

// Passes each of the engine's reports to every observer added, in the order added.
class ObserverFanOut : public EngineObserver {
 public:
  void Add(EngineObserver* observer) { observers_.push_back(observer); }
  bool empty() const { return observers_.empty(); }

  void RequestHeard(RequestKind kind, std::string_view member, std::string_view argument,
                    std::string_view refused) override {
    for (EngineObserver* o : observers_) o->RequestHeard(kind, member, argument, refused);
  }
  void SendClicking(std::string_view entry) override {
    for (EngineObserver* o : observers_) o->SendClicking(entry);
  }
  void PartClicking(RequestKind kind, const std::vector<std::string>& entries) override {
    for (EngineObserver* o : observers_) o->PartClicking(kind, entries);
  }
  void RequestEnded(RequestKind kind, std::string_view entry, RequestEnd end,
                    std::string_view reason) override {
    for (EngineObserver* o : observers_) o->RequestEnded(kind, entry, end, reason);
  }
  void RunBegun() override {
    for (EngineObserver* o : observers_) o->RunBegun();
  }

 private:
  std::vector<EngineObserver*> observers_;
};

}  // namespace zorv

#include "sim/timeline.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

namespace zorv::sim {

static_assert(static_cast<int>(ScenarioEvent::Kind::kSecondClient) < 256, "a kind is held in a byte");

ScenarioEvent Timeline::operator[](std::size_t i) const {
  const Entry& entry = entries_[i];
  ScenarioEvent event;
  event.at = entry.at;
  event.kind = static_cast<ScenarioEvent::Kind>(entry.kind);
  event.who = names_[entry.who];
  event.text = TextOf(entry.text);
  event.target = names_[entry.target];
  if (entry.item != kNoName) event.item = names_[entry.item];
  event.enter = entry.enter;
  event.mail.subject = TextOf(entry.subject);
  event.mail.box = static_cast<MailBox>(entry.box);
  event.mail.dead = entry.dead;
  event.line = entry.line;
  event.number = entry.number;
  return event;
}

Timeline::Text Timeline::Store(std::string_view text) {
  if (arena_.size() + text.size() > UINT32_MAX) {
    throw std::length_error("a timeline's texts are limited to 4 GB");
  }
  const Text stored{static_cast<std::uint32_t>(arena_.size()),
                    static_cast<std::uint32_t>(text.size())};
  arena_.append(text);
  return stored;
}

std::uint32_t Timeline::Name(const std::string& name) {
  const auto [it, added] = name_index_.try_emplace(name, static_cast<std::uint32_t>(names_.size()));
  if (added) names_.push_back(name);
  return it->second;
}

void Timeline::push_back(const ScenarioEvent& event) {
  Entry entry;
  entry.at = event.at;
  entry.kind = static_cast<std::uint8_t>(event.kind);
  entry.who = Name(event.who);
  entry.target = Name(event.target);
  if (event.item) entry.item = Name(*event.item);
  entry.text = Store(event.text);
  entry.subject = Store(event.mail.subject);
  entry.box = static_cast<std::uint8_t>(event.mail.box);
  entry.dead = event.mail.dead;
  entry.enter = event.enter;
  entry.line = event.line;
  entry.number = event.number;
  entries_.push_back(entry);
}

void Timeline::reserve(std::size_t events, std::size_t text_bytes) {
  entries_.reserve(events);
  arena_.reserve(text_bytes);
}

void Timeline::clear() {
  entries_.clear();
  arena_.clear();
  names_.clear();
  name_index_.clear();
}

void Timeline::SortByTime() {
  const auto earlier = [](const Entry& a, const Entry& b) { return a.at < b.at; };
  if (std::is_sorted(entries_.begin(), entries_.end(), earlier)) return;
  std::stable_sort(entries_.begin(), entries_.end(), earlier);
}

}  // namespace zorv::sim

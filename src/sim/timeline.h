#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "sim/scenario_event.h"

namespace zorv::sim {

// A scenario's events, held compactly: a large timeline (a room of a hundred thousand
// lines) costs a small fixed record per event, its texts in one arena and the names and
// targets it repeats once each. An event is read back whole, as a ScenarioEvent value.
class Timeline {
 public:
  class Iterator {
   public:
    using iterator_category = std::input_iterator_tag;
    using value_type = ScenarioEvent;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = ScenarioEvent;

    Iterator(const Timeline* timeline, std::size_t index) : timeline_(timeline), index_(index) {}
    ScenarioEvent operator*() const { return (*timeline_)[index_]; }
    Iterator& operator++() {
      ++index_;
      return *this;
    }
    bool operator==(const Iterator& o) const { return index_ == o.index_; }

   private:
    const Timeline* timeline_;
    std::size_t index_;
  };

  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  ScenarioEvent operator[](std::size_t i) const;
  // When the `i`th event happens, without reading it whole.
  double at(std::size_t i) const { return entries_[i].at; }
  Iterator begin() const { return {this, 0}; }
  Iterator end() const { return {this, entries_.size()}; }

  void push_back(const ScenarioEvent& event);
  // Room for `events` events and `text_bytes` bytes of their texts.
  void reserve(std::size_t events, std::size_t text_bytes = 0);
  void clear();
  // Puts the events in time order, those at equal times as they were; costs nothing when
  // they are in order already.
  void SortByTime();

 private:
  // A text of the arena.
  struct Text {
    std::uint32_t offset = 0;
    std::uint32_t size = 0;
  };
  static constexpr std::uint32_t kNoName = UINT32_MAX;
  struct Entry {
    double at = 0;
    std::uint32_t who = 0;     // names_
    std::uint32_t target = 0;  // names_
    std::uint32_t item = kNoName;  // names_; kNoName: none
    Text text;
    Text subject;  // the mail's
    std::int32_t line = 0;
    std::int32_t number = 0;
    std::uint8_t kind = 0;  // ScenarioEvent::Kind
    std::uint8_t box = 0;   // MailBox
    bool enter = false;
    bool dead = false;
  };

  Text Store(std::string_view text);
  std::string_view TextOf(Text text) const { return {arena_.data() + text.offset, text.size}; }
  std::uint32_t Name(const std::string& name);

  std::vector<Entry> entries_;
  std::string arena_;
  std::vector<std::string> names_;
  std::unordered_map<std::string, std::uint32_t> name_index_;
};

}  // namespace zorv::sim

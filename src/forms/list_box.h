#pragma once

#include <algorithm>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "forms/control.h"

namespace zorv {

// A list box's entries in order, as a cheap read-only view that compares equal to, and
// converts to, a vector of the same texts. Valid until the list box changes.
class ListEntries {
 public:
  using value_type = std::string;
  using const_iterator = std::deque<std::string>::const_iterator;
  using iterator = const_iterator;

  explicit ListEntries(const std::deque<std::string>& entries) : entries_(&entries) {}

  const_iterator begin() const { return entries_->begin(); }
  const_iterator end() const { return entries_->end(); }
  std::size_t size() const { return entries_->size(); }
  bool empty() const { return entries_->empty(); }
  const std::string& operator[](std::size_t i) const { return (*entries_)[i]; }

  operator std::vector<std::string>() const { return {begin(), end()}; }
  friend bool operator==(const ListEntries& a, const std::vector<std::string>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
  }

 private:
  const std::deque<std::string>* entries_;
};

// A list box of the robot's own windows: single-line entries in order and the operator's
// current selection (-1 for none). Entry 0 is the head.
//
// Queues take entries at the end and give them up at the head, both in O(1) amortised;
// whether an entry is there, exactly or without regard to case, is O(1) on average. The
// look-ups' indexes are built by the first look-up of each kind and kept in step with
// every change after it, so list boxes nobody searches carry none.
class ListBox : public Control {
 public:
  explicit ListBox(std::string name = "List") : Control(std::move(name)) {}
  const char* kind() const override { return "ListBox"; }

  int ListCount() const { return static_cast<int>(items_.size()); }
  // Entry i, or "" when there is none.
  std::string List(int i) const;
  ListEntries items() const { return ListEntries(items_); }

  void AddItem(std::string item);
  // Removes entry i; nothing happens when there is none. The selection is cleared when it
  // was on that entry and follows its entry otherwise.
  void RemoveItem(int i);
  void Clear();

  // Whether some entry is exactly `text`.
  bool Contains(std::string_view text) const;
  // Whether some entry equals `text` in code page 1252's case folding.
  bool ContainsIgnoringCase(std::string_view text) const;
  // Whether some entry is the screen name `name`, compared as the service compares them
  // (without blanks, in either case).
  bool ContainsScreenName(std::string_view name) const;
  // The first entry that is exactly `text`, or -1.
  int IndexOf(std::string_view text) const;

  int ListIndex() const { return list_index_; }
  void set_list_index(int i) { list_index_ = (i >= 0 && i < ListCount()) ? i : -1; }
  // The selected entry's text, or "".
  std::string Text() const { return List(list_index_); }

 private:
  struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
  };
  // How many entries have each key.
  using KeyCounts = std::unordered_map<std::string, int, TextHash, std::equal_to<>>;

  // Counts `entry` in (delta 1) or out (delta -1) of the indexes that are built.
  void Recount(const std::string& entry, int delta);

  std::deque<std::string> items_;
  int list_index_ = -1;
  mutable std::optional<KeyCounts> exact_;   // keyed by the entry
  mutable std::optional<KeyCounts> folded_;  // keyed by the entry in upper case
  mutable std::optional<KeyCounts> screen_names_;  // keyed by the entry's ScreenNameKey
};

}  // namespace zorv

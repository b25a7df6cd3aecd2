#include "forms/list_box.h"

#include "platform/screen_name.h"
#include "platform/text.h"

namespace zorv {
namespace {

template <typename Map>
void Count(Map& counts, std::string_view key, int delta) {
  const auto it = counts.find(key);
  if (delta > 0) {
    if (it == counts.end()) {
      counts.emplace(std::string(key), 1);
    } else {
      ++it->second;
    }
  } else if (it != counts.end() && --it->second == 0) {
    counts.erase(it);
  }
}

}  // namespace

std::string ListBox::List(int i) const {
  return (i >= 0 && i < ListCount()) ? items_[static_cast<std::size_t>(i)] : std::string();
}

void ListBox::AddItem(std::string item) {
  Recount(item, 1);
  items_.push_back(std::move(item));
}

void ListBox::RemoveItem(int i) {
  if (i < 0 || i >= ListCount()) return;
  const auto at = items_.begin() + i;
  Recount(*at, -1);
  items_.erase(at);
  if (list_index_ == i) {
    list_index_ = -1;
  } else if (list_index_ > i) {
    --list_index_;
  }
}

void ListBox::Clear() {
  items_.clear();
  if (exact_) exact_->clear();
  if (folded_) folded_->clear();
  if (screen_names_) screen_names_->clear();
  list_index_ = -1;
}

bool ListBox::Contains(std::string_view text) const {
  if (!exact_) {
    exact_.emplace();
    for (const std::string& item : items_) Count(*exact_, item, 1);
  }
  return exact_->find(text) != exact_->end();
}

bool ListBox::ContainsIgnoringCase(std::string_view text) const {
  if (!folded_) {
    folded_.emplace();
    for (const std::string& item : items_) Count(*folded_, UpperCp1252(item), 1);
  }
  return folded_->find(UpperCp1252(text)) != folded_->end();
}

bool ListBox::ContainsScreenName(std::string_view name) const {
  if (!screen_names_) {
    screen_names_.emplace();
    for (const std::string& item : items_) Count(*screen_names_, ScreenNameKey(item), 1);
  }
  return screen_names_->find(ScreenNameKey(name)) != screen_names_->end();
}

int ListBox::IndexOf(std::string_view text) const {
  if (!Contains(text)) return -1;
  const auto at = std::find(items_.begin(), items_.end(), text);
  return static_cast<int>(at - items_.begin());
}

void ListBox::Recount(const std::string& entry, int delta) {
  if (exact_) Count(*exact_, entry, delta);
  if (folded_) Count(*folded_, UpperCp1252(entry), delta);
  if (screen_names_) Count(*screen_names_, ScreenNameKey(entry), delta);
}

}  // namespace zorv

#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/window_host.h"

namespace zorv::sim {

// A list box of cp1252 items with one current selection, answering the LB_ messages.
// Indices come in wParam; -1 (as 0xFFFF or as a full-width -1) names no item.
//   LB_GETCOUNT; LB_GETTEXT (copies the item and a NUL to lParam, returns its length);
//   LB_GETTEXTLEN; LB_SETCURSEL (a bad index clears the selection and returns LB_ERR);
//   LB_GETCURSEL (LB_ERR for none); LB_ADDSTRING and LB_INSERTSTRING (index -1 appends;
//   return the new item's index); LB_DELETESTRING (returns the count left);
//   LB_RESETCONTENT. A bad index yields LB_ERR and changes nothing.
class ListBox {
 public:
  // Creates the window from `description` (its proc is replaced).
  static std::shared_ptr<ListBox> Create(WindowHost& host, WindowDescription description,
                                         std::vector<std::string> items = {});

  Hwnd hwnd() const { return hwnd_; }
  const std::vector<std::string>& items() const {
    Realize();
    return items_;
  }
  // Replaces the items and clears the selection.
  void SetItems(std::vector<std::string> items);
  // Replaces the items with `count` items that `item_at` makes when they are read, and
  // clears the selection: a long list derived from data held elsewhere needs no copy.
  // The first change of the items makes them all.
  void SetItemsMadeOnDemand(std::size_t count, std::function<std::string(std::size_t)> item_at);
  void AddItem(std::string item) {
    Realize();
    items_.push_back(std::move(item));
  }
  // Grows with every change of the items made by a message, so an owner that keeps the
  // items in step with a list of its own can tell whether they still are.
  std::uint64_t message_changes() const { return message_changes_; }
  // -1: none.
  int selection() const { return selection_; }
  // An index out of range clears the selection. Does not call on_select.
  void SetSelection(int index);

  // Called after each LB_SETCURSEL with the new selection (-1: none).
  std::function<void(int selection)> on_select;

  LResult HandleMessage(Hwnd window, Msg message, WParam wparam, LParam lparam);

 private:
  explicit ListBox(WindowHost& host, std::vector<std::string> items)
      : host_(host), items_(std::move(items)) {}
  std::size_t ItemCount() const { return item_at_ ? made_on_demand_ : items_.size(); }
  std::string ItemAt(std::size_t index) const {
    return item_at_ ? item_at_(index) : items_[index];
  }
  // Makes the items that are made on demand.
  void Realize() const;
  bool ValidIndex(long index) const {
    return index >= 0 && static_cast<std::size_t>(index) < ItemCount();
  }
  LResult Insert(long index, LParam text);
  LResult Delete(long index);

  WindowHost& host_;
  Hwnd hwnd_ = kNoWindow;
  // Real once made; until then `item_at_` makes each of `made_on_demand_` items.
  mutable std::vector<std::string> items_;
  mutable std::function<std::string(std::size_t)> item_at_;
  mutable std::size_t made_on_demand_ = 0;
  int selection_ = -1;
  std::uint64_t message_changes_ = 0;
};

}  // namespace zorv::sim

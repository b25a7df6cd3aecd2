#include "sim/controls/list_box.h"

#include <cstdint>
#include <cstring>

#include "sim/controls/control_window.h"

namespace zorv::sim {
namespace {

long IndexOf(WParam wparam) {
  if (wparam == 0xFFFF) return -1;  // -1 as a 16-bit value
  return static_cast<long>(static_cast<std::intptr_t>(wparam));
}

std::string TextAt(LParam address) {
  if (address == 0) return {};
  return std::string(reinterpret_cast<const char*>(address));
}

}  // namespace

std::shared_ptr<ListBox> ListBox::Create(WindowHost& host, WindowDescription description,
                                         std::vector<std::string> items) {
  return CreateControlWindow(host, std::move(description),
                             std::unique_ptr<ListBox>(new ListBox(host, std::move(items))),
                             &ListBox::hwnd_);
}

void ListBox::SetItems(std::vector<std::string> items) {
  item_at_ = nullptr;
  made_on_demand_ = 0;
  items_ = std::move(items);
  selection_ = -1;
}

void ListBox::SetItemsMadeOnDemand(std::size_t count,
                                   std::function<std::string(std::size_t)> item_at) {
  items_.clear();
  item_at_ = std::move(item_at);
  made_on_demand_ = count;
  selection_ = -1;
}

void ListBox::Realize() const {
  if (!item_at_) return;
  items_.reserve(made_on_demand_);
  for (std::size_t i = 0; i < made_on_demand_; ++i) items_.push_back(item_at_(i));
  item_at_ = nullptr;
  made_on_demand_ = 0;
}

void ListBox::SetSelection(int index) { selection_ = ValidIndex(index) ? index : -1; }

LResult ListBox::Insert(long index, LParam text) {
  Realize();
  if (index == -1) index = static_cast<long>(items_.size());
  if (index < 0 || static_cast<std::size_t>(index) > items_.size()) return kLbErr;
  items_.insert(items_.begin() + index, TextAt(text));
  ++message_changes_;
  if (selection_ >= index) ++selection_;
  return index;
}

LResult ListBox::Delete(long index) {
  if (!ValidIndex(index)) return kLbErr;
  Realize();
  items_.erase(items_.begin() + index);
  ++message_changes_;
  if (selection_ == index) {
    selection_ = -1;
  } else if (selection_ > index) {
    --selection_;
  }
  return static_cast<LResult>(items_.size());
}

LResult ListBox::HandleMessage(Hwnd window, Msg message, WParam wparam, LParam lparam) {
  const long index = IndexOf(wparam);
  switch (message) {
    case kLbGetCount:
      return static_cast<LResult>(ItemCount());
    case kLbGetText: {
      if (!ValidIndex(index) || lparam == 0) return kLbErr;
      const std::string item = ItemAt(static_cast<std::size_t>(index));
      char* buffer = reinterpret_cast<char*>(lparam);
      std::memcpy(buffer, item.data(), item.size());
      buffer[item.size()] = '\0';
      return static_cast<LResult>(item.size());
    }
    case kLbGetTextLen:
      if (!ValidIndex(index)) return kLbErr;
      return static_cast<LResult>(ItemAt(static_cast<std::size_t>(index)).size());
    case kLbSetCurSel: {
      selection_ = ValidIndex(index) ? static_cast<int>(index) : -1;
      const LResult result = selection_ == -1 ? kLbErr : selection_;
      if (on_select) {
        const std::function<void(int)> select = on_select;
        select(selection_);
      }
      return result;
    }
    case kLbGetCurSel:
      return selection_ == -1 ? kLbErr : selection_;
    case kLbAddString:
      return Insert(-1, lparam);
    case kLbInsertString:
      return Insert(index, lparam);
    case kLbDeleteString:
      return Delete(index);
    case kLbResetContent:
      items_.clear();
      item_at_ = nullptr;
      made_on_demand_ = 0;
      selection_ = -1;
      ++message_changes_;
      return 0;
    default:
      return host_.DefWindowProc(window, message, wparam, lparam);
  }
}

}  // namespace zorv::sim

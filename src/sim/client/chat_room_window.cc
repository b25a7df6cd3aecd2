#include "sim/client/chat_room_window.h"

namespace zorv::sim {

std::string TranscriptLine(const std::string& who, const std::string& text) {
  return "\r\n" + who + ":\t" + text;
}

bool ChatRoomWindow::Build() {
  if (!CreateSelf(kChildClass, room_name_, mdi_client())) return false;
  view_ = AddText(kViewClass);
  view_->on_text_set = [this](const std::string& text) {
    if (keep_transcript_) transcript_.push_back(text);
  };
  members_ = AddList(kListClass, ctx_.service.RoomMembers());
  input_ = AddText(kEditClass);
  AddButton(kButtonClass, "Send", [this] { OnSendClicked(); });
  AddLabelledIcon("People Here", [] {});
  AddLabelledIcon("Center Stage", [] {});
  return true;
}

void ChatRoomWindow::ShowLine(const std::string& who, const std::string& text) {
  const std::string line = TranscriptLine(who, text);
  ctx_.windows.SendMessage(view_->hwnd(), kWmSetText, 0, reinterpret_cast<LParam>(line.c_str()));
}

void ChatRoomWindow::SetMembers(const std::vector<std::string>& names) {
  members_->SetItems(names);
  members_synced_at_ = members_->message_changes();
}

void ChatRoomWindow::AddMember(const std::string& name, const std::vector<std::string>& names) {
  if (members_->message_changes() != members_synced_at_ ||
      members_->items().size() + 1 != names.size()) {
    SetMembers(names);
    return;
  }
  members_->AddItem(name);
  members_->SetSelection(-1);
}

void ChatRoomWindow::OnSendClicked() {
  const std::string text = input_->text();
  ctx_.windows.SendMessage(input_->hwnd(), kWmSetText, 0, reinterpret_cast<LParam>(""));
  if (text.empty()) return;
  SimService& service = ctx_.service;
  ctx_.reactor.Schedule([&service, text] { service.OperatorSays(text); });
}

void ChatRoomWindow::OnDestroyed() { ctx_.shell.RoomWindowDestroyed(hwnd()); }

}  // namespace zorv::sim

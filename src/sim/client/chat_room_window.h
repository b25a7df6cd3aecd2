#pragma once

#include <memory>
#include <string>
#include <vector>

#include "sim/client/client_window.h"

namespace zorv::sim {

// A chat room: the transcript "_AOL_View", the member list "_AOL_Listbox", the input box
// "_AOL_Edit" and, right after it, the send button. Every line reaches the transcript
// as a WM_SETTEXT sent through the window system (so a hook on the view sees it) of
// CR LF, the name, ":", TAB and the text. A click on send says the input box's text as
// the operator and clears the box; the service echoes the line after the latency.
class ChatRoomWindow : public ClientWindow {
 public:
  ChatRoomWindow(ClientContext& context, std::string room_name)
      : ClientWindow(context), room_name_(std::move(room_name)) {}
  bool Build() override;

  const std::string& room_name() const { return room_name_; }
  void ShowLine(const std::string& who, const std::string& text);
  // The member list becomes `names`, with no selection.
  void SetMembers(const std::vector<std::string>& names);
  // `names` is the member list before, with `name` added at the end: appends it when the
  // list still shows the list before.
  void AddMember(const std::string& name, const std::vector<std::string>& names);
  // The member list as shown, in order.
  const std::vector<std::string>& members() const { return members_->items(); }
  // Every text the transcript was given, in order, unless keeping it was switched off.
  const std::vector<std::string>& transcript() const { return transcript_; }
  void set_keep_transcript(bool keep) { keep_transcript_ = keep; }
  Hwnd view() const { return view_->hwnd(); }
  Hwnd input() const { return input_->hwnd(); }

 protected:
  void OnDestroyed() override;

 private:
  void OnSendClicked();

  std::string room_name_;
  std::shared_ptr<TextWindow> view_;
  std::shared_ptr<ListBox> members_;
  std::shared_ptr<TextWindow> input_;
  std::vector<std::string> transcript_;
  bool keep_transcript_ = true;
  // The list box's message changes when it was last set from the service's list.
  std::uint64_t members_synced_at_ = 0;
};

// The transcript text of one line: CR LF, name, ":", TAB, text.
std::string TranscriptLine(const std::string& who, const std::string& text);

}  // namespace zorv::sim

#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "platform/text.h"
#include "platform/window_system.h"
#include "platform/window_types.h"

namespace zorv::test {

// The name of a message number; numbers shared by two message families show both.
inline std::string MessageName(Msg message) {
  switch (message) {
    case kWmCreate: return "WM_CREATE";
    case kWmDestroy: return "WM_DESTROY";
    case kWmSetFocus: return "WM_SETFOCUS";
    case kWmSetText: return "WM_SETTEXT";
    case kWmGetText: return "WM_GETTEXT";
    case kWmGetTextLength: return "WM_GETTEXTLENGTH";
    case kWmClose: return "WM_CLOSE";
    case kWmNcLButtonDown: return "WM_NCLBUTTONDOWN";
    case kWmCommand: return "WM_COMMAND";
    case kWmLButtonDown: return "WM_LBUTTONDOWN";
    case kWmLButtonUp: return "WM_LBUTTONUP";
    case kBmGetCheck: return "BM_GETCHECK";
    case kBmSetCheck: return "BM_SETCHECK/LB_ADDSTRING";
    case kLbInsertString: return "LB_INSERTSTRING";
    case kLbDeleteString: return "LB_DELETESTRING";
    case kLbResetContent: return "LB_RESETCONTENT";
    case kLbSetCurSel: return "LB_SETCURSEL";
    case kLbGetCurSel: return "LB_GETCURSEL";
    case kLbGetText: return "LB_GETTEXT";
    case kLbGetTextLen: return "LB_GETTEXTLEN";
    case kLbGetCount: return "LB_GETCOUNT";
    default: return fmt::format("0x{:04X}", message);
  }
}

// One message as a watched window received it (seen by a hook, before the procedure).
struct RecordedMessage {
  Hwnd window = kNoWindow;
  Msg message = 0;
  WParam wparam = 0;
  std::optional<std::string> text;  // the text of a WM_SETTEXT
};

// One entry of an expected message sequence: {window, message}, optionally with the
// wParam and the WM_SETTEXT text to check; `.Optional()` when it may be missing.
struct ExpectedMessage {
  ExpectedMessage(Hwnd w, Msg m) : window(w), message(m) {}
  ExpectedMessage(Hwnd w, Msg m, WParam wp) : window(w), message(m), wparam(wp) {}
  ExpectedMessage(Hwnd w, Msg m, WParam wp, std::string t)
      : window(w), message(m), wparam(wp), text(std::move(t)) {}
  ExpectedMessage Optional() const {
    ExpectedMessage copy = *this;
    copy.optional = true;
    return copy;
  }

  Hwnd window = kNoWindow;
  Msg message = 0;
  std::optional<WParam> wparam;
  std::optional<std::string> text;
  bool optional = false;
};

// Records the messages sent to chosen windows, through message hooks, and checks them
// against expected sequences. A mismatch prints the whole log. Must not outlive the
// window system it watches.
//
//   MessageRecorder recorder(windows);
//   recorder.Watch(edit, "edit");
//   ... drive the code ...
//   EXPECT_TRUE(recorder.Matches({{edit, kWmSetText, 0, "hello"}}));
class MessageRecorder {
 public:
  explicit MessageRecorder(WindowSystem& windows) : windows_(windows) {}
  MessageRecorder(const MessageRecorder&) = delete;
  MessageRecorder& operator=(const MessageRecorder&) = delete;
  ~MessageRecorder() {
    for (HookId id : hooks_) windows_.RemoveMessageHook(id);
  }

  // Records `messages` (all when empty) sent to `window` from now on; `label` names the
  // window in the printed log.
  void Watch(Hwnd window, std::string label = {}, std::vector<Msg> messages = {}) {
    if (!label.empty()) labels_[window] = std::move(label);
    const HookId id = windows_.SetMessageHook(
        window, std::move(messages), [this](Hwnd w, Msg message, WParam wparam, LParam lparam) {
          RecordedMessage entry{w, message, wparam, std::nullopt};
          if (message == kWmSetText) entry.text = agGetStringFromLPSTR(lparam);
          log_.push_back(std::move(entry));
        });
    if (id != 0) hooks_.push_back(id);
  }

  const std::vector<RecordedMessage>& log() const { return log_; }
  void Clear() { log_.clear(); }

  // The recorded messages, optionally only one kind, in order.
  std::vector<RecordedMessage> OfMessage(Msg message) const {
    std::vector<RecordedMessage> out;
    for (const RecordedMessage& entry : log_) {
      if (entry.message == message) out.push_back(entry);
    }
    return out;
  }

  std::string WindowName(Hwnd window) const {
    const auto it = labels_.find(window);
    if (it == labels_.end()) return fmt::format("#{}", window);
    return fmt::format("{}(#{})", it->second, window);
  }

  std::string Format(const RecordedMessage& entry) const {
    std::string line =
        fmt::format("{} {} wParam={}", WindowName(entry.window), MessageName(entry.message),
                    entry.wparam);
    if (entry.text) line += fmt::format(" text=\"{}\"", Printable(*entry.text));
    return line;
  }

  std::string Format(const ExpectedMessage& entry) const {
    std::string line = fmt::format("{} {}", WindowName(entry.window), MessageName(entry.message));
    if (entry.wparam) line += fmt::format(" wParam={}", *entry.wparam);
    if (entry.text) line += fmt::format(" text=\"{}\"", Printable(*entry.text));
    if (entry.optional) line += " (optional)";
    return line;
  }

  // The whole log, one numbered line a message.
  std::string Dump() const {
    if (log_.empty()) return "  (no messages)\n";
    std::string out;
    for (std::size_t i = 0; i < log_.size(); ++i) {
      out += fmt::format("  {:3}: {}\n", i, Format(log_[i]));
    }
    return out;
  }

  // True when the log is exactly the expected sequence (optional entries may be
  // missing); otherwise the failure shows the first difference, the expected sequence
  // and the whole log.
  ::testing::AssertionResult Matches(const std::vector<ExpectedMessage>& expected) const {
    std::size_t at = 0;
    std::string problem;
    for (std::size_t e = 0; e < expected.size() && problem.empty(); ++e) {
      const ExpectedMessage& want = expected[e];
      if (at < log_.size() && Fits(want, log_[at])) {
        ++at;
      } else if (!want.optional) {
        problem = at < log_.size()
                      ? fmt::format("expected #{} {}, got log entry {}: {}", e, Format(want),
                                    at, Format(log_[at]))
                      : fmt::format("expected #{} {}, but the log ended", e, Format(want));
      }
    }
    if (problem.empty() && at < log_.size()) {
      problem = fmt::format("unexpected log entry {}: {}", at, Format(log_[at]));
    }
    if (problem.empty()) return ::testing::AssertionSuccess();
    std::string expected_text;
    for (std::size_t e = 0; e < expected.size(); ++e) {
      expected_text += fmt::format("  {:3}: {}\n", e, Format(expected[e]));
    }
    return ::testing::AssertionFailure() << problem << "\nexpected:\n"
                                         << (expected_text.empty() ? "  (none)\n" : expected_text)
                                         << "recorded:\n"
                                         << Dump();
  }

 private:
  static bool Fits(const ExpectedMessage& want, const RecordedMessage& got) {
    if (want.window != got.window || want.message != got.message) return false;
    if (want.wparam && *want.wparam != got.wparam) return false;
    if (want.text && want.text != got.text) return false;
    return true;
  }

  static std::string Printable(const std::string& cp1252) {
    std::string out;
    for (char c : cp1252) {
      if (c == '\r') {
        out += "\\r";
      } else if (c == '\n') {
        out += "\\n";
      } else if (c == '\t') {
        out += "\\t";
      } else if (static_cast<unsigned char>(c) < 0x20) {
        out += fmt::format("\\x{:02X}", static_cast<unsigned char>(c));
      } else {
        out += c;
      }
    }
    return Cp1252ToUtf8(out);
  }

  WindowSystem& windows_;
  std::vector<HookId> hooks_;
  std::vector<RecordedMessage> log_;
  std::map<Hwnd, std::string> labels_;
};

}  // namespace zorv::test

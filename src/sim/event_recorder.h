#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace zorv::sim {

// Everything the room, the mail service and the instant messages saw, and what the robot
// told its operator, in time order. Texts come in as code-page 1252 bytes and leave as
// UTF-8. Writes the event stream (JSON Lines) and the readable transcript.
class EventRecorder {
 public:
  // `now` gives the seconds since the start of the run.
  explicit EventRecorder(std::function<double()> now);

  void RoomLine(const std::string& who, const std::string& text);
  // via: "forward" or "compose"; `forwarded` for a forward.
  void MailAccepted(const std::string& from, const std::vector<std::string>& to,
                    const std::string& subject, const std::string& body, const std::string& via,
                    const std::optional<std::string>& forwarded);
  // reason: "mailbox full" or "no longer available".
  void MailRefused(const std::string& from, const std::vector<std::string>& to,
                   const std::string& subject, const std::string& reason);
  void InstantMessage(const std::string& from, const std::string& to, const std::string& text,
                      bool delivered);
  // icon: "information" or "stop".
  void MessageBox(const std::string& title, const std::string& text, const std::string& icon);
  void Sound(const std::string& file);
  // `fields`: the event's other keys (already UTF-8).
  void OperatorAction(const std::string& action, const std::string& target,
                      const nlohmann::json& fields);
  void Note(const std::string& text);
  // reason: "duration" or "exit".
  void End(const std::string& reason);

  struct Record {
    double t;
    nlohmann::json event;  // with "t" and "type"
  };
  // The records kept, all of them unless keeping was switched off.
  const std::vector<Record>& records() const { return records_; }
  // Records of one type, for tests.
  std::vector<nlohmann::json> OfType(const std::string& type) const;

  // Whether records are kept (they are by default); a long run that streams them keeps
  // none, and its memory does not grow with its events.
  void set_keep_records(bool keep) { keep_records_ = keep; }
  // Each record is written to `out` as a JSON line as it is made (null: nowhere).
  void StreamTo(std::ostream* out) { stream_ = out; }

  // Called with each record as it is made (for live printing).
  void set_on_record(std::function<void(const Record&)> fn) { on_record_ = std::move(fn); }
  // Also called with each record, after the one above: for a watcher beside the printing
  // (a status page).
  void set_watcher(std::function<void(const Record&)> fn) { watcher_ = std::move(fn); }

  // One JSON object per line.
  void WriteJsonLines(std::ostream& out) const;
  static void WriteJsonLine(const Record& record, std::ostream& out);
  // One readable line per record, e.g. "[   12.345] room     Alice: !ZorvBot send 3".
  static std::string FormatReadable(const Record& record);
  void WriteTranscript(std::ostream& out) const;

 private:
  void Add(nlohmann::json event);

  std::function<double()> now_;
  std::vector<Record> records_;
  bool keep_records_ = true;
  bool ended_ = false;
  std::ostream* stream_ = nullptr;
  std::string line_;  // the record being written to the stream
  std::function<void(const Record&)> on_record_;
  std::function<void(const Record&)> watcher_;
};

}  // namespace zorv::sim

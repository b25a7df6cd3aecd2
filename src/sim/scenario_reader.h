#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "sim/scenario.h"
#include "sim/scenario_pieces.h"
#include "sim/toml_reader.h"

namespace zorv::sim {

// What a scenario's tables mean: reads one scenario document, and the first problem found
// ends the reading.
// Every key an event may have: its time, the actions, then the keys that go with them
// (scenario_events.cc).
std::vector<std::string_view> EventKeys();

class ScenarioReader : public TomlReader {
 public:
  using TomlReader::TomlReader;

  std::optional<Scenario> Read(const toml::table& root);
  // Reads the document a top-level table at a time, so that only one table's tree is held
  // at once. Nullopt with `*read_whole` set when the whole document must be read instead:
  // a piece that does not parse (the whole reading reports that as the file's error), or
  // a shape that the pieces do not give exactly.
  std::optional<Scenario> ReadPieces(std::string_view document,
                                     const std::vector<DocumentPiece>& pieces, bool* read_whole);

  // One [[event]]; the [run] table is read before any event (scenario_events.cc). An event
  // timed past the end of the run is kept and noted for a warning.
  bool ReadEvent(const TomlTable& t, double duration, ScenarioEvent* event);
  // What is not wrong but likely a mistake: events past the end of the run, as one
  // warning at the first of them.
  std::vector<DocumentError> Warnings() const;
  bool ReadMail(const TomlTable& t, ScenarioMail* mail);
  // A screen name: letters, digits and blanks.
  bool Name(const toml::node& node, const std::string& key, std::string* out);
  bool RequiredName(const TomlTable& t, std::string_view key, std::string* out);
  // A number of seconds from 0 to the longest run.
  bool Seconds(const toml::node& node, const std::string& key, double* out,
               std::string_view expected);
  // A [robot] table: the extras beyond the robot's own behaviour (also an operator's
  // presets file has one).
  bool ReadRobot(const TomlTable& t, ScenarioRobot* robot);

 private:
  bool ReadRun(const TomlTable& t, Scenario* scenario);
  bool ReadClient(const TomlTable& t, ScenarioClient* client);
  bool ReadLatency(const toml::node& node, const std::string& key, ScenarioClient* client);
  bool ReadSpikes(const toml::node& node, const std::string& key, ScenarioClient* client);
  bool ReadNeverOpens(const toml::node& node, const std::string& key, ScenarioClient* client);
  bool ReadMember(const TomlTable& t, ScenarioMember* member);
  bool ReadPrivateRoom(const TomlTable& t, ScenarioPrivateRoom* room);
  // One [run], [client] or [robot] table.
  bool ReadSingle(std::string_view name, const TomlTable& t, Scenario* scenario);
  // One entry of an array of tables, e.g. "mail[3]".
  bool ReadEntry(std::string_view name, const TomlTable& t, Scenario* scenario);

  void NotePastTheEnd(int line, std::string key, double at, double duration);

  std::unordered_set<std::string> member_names_;  // ScreenNameKey, for the duplicate check
  int events_past_the_end_ = 0;
  DocumentError first_past_the_end_;
};

}  // namespace zorv::sim

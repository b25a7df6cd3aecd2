#pragma once

#include <optional>
#include <ostream>
#include <string>

#include "platform/settings.h"

namespace zorv {

// Makes the folder of the robot's working files when it is missing: a user naming a new
// one expects it made. On failure tells `err` ("zorv: cannot make the data directory DIR:
// why") and returns false.
bool MakeDataDir(const std::string& dir, std::ostream& err);
// A run's data directory: `dir`, when given, becomes the settings' and is made when
// missing (MakeDataDir); without it the settings' default stands.
bool UseDataDir(Settings& settings, const std::optional<std::string>& dir, std::ostream& err);

// A new, empty folder of its own in the system's temporary folder ("zorv-demo-XXXXXX"),
// removed with all it holds when this goes: for a run that keeps no working files.
class TemporaryDataDir {
 public:
  // On failure `path()` is empty and `err` was told why.
  TemporaryDataDir(const std::string& prefix, std::ostream& err);
  ~TemporaryDataDir();
  TemporaryDataDir(const TemporaryDataDir&) = delete;
  TemporaryDataDir& operator=(const TemporaryDataDir&) = delete;

  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace zorv

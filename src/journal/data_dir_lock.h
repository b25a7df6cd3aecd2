#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace zorv::journal {

// One robot per data directory: an exclusive lock on DIR/zorv.lock, which names its
// holder. The system lets go of it when the holder ends, also when it is killed.
class DataDirLock {
 public:
  DataDirLock() = default;
  ~DataDirLock();
  DataDirLock(const DataDirLock&) = delete;
  DataDirLock& operator=(const DataDirLock&) = delete;

  // Takes the lock, writing `holder` into the file; false with `error` naming the robot
  // that holds it.
  bool Take(const std::filesystem::path& dir, const std::string& holder, std::string& error);
  // Lets go, as the system does for a killed holder.
  void Release();

 private:
  int fd_ = -1;
};

}  // namespace zorv::journal

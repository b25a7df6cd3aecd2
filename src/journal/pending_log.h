#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "journal/sqlite_db.h"

namespace zorv::journal {

// One record of the journal: which of its statements, with which values, in what order.
struct PendingRecord {
  std::int64_t seq = 0;
  std::uint8_t statement = 0;
  std::vector<SqlValue> values;
};

// The journal's records between two commits of the database, DIR/zorv.pending: each one
// is copied into the file's pages, mapped shared, before the robot goes on, so the
// operating system has it without a system call, and a killed robot loses none. The file
// is written out in full when it is made (and when it grows), so that a full disk is an
// error then, not a fault in the middle of a record. A commit of the database empties
// it. Each record carries its length and a CRC-32, and numbers that only grow: a record
// torn by a machine that stopped, the end mark, or an older record left behind ends the
// readable part.
class PendingLog {
 public:
  PendingLog() = default;
  ~PendingLog();
  PendingLog(const PendingLog&) = delete;
  PendingLog& operator=(const PendingLog&) = delete;

  // Opens (creating) the file and maps it; false with error() set.
  bool Open(const std::filesystem::path& path);
  bool Append(const PendingRecord& record);
  // Empties the file: what it held is in the database.
  bool Clear();
  const std::string& error() const { return error_; }

  // The whole records of the file at `path`, in order (none when there is no file); false
  // with `error` when the file is there and cannot be read.
  static bool Read(const std::filesystem::path& path, std::vector<PendingRecord>& records,
                   std::string& error);

  static constexpr std::size_t kRoom = 1 << 20;

 private:
  bool Fail(const std::string& what);
  // Makes the file and its mapping at least `size` bytes.
  bool Grow(std::size_t size);

  int fd_ = -1;
  char* map_ = nullptr;
  std::size_t size_ = 0;
  std::size_t end_ = 0;  // where the next record goes
  std::string path_;
  std::string frame_;  // reused for each record
  std::string error_;
};

}  // namespace zorv::journal

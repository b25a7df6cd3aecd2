#include "journal/data_dir_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace zorv::journal {

DataDirLock::~DataDirLock() { Release(); }

void DataDirLock::Release() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
}

bool DataDirLock::Take(const std::filesystem::path& dir, const std::string& holder,
                       std::string& error) {
  const std::filesystem::path path = dir / "zorv.lock";
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = "cannot open " + path.string() + ": " + std::strerror(errno);
    return false;
  }
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    char text[256] = {};
    const ssize_t got = pread(fd, text, sizeof(text) - 1, 0);
    std::string first = got > 0 ? std::string(text, static_cast<std::size_t>(got)) : "another robot";
    while (!first.empty() && (first.back() == '\n' || first.back() == '\r')) first.pop_back();
    error = "the data directory " + dir.string() + " is in use by " + first;
    close(fd);
    return false;
  }
  const std::string line = holder + "\n";
  if (ftruncate(fd, 0) != 0 || pwrite(fd, line.data(), line.size(), 0) < 0) {
    // The lock holds all the same; only its name is missing.
  }
  fd_ = fd;
  return true;
}

}  // namespace zorv::journal

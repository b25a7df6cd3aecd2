#include "server/working_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif
#ifdef __linux__
#include <sys/random.h>
#endif

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <algorithm>
#include <random>
#include <system_error>

namespace zorv {
namespace {

#ifdef _WIN32
// Windows has no FIFOs, and its exclusive create fails on a link as on any other name.
constexpr int kNoFollow = 0, kNoBlock = 0, kCloseOnExec = 0, kBinary = O_BINARY;
#else
constexpr int kNoFollow = O_NOFOLLOW, kNoBlock = O_NONBLOCK, kCloseOnExec = O_CLOEXEC, kBinary = 0;
#endif

FileTrouble Failed(const std::filesystem::path& path, std::string_view what, int error) {
  return {path.string() + " " + std::string(what) + ": " + std::strerror(error)};
}

// Whether something other than a regular file stands at `path`.
bool NotRegularFile(const std::filesystem::path& path) {
  std::error_code error;
  const std::filesystem::file_status seen = std::filesystem::symlink_status(path, error);
  return !error && std::filesystem::exists(seen) && !std::filesystem::is_regular_file(seen);
}

// Removes what an earlier write left at `path`, when it is a regular file.
void RemoveOldFile(const std::filesystem::path& path) {
  std::error_code ignored;
  if (!NotRegularFile(path)) std::filesystem::remove(path, ignored);
}

// A random number for a fresh file's name. On Linux straight from the kernel: making a
// std::random_device probes the processor each time, which costs tens of microseconds in
// a virtual machine, and the robot replaces a file for every request it serves.
unsigned RandomNumber() {
#ifdef __linux__
  unsigned value = 0;
  if (::getrandom(&value, sizeof value, 0) == static_cast<ssize_t>(sizeof value)) return value;
#endif
  return std::random_device()();
}

// A new file beside `path`, created exclusively; -1 when none could be made.
int CreateFreshFile(const std::filesystem::path& path, std::filesystem::path& fresh, int& error) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    fresh = path;
    fresh += '.';
    fresh += std::to_string(RandomNumber() % 1000000000u);
    fresh += ".new";
    const int fd = ::open(fresh.string().c_str(),
                          O_WRONLY | O_CREAT | O_EXCL | kNoFollow | kCloseOnExec | kBinary, 0644);
    if (fd >= 0) return fd;
    error = errno;
    if (error != EEXIST) return -1;
  }
  return -1;
}

bool WriteAll(int fd, std::string_view bytes, int& error) {
  while (!bytes.empty()) {
    const std::size_t chunk = std::min<std::size_t>(bytes.size(), std::size_t{1} << 20);
    const auto n = ::write(fd, bytes.data(), static_cast<unsigned>(chunk));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = n < 0 ? errno : ENOSPC;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// Puts `fresh` at `path` and removes what stood there. An exchange leaves the old file at
// `fresh`, where it is removed; where the system cannot exchange (no old file, a file system
// or kernel without it) the rename does the same.
std::error_code MoveIntoPlace(const std::filesystem::path& fresh, const std::filesystem::path& path,
                              Replacement how) {
#ifdef __linux__
  if (how == Replacement::kSwap &&
      ::renameat2(AT_FDCWD, fresh.c_str(), AT_FDCWD, path.c_str(), RENAME_EXCHANGE) == 0) {
    if (::unlink(fresh.c_str()) == 0) return {};
    // Whatever came in under the name meanwhile and cannot be unlinked (a folder) goes back.
    const int error = errno;
    ::renameat2(AT_FDCWD, fresh.c_str(), AT_FDCWD, path.c_str(), RENAME_EXCHANGE);
    return {error, std::generic_category()};
  }
#else
  (void)how;
#endif
  std::error_code renamed;
  std::filesystem::rename(fresh, path, renamed);
  return renamed;
}

}  // namespace

FileTrouble ReplaceWorkingFile(const std::filesystem::path& path, std::string_view bytes,
                               Replacement how) {
  if (NotRegularFile(path)) return {path.string() + " is not a regular file; it was left alone"};
  std::filesystem::path fresh;
  int error = 0;
  const int fd = CreateFreshFile(path, fresh, error);
  if (fd < 0) {
    RemoveOldFile(path);
    return Failed(path, "could not be written", error);
  }
  const bool written = WriteAll(fd, bytes, error);
  const bool closed = ::close(fd) == 0;
  if (written && !closed) error = errno;
  std::error_code renamed;
  if (written && closed) renamed = MoveIntoPlace(fresh, path, how);
  if (!written || !closed || renamed) {
    if (renamed) error = renamed.value();
    std::error_code ignored;
    std::filesystem::remove(fresh, ignored);
    RemoveOldFile(path);
    return Failed(path, "could not be written whole", error);
  }
  return {};
}

FileBytes ReadWorkingFile(const std::filesystem::path& path) {
  const int fd =
      ::open(path.string().c_str(), O_RDONLY | kNoFollow | kNoBlock | kCloseOnExec | kBinary);
  if (fd < 0) return {std::nullopt, Failed(path, "could not be read", errno)};
  struct stat seen {};
  if (::fstat(fd, &seen) != 0 || !S_ISREG(seen.st_mode)) {
    ::close(fd);
    return {std::nullopt, {path.string() + " is not a regular file; it was not read"}};
  }
  std::string bytes;
  char buffer[1 << 16];
  for (;;) {
    const auto n = ::read(fd, buffer, static_cast<unsigned>(sizeof buffer));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int error = errno;
      ::close(fd);
      return {std::nullopt, Failed(path, "could not be read", error)};
    }
    if (n == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return {std::move(bytes), {}};
}

}  // namespace zorv

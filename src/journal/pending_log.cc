#include "journal/pending_log.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <algorithm>
#include <cstring>

namespace zorv::journal {
namespace {

enum Tag : char { kNull = 'n', kInt = 'i', kReal = 'r', kText = 't' };

template <typename T>
void Put(std::string& out, T value) {
  char bytes[sizeof(T)];
  std::memcpy(bytes, &value, sizeof(T));
  out.append(bytes, sizeof(T));
}

// Reads the fixed-size values and texts of one record's body, refusing to run past it.
class Reader {
 public:
  Reader(const char* at, std::size_t size) : at_(at), left_(size) {}
  template <typename T>
  bool Get(T& value) {
    if (left_ < sizeof(T)) return false;
    std::memcpy(&value, at_, sizeof(T));
    at_ += sizeof(T);
    left_ -= sizeof(T);
    return true;
  }
  bool GetText(std::string& text, std::size_t size) {
    if (left_ < size) return false;
    text.assign(at_, size);
    at_ += size;
    left_ -= size;
    return true;
  }
  bool done() const { return left_ == 0; }

 private:
  const char* at_;
  std::size_t left_;
};

std::uint32_t Crc(const char* data, std::size_t size) {
  return static_cast<std::uint32_t>(
      crc32(0L, reinterpret_cast<const Bytef*>(data), static_cast<uInt>(size)));
}

bool Decode(Reader& body, PendingRecord& record) {
  std::uint8_t count = 0;
  if (!body.Get(record.seq) || !body.Get(record.statement) || !body.Get(count)) return false;
  for (std::uint8_t i = 0; i < count; ++i) {
    char tag = 0;
    if (!body.Get(tag)) return false;
    if (tag == kNull) {
      record.values.emplace_back(nullptr);
    } else if (tag == kInt) {
      std::int64_t n = 0;
      if (!body.Get(n)) return false;
      record.values.emplace_back(n);
    } else if (tag == kReal) {
      double d = 0;
      if (!body.Get(d)) return false;
      record.values.emplace_back(d);
    } else if (tag == kText) {
      std::uint32_t size = 0;
      std::string text;
      if (!body.Get(size) || !body.GetText(text, size)) return false;
      record.values.emplace_back(std::move(text));
    } else {
      return false;
    }
  }
  return body.done();
}

}  // namespace

PendingLog::~PendingLog() {
  if (map_ != nullptr) munmap(map_, size_);
  if (fd_ >= 0) close(fd_);
}

bool PendingLog::Fail(const std::string& what) {
  error_ = what + " " + path_ + ": " + std::strerror(errno);
  return false;
}

bool PendingLog::Open(const std::filesystem::path& path) {
  path_ = path.string();
  fd_ = open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd_ < 0) return Fail("cannot open");
  struct stat file {};
  if (fstat(fd_, &file) != 0) return Fail("cannot look at");
  return Grow(std::max(kRoom, static_cast<std::size_t>(file.st_size)));
}

bool PendingLog::Grow(std::size_t size) {
  // Written out now, zeros on the disk: a mapped page of a file with no room behind it
  // would be a fault when written, not an error.
  struct stat file {};
  if (fstat(fd_, &file) != 0) return Fail("cannot look at");
  const std::string zeros(64 * 1024, '\0');
  for (auto at = static_cast<std::size_t>(file.st_size); at < size;) {
    const std::size_t n = std::min(zeros.size(), size - at);
    const ssize_t done = pwrite(fd_, zeros.data(), n, static_cast<off_t>(at));
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) return Fail("no room on the disk for");
    at += static_cast<std::size_t>(done);
  }
  if (map_ != nullptr) munmap(map_, size_);
  void* map = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd_, 0);
  map_ = nullptr;
  if (map == MAP_FAILED) return Fail("cannot map");
  map_ = static_cast<char*>(map);
  size_ = size;
  return true;
}

bool PendingLog::Append(const PendingRecord& record) {
  // The frame: the body's length and CRC-32, then the body.
  frame_.assign(8, '\0');
  Put(frame_, record.seq);
  Put(frame_, record.statement);
  Put(frame_, static_cast<std::uint8_t>(record.values.size()));
  for (const SqlValue& value : record.values) {
    if (const auto* n = std::get_if<std::int64_t>(&value)) {
      frame_ += kInt;
      Put(frame_, *n);
    } else if (const auto* d = std::get_if<double>(&value)) {
      frame_ += kReal;
      Put(frame_, *d);
    } else if (const auto* text = std::get_if<std::string>(&value)) {
      frame_ += kText;
      Put(frame_, static_cast<std::uint32_t>(text->size()));
      frame_ += *text;
    } else {
      frame_ += kNull;
    }
  }
  const auto size = static_cast<std::uint32_t>(frame_.size() - 8);
  const std::uint32_t crc = Crc(frame_.data() + 8, size);
  std::memcpy(frame_.data(), &size, 4);
  std::memcpy(frame_.data() + 4, &crc, 4);
  // The record, then the end mark after it (a zero length).
  const std::size_t needed = end_ + frame_.size() + 8;
  if (map_ == nullptr || (needed > size_ && !Grow(std::max(needed, 2 * size_)))) return false;
  std::memcpy(map_ + end_, frame_.data(), frame_.size());
  end_ += frame_.size();
  std::memset(map_ + end_, 0, 8);
  return true;
}

bool PendingLog::Clear() {
  if (map_ == nullptr) return false;
  end_ = 0;
  std::memset(map_, 0, 8);
  return true;
}

bool PendingLog::Read(const std::filesystem::path& path, std::vector<PendingRecord>& records,
                      std::string& error) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return true;
    error = "cannot open " + path.string() + ": " + std::strerror(errno);
    return false;
  }
  std::string bytes;
  char chunk[65536];
  ssize_t got = 0;
  while ((got = read(fd, chunk, sizeof(chunk))) != 0) {
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      error = "cannot read " + path.string() + ": " + std::strerror(errno);
      close(fd);
      return false;
    }
    bytes.append(chunk, static_cast<std::size_t>(got));
  }
  close(fd);
  std::size_t at = 0;
  while (bytes.size() - at >= 8) {
    std::uint32_t size = 0;
    std::uint32_t crc = 0;
    std::memcpy(&size, bytes.data() + at, 4);
    std::memcpy(&crc, bytes.data() + at + 4, 4);
    if (size == 0 || bytes.size() - at - 8 < size || Crc(bytes.data() + at + 8, size) != crc) break;
    Reader body(bytes.data() + at + 8, size);
    PendingRecord record;
    if (!Decode(body, record) || (!records.empty() && record.seq <= records.back().seq)) break;
    records.push_back(std::move(record));
    at += 8 + size;
  }
  return true;
}

}  // namespace zorv::journal

#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace zorv {

// The robot's working files in its data directory (the mail list, the search results).
//
// A file is replaced whole or not at all: the bytes go to a new file of the same folder,
// created exclusively and never through a link, which is then renamed over the name. What
// stands at the name and is not a regular file (a link, a FIFO, a folder) is left alone and
// the write refused. No open blocks: a FIFO is never opened for writing, and a read opens
// without blocking and refuses anything but a regular file.

// Why a file operation failed, in words for the operator; empty when it did not.
struct FileTrouble {
  std::string why;
  bool failed() const { return !why.empty(); }
};

// Replaces the file at `path` with `bytes`. When that fails, the file written before at
// the name is removed (a stale or partial file must not pass for this one).
FileTrouble ReplaceWorkingFile(const std::filesystem::path& path, std::string_view bytes);

struct FileBytes {
  std::optional<std::string> bytes;
  FileTrouble trouble;
};

// The whole content of the regular file at `path`.
FileBytes ReadWorkingFile(const std::filesystem::path& path);

}  // namespace zorv

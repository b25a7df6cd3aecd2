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

// How the new file takes the old one's place. Either way a reader of the name finds the old
// file or the new one, whole.
enum class Replacement {
  // Renamed over the old file. The file system (ext4's rule for a rename over a file) puts
  // the new bytes on the disk before the name moves, and the rename waits for the disk:
  // after the machine crashes the name holds the old file or the new one.
  kDurable,
  // Exchanged with the old file, which is then removed: nothing waits for the disk, and
  // after the machine crashes the name may hold an empty file. For files that end with
  // their run, as a simulated world's do.
  kSwap,
};

// Replaces the file at `path` with `bytes`. When that fails, the file written before at
// the name is removed (a stale or partial file must not pass for this one).
FileTrouble ReplaceWorkingFile(const std::filesystem::path& path, std::string_view bytes,
                               Replacement how = Replacement::kDurable);

struct FileBytes {
  std::optional<std::string> bytes;
  FileTrouble trouble;
};

// The whole content of the regular file at `path`.
FileBytes ReadWorkingFile(const std::filesystem::path& path);

}  // namespace zorv

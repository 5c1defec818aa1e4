// Whether a data file is done being written before it is read: no other program holds a
// lock on it (flock or a POSIX record lock), and its size and time of change stayed the
// same over the settle time, counted on the platform's tick source. The server's tick and
// the folder watcher ask the same object.
#pragma once
#include <cstdint>
#include <filesystem>
#include <map>

namespace asciisrv {

// Whether another process holds a lock on the file (an exclusive flock, or a write lock of
// fcntl); false for a file that cannot be opened.
bool LockedElsewhere(const std::filesystem::path& file);

// Which file a path names now: a file replaced under the same name differs in one of these.
struct FileIdentity {
  std::uintmax_t inode = 0, size = 0;
  std::filesystem::file_time_type changed;
  bool operator==(const FileIdentity&) const = default;
};
// False when the path names no regular file.
bool IdentityOf(const std::filesystem::path& file, FileIdentity& out);

class FileSettle {
 public:
  explicit FileSettle(std::uint32_t settleMs = 1000) : settleMs_(settleMs) {}

  // True once the file has not changed for the settle time and no one holds a lock on it.
  // The first look at a file, and every change seen, start its wait again.
  bool Settled(const std::filesystem::path& file);
  // A file renamed into the folder was written elsewhere: it is ready at once, unless it
  // changes or is locked after all.
  void Arrived(const std::filesystem::path& file);
  // The file was served or has gone: a new file of the same name is looked at afresh.
  void Forget(const std::filesystem::path& file) { seen_.erase(file); }

 private:
  struct Seen {
    FileIdentity file;
    std::uint32_t since = 0;
  };
  bool Look(const std::filesystem::path& file, Seen& now) const;
  std::uint32_t settleMs_;
  std::map<std::filesystem::path, Seen> seen_;
};

}  // namespace asciisrv

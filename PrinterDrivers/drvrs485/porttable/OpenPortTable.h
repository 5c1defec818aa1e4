// The labeller ports open in any program of this user: one small file in the runtime folder,
// read and written under the named lock "DrvRs485Mutex" taken with a time limit. Each entry
// names its holder by process id (with the process's start time, so a reused id is not
// taken for the holder) and the notice socket on which the holder hears that a print job
// wants the port; entries of processes that are gone are dropped at every look-up.
#pragma once
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rs485 {

inline constexpr int kMaxOpenPorts = 50;
inline constexpr std::size_t kMaxPortText = 199;
inline constexpr const char* kPortTableLock = "DrvRs485Mutex";

struct PortHolder {
  int pid = 0;
  unsigned long long started = 0;  // the process's start, in clock ticks since boot
  std::string notice;              // the holder's notice socket; empty for a print job
  bool Empty() const { return pid == 0; }
  bool operator==(const PortHolder&) const = default;
};

struct OpenPortEntry {
  PortHolder owner;
  std::string portName;
  int value = 0;             // the line settings word
  PortHolder previousOwner;  // whom a print job took the port from
};

// This process as a holder with the given notice socket.
PortHolder ThisProcess(std::string notice = {});
// Whether the holder's process still runs (the same process, not a later one of its id).
bool HolderAlive(const PortHolder& holder);

enum class AddResult { kAdded, kBusy, kFull, kRefused, kNoLock };

class OpenPortTable {
 public:
  // The table of this user (empty file: the one in the runtime folder).
  explicit OpenPortTable(std::chrono::milliseconds lockWait = std::chrono::milliseconds(5000),
                         std::filesystem::path file = {});

  // The entry of a port text (case ignored); nothing when there is none or the table
  // cannot be read.
  std::optional<OpenPortEntry> Find(std::string_view portName);
  // Adds the entry unless the port stands there already, the table is full or the text
  // does not fit (over 199 characters, or holding a line break or tab).
  AddResult Add(const OpenPortEntry& entry);
  // Removes the port's entry; the entry that was there.
  std::optional<OpenPortEntry> Remove(std::string_view portName);
  // Every live entry, in the order of opening.
  std::vector<OpenPortEntry> Entries();
  const std::filesystem::path& File() const { return file_; }

 private:
  template <class Change>
  bool Locked(Change change);
  std::chrono::milliseconds lockWait_;
  std::filesystem::path file_;
};

}  // namespace rs485

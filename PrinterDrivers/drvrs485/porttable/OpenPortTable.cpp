#include "PrinterDrivers/drvrs485/porttable/OpenPortTable.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <sstream>
#include <strings.h>

#include "platform/runtime/NamedLock.h"
#include "platform/runtime/RuntimeDir.h"

namespace rs485 {
namespace {

constexpr const char* kTableFile = "DrvRs485Ports";
constexpr const char* kNoNotice = "-";
constexpr int kStartTimeField = 22;  // of /proc/<pid>/stat

unsigned long long ProcessStart(int pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::size_t close = all.rfind(')');
  if (close == std::string::npos) return 0;
  std::istringstream rest(all.substr(close + 2));
  std::string field;
  // the fields after the name start at the third
  for (int i = 3; i <= kStartTimeField && rest >> field; ++i)
    if (i == kStartTimeField) return std::stoull(field);
  return 0;
}

bool SameText(std::string_view a, std::string_view b) {
  return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

bool Fits(std::string_view text) {
  return !text.empty() && text.size() <= kMaxPortText && text.find_first_of("\t\r\n") == std::string_view::npos;
}

std::string Write(const PortHolder& h) {
  return std::to_string(h.pid) + '\t' + std::to_string(h.started) + '\t' + (h.notice.empty() ? kNoNotice : h.notice);
}
bool Read(std::istringstream& in, PortHolder* h) {
  std::string pid, started, notice;
  if (!std::getline(in, pid, '\t') || !std::getline(in, started, '\t') || !std::getline(in, notice, '\t')) return false;
  try {
    h->pid = std::stoi(pid);
    h->started = std::stoull(started);
  } catch (...) {
    return false;
  }
  h->notice = notice == kNoNotice ? "" : notice;
  return true;
}

std::vector<OpenPortEntry> Load(const std::filesystem::path& file) {
  std::vector<OpenPortEntry> entries;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    std::istringstream fields(line);
    OpenPortEntry e;
    std::string value;
    if (!Read(fields, &e.owner) || !std::getline(fields, value, '\t') || !Read(fields, &e.previousOwner) ||
        !std::getline(fields, e.portName))
      continue;
    try {
      e.value = std::stoi(value);
    } catch (...) {
      continue;
    }
    if (Fits(e.portName) && HolderAlive(e.owner) && entries.size() < std::size_t(kMaxOpenPorts))
      entries.push_back(std::move(e));
  }
  return entries;
}

bool Save(const std::filesystem::path& file, const std::vector<OpenPortEntry>& entries) {
  std::string text;
  for (const OpenPortEntry& e : entries)
    text += Write(e.owner) + '\t' + std::to_string(e.value) + '\t' + Write(e.previousOwner) + '\t' + e.portName + '\n';
  // a new file put in place whole, so a reader never sees half a table
  const std::filesystem::path temp = file.string() + ".new";
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  const bool written = ::write(fd, text.data(), text.size()) == ssize_t(text.size());
  ::close(fd);
  if (!written || ::rename(temp.c_str(), file.c_str()) != 0) {
    ::unlink(temp.c_str());
    return false;
  }
  return true;
}

auto FindIn(std::vector<OpenPortEntry>& entries, std::string_view name) {
  return std::find_if(entries.begin(), entries.end(),
                      [&](const OpenPortEntry& e) { return SameText(e.portName, name); });
}

}  // namespace

PortHolder ThisProcess(std::string notice) {
  PortHolder h;
  h.pid = int(::getpid());
  h.started = ProcessStart(h.pid);
  h.notice = std::move(notice);
  return h;
}

bool HolderAlive(const PortHolder& holder) {
  if (holder.pid <= 0) return false;
  if (::kill(holder.pid, 0) != 0 && errno != EPERM) return false;
  return holder.started == 0 || ProcessStart(holder.pid) == holder.started;
}

OpenPortTable::OpenPortTable(std::chrono::milliseconds lockWait, std::filesystem::path file)
    : lockWait_(lockWait), file_(std::move(file)) {
  if (file_.empty())
    if (auto dir = plat::RuntimeDir()) file_ = *dir / kTableFile;
}

template <class Change>
bool OpenPortTable::Locked(Change change) {
  if (file_.empty()) return false;
  plat::NamedLock lock(kPortTableLock);
  if (!lock.LockFor(lockWait_)) return false;
  std::vector<OpenPortEntry> entries = Load(file_);
  const std::size_t before = entries.size();
  const bool changed = change(entries);
  // dead holders dropped at the look-up go for good
  bool ok = true;
  if (changed || entries.size() != before) ok = Save(file_, entries);
  lock.Unlock();
  return ok;
}

std::optional<OpenPortEntry> OpenPortTable::Find(std::string_view portName) {
  std::optional<OpenPortEntry> found;
  Locked([&](std::vector<OpenPortEntry>& entries) {
    auto it = FindIn(entries, portName);
    if (it != entries.end()) found = *it;
    return false;
  });
  return found;
}

AddResult OpenPortTable::Add(const OpenPortEntry& entry) {
  if (!Fits(entry.portName) || entry.owner.notice.find_first_of("\t\n") != std::string::npos)
    return AddResult::kRefused;
  AddResult result = AddResult::kNoLock;
  const bool locked = Locked([&](std::vector<OpenPortEntry>& entries) {
    if (FindIn(entries, entry.portName) != entries.end()) {
      result = AddResult::kBusy;
      return false;
    }
    if (entries.size() >= std::size_t(kMaxOpenPorts)) {
      result = AddResult::kFull;
      return false;
    }
    entries.push_back(entry);
    result = AddResult::kAdded;
    return true;
  });
  return locked ? result : AddResult::kNoLock;
}

std::optional<OpenPortEntry> OpenPortTable::Remove(std::string_view portName) {
  std::optional<OpenPortEntry> removed;
  Locked([&](std::vector<OpenPortEntry>& entries) {
    auto it = FindIn(entries, portName);
    if (it == entries.end()) return false;
    removed = *it;
    entries.erase(it);
    return true;
  });
  return removed;
}

std::vector<OpenPortEntry> OpenPortTable::Entries() {
  std::vector<OpenPortEntry> all;
  Locked([&](std::vector<OpenPortEntry>& entries) {
    all = entries;
    return false;
  });
  return all;
}

}  // namespace rs485

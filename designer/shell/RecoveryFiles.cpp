/*
 * Keeps a disk copy of a label being edited and finds the copies of processes that are gone. The
 * first Write claims a file name and later ones reuse it, until Remove deletes the file and clears
 * the name. LeftBehind reads the process number back out of the file name, so the name built in
 * Write and the parsing in WriterOf have to change together.
 */
#include "designer/shell/RecoveryFiles.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/file/FileIO.h"
#include "platform/runtime/RuntimeDir.h"

namespace designer {
namespace {

namespace fs = std::filesystem;

constexpr char kPrefix[] = "label-";
constexpr char kExtension[] = ".lblu";
constexpr char kNote[] = ".origin";

fs::path NoteOf(const fs::path& copy) { return fs::path(copy.string() + kNote); }

// "label-<pid>-<random>.lblu": the process number of the copy's writer, 0 for other names.
long WriterOf(const fs::path& copy) {
  const std::string name = copy.filename().string();
  const std::string prefix = kPrefix;
  if (name.compare(0, prefix.size(), prefix) != 0) return 0;
  std::size_t end = prefix.size();
  while (end < name.size() && name[end] >= '0' && name[end] <= '9') ++end;
  // "label-1234-abcdef.lblu" has its digits at 6 to 9 and the dash at 10, which gives 1234. More
  // than nine digits are refused, so std::stol cannot overflow and throw.
  if (end == prefix.size() || end - prefix.size() > 9 || end >= name.size() || name[end] != '-') return 0;
  return std::stol(name.substr(prefix.size(), end - prefix.size()));
}

}  // namespace

fs::path RecoveryFile::Folder() {
  const auto state = plat::StateDir();
  if (!state) return {};
  const fs::path folder = *state / "recovery";
  return plat::EnsurePrivateDir(folder) ? folder : fs::path();
}

bool RecoveryFile::Write(const std::u16string& origin, const std::function<bool(const std::u16string&)>& write) {
  if (path_.empty()) {
    const fs::path folder = Folder();
    if (folder.empty()) return false;
    // mkstemps claims a name no other document or process holds
    std::string name = (folder / (std::string(kPrefix) + std::to_string(::getpid()) + "-XXXXXX" + kExtension)).string();
    // The suffix length is 5, ".lblu" without its closing zero; mkstemps needs it to find the six
    // X before the extension.
    const int fd = ::mkstemps(name.data(), static_cast<int>(sizeof kExtension - 1));
    if (fd < 0) return false;
    ::close(fd);
    // Stays set even when the writing below fails, so the next Write uses the same name and Remove
    // still deletes the claimed file.
    path_ = name;
  }
  // The last good copy stays untouched until the new one is complete and renamed over it.
  const fs::path temporary = plat::TemporaryPathBeside(path_);
  if (!write(plat::WideFromPath(temporary)) || !plat::ReplaceFile(temporary, path_)) {
    std::error_code ec;
    fs::remove(temporary, ec);
    return false;
  }
  const fs::path originPath = plat::PathFromWide(origin);
  // A false from here concerns the note alone: the copy has already been replaced.
  return plat::WriteFileAtomic(NoteOf(path_), originPath.string(), 0600);
}

void RecoveryFile::Remove() {
  if (path_.empty()) return;
  Discard(path_);
  path_.clear();
}

std::vector<RecoveryFile::Left> RecoveryFile::LeftBehind() {
  std::vector<Left> left;
  const fs::path folder = Folder();
  if (folder.empty()) return left;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path& p = it->path();
    // Passes over the notes too, since "x.lblu.origin" has the extension ".origin".
    if (p.extension() != kExtension) continue;
    const long pid = WriterOf(p);
    if (pid <= 0) continue;
    // Signal 0 sends nothing and just tests for the process. EPERM means that it exists under
    // another user, so ESRCH alone counts as gone.
    if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;  // its writer still runs
    std::error_code size;
    if (fs::file_size(p, size) == 0 || size) {
      Discard(p);  // claimed but never written
      continue;
    }
    // A copy without a readable note is still offered, with an empty origin.
    const auto note = plat::ReadFileBytes(NoteOf(p));
    left.push_back({p, note ? plat::WideFromPath(fs::path(*note)) : std::u16string()});
  }
  return left;
}

void RecoveryFile::Discard(const fs::path& copy) {
  std::error_code ec;
  fs::remove(copy, ec);
  fs::remove(NoteOf(copy), ec);
}

}  // namespace designer

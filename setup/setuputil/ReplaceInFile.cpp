#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>

#include "engine/core/util/AnsiText.h"
#include "platform/file/FileIO.h"
#include "setup/setuputil/SetupBodies.h"
#include "setup/setuputil/SetupUtil.h"

namespace setuputil {

namespace {

enum class Read { kOk, kCannotOpen, kShort };

Read ReadWhole(const std::filesystem::path& file, std::string& bytes) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return Read::kCannotOpen;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return Read::kCannotOpen;
  }
  bytes.assign(std::size_t(st.st_size), '\0');
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += std::size_t(n);
  }
  ::close(fd);
  return done == bytes.size() ? Read::kOk : Read::kShort;
}

bool MatchesAt(const std::string& bytes, std::size_t at, std::string_view search) {
  for (std::size_t i = 0; i < search.size(); ++i)
    if (ovn::CharToUpperA(bytes[at + i]) != ovn::CharToUpperA(search[i])) return false;
  return true;
}

}  // namespace

int ReplaceInFile(std::u16string_view file, std::string_view search, std::string_view replacement) {
  if (file.empty() || file.size() > std::size_t(kSetupPathMax)) return -1;
  if (search.empty() || search.size() > std::size_t(kSetupSearchMax)) return 0;
  std::filesystem::path path = plat::PathFromWide(file);
  // A link stays a link: the file it names is the one rewritten.
  std::error_code ec;
  const std::filesystem::path target = std::filesystem::canonical(path, ec);
  if (!ec) path = target;
  std::string bytes;
  switch (ReadWhole(path, bytes)) {
    case Read::kCannotOpen:
      return -1;
    case Read::kShort:
      return 0;
    case Read::kOk:
      break;
  }
  if (bytes.empty()) return 1;
  std::string out;
  out.reserve(bytes.size());
  std::size_t i = 0;
  while (i + search.size() <= bytes.size()) {
    if (MatchesAt(bytes, i, search)) {
      out += replacement;
      i += search.size();
    } else {
      out += bytes[i++];
    }
  }
  out.append(bytes, i, std::string::npos);
  return plat::WriteFileAtomic(path, out) ? 1 : 0;
}

}  // namespace setuputil

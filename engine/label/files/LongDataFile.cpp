#include "engine/label/files/LongDataFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

namespace longdata {

namespace {
constexpr std::size_t kOtherFieldBytes = 1000;

// Reads exactly n bytes at the current position (or at offset when it is not negative).
bool ReadExactly(int fd, std::uint8_t* out, std::size_t n, off_t offset) {
  std::size_t done = 0;
  while (done < n) {
    ssize_t r = offset < 0 ? ::read(fd, out + done, n - done) : ::pread(fd, out + done, n - done, offset + done);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return false;
    done += static_cast<std::size_t>(r);
  }
  return true;
}
}  // namespace

int ReadLongData(int fd, std::uint32_t length, Parts& out) {
  if (length == 0) return 1;
  struct stat st {};
  off_t at = ::lseek(fd, 0, SEEK_CUR);
  // A stated length beyond the file takes no memory.
  if (at < 0 || ::fstat(fd, &st) != 0 || static_cast<std::uint64_t>(st.st_size - at) < length) return 0;
  std::vector<std::uint8_t> block(length);
  if (!ReadExactly(fd, block.data(), length, -1)) return 0;
  // What the block holds goes to the destinations; a damaged rest keeps what came before.
  Split(block.data(), block.size(), out);
  return 1;
}

int ReadMultiOtherField(int fd, std::string& text, std::size_t capacity, std::uint32_t offset) {
  text.clear();
  struct stat st {};
  if (::fstat(fd, &st) != 0 || offset >= static_cast<std::uint64_t>(st.st_size)) return 1;
  std::size_t n = std::min<std::uint64_t>(kOtherFieldBytes, static_cast<std::uint64_t>(st.st_size) - offset);
  std::vector<std::uint8_t> bytes(n);
  if (!ReadExactly(fd, bytes.data(), n, static_cast<off_t>(offset))) return 1;
  std::size_t end = std::find(bytes.begin(), bytes.end(), 0) - bytes.begin();
  text.assign(reinterpret_cast<const char*>(bytes.data()), std::min(end, capacity));
  return 1;
}

int ReadMultiOtherField(const std::uint8_t* file, std::size_t length, std::string& text, std::size_t capacity,
                        std::uint32_t offset) {
  text.clear();
  if (!file || offset >= length) return 1;
  const std::size_t n = std::min<std::size_t>(kOtherFieldBytes, length - offset);
  const std::uint8_t* from = file + offset;
  const std::size_t end = std::find(from, from + n, 0) - from;
  text.assign(reinterpret_cast<const char*>(from), std::min(end, capacity));
  return 1;
}

}  // namespace longdata

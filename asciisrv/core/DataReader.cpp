#include "asciisrv/core/DataReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "asciisrv/core/FilePattern.h"
#include "platform/text/Codepage.h"

namespace asciisrv {
namespace {

bool StartsWith(std::string_view bytes, std::string_view mark) { return bytes.substr(0, mark.size()) == mark; }

std::u16string Utf16Units(std::string_view bytes) {
  std::u16string text(bytes.size() / 2, u'\0');  // a last single byte is dropped
  for (std::size_t i = 0; i < text.size(); ++i)
    text[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                    static_cast<unsigned char>(bytes[2 * i + 1]) << 8);
  return text;
}

bool Decode(std::string_view bytes, CharEncoding encoding, unsigned codePage, std::u16string& text) {
  switch (encoding) {
    case CharEncoding::Utf8:
      if (StartsWith(bytes, "\xEF\xBB\xBF")) bytes.remove_prefix(3);
      text = plat::Utf8ToUtf16(bytes);
      return true;
    case CharEncoding::Utf16Le:
      if (StartsWith(bytes, "\xFF\xFE")) bytes.remove_prefix(2);
      text = Utf16Units(bytes);
      return true;
    case CharEncoding::CodePage:
      if (codePage == plat::CP_UTF8) {
        if (StartsWith(bytes, "\xEF\xBB\xBF")) bytes.remove_prefix(3);
        text = plat::Utf8ToUtf16(bytes);
        return true;
      }
      if (codePage != 0 && !plat::CodePageIconvName(codePage)) return false;
      text = plat::ToUtf16(bytes, codePage == 0 ? plat::CP_ACP : codePage);
      return true;
    case CharEncoding::Ansi:
    default:
      text = plat::ToUtf16(bytes, plat::CP_ACP);
      return true;
  }
}

struct Fd {
  int fd = -1;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

}  // namespace

ReadLimits ReadLimitsOf(const ServerSetup& settings) {
  ReadLimits limits;
  limits.maxFileBytes = static_cast<std::uint64_t>(std::max(settings.maxDataFileMegabytes, 1)) << 20;
  return limits;
}

DataFileLines ReadDataLines(std::string_view bytes, CharEncoding encoding, unsigned codePage,
                            const ReadLimits& limits) {
  DataFileLines out;
  out.fileBytes = bytes.size();
  if (bytes.empty()) {
    out.fault = ReadFault::Empty;
    return out;
  }
  if (bytes.size() > limits.maxFileBytes) {
    out.fault = ReadFault::TooLarge;
    return out;
  }
  std::u16string text;
  if (!Decode(bytes, encoding, codePage, text)) {
    out.fault = ReadFault::UnknownCodePage;
    return out;
  }
  const std::u16string_view all(text);
  std::uint64_t lineNumber = 0;
  for (std::size_t pos = 0; pos < all.size();) {
    ++lineNumber;
    std::size_t end = all.find_first_of(u"\r\n", pos);
    if (end == std::u16string_view::npos) end = all.size();
    const std::u16string_view line = all.substr(pos, end - pos);
    pos = end;
    if (pos < all.size()) pos += all[pos] == u'\r' && pos + 1 < all.size() && all[pos + 1] == u'\n' ? 2 : 1;
    if (line.size() > limits.maxLineChars) {
      out.lines.clear();
      out.fault = ReadFault::LineTooLong;
      out.faultLine = lineNumber;
      return out;
    }
    if (!line.empty()) out.lines.emplace_back(line);
  }
  return out;
}

DataFileLines ReadDataFile(const std::filesystem::path& path, CharEncoding encoding, unsigned codePage,
                           const ReadLimits& limits) {
  DataFileLines out;
  Fd file{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
  struct stat st {};
  if (file.fd < 0 || ::fstat(file.fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    out.fault = errno == ENOENT ? ReadFault::NotFound : ReadFault::CannotOpen;
    return out;
  }
  const std::uint64_t size = static_cast<std::uint64_t>(st.st_size);
  out.fileBytes = size;
  if (size == 0) {
    out.fault = ReadFault::Empty;
    return out;
  }
  if (size > limits.maxFileBytes) {
    out.fault = ReadFault::TooLarge;
    return out;
  }
  std::string bytes(static_cast<std::size_t>(size), '\0');
  std::size_t got = 0;
  while (got < bytes.size()) {
    const ssize_t n = ::read(file.fd, bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      out.fault = ReadFault::ReadFailed;
      return out;
    }
    if (n == 0) break;  // the file shrank while it was read: what was there
    got += static_cast<std::size_t>(n);
  }
  bytes.resize(got);
  return ReadDataLines(bytes, encoding, codePage, limits);
}

std::filesystem::path FindDataFile(const DataFileSetup& setup) {
  if (setup.dataFile.empty()) return {};
  const std::filesystem::path folder = plat::Utf16ToUtf8(setup.dataDir);
  std::u16string pattern = setup.dataFile;
  // the name is a name in the folder, never a way out of it
  if (pattern.find(u'/') != std::u16string::npos) return {};
  std::vector<std::filesystem::path> found;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(folder, ec)) {
    if (!e.is_regular_file(ec)) continue;
    if (MatchesFilePattern(pattern, plat::Utf8ToUtf16(e.path().filename().string()))) found.push_back(e.path());
  }
  if (found.empty()) return {};
  return *std::min_element(found.begin(), found.end());
}

DataFileLines ReadSetupDataFile(const DataFileSetup& setup, std::filesystem::path* path, const ReadLimits& limits) {
  if (path) path->clear();
  const std::filesystem::path file = FindDataFile(setup);
  if (file.empty()) {
    DataFileLines none;
    none.fault = ReadFault::NotFound;
    return none;
  }
  DataFileLines lines =
      ReadDataFile(file, static_cast<CharEncoding>(setup.charEncoding), static_cast<unsigned>(setup.codePage), limits);
  if (path && lines.fault != ReadFault::CannotOpen && lines.fault != ReadFault::NotFound) *path = file;
  return lines;
}

std::string DescribeReadFault(const DataFileLines& result, const std::filesystem::path& path) {
  const std::string file = "\"" + path.string() + "\"";
  switch (result.fault) {
    case ReadFault::None:
      return {};
    case ReadFault::NotFound:
      return "no data file " + file;
    case ReadFault::CannotOpen:
      return "cannot open the data file " + file;
    case ReadFault::Empty:
      return "the data file " + file + " is empty";
    case ReadFault::TooLarge:
      return "the data file " + file + " holds " + std::to_string(result.fileBytes) + " bytes, more than allowed";
    case ReadFault::LineTooLong:
      return "line " + std::to_string(result.faultLine) + " of the data file " + file + " is longer than allowed";
    case ReadFault::ReadFailed:
      return "the data file " + file + " could not be read";
    case ReadFault::UnknownCodePage:
      return "the code page of the data file " + file + " cannot be converted";
  }
  return {};
}

}  // namespace asciisrv

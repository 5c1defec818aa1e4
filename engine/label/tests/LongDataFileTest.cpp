// Long data blocks and other texts read from an open file.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include "engine/label/files/LongDataFile.h"
#include "testsupport/TempFolder.h"

namespace {
struct OpenFile {
  explicit OpenFile(const std::filesystem::path& p) : fd(::open(p.c_str(), O_RDONLY)) {}
  ~OpenFile() {
    if (fd >= 0) ::close(fd);
  }
  int fd;
};
}  // namespace

TEST(LongDataFile, BlocksAreReadFromTheCurrentPositionWithinTheFile) {
  longdata::Parts parts;
  parts.kind3 = std::string(60, 'c');
  parts.kind6 = 42;
  std::vector<std::uint8_t> block = longdata::Build(parts);
  std::string bytes = "HEAD" + std::string(block.begin(), block.end()) + std::string("name\0rest", 9);
  bytes += std::string("other field text\0", 17);
  testsupport::TempFolder dir;
  OpenFile file(dir.Write("old.lbl", bytes));
  ASSERT_GE(file.fd, 0);

  ASSERT_EQ(::lseek(file.fd, 4, SEEK_SET), 4);
  longdata::Parts out;
  out.kind3 = "";
  out.kind6 = 0;
  EXPECT_EQ(longdata::ReadLongData(file.fd, static_cast<std::uint32_t>(block.size()), out), 1);
  EXPECT_EQ(*out.kind3, std::string(60, 'c'));
  EXPECT_EQ(*out.kind6, 42);
  EXPECT_EQ(longdata::ReadLongData(file.fd, 0, out), 1);
  // A length beyond the rest of the file is refused before any memory is taken.
  EXPECT_EQ(longdata::ReadLongData(file.fd, 0xFFFFFFF0u, out), 0);
  EXPECT_EQ(longdata::ReadLongData(file.fd, 1000, out), 0);

  std::string text = "stale";
  const std::uint32_t nameAt = static_cast<std::uint32_t>(4 + block.size());
  struct Case {
    std::uint32_t offset;
    std::size_t capacity;
    const char* expect;
  } cases[] = {
      {nameAt, 300, "name"}, {nameAt, 2, "na"}, {nameAt + 5, 300, "restother field text"},
      {static_cast<std::uint32_t>(bytes.size()) - 5, 300, "text"}, {static_cast<std::uint32_t>(bytes.size()), 300, ""},
      {0xFFFFFFFFu, 300, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(longdata::ReadMultiOtherField(file.fd, text, c.capacity, c.offset), 1);
    EXPECT_EQ(text, c.expect) << c.offset;
  }
}

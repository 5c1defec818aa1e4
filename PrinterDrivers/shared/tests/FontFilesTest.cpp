// The font-file list against fontconfig's own list (fc-list) and fontTools' reading of each
// name table; damaged and unusual files are skipped or read without a fault (the corpus
// runs under the sanitizers here and in the fuzz target).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>

#include "PrinterDrivers/shared/FontFiles.h"
#include "PrinterDrivers/shared/TrueTypeNames.h"
#include "PrinterDrivers/shared/tests/FontToolsNames.h"
#include "testsupport/TempFolder.h"
#include "testsupport/TestPaths.h"

namespace {

bool IsTestFamilyFile(const std::string& path) {
  return path.find("/liberation") != std::string::npos || path.find("/dejavu") != std::string::npos;
}

std::set<std::string> FcListTrueTypeFiles() {
  int status = -1;
  const std::string out = testsupport::RunCommand("fc-list :fontformat=TrueType file", &status);
  std::set<std::string> files;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) {
    const auto colon = line.rfind(':');
    const std::string path = line.substr(0, colon);
    if (IsTestFamilyFile(path) && path.size() > 4 && path.compare(path.size() - 4, 3, ".tt") == 0) files.insert(path);
  }
  return files;
}

struct ListHolder {
  FontFileList* list;
  ~ListHolder() { FreeFontFileList(list); }
};

TEST(FontFileList, HoldsTheInstalledLiberationAndDejaVuFacesAsFontToolsReadsThem) {
  const std::set<std::string> expected = FcListTrueTypeFiles();
  ASSERT_GE(expected.size(), 8u) << "the set-up installs the Liberation and DejaVu faces";
  const std::map<std::string, FontToolsFace> reference = ReadFontToolsNames({expected.begin(), expected.end()});
  ASSERT_EQ(reference.size(), expected.size());

  ListHolder h{CreateFontFileList()};
  ASSERT_NE(h.list, nullptr);
  std::set<std::string> listed;
  for (int i = 0; i < FontFileCount(h.list); ++i) {
    FontFileEntry e;
    ASSERT_EQ(GetFontFileEntry(h.list, i, &e), 1);
    if (!IsTestFamilyFile(e.path)) continue;
    listed.insert(e.path);
    SCOPED_TRACE(e.path);
    const auto& ref = reference.at(e.path);
    EXPECT_EQ(e.family, ref.family);
    EXPECT_EQ(e.bold, ref.bold);
    EXPECT_EQ(e.italic, ref.italic);
    EXPECT_EQ(e.fileName, std::filesystem::path(e.path).filename().string());
    EXPECT_EQ(e.size, std::filesystem::file_size(e.path));
  }
  EXPECT_EQ(listed, expected);
}

TEST(FontFileList, FindsAFaceByExactFamilyAndStyle) {
  ListHolder h{CreateFontFileList()};
  std::string file;
  std::uint32_t size = 0;
  ASSERT_EQ(FindFontFileEntry(h.list, "DejaVu Sans", 1, 0, &file, &size), 1);
  EXPECT_EQ(file, "DejaVuSans-Bold.ttf");
  EXPECT_GT(size, 0u);
  ASSERT_EQ(FindFontFileEntry(h.list, "Liberation Serif", 1, 1, &file, &size), 1);
  EXPECT_EQ(file, "LiberationSerif-BoldItalic.ttf");
  EXPECT_EQ(FindFontFileEntry(h.list, "dejavu sans", 1, 0, &file, &size), 0);  // case counts
  EXPECT_EQ(FindFontFileEntry(h.list, "DejaVu", 0, 0, &file, &size), 0);       // the whole family
  EXPECT_GE(FontFamilyCount(h.list, "Liberation Mono"), 4);
  FontFileEntry e;
  EXPECT_EQ(FindFontFileByName(h.list, "liberationmono-regular.TTF", &e), 1);
  EXPECT_EQ(e.family, "Liberation Mono");
}

TEST(FontFileList, AHandleThatIsNoListAnswersNothing) {
  EXPECT_EQ(FontFileCount(nullptr), 0);
  EXPECT_EQ(FreeFontFileList(nullptr), 0);
  std::string file;
  EXPECT_EQ(FindFontFileEntry(nullptr, "DejaVu Sans", 0, 0, &file, nullptr), 0);
  FontFileEntry e;
  e.family = "x";
  EXPECT_EQ(GetFontFileEntry(nullptr, 0, &e), 0);
  EXPECT_EQ(e.family, "");
}

std::string Corpus() { return testsupport::SourcePath("PrinterDrivers/shared/fuzz/corpus/truetype"); }

TEST(TrueTypeNames, PrefersTheWindowsRecordsOverAMacintoshFamilyGivenFirst) {
  FontFileEntry e;
  ASSERT_TRUE(ReadFontFileEntry(Corpus() + "/mac-first.ttf", &e));
  EXPECT_EQ(e.family, "Seed Sans");
  EXPECT_TRUE(e.bold);
  EXPECT_TRUE(e.italic);
  ASSERT_TRUE(ReadFontFileEntry(Corpus() + "/mac-only.ttf", &e));
  EXPECT_EQ(e.family, "Mac Family");
  EXPECT_FALSE(e.bold);
}

TEST(TrueTypeNames, EveryFileOfTheDamagedCorpusIsReadOrSkipped) {
  // file -> the family it gives, "" when skipped
  const std::map<std::string, std::string> expected = {
      {"good.ttf", "Seed Sans"},        {"mac-first.ttf", "Seed Sans"},   {"mac-only.ttf", "Mac Family"},
      {"truncated-head.ttf", ""},       {"truncated-tables.ttf", ""},     {"truncated-names.ttf", ""},
      {"wrong-version.ttf", ""},        {"no-name-table.ttf", ""},        {"many-tables.ttf", ""},
      {"long-family.ttf", ""},          {"odd-length.ttf", "A"},          {"empty-family.ttf", ""},
      {"zero-bytes.ttf", ""},           {"name-offset-beyond.ttf", ""},   {"huge-count.ttf", ""},
      {"string-beyond.ttf", ""},        {"storage-beyond.ttf", ""},
  };
  std::vector<std::string> paths, known;
  for (const auto& entry : std::filesystem::directory_iterator(Corpus())) paths.push_back(entry.path().string());
  std::sort(paths.begin(), paths.end());
  ASSERT_GE(paths.size(), expected.size());
  for (const auto& path : paths) {
    const std::string name = std::filesystem::path(path).filename().string();
    SCOPED_TRACE(name);
    FontFileEntry e;
    const bool read = ReadFontFileEntry(path, &e);
    const auto want = expected.find(name);
    if (want == expected.end()) continue;  // a find of the fuzzer: no fault is all it must show
    EXPECT_EQ(read ? e.family : "", want->second);
    known.push_back(path);
  }
  // the list takes the readable ones only
  ListHolder h{CreateFontFileListFrom(known)};
  EXPECT_EQ(FontFileCount(h.list), 4);
}

TEST(TrueTypeNames, AFamilyIsCutTo149CharactersAndOneOf200BytesRefused) {
  auto be16 = [](int v) { return std::string{char(v >> 8), char(v & 0xFF)}; };
  auto be32 = [&](std::uint32_t v) { return be16(int(v >> 16)) + be16(int(v & 0xFFFF)); };
  // a Macintosh Roman family record of `bytes` letters
  auto face = [&](int bytes) {
    const std::string table =
        be16(0) + be16(1) + be16(18) + be16(1) + be16(0) + be16(0) + be16(1) + be16(bytes) + be16(0) +
        std::string(std::size_t(bytes), 'N');
    return be32(0x00010000) + be16(1) + be16(16) + be16(0) + be16(0) + "name" + be32(0) + be32(28) +
           be32(std::uint32_t(table.size())) + table;
  };
  auto read = [](const std::string& file) {
    return ReadTrueTypeFaceNames(
        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(file.data()), file.size()));
  };
  const auto names = read(face(199));
  ASSERT_TRUE(names);
  EXPECT_EQ(names->family, std::string(149, 'N'));
  EXPECT_EQ(names->style, "");
  EXPECT_FALSE(read(face(200)));
}

}  // namespace

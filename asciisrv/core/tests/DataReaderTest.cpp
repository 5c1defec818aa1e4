// Data files read into records: fixtures written by Python in every encoding and line end,
// with Python's own decoding and csv splitting as the reference; the line and value rules
// case by case.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "asciisrv/core/DataReader.h"
#include "asciisrv/core/KeyTable.h"
#include "asciisrv/core/RecordSplit.h"
#include "asciisrv/core/RecordTable.h"
#include "asciisrv/core/tests/AsciiTestSupport.h"
#include "platform/text/Codepage.h"

using namespace asciisrv;
using asciitest::U8;

namespace {

std::vector<std::vector<std::string>> Records(const std::vector<std::u16string>& lines, char16_t sep) {
  std::vector<std::vector<std::string>> out;
  for (const std::u16string& l : lines) {
    std::vector<std::string> r;
    for (const std::u16string& v : SplitRecord(l, sep, false)) r.push_back(U8(v));
    out.push_back(r);
  }
  return out;
}

std::vector<std::string> Lines(std::string_view bytes, CharEncoding encoding = CharEncoding::Ansi,
                               const ReadLimits& limits = {}) {
  std::vector<std::string> out;
  for (const std::u16string& l : ReadDataLines(bytes, encoding, 0, limits).lines) out.push_back(U8(l));
  return out;
}

}  // namespace

TEST(DataReader, EveryEncodingGivesTheRecordsPythonReads) {
  testsupport::TempFolder dir;
  int status = -1;
  const std::string out =
      asciitest::RunPython("make_data_files.py", testsupport::ShellQuote(dir.path().string()), &status);
  ASSERT_EQ(status, 0) << out;
  std::ifstream manifest(dir / "manifest.txt");
  int fixtures = 0;
  for (std::string line; std::getline(manifest, line);) {
    std::istringstream fields(line);
    std::string file;
    int encoding = 0, page = 0, sep = 0;
    fields >> file >> encoding >> page >> sep;
    SCOPED_TRACE(file);
    const DataFileLines lines = ReadDataFile(dir / file, static_cast<CharEncoding>(encoding), page);
    ASSERT_TRUE(lines.ok()) << DescribeReadFault(lines, dir / file);
    EXPECT_EQ(Records(lines.lines, static_cast<char16_t>(sep)),
              asciitest::PythonRecords(testsupport::ReadAll(dir / (file + ".ref"))));
    // no byte-order mark reaches the first value
    ASSERT_FALSE(lines.lines.empty());
    EXPECT_NE(lines.lines[0][0], u'\uFEFF');
    ++fixtures;
  }
  EXPECT_GE(fixtures, 18);
}

TEST(DataReader, LinesEndAtCrLfLfOrCrAlone) {
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<std::string> lines;
  } cases[] = {
      {"CR LF", "a;1\r\nb;2\r\n", {"a;1", "b;2"}},
      {"LF", "a;1\nb;2\n", {"a;1", "b;2"}},
      {"CR", "a;1\rb;2\r", {"a;1", "b;2"}},
      {"a CR not followed by LF ends the line", "a\rxb\r\n", {"a", "xb"}},
      {"LF CR is two line ends", "a\n\rb", {"a", "b"}},
      {"empty lines are no records", "\r\n\r\na\n\n\r\rb", {"a", "b"}},
      {"no line end at the end", "a\r\nlast", {"a", "last"}},
      {"only line ends", "\r\n\n\r", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Lines(c.bytes), c.lines) << c.what;
}

TEST(DataReader, ByteOrderMarksAndOddBytes) {
  struct Case {
    const char* what;
    std::string bytes;
    CharEncoding encoding;
    std::vector<std::string> lines;
  } cases[] = {
      {"UTF-8 mark dropped", "\xEF\xBB\xBFName;x\n", CharEncoding::Utf8, {"Name;x"}},
      {"only one mark dropped", "\xEF\xBB\xBF\xEF\xBB\xBFN\n", CharEncoding::Utf8, {"\xEF\xBB\xBFN"}},
      {"UTF-16 mark dropped", std::string("\xFF\xFEN\0;\0x\0\n\0", 10), CharEncoding::Utf16Le, {"N;x"}},
      {"a last single byte of UTF-16 is dropped", std::string("a\0b\0c", 5), CharEncoding::Utf16Le, {"ab"}},
      {"a line of only a mark is no record", "\xEF\xBB\xBF\r\nA\r\n", CharEncoding::Utf8, {"A"}},
      {"ANSI keeps the bytes as code page text", "\xE9t\xE9\n", CharEncoding::Ansi, {"été"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Lines(c.bytes, c.encoding), c.lines) << c.what;
}

TEST(DataReader, ALineOverTheLimitFailsTheFileNamingTheLine) {
  ReadLimits limits;
  limits.maxLineChars = 10;
  const std::string bytes = "short\r\n\r\n0123456789\r\n0123456789X\r\nafter\r\n";
  const DataFileLines r = ReadDataLines(bytes, CharEncoding::Ansi, 0, limits);
  EXPECT_EQ(r.fault, ReadFault::LineTooLong);
  EXPECT_EQ(r.faultLine, 4u);
  EXPECT_TRUE(r.lines.empty());
  EXPECT_NE(DescribeReadFault(r, "in.txt").find("line 4"), std::string::npos);

  // the default limit in UTF-16: 32767 characters pass, one more does not
  std::string ok, over;
  for (int i = 0; i < 32767; ++i) ok += std::string("x\0", 2);
  over = ok + std::string("y\0", 2);
  EXPECT_TRUE(ReadDataLines(ok, CharEncoding::Utf16Le, 0).ok());
  EXPECT_EQ(ReadDataLines(over, CharEncoding::Utf16Le, 0).fault, ReadFault::LineTooLong);
}

TEST(DataReader, EmptyMissingAndTooLargeFiles) {
  testsupport::TempFolder dir;
  EXPECT_EQ(ReadDataFile(dir.Write("empty.txt", ""), CharEncoding::Ansi, 0).fault, ReadFault::Empty);
  EXPECT_EQ(ReadDataFile(dir / "missing.txt", CharEncoding::Ansi, 0).fault, ReadFault::NotFound);
  ReadLimits limits;
  limits.maxFileBytes = 8;
  const DataFileLines big = ReadDataFile(dir.Write("big.txt", "0123456789\n"), CharEncoding::Ansi, 0, limits);
  EXPECT_EQ(big.fault, ReadFault::TooLarge);
  EXPECT_EQ(big.fileBytes, 11u);
  // the program settings give the maximum, in megabytes
  const auto settings = dir.Write("asciisrv.ini", "[Options]\nMaxDataFileSize=2\n");
  ServerSetup s;
  TableReadSetupData(s, ProgramSettingsKeys(), asciitest::W(settings));
  EXPECT_EQ(ReadLimitsOf(s).maxFileBytes, 2u << 20);
  EXPECT_EQ(ReadLimitsOf(ServerSetup{}).maxFileBytes, 256u << 20);
  EXPECT_EQ(ReadDataFile(dir.Write("page.txt", "a\n"), CharEncoding::CodePage, 4242).fault, ReadFault::UnknownCodePage);
}

TEST(DataReader, TheFirstMatchingFileOfTheFolderIsRead) {
  testsupport::TempFolder dir;
  dir.Write("B.TXT", "second\n");
  dir.Write("a.txt", "first\n");
  dir.Write("c.csv", "other\n");
  DataFileSetup s;
  s.dataDir = asciitest::W(dir.path());
  s.dataFile = u"*.txt";
  std::filesystem::path path;
  const DataFileLines r = ReadSetupDataFile(s, &path);
  EXPECT_EQ(path.filename(), "B.TXT");  // name order: upper case first
  ASSERT_EQ(r.lines.size(), 1u);
  EXPECT_EQ(r.lines[0], u"second");
  s.dataFile = u"none*.dat";
  EXPECT_EQ(ReadSetupDataFile(s, &path).fault, ReadFault::NotFound);
  EXPECT_TRUE(path.empty());
  s.dataFile = u"../x.txt";
  EXPECT_TRUE(FindDataFile(s).empty());
}

TEST(RecordSplit, SeparatorAndQuoteRules) {
  struct Case {
    const char16_t* line;
    char16_t sep;
    bool quoteIsNormal;
    std::vector<std::u16string> values;
  } cases[] = {
      {u"a;b;c", u';', false, {u"a", u"b", u"c"}},
      {u"\"x;y\";z", u';', false, {u"x;y", u"z"}},
      {u"\"x\"   ;z", u';', false, {u"x", u"z"}},  // blanks after the closing quote
      {u"  \"x\";z", u';', false, {u"x", u"z"}},   // blanks before the opening quote
      {u"  x;z", u';', false, {u"  x", u"z"}},     // an unquoted value keeps its blanks
      {u"a;b;", u';', false, {u"a", u"b", u""}},
      {u"\"a\";", u';', false, {u"a", u""}},
      {u";", u';', false, {u"", u""}},
      {u"\"say \\\"hi\\\"\";2", u';', false, {u"say \"hi\"", u"2"}},
      {u"\"t\\tn\\nr\\rb\\\\x\\x41\\q\"", u';', false, {u"t\tn\nr\rb\\xA\\q"}},
      {u"\"a\"\";b", u';', false, {u"a", u"b"}},  // a quote right after the closing one
      {u"\"a\"b;c", u';', false, {u"a", u"b", u"c"}},
      {u"\"open;end", u';', false, {u"open;end"}},
      {u"\"x;y\";z", u';', true, {u"\"x", u"y\"", u"z"}},
      {u"a;b;", u';', true, {u"a", u"b", u""}},
      {u"a;b", 0, false, {u"a;b"}},
      {u"a\tb", u'\t', false, {u"a", u"b"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SplitRecord(c.line, c.sep, c.quoteIsNormal), c.values)
        << U8(c.line) << " quote normal " << c.quoteIsNormal;
}

TEST(RecordSplit, FixedLengths) {
  struct Case {
    std::vector<std::uint16_t> lengths;
    const char16_t* line;
    std::vector<std::u16string> values;
  } cases[] = {
      {{3, 2, 4}, u"ABCDEFG", {u"ABC", u"DE", u"FG"}},
      {{3, 2, 4}, u"AB", {u"AB", u"", u""}},
      {{3, 2, 4}, u"ABCDEFGHIJKL", {u"ABC", u"DE", u"FGHI"}},
      {{2, 0, 2}, u"ABCD", {u"AB", u"", u"CD"}},
      {{}, u"ABC", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(SplitFixedLengthRecord(c.lengths, c.line), c.values) << U8(c.line);
}

TEST(RecordTable, ColumnsPerDataFieldOnlyWhenTheSetUpCutsRecords) {
  auto setup = [](bool fixed, char16_t sep, std::vector<int> lengths) {
    DataFileSetup s;
    s.fixedFieldLength = fixed;
    s.separator = sep;
    for (std::size_t i = 0; i < lengths.size(); ++i)
      s.fields.push_back({.name = std::u16string(1, static_cast<char16_t>(u'A' + i)), .length = lengths[i]});
    s.dataFieldCount = static_cast<int>(lengths.size());
    s.fields.push_back({.name = u"Sum", .kind = FieldKind::Composite, .command = u"%{A}"});
    return s;
  };
  const std::vector<std::u16string> lines = {u"ab;cd;e", u"xyz"};
  struct Case {
    const char* what;
    DataFileSetup s;
    std::vector<std::u16string> columns;
    std::vector<std::vector<std::u16string>> rows;
  } cases[] = {
      {"separator", setup(false, u';', {0, 0}), {u"A", u"B"}, {{u"ab", u"cd", u"e"}, {u"xyz"}}},
      {"fixed lengths", setup(true, u';', {1, 3}), {u"A", u"B"}, {{u"a", u"b;c"}, {u"x", u"yz"}}},
      {"a length of 0 shows whole lines", setup(true, u';', {1, 0}), {}, {{u"ab;cd;e"}, {u"xyz"}}},
      {"no separator shows whole lines", setup(false, 0, {1}), {}, {{u"ab;cd;e"}, {u"xyz"}}},
      {"no data fields shows whole lines", setup(false, u';', {}), {}, {{u"ab;cd;e"}, {u"xyz"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const RecordTable t = BuildRecordTable(c.s, lines);
    EXPECT_EQ(t.columns, c.columns);
    EXPECT_EQ(t.wholeLines, c.columns.empty());
    EXPECT_EQ(t.rows, c.rows);
    EXPECT_EQ(t.lineOfRow, (std::vector<std::size_t>{0, 1}));
  }
  EXPECT_TRUE(BuildRecordTable(setup(false, u';', {1}), {}).rows.empty());
}

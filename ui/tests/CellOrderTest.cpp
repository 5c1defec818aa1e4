// The comparison kinds of the list controls: a table of pairs, then 10,000 generated cells
// per order sorted by the lists' stable sort and by GNU sort (dates read by GNU date), and
// random mixed columns that must come out as a consistent order.
#include <gtest/gtest.h>

#include <QLocale>
#include <QString>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "testsupport/TempFolder.h"
#include "ui/list/CellOrder.h"
#include "ui/list/RowSort.h"

namespace cellordertest {

using ui::CellOrder;
using ui::ListFamily;

// CompareCells is checked here only for its sign, so results are reduced to -1, 0 or 1; that also
// lets one expected value be negated for the swapped pair.
int Sign(int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

// Each row fills the line field from __LINE__, which the failure trace prints, so a failing pair
// can be found in the table.
struct PairCase {
  int line;
  ListFamily family;
  int kind;
  const char* a;
  const char* b;
  int want;  // sign of the comparison of a against b
};

// Each pair is listed one way round, because the test also compares it swapped. The same kind
// number can mean different orders in the two families: kind 3 puts "a" after "B" for Grid but
// before it for Auto. Kind 99 shows what a number outside the known kinds falls back to in each
// family.
const PairCase kPairs[] = {
    {__LINE__, ListFamily::Grid, 0, "b", "a", 0},
    {__LINE__, ListFamily::Grid, 1, "9223372036854775807", "-9223372036854775808", 1},  // no subtraction
    {__LINE__, ListFamily::Grid, 1, "12abc", "12", 0},
    {__LINE__, ListFamily::Grid, 1, "  -5", "3", -1},
    {__LINE__, ListFamily::Grid, 1, "x", "0", 0},
    {__LINE__, ListFamily::Grid, 2, "1.2", "1.7", -1},
    {__LINE__, ListFamily::Grid, 2, "1e3", "999.5", 1},
    {__LINE__, ListFamily::Grid, 3, "a", "B", 1},  // code units: 'B' is 0x42
    {__LINE__, ListFamily::Grid, 4, "9", "10", -1},
    {__LINE__, ListFamily::Grid, 4, "10a", "9a", -1},  // not whole integers: text
    {__LINE__, ListFamily::Grid, 4, "10a", "9", 1},    // a whole integer goes before any other text
    {__LINE__, ListFamily::Grid, 4, "0", "5", -1},
    {__LINE__, ListFamily::Grid, 4, "007", "7", 1},
    {__LINE__, ListFamily::Grid, 5, "abc", "ABC", 0},
    {__LINE__, ListFamily::Grid, 6, "Abc", "abd", -1},
    {__LINE__, ListFamily::Grid, 6, "10", "9", 1},
    {__LINE__, ListFamily::Grid, 7, "12/31/2023 10:15:30 PM", "2023-12-31 22:15:30", 0},
    {__LINE__, ListFamily::Grid, 7, "no date", "1/1/2000", 1},
    {__LINE__, ListFamily::Grid, 7, "1/1/2000", "no date", -1},
    {__LINE__, ListFamily::Grid, 7, "1/1/2000", "12/31/1999 11:59:59 PM", 1},
    {__LINE__, ListFamily::Grid, 99, "a", "B", 1},
    {__LINE__, ListFamily::Auto, 3, "a", "B", -1},
    {__LINE__, ListFamily::Auto, 8, "", "3", -1},
    {__LINE__, ListFamily::Auto, 8, "", "0", 0},   // an empty cell is the number 0
    {__LINE__, ListFamily::Auto, 8, "12.5", "12", 0},  // 12.5 sorts as 12
    {__LINE__, ListFamily::Auto, 8, "99", "abc", -1},
    {__LINE__, ListFamily::Auto, 8, "abc", "ABD", -1},
    {__LINE__, ListFamily::Auto, 99, "a", "B", -1},
};

class CellOrderTest : public testing::Test {
 protected:
  // The date cells are written month first and with AM/PM, so the default locale is pinned to US
  // English to keep the results independent of the machine's settings.
  void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
  void TearDown() override { QLocale::setDefault(QLocale::system()); }
};

TEST_F(CellOrderTest, PairsOfCells) {
  for (const PairCase& c : kPairs) {
    SCOPED_TRACE(testing::Message() << "line " << c.line << ": " << c.a << " | " << c.b);
    const CellOrder order = ui::OrderOfKind(c.family, c.kind);
    EXPECT_EQ(Sign(ui::CompareCells(order, QString::fromUtf8(c.a), QString::fromUtf8(c.b))), c.want);
    // The swapped comparison must give the opposite sign, and a pair expected to be equal must be
    // equal both ways. A comparator that breaks this could not be used for sorting.
    EXPECT_EQ(Sign(ui::CompareCells(order, QString::fromUtf8(c.b), QString::fromUtf8(c.a))), -c.want);
  }
}

TEST_F(CellOrderTest, UncheckedBeforeChecked) {
  // The texts are chosen against the flags: "x" is the unchecked cell and "a" the checked one, so
  // a comparison that looked at the text would give the opposite answer.
  const auto no = ui::MakeCellKey(CellOrder::Checked, "x", false), yes = ui::MakeCellKey(CellOrder::Checked, "a", true);
  EXPECT_LT(ui::CompareCellKeys(CellOrder::Checked, no, yes), 0);
  EXPECT_EQ(ui::OrderOfKind(ListFamily::Auto, 9), CellOrder::Checked);
}

// ---- generated columns against GNU sort

std::mt19937& Rng() {
  // The seed is fixed, so a run can be repeated. The generator is shared by the tests of the
  // process, so each draw shifts the data that follows: running one test alone, or adding a Pick
  // call, changes the cells later code gets. The standard leaves the algorithm of
  // uniform_int_distribution open, so another library may also produce other cells.
  static std::mt19937 rng(20261217);
  return rng;
}
// Gives 0 to n - 1. n must be at least 1, since the distribution requires its lower bound not to
// exceed its upper one.
int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(Rng()); }

// A word of up to maxLen symbols of the alphabet; "\xc3\xa9" and "\xd0\xb6" count as one each.
std::string Word(const std::string& alphabet, int maxLen) {
  std::vector<std::string> symbols;
  for (std::size_t i = 0; i < alphabet.size();) {
    // A lead byte of 0xC0 or more is taken to start a two-byte UTF-8 symbol. The alphabet may
    // therefore hold ASCII and two-byte symbols only; a longer one would be cut into pieces that
    // are not valid UTF-8.
    const std::size_t len = static_cast<unsigned char>(alphabet[i]) >= 0xC0 ? 2 : 1;
    symbols.push_back(alphabet.substr(i, len));
    i += len;
  }
  std::string s;
  // The length is drawn once, from 0 to maxLen, so empty cells occur too.
  for (int n = Pick(maxLen + 1); n > 0; --n) s += symbols[std::size_t(Pick(int(symbols.size())))];
  return s;
}

// Contains no tab and no newline, and must stay so: the tab separates the cell from its row index
// in the input for sort, and the newline ends a row.
const std::string kLetters = "abcdefgxyzABCDEFGXYZ0123456789 -.";

std::string IntegerText() { return std::to_string(Pick(2000001) - 1000000); }

std::vector<std::string> Generate(CellOrder order, int n) {
  std::vector<std::string> out;
  for (int i = 0; i < n; ++i) {
    switch (order) {
      case CellOrder::Integer: {
        static const char* kTails[] = {"", "", "abc", " x", "-9"};
        // One cell in four starts with a blank and three in five get a tail. A cell such as "12-9"
        // must count as 12, which is also where sort -n stops reading.
        out.push_back((Pick(4) ? "" : " ") + IntegerText() + kTails[Pick(5)]);
        if (Pick(50) == 0) out.back() = Word("abcxyz", 4);  // no number: 0
        break;
      }
      case CellOrder::Real: {
        char buf[64];
        // Dividing by 977 gives fractions between about -1023.5 and 1023.5, written either plainly
        // or with an exponent, so both notations meet in one column.
        std::snprintf(buf, sizeof buf, Pick(2) ? "%.3f" : "%.4e", (Pick(2000001) - 1000000) / 977.0);
        out.push_back(buf);
        break;
      }
      case CellOrder::Text:
        // The added punctuation lies before, between and after the ASCII letter ranges, so a
        // comparison that folds case would be noticed. For these symbols the byte order of UTF-8
        // agrees with the order of UTF-16 code units, which is why sort in the C locale can serve
        // as the reference.
        out.push_back(Word(kLetters + "[_]`~!" + "\xc3\xa9\xd0\xb6", 6));  // é and ж as they come
        break;
      case CellOrder::TextNoCase:
        // In the C locale sort -f folds ASCII letters only, so the accented letter appears in
        // lower case alone. Characters such as "_" are left out, because their place relative to
        // letters depends on whether folding goes to upper or lower case.
        out.push_back(Word(kLetters, 6) + (Pick(10) ? "" : "\xc3\xa9"));
        break;
      case CellOrder::IntegerOrText:
      case CellOrder::IntegerOrTextNoCase: {
        const int k = Pick(6);
        // Kind 3 replaces the first character of an integer by a zero: "1234" becomes "0234" and
        // "-56" becomes "056", which must sort as text, while "7" becomes a plain "0" and stays a
        // number.
        out.push_back(k == 0 ? "0" : k <= 2 ? IntegerText() : k == 3 ? "0" + IntegerText().substr(1) : Word(kLetters, 5));
        break;
      }
      case CellOrder::NumbersFirst: {
        const int k = Pick(5);
        // The words can also consist of digits and points alone, such as "1" or ".1", and then
        // belong to the numbers; "-1" belongs to the texts because of its minus.
        out.push_back(k == 0 ? "" : k <= 2 ? std::to_string(Pick(100000)) + (Pick(2) ? "." + std::to_string(Pick(100)) : "")
                                          : Word("abcXYZ .-1", 5));
        break;
      }
      case CellOrder::Checked:
        out.push_back(Pick(2) ? "1" : "0");
        break;
      default:
        out.push_back(Word(kLetters, 4));
    }
  }
  return out;
}

// Lines "text<TAB>index" of the rows for which `keep` holds.
std::string Lines(const std::vector<std::string>& cells, const std::function<bool(const std::string&)>& keep,
                  const std::string& suffix = "") {
  std::string s;
  // The index written is the position in the whole column, not among the kept rows, so the results
  // of two partial sorts can be joined and still name the right rows.
  for (std::size_t i = 0; i < cells.size(); ++i)
    if (keep(cells[i])) s += cells[i] + suffix + "\t" + std::to_string(i) + "\n";
  return s;
}

// Fields are counted from 1 and split at tabs: for "abc<TAB>17" field 2 gives 17. A field that
// does not start with a number makes std::stoi throw.
std::vector<int> Indexes(const std::string& output, int field) {
  std::vector<int> v;
  std::istringstream in(output);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream parts(line);
    std::string f;
    for (int i = 0; i < field; ++i) std::getline(parts, f, '\t');
    v.push_back(std::stoi(f));
  }
  return v;
}

// The row indexes in the order `sort <options>` gives the lines (stable, C locale).
std::vector<int> GnuSort(const testsupport::TempFolder& dir, const std::string& lines, const std::string& options) {
  const auto file = dir.Write("cells.txt", lines);
  int status = -1;
  const std::string out = testsupport::RunCommand(
      "LC_ALL=C sort -s " + options + " " + testsupport::ShellQuote(file.string()), &status);
  // A fatal assertion cannot be used in a function that returns a value, so a failed command is
  // recorded here and whatever was read is still returned.
  EXPECT_EQ(status, 0);
  return Indexes(out, 2);
}

std::vector<int> Concat(std::vector<int> a, const std::vector<int>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// 0, or an optional minus and digits without a leading zero (the generated ones are short)
bool WholeInteger(const std::string& s) {
  // "0" and "-12" pass; "", "-", "007" and "-0" do not. The size check comes before s[start] is
  // looked at, so a lone minus is refused there.
  const std::size_t start = !s.empty() && s[0] == '-' ? 1 : 0;
  if (s.size() == start || s.find_first_not_of("0123456789", start) != std::string::npos) return false;
  return s == "0" || s[start] != '0';
}
// An empty cell passes, since nothing in it is outside the set; it counts as the number 0. "1.2.3"
// passes as well.
bool DigitsAndPoints(const std::string& s) { return s.find_first_not_of("0123456789.") == std::string::npos; }

std::vector<int> Reference(CellOrder order, const std::vector<std::string>& cells, const testsupport::TempFolder& dir) {
  const auto all = [](const std::string&) { return true; };
  // The key ends with the first field, so the row index does not take part in the comparison.
  // Together with sort's -s option this leaves equal cells in row order.
  const std::string key = "-t '\t' -k1,1";
  switch (order) {
    case CellOrder::Equal:
      // The rows have two fields, so the third is empty in each of them; all keys are equal and
      // the stable sort returns the input order.
      return GnuSort(dir, Lines(cells, all), "-t '\t' -k3,3");
    case CellOrder::Integer:
    case CellOrder::Checked:
      return GnuSort(dir, Lines(cells, all), key + "n");
    case CellOrder::Real:
      // The g option reads exponents; with n, "1.5000e+02" would count as 1.5.
      return GnuSort(dir, Lines(cells, all), key + "g");
    case CellOrder::Text:
      return GnuSort(dir, Lines(cells, all), key);
    case CellOrder::TextNoCase:
      return GnuSort(dir, Lines(cells, all), key + "f");
    case CellOrder::IntegerOrText:
    case CellOrder::IntegerOrTextNoCase: {
      const auto ints = GnuSort(dir, Lines(cells, WholeInteger), key + "n");
      const auto texts = GnuSort(dir, Lines(cells, [](const std::string& s) { return !WholeInteger(s); }),
                                 key + (order == CellOrder::IntegerOrTextNoCase ? "f" : ""));
      return Concat(ints, texts);
    }
    // Cell "12.5" in row 3 is written as "12.5.<TAB>3" and sorted by its first field, 12, so it
    // ties with "12" and keeps its row order. The index still follows the tab, so it is read back
    // as usual.
    case CellOrder::NumbersFirst: {
      // a point appended, so that the first field before a point is the integer part (empty: 0)
      const auto numbers = GnuSort(dir, Lines(cells, DigitsAndPoints, "."), "-t . -k1,1n");
      const auto texts = GnuSort(dir, Lines(cells, [](const std::string& s) { return !DigitsAndPoints(s); }), key + "f");
      return Concat(numbers, texts);
    }
    default:
      // An order without a reference gives an empty result, which the size check in the calling
      // test turns into a failure.
      return {};
  }
}

// Returns the row indexes in sorted order, the same form GnuSort gives, so the two vectors can be
// compared directly. The lambdas refer to the caller's cells without copying them, and the column
// argument is ignored because there is just column 0.
std::vector<int> OurOrder(CellOrder order, const std::vector<std::string>& cells, int direction = 1) {
  ui::RowSource rows;
  rows.text = [&](int r, int) { return QString::fromStdString(cells[std::size_t(r)]); };
  rows.checked = [&](int r) { return cells[std::size_t(r)] == "1"; };
  return ui::SortRowOrder(int(cells.size()), {{0, order, direction}}, rows);
}

constexpr int kGenerated = 10000;

TEST_F(CellOrderTest, GeneratedColumnsFollowGnuSort) {
  testsupport::TempFolder dir;
  for (CellOrder order : {CellOrder::Equal, CellOrder::Integer, CellOrder::Real, CellOrder::Text,
                          CellOrder::IntegerOrText, CellOrder::TextNoCase, CellOrder::IntegerOrTextNoCase,
                          CellOrder::NumbersFirst, CellOrder::Checked}) {
    SCOPED_TRACE(int(order));
    const auto cells = Generate(order, kGenerated);
    const auto want = Reference(order, cells, dir);
    ASSERT_EQ(want.size(), cells.size());
    EXPECT_EQ(OurOrder(order, cells), want);
  }
}

TEST_F(CellOrderTest, DescendingKeepsEqualRowsInOrder) {
  testsupport::TempFolder dir;
  const auto cells = Generate(CellOrder::Integer, kGenerated);
  const auto all = [](const std::string&) { return true; };
  // With -s, reversing the key does not reverse rows with equal keys. About 200 of the cells have
  // no number and count as 0, so a descending sort made by turning an ascending result round would
  // fail here.
  EXPECT_EQ(OurOrder(CellOrder::Integer, cells, -1), GnuSort(dir, Lines(cells, all), "-t '\t' -k1,1nr"));
}

// Dates as a US English user types them, read back by GNU date as seconds (no time zone).
TEST_F(CellOrderTest, GeneratedDatesFollowGnuDate) {
  testsupport::TempFolder dir;
  static const char* kMonths[] = {"January", "February", "March", "April", "May", "June", "July",
                                  "August", "September", "October", "November", "December"};
  std::vector<std::string> cells;
  for (int i = 0; i < kGenerated; ++i) {
    // Days stop at 28 so that each month and year gives a valid date. Years run from 1950 to 2039,
    // so the seconds can be negative.
    const int y = 1950 + Pick(90), mo = 1 + Pick(12), d = 1 + Pick(28), h = Pick(24), mi = Pick(60), s = Pick(60);
    char buf[80];
    switch (Pick(5)) {
      case 0:
        // Hour 0 is written as 12 AM, hour 12 as 12 PM and hour 13 as 1 PM.
        std::snprintf(buf, sizeof buf, "%d/%d/%d %d:%02d:%02d %s", mo, d, y, h % 12 == 0 ? 12 : h % 12, mi, s,
                      h < 12 ? "AM" : "PM");
        break;
      case 1:
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", y, mo, d, h, mi, s);
        break;
      case 2:
        std::snprintf(buf, sizeof buf, "%d/%d/%d %d:%02d", mo, d, y, h, mi);
        break;
      case 3:
        std::snprintf(buf, sizeof buf, "%d/%d/%d", mo, d, y);
        break;
      default:
        std::snprintf(buf, sizeof buf, "%s %d, %d", kMonths[mo - 1], d, y);
    }
    cells.push_back(buf);
  }
  std::string text;
  for (const auto& c : cells) text += c + "\n";
  const auto file = dir.Write("dates.txt", text);
  int status = -1;
  // GNU date prints one result for each input row, in order, so the position of a result is the
  // row index. It exits with an error if a row cannot be read, which the status check catches. UTC
  // avoids hours that are skipped or repeated by daylight saving time.
  const std::string seconds =
      testsupport::RunCommand("TZ=UTC date -f " + testsupport::ShellQuote(file.string()) + " +%s", &status);
  ASSERT_EQ(status, 0);
  std::istringstream in(seconds);
  std::string lines, line;
  for (int i = 0; std::getline(in, line); ++i) lines += line + "\t" + std::to_string(i) + "\n";
  const auto want = GnuSort(dir, lines, "-t '\t' -k1,1n");
  ASSERT_EQ(want.size(), cells.size());
  EXPECT_EQ(OurOrder(CellOrder::Date, cells), want);
  // unreadable dates go last, in their order, whichever way the column is sorted
  cells.insert(cells.begin() + 10, "not a date");
  // This insertion at the front moves the earlier one from row 10 to row 11, hence the expected
  // rows 0 and 11. There is no month 31, so this cell is as unreadable as the other.
  cells.insert(cells.begin(), "31/31/2020");
  // The two unreadable cells take the last two places ascending and the first two descending. Row
  // 0 stays ahead of row 11 both times, because they compare as equal.
  auto asc = OurOrder(CellOrder::Date, cells), desc = OurOrder(CellOrder::Date, cells, -1);
  EXPECT_EQ(std::vector<int>(asc.end() - 2, asc.end()), (std::vector<int>{0, 11}));
  EXPECT_EQ(std::vector<int>(desc.begin(), desc.begin() + 2), (std::vector<int>{0, 11}));
}

// Mixed columns under every kind: the sort must see a consistent order (no sanitizer fault),
// the result must be a permutation, and every neighbour pair in order.
TEST_F(CellOrderTest, RandomMixedColumnsSortConsistently) {
  std::vector<std::string> pool;
  for (CellOrder o : {CellOrder::Integer, CellOrder::Real, CellOrder::Text, CellOrder::IntegerOrText, CellOrder::NumbersFirst}) {
    auto g = Generate(o, 300);
    pool.insert(pool.end(), g.begin(), g.end());
  }
  // Values that upset careless comparisons: NaN is neither less than, equal to nor greater than a
  // number, and the long integers do not fit in 64 bits.
  for (const char* s : {"", "nan", "-nan", "inf", "-inf", "1/1/2000", "not a date", "99999999999999999999999",
                        "-99999999999999999999999", "0x1p3", "12:30 PM"})
    pool.push_back(s);
  for (ListFamily family : {ListFamily::Grid, ListFamily::Auto}) {
    for (int kind = 0; kind <= 11; ++kind) {
      SCOPED_TRACE(kind);
      const CellOrder order = ui::OrderOfKind(family, kind);
      std::vector<std::string> cells(2000);
      // 2,000 draws from a pool of 1,511 strings, so equal cells are certain to occur.
      for (auto& c : cells) c = pool[std::size_t(Pick(int(pool.size())))];
      auto got = OurOrder(order, cells);
      auto sorted = got;
      std::sort(sorted.begin(), sorted.end());
      // A doubled index would break the run 0, 1, 2 and so on. This is fatal because the indexes
      // are used to address cells just below.
      for (int i = 0; i < int(sorted.size()); ++i) ASSERT_EQ(sorted[std::size_t(i)], i);
      std::vector<ui::CellKey> keys;
      for (int r : got) keys.push_back(ui::MakeCellKey(order, QString::fromStdString(cells[std::size_t(r)]), cells[std::size_t(r)] == "1"));
      for (std::size_t i = 1; i < keys.size(); ++i) ASSERT_LE(ui::CompareCellKeys(order, keys[i - 1], keys[i]), 0) << i;
    }
  }
}

}  // namespace cellordertest

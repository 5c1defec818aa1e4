// The content of a label version: the property text split into LABEL, FIELDS,
// FIELDSEXTRA and BINARYDATA rows on save, and rebuilt from them on load.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <unordered_map>
#include <unordered_set>

#include "engine/label/files/DbFileIO.h"
#include "engine/label/files/DbFileSql.h"
#include "platform/text/Codepage.h"

using dbfile::Id;
using dbfile::Lit;
using dbfile::Num;

namespace {

constexpr std::size_t kMaxFormatName = 300;  // label keys are far shorter
constexpr std::size_t kMaxTypeName = 50;
constexpr std::size_t kMaxExtraName = 200;
constexpr int kMaxKindChars = 200;
constexpr int kRowsPerInsert = 200;
constexpr std::size_t kMaxParameters = 999;  // what older builds of the library take in one statement

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// One property line of a field body: the name up to the first "=", from the line's
// first non-blank character, and the value to the end of the line.
struct BodyLine {
  std::string_view name;
  std::string_view value;
};

// A field body is scanned eight bytes a step: every line of a save passes here. A mask has
// the high bit of each byte that is one of the bytes looked for, the first byte lowest.
constexpr bool kWordScan = std::endian::native == std::endian::little;
constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full;
constexpr std::uint64_t kHigh = 0x8080808080808080ull;

std::uint64_t WordAt(const char* p) {
  std::uint64_t w;
  std::memcpy(&w, p, 8);
  return w;
}

// Exact for every byte (no borrow runs into the next one).
std::uint64_t BytesOf(std::uint64_t w, char c) {
  const std::uint64_t x = w ^ (0x0101010101010101ull * static_cast<unsigned char>(c));
  return ~(((x & kLow7) + kLow7) | x | kLow7);
}

std::size_t FirstByte(std::uint64_t mask) { return static_cast<std::size_t>(std::countr_zero(mask)) / 8; }

std::uint64_t LineEnds(std::uint64_t w) { return BytesOf(w, '\r') | BytesOf(w, '\n'); }

// The first byte from `at` that is no blank, or the end.
std::size_t SkipBodyBlanks(std::string_view body, std::size_t at) {
  if constexpr (kWordScan)
    for (; at + 8 <= body.size(); at += 8) {
      const std::uint64_t w = WordAt(body.data() + at);
      const std::uint64_t other = ~(BytesOf(w, ' ') | BytesOf(w, '\t') | LineEnds(w)) & kHigh;
      if (other) return at + FirstByte(other);
    }
  while (at < body.size() && IsBlank(body[at])) ++at;
  return at;
}

// The first "=", CR or LF from `at`, or the end.
std::size_t NameEnd(std::string_view body, std::size_t at) {
  if constexpr (kWordScan)
    for (; at + 8 <= body.size(); at += 8) {
      const std::uint64_t w = WordAt(body.data() + at);
      if (const std::uint64_t found = BytesOf(w, '=') | LineEnds(w)) return at + FirstByte(found);
    }
  while (at < body.size() && body[at] != '=' && !IsLineEnd(body[at])) ++at;
  return at;
}

// Where the line from `at` ends: its first CR or LF, whichever comes first. Short lines
// are read a word at a time; the rest of a long one (a picture's bytes) with memchr.
std::size_t LineEnd(std::string_view body, std::size_t at) {
  constexpr std::size_t kShort = 64;
  const std::size_t stop = std::min(body.size(), at + kShort);
  if constexpr (kWordScan)
    for (; at + 8 <= stop; at += 8)
      if (const std::uint64_t found = LineEnds(WordAt(body.data() + at))) return at + FirstByte(found);
  for (; at < stop; ++at)
    if (IsLineEnd(body[at])) return at;
  if (at == body.size()) return at;
  std::size_t end = std::min(body.find('\n', at), body.size());
  if (const void* cr = std::memchr(body.data() + at, '\r', end - at))
    end = static_cast<std::size_t>(static_cast<const char*>(cr) - body.data());
  return end;
}

// `expected`: about how many lines the body has (room is made for them at once).
std::vector<BodyLine> SplitBody(std::string_view body, std::size_t expected) {
  std::vector<BodyLine> lines;
  lines.reserve(expected);
  std::size_t i = 0;
  while (i < body.size()) {
    i = SkipBodyBlanks(body, i);
    if (i >= body.size()) break;
    // the name: up to the first "=" of the line
    const std::size_t start = i;
    i = NameEnd(body, i);
    if (i == body.size() || body[i] != '=') continue;  // no "=": the line carries no property
    const std::size_t end = LineEnd(body, i + 1);
    lines.push_back({body.substr(start, i - start), body.substr(i + 1, end - i - 1)});
    i = end;
  }
  return lines;
}

std::u16string Wide(std::string_view utf8) { return plat::Utf8ToUtf16(utf8); }
std::string Utf8(std::u16string_view wide) { return plat::Utf16ToUtf8(wide); }

// The common column names in UTF-8, as the lines of a field body give them.
const std::vector<std::string>& CommonNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> list;
    for (const auto& column : dbfile::CommonColumns()) list.push_back(Utf8(column.name));
    return list;
  }();
  return names;
}

// The common column a line's name fills, or -1: the names are sorted by their length, so
// that a line meets only the few names as long as its own.
int CommonColumnOf(std::string_view name) {
  using Bucket = std::vector<std::pair<std::string_view, int>>;
  static const std::vector<Bucket> byLength = [] {
    std::vector<Bucket> buckets;
    const auto& names = CommonNames();
    for (std::size_t c = 0; c < names.size(); ++c) {
      if (names[c].size() >= buckets.size()) buckets.resize(names[c].size() + 1);
      buckets[names[c].size()].emplace_back(names[c], static_cast<int>(c));
    }
    return buckets;
  }();
  if (name.size() >= byLength.size()) return -1;
  for (const auto& [common, column] : byLength[name.size()])
    if (common == name) return column;
  return -1;
}

// One field block of the property text: its type, its property lines, per common column
// the line that fills it (-1: none, the column keeps its default) and per line whether its
// name is a common column's (such a line never goes to FIELDSEXTRA).
struct FieldBlock {
  std::string_view type;
  std::vector<BodyLine> lines;
  std::vector<int> common;
  std::vector<bool> commonLine;
};

// The field blocks of the text, up to a block without "{" (then *broken is set).
std::vector<FieldBlock> SplitFieldBlocks(std::string_view t, bool* broken) {
  const auto& names = CommonNames();
  std::vector<FieldBlock> blocks;
  *broken = false;
  std::size_t i = 0;
  for (;;) {
    std::size_t head = t.find("FIELD(", i);
    if (head == std::string_view::npos) break;
    std::size_t typeStart = head + 6;
    std::size_t typeEnd = t.find(')', typeStart);
    if (typeEnd == std::string_view::npos) break;
    std::size_t open = t.find('{', typeEnd);
    if (open == std::string_view::npos) {
      *broken = true;
      break;
    }
    std::size_t close = t.find("}\r\n", open + 1);
    if (close == std::string_view::npos) break;  // a block that never closes is left out
    i = close + 3;
    std::string_view type = t.substr(typeStart, typeEnd - typeStart);
    if (type.size() >= kMaxTypeName) continue;
    FieldBlock block{type,
                     SplitBody(t.substr(open + 1, close - open - 1), blocks.empty() ? 16 : blocks.back().lines.size()),
                     std::vector<int>(names.size(), -1),
                     {}};
    block.commonLine.assign(block.lines.size(), false);
    for (std::size_t l = 0; l < block.lines.size(); ++l)
      if (const int c = CommonColumnOf(block.lines[l].name); c >= 0) {
        if (block.common[c] < 0) block.common[c] = static_cast<int>(l);
        block.commonLine[l] = true;
      }
    blocks.push_back(std::move(block));
  }
  return blocks;
}

// A line that hands over a byte block: "BITS" (any case) with a reference.
bool IsBlockLine(const BodyLine& line) {
  return EqualsNoCase(line.name, "BITS") && !line.value.empty() && line.value.front() == '<';
}

// The blocks the text hands over are the receiver's to free, stored or not.
void FreeBlocks(const std::vector<FieldBlock>& blocks) {
  for (const FieldBlock& block : blocks)
    for (const BodyLine& line : block.lines)
      if (IsBlockLine(line))
        if (plat::HGLOBAL data =
                proptext::TakeBlockReference(line.value, proptext::TextSource::kSameProcess, nullptr, nullptr))
          plat::GlobalFree(data);
}

// Rows of one INSERT gathered and run a batch at a time (up to kRowsPerInsert) through a
// statement of that many rows, parsed once (the library pays a statement's start and its journal per
// statement, not per row); the last few rows run one by one. Rows run in the order given.
// Texts that are no UTF-8 are stored with U+FFFD in place of the bad bytes, as a
// literal's would be; a column's type turns numbers given as text into integers. The
// statements are "INSERT OR FAIL": a failed row fails the whole save, whose transaction is
// rolled back, so the library need not keep each statement's own undo pages (the field
// tables' last pages, encrypted again for every statement).
class RowBatch {
 public:
  // `integer`: per column, whether the table gives it integer affinity (whole numbers then
  // go to the library as numbers; none when empty).
  RowBatch(CSql3If& db, std::string head, std::size_t columns, const std::vector<bool>& integer = {})
      : db_(db),
        head_(std::move(head)),
        columns_(columns),
        batchRows_(std::clamp<std::size_t>(kMaxParameters / columns, 1, kRowsPerInsert)),
        integer_(new bool[columns * batchRows_]()) {
    for (std::size_t p = 0; integer.size() == columns && p < columns * batchRows_; ++p)
      integer_[p] = integer[p % columns];
  }
  // One row's texts (`columns` of them); the texts need only last for the call. False
  // when a full batch failed.
  bool Add(const std::string_view* texts) {
    for (std::size_t c = 0; c < columns_; ++c) {
      std::string_view t = texts[c];
      if (!dbfile::IsAscii(t))
        t = owned_.emplace_back(dbfile::ValidUtf8(t));
      else if (!lasting_)
        t = owned_.emplace_back(t);
      values_.push_back(t);
    }
    return values_.size() < columns_ * batchRows_ || Flush();
  }
  // Texts handed to Add live until Flush: they need not be copied.
  void TextsLast() { lasting_ = true; }
  // Runs the rows gathered so far.
  bool Flush() {
    const std::size_t rows = values_.size() / columns_;
    bool ok = true;
    if (rows == batchRows_) {
      if (!full_) full_ = std::make_unique<CSql3If::Repeated>(db_, Statement(batchRows_));
      ok = full_->Run(values_.data(), values_.size(), integer_.get());
    } else if (rows > 0) {
      if (!single_) single_ = std::make_unique<CSql3If::Repeated>(db_, Statement(1));
      for (std::size_t r = 0; r < rows && ok; ++r)
        ok = single_->Run(values_.data() + r * columns_, columns_, integer_.get());
    }
    values_.clear();
    owned_.clear();
    return ok;
  }

 private:
  std::string Statement(std::size_t rows) const {
    std::string row = "(?";
    for (std::size_t c = 1; c < columns_; ++c) row += ", ?";
    row += ')';
    std::string statement = head_;
    for (std::size_t r = 0; r < rows; ++r) statement.append(r ? ", " : " VALUES ").append(row);
    return statement + ";";
  }
  CSql3If& db_;
  std::string head_;
  std::size_t columns_;
  std::size_t batchRows_;
  bool lasting_ = false;
  std::vector<std::string_view> values_;
  std::deque<std::string> owned_;  // copies the views point into: a deque never moves them
  std::unique_ptr<CSql3If::Repeated> full_, single_;
  std::unique_ptr<bool[]> integer_;  // per parameter of a full batch, row after row
};

// Per column of `names`, whether the table declares it of integer affinity (a type that
// holds "INT"); all false when the table's columns cannot be read.
std::vector<bool> IntegerColumns(CSql3If& db, const std::string& table, const std::vector<std::string_view>& names) {
  std::vector<bool> integer(names.size(), false);
  dbfile::Utf8Rows rows;
  if (!dbfile::QueryUtf8(db, "PRAGMA table_info(" + table + ");", rows) || rows.columns < 3) return integer;
  for (int r = 0; r < rows.count; ++r) {
    std::string type = rows.at(r, 2);
    std::transform(type.begin(), type.end(), type.begin(), [](unsigned char c) { return std::toupper(c); });
    if (type.find("INT") == std::string::npos) continue;
    for (std::size_t n = 0; n < names.size(); ++n)
      if (EqualsNoCase(names[n], rows.at(r, 1))) integer[n] = true;
  }
  return integer;
}

constexpr std::size_t kNoColumn = static_cast<std::size_t>(-1);

std::size_t CommonIndex(std::u16string_view name) {
  const auto& columns = dbfile::CommonColumns();
  for (std::size_t c = 0; c < columns.size(); ++c)
    if (columns[c].name == name) return c;
  return kNoColumn;
}

// A field number as the text gives it when it reads back from the column as the same text.
bool PlainNumber(std::string_view text, long long* value) {
  if (text.empty() || text.size() > 9 || (text.size() > 1 && text.front() == '0')) return false;
  long long n = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    n = n * 10 + (c - '0');
  }
  *value = n;
  return true;
}

// For a version that holds no rows yet, the ids the new rows will get (one above every id
// the table ever held, in block order) and so the ORGAUTOID each first-saved field's row
// gets: the row of a wanted number's first block that is no driver data. Empty where no
// row gets one. The save's id pass writes only rows whose ORGAUTOID is not yet their id,
// so a guess the library did not follow costs the writes it would have saved, nothing more.
struct ExpectedIds {
  std::vector<std::string> texts;  // per block, the ORGAUTOID it is given ("" where none)
  std::vector<long long> ids;      // the same as numbers (0 where none)
  std::vector<long long> numbers;  // per block given one, its field number
  bool empty() const { return texts.empty(); }
};

ExpectedIds ExpectedFirstSaveIds(CSql3If& db, int physical, const std::vector<FieldBlock>& blocks,
                                 const std::vector<int>& numbers) {
  ExpectedIds expected;
  const std::size_t numberColumn = CommonIndex(u"FIELDNUMBER"), orgColumn = CommonIndex(u"ORGAUTOID");
  if (numbers.empty() || numberColumn == kNoColumn || orgColumn == kNoColumn) return expected;
  const std::string table = Utf8(Id(u"FIELDS"));
  dbfile::Utf8Rows rows;
  long long highest = 0, seq = 0, present = 0;
  if (!dbfile::QueryUtf8(db,
                         "SELECT COALESCE(MAX(" + Utf8(Id(u"AUTOID")) +
                             "), 0), (SELECT COALESCE(MAX(seq), 0) FROM "
                             "sqlite_sequence WHERE name = 'FIELDS'), (SELECT COUNT(*) FROM " +
                             table + " WHERE " + Utf8(Id(u"LABELVERSION")) + " = " + std::to_string(physical) +
                             ") FROM " + table + ";",
                         rows) ||
      rows.count != 1 || rows.columns != 3 || !dbfile::ReadWholeNumber(Wide(rows.at(0, 0)), &highest) ||
      !dbfile::ReadWholeNumber(Wide(rows.at(0, 1)), &seq) || !dbfile::ReadWholeNumber(Wide(rows.at(0, 2)), &present) ||
      present != 0)
    return expected;
  const long long next = std::max(highest, seq) + 1;
  std::vector<long long> wanted(numbers.begin(), numbers.end());
  std::sort(wanted.begin(), wanted.end());
  std::unordered_set<long long> seen;
  expected.texts.resize(blocks.size());
  expected.ids.assign(blocks.size(), 0);
  expected.numbers.assign(blocks.size(), 0);
  for (std::size_t b = 0; b < blocks.size(); ++b) {
    const FieldBlock& block = blocks[b];
    long long number = 0;
    if (block.type == "EXTRADATA") continue;
    // a block the id pass could read otherwise: no guesses, so that no row keeps a wrong one
    if (block.common[numberColumn] < 0 || block.common[orgColumn] < 0 ||
        !PlainNumber(block.lines[block.common[numberColumn]].value, &number))
      return {};
    if (!seen.insert(number).second) continue;
    if (!std::binary_search(wanted.begin(), wanted.end(), number)) continue;
    expected.ids[b] = next + static_cast<long long>(b);
    expected.numbers[b] = number;
    expected.texts[b] = std::to_string(expected.ids[b]);
  }
  return expected;
}

// The first save ids of `numbers` when every row took the id ExpectedFirstSaveIds gave it:
// then each number's first row is the block given one (its ORGAUTOID already its id), as
// the id pass would find it from the rows. Empty when the rows' ids are not all as guessed.
std::vector<int> FollowedFirstSaveIds(const ExpectedIds& expected, const std::vector<long long>& ids,
                                      const std::vector<int>& numbers) {
  if (ids.size() != expected.ids.size()) return {};
  std::unordered_map<long long, long long> first;
  for (std::size_t b = 0; b < ids.size(); ++b) {
    if (!expected.ids[b]) continue;
    if (expected.ids[b] != ids[b]) return {};
    first.emplace(expected.numbers[b], ids[b]);
  }
  std::vector<int> given(numbers.size(), 0);
  for (std::size_t i = 0; i < numbers.size(); ++i)
    if (auto found = first.find(numbers[i]); found != first.end() && found->second > 0 && found->second < 0x7fffffff)
      given[i] = static_cast<int>(found->second);
  return given;
}

// The FIELDS rows of the blocks, in block order, and their AUTOIDs. Runs of blocks that
// fill the same columns share a batch. Blocks with an expected id get it as ORGAUTOID.
bool InsertFieldRows(CSql3If& db, int physical, const std::vector<FieldBlock>& blocks, std::vector<long long>& ids,
                     const ExpectedIds& expected) {
  if (blocks.empty()) return true;
  const auto& columns = dbfile::CommonColumns();
  // New rows of an AUTOINCREMENT table get ids above every id the table ever held.
  dbfile::Utf8Rows rows;
  long long before = 0;
  const std::string table = Utf8(Id(u"FIELDS")), autoId = Utf8(Id(u"AUTOID"));
  if (!dbfile::QueryUtf8(db, "SELECT COALESCE(MAX(" + autoId + "), 0) FROM " + table + ";", rows) || rows.count != 1 ||
      !dbfile::ReadWholeNumber(Wide(rows.at(0, 0)), &before))
    return false;

  std::map<std::vector<bool>, std::unique_ptr<RowBatch>> batches;
  RowBatch* batch = nullptr;
  std::vector<bool> filled;
  std::vector<std::string_view> values;
  const std::string version = std::to_string(physical);
  const std::size_t orgColumn = CommonIndex(u"ORGAUTOID");
  // the table's own column types, as a file of another writer may declare them otherwise
  std::vector<std::string> names{"LABELVERSION", "TYPE"};
  for (const auto& column : columns) names.push_back(Utf8(column.name));
  const std::vector<bool> integer =
      IntegerColumns(db, table, std::vector<std::string_view>(names.begin(), names.end()));
  std::vector<bool> batchInteger;
  for (std::size_t b = 0; b < blocks.size(); ++b) {
    const FieldBlock& block = blocks[b];
    filled.assign(columns.size(), false);
    for (std::size_t c = 0; c < columns.size(); ++c) filled[c] = block.common[c] >= 0;
    auto& next = batches[filled];
    if (!next) {
      std::string head = "INSERT OR FAIL INTO " + table + " (" + Utf8(Id(u"LABELVERSION")) + ", " + Utf8(Id(u"TYPE"));
      for (std::size_t c = 0; c < columns.size(); ++c)
        if (filled[c]) head += ", " + Utf8(Id(columns[c].name));
      const std::size_t count = 2 + static_cast<std::size_t>(std::count(filled.begin(), filled.end(), true));
      batchInteger.assign(integer.begin(), integer.begin() + 2);
      for (std::size_t c = 0; c < columns.size(); ++c)
        if (filled[c]) batchInteger.push_back(integer[2 + c]);
      next = std::make_unique<RowBatch>(db, head + ")", count, batchInteger);
      next->TextsLast();  // views into the property text and `version`
    }
    // rows keep block order: the batch of other columns runs first
    if (batch != next.get() && batch && !batch->Flush()) return false;
    batch = next.get();
    values.assign({version, block.type});
    for (std::size_t c = 0; c < columns.size(); ++c)
      if (filled[c])
        values.push_back(c == orgColumn && b < expected.texts.size() && !expected.texts[b].empty()
                             ? std::string_view(expected.texts[b])
                             : block.lines[block.common[c]].value);
    if (!batch->Add(values.data())) return false;
  }
  if (!batch->Flush()) return false;
  // The new rows, in the order they went in, are those above `before` by their ids: when
  // those ids run without a gap, the first and the count give them all.
  const std::string newRows = " FROM " + table + " WHERE " + autoId + " > " + std::to_string(before);
  long long count = 0, lowest = 0, highest = 0;
  if (dbfile::QueryUtf8(db, "SELECT COUNT(*), MIN(" + autoId + "), MAX(" + autoId + ")" + newRows + ";", rows) &&
      rows.count == 1 && rows.columns == 3 && dbfile::ReadWholeNumber(Wide(rows.at(0, 0)), &count) &&
      dbfile::ReadWholeNumber(Wide(rows.at(0, 1)), &lowest) && dbfile::ReadWholeNumber(Wide(rows.at(0, 2)), &highest) &&
      count == static_cast<long long>(blocks.size()) && highest - lowest + 1 == count) {
    ids.resize(blocks.size());
    for (std::size_t b = 0; b < blocks.size(); ++b) ids[b] = lowest + static_cast<long long>(b);
    return true;
  }
  if (!dbfile::QueryUtf8(db, "SELECT " + autoId + newRows + " ORDER BY " + autoId + ";", rows) ||
      rows.count != static_cast<int>(blocks.size()))
    return false;
  ids.resize(blocks.size());
  for (int r = 0; r < rows.count; ++r)
    if (!dbfile::ReadWholeNumber(Wide(rows.at(r, 0)), &ids[r])) return false;
  return true;
}

// The label-format number rule: blanks, an optional minus, digits, then a blank or the end.
bool ReadFormatNumber(std::u16string_view t, long long* value) {
  std::size_t i = 0;
  while (i < t.size() && t[i] == u' ') ++i;
  bool minus = i < t.size() && t[i] == u'-';
  if (minus) ++i;
  std::size_t start = i;
  long long n = 0;
  for (; i < t.size() && t[i] >= u'0' && t[i] <= u'9'; ++i)
    if (n < 1000000000000LL) n = n * 10 + (t[i] - u'0');
  if (i == start || (i < t.size() && t[i] != u' ')) return false;
  *value = minus ? -n : n;
  return true;
}

void AppendHex(std::string& out, const unsigned char* data, std::size_t n) {
  static const char digits[] = "0123456789abcdef";
  out.reserve(out.size() + 2 * n);
  for (std::size_t i = 0; i < n; ++i) {
    out += digits[data[i] >> 4];
    out += digits[data[i] & 15];
  }
}

}  // namespace

int CDbFileIO::DecodeBinaryInfo(std::string_view reference, std::string* kind, int kindChars, long long* length) {
  if (reference.empty() || reference.front() != '<') return 0;
  reference.remove_prefix(1);
  std::size_t close = reference.find('>');
  if (close != std::string_view::npos) reference = reference.substr(0, close);
  if (reference.size() > 200) reference = reference.substr(0, 200);
  std::size_t comma = reference.find(',');
  if (comma == std::string_view::npos) return 0;
  std::string_view number = reference.substr(comma + 1);
  number = number.substr(0, number.find(','));
  long long n = 0;
  std::u16string wide(number.begin(), number.end());
  if (!dbfile::ReadWholeNumber(wide, &n) || n < 0) return 0;
  if (kind) {
    *kind = std::string(reference.substr(0, comma));
    if (kindChars > 0 && kind->size() > static_cast<std::size_t>(kindChars - 1))
      kind->resize(static_cast<std::size_t>(kindChars - 1));
  }
  if (length) *length = n;
  return 1;
}

int CDbFileIO::SaveLabel(int version, const char* formatText, const char* fieldsText, int keepExisting,
                         FirstSaveIds* firstSave) {
  if (!db_ || !formatText) return 0;
  int physical = GetPhysicalVersion(version);
  if (physical < 0) return 0;
  if (!db_->SQL3_StartTransaction()) {
    DropLastError(*db_);
    return 0;
  }
  int ok = db_->SQL3_ExecuteQuery(u"UPDATE " + Id(u"DESCRIPTION") + u" SET " + Id(u"VALUE") + u" = " +
                                  Lit(programVersion_) + u" WHERE " + Id(u"SETTING") + u" = 'PROGRAMVERSION';");
  if (ok) ok = SaveFormat(physical, formatText, keepExisting);
  if (firstSave) firstSave->ids.assign(firstSave->numbers.size(), 0);
  if (ok && fieldsText) ok = SaveFieldsGivingIds(physical, fieldsText, keepExisting, firstSave);
  if (ok && db_->SQL3_CommitTransaction()) return 1;
  // Nothing of a failed save stays: the version keeps its previous content.
  if (firstSave) firstSave->ids.assign(firstSave->numbers.size(), 0);
  DropLastError(*db_);
  db_->SQL3_RollbackTransaction();
  return 0;
}

int CDbFileIO::SaveFormat(int physical, const char* text, int keepExisting) {
  if (!keepExisting && !LocalDeleteLabelVersion(physical, true, false)) return 0;
  std::string_view t = text;
  std::size_t i = t.find("LABELFORMAT");
  if (i == std::string_view::npos) return 0;
  i = t.find('{', i + 11);
  if (i == std::string_view::npos) return 0;
  ++i;
  std::vector<std::u16string> rows;
  for (;;) {
    while (i < t.size() && IsBlank(t[i])) ++i;
    if (i >= t.size()) return 0;  // the block never closes
    if (t[i] == '}') break;
    std::size_t end = i;
    while (end < t.size() && !IsLineEnd(t[end])) ++end;
    std::string_view line = t.substr(i, end - i);
    i = end;
    std::size_t eq = line.find('=');
    // A line without "=" carries no property; a name this long is no label key.
    if (eq == std::string_view::npos || eq >= kMaxFormatName) continue;
    // Values of any length are stored: a dropped value would silently change the label.
    rows.push_back(u"(" + Lit(Wide(line.substr(0, eq))) + u", " + Lit(Wide(line.substr(eq + 1))) + u", " +
                   Num(physical) + u")");
  }
  for (std::size_t first = 0; first < rows.size(); first += kRowsPerInsert) {
    std::u16string statement = u"INSERT INTO " + Id(u"LABEL") + u" (" + Id(u"LABELPROPERTY") + u", " +
                               Id(u"LABELVALUE") + u", " + Id(u"LABELVERSION") + u") VALUES ";
    for (std::size_t r = first; r < rows.size() && r < first + kRowsPerInsert; ++r) {
      if (r != first) statement += u", ";
      statement += rows[r];
    }
    if (!db_->SQL3_ExecuteQuery(statement + u";")) return 0;
  }
  return 1;
}

int CDbFileIO::SaveFieldsGivingIds(int physical, const char* text, int keepExisting, FirstSaveIds* firstSave) {
  std::vector<int> known;
  if (!SaveFields(physical, text, keepExisting, firstSave ? &firstSave->numbers : nullptr, &known)) return 0;
  if (!firstSave) return 1;
  // numbers without a row get no id, and the save stands without them
  if (known.size() == firstSave->numbers.size()) {
    firstSave->ids = std::move(known);
    return 1;
  }
  return GiveFirstSaveIds(physical, firstSave->numbers, firstSave->ids) ? 1 : 0;
}

int CDbFileIO::SaveFields(int physical, const char* text, int keepExisting, const std::vector<int>* firstSaveNumbers,
                          std::vector<int>* knownIds) {
  if (!keepExisting && !LocalDeleteLabelVersion(physical, false, true)) return 0;
  bool broken = false;
  const std::vector<FieldBlock> blocks = SplitFieldBlocks(text, &broken);
  std::vector<long long> autoIds;
  const ExpectedIds expected =
      firstSaveNumbers ? ExpectedFirstSaveIds(*db_, physical, blocks, *firstSaveNumbers) : ExpectedIds();
  if (!InsertFieldRows(*db_, physical, blocks, autoIds, expected)) {
    FreeBlocks(blocks);
    return 0;
  }
  if (knownIds && firstSaveNumbers && !expected.empty())
    *knownIds = FollowedFirstSaveIds(expected, autoIds, *firstSaveNumbers);

  int result = broken ? 0 : 1;
  const std::string extraTable = Utf8(Id(u"FIELDSEXTRA"));
  RowBatch extra(*db_,
                 "INSERT OR FAIL INTO " + extraTable + " (" + Utf8(Id(u"FIELDAUTOID")) + ", " +
                     Utf8(Id(u"FIELDPROPERTY")) + ", " + Utf8(Id(u"FIELDVALUE")) + ")",
                 3, IntegerColumns(*db_, extraTable, {"FIELDAUTOID", "FIELDPROPERTY", "FIELDVALUE"}));
  // the rows' texts are views into the property text, the owners and the references
  std::vector<std::string> owners(blocks.size());
  std::deque<std::string> references;
  extra.TextsLast();
  for (std::size_t f = 0; f < blocks.size(); ++f) {
    const FieldBlock& block = blocks[f];
    const long long autoId = autoIds[f];
    const std::string& owner = owners[f] = std::to_string(autoId);
    for (std::size_t l = 0; l < block.lines.size(); ++l) {
      const BodyLine& line = block.lines[l];
      if (line.name.size() >= kMaxExtraName || block.commonLine[l]) continue;
      std::string_view reference;
      if (IsBlockLine(line)) {
        std::string kind;
        std::uint32_t count = 0;
        plat::HGLOBAL data =
            proptext::TakeBlockReference(line.value, proptext::TextSource::kSameProcess, &kind, &count);
        if (!data) {
          result = 0;
          continue;
        }
        if (kind.size() >= static_cast<std::size_t>(kMaxKindChars)) kind.resize(kMaxKindChars - 1);
        const void* bytes = plat::GlobalLock(data);
        int written = bytes ? WriteBinaryData(autoId, kind, bytes, count) : 0;
        plat::GlobalUnlock(data);
        plat::GlobalFree(data);
        if (!written) {
          result = 0;
          continue;
        }
        reference = references.emplace_back("<" + kind + "," + std::to_string(count) + ">");
      }
      const std::string_view row[] = {owner, line.name, reference.empty() ? line.value : reference};
      if (!extra.Add(row)) result = 0;
    }
  }
  if (!extra.Flush()) result = 0;
  return result;
}

int CDbFileIO::WriteBinaryData(long long autoId, std::string_view kind, const void* data, std::size_t length) {
  if (length > 0x7fffffff) return 0;
  char message[200];
  if (db_->SQL3_ExecuteBlobQuery(u"INSERT INTO " + Id(u"BINARYDATA") + u" (" + Id(u"FIELDID") + u", " +
                                     Id(u"DATAINFO") + u", " + Id(u"DATASIZE") + u", " + Id(u"DATA") + u") VALUES (" +
                                     Num(autoId) + u", " + Lit(Wide(kind)) + u", " +
                                     Num(static_cast<long long>(length)) + u", ?);",
                                 static_cast<int>(length), data, message, sizeof message))
    return 1;
  DropLastError(*db_);
  return 0;
}

int CDbFileIO::ReadBinaryData(long long autoId, std::string* kind, long long* length,
                              std::vector<unsigned char>& buffer) {
  dbfile::Rows rows;
  if (!dbfile::Query(*db_,
                     u"SELECT " + Id(u"DATAINFO") + u", " + Id(u"DATASIZE") + u", length(" + Id(u"DATA") +
                         u"), rowid FROM " + Id(u"BINARYDATA") + u" WHERE " + Id(u"FIELDID") + u" = " + Num(autoId) +
                         u";",
                     rows) ||
      rows.count != 1) {
    DropLastError(*db_);
    return 0;
  }
  if (kind) *kind = Utf8(rows.at(0, 0));
  long long size = 0, stored = 0;
  // The stated size must be the blob's own: a larger one would read past it, and it
  // decides how much memory is taken.
  if (!dbfile::ReadWholeNumber(rows.at(0, 1), &size) || !dbfile::ReadWholeNumber(rows.at(0, 2), &stored) ||
      size != stored || size < 0 || size > 0x7fffffff)
    return 0;
  if (*length != 0 && *length != size) return 0;
  buffer.assign(static_cast<std::size_t>(size), 0);
  char message[200];
  if (size > 0 && !db_->SQL3_ReadBlob(rows.at(0, 3), "BINARYDATA", "DATA", static_cast<int>(size), buffer.data(),
                                      message, sizeof message))
    return 0;
  *length = size;
  return 1;
}

int CDbFileIO::SetFieldOrgAutoId(int version, int fieldNumber) { return SetFieldOrgAutoIds(version, {fieldNumber})[0]; }

std::vector<int> CDbFileIO::SetFieldOrgAutoIds(int version, const std::vector<int>& fieldNumbers) {
  std::vector<int> ids(fieldNumbers.size(), 0);
  const int physical = db_ ? GetPhysicalVersion(version) : -1;
  if (physical < 0 || fieldNumbers.empty()) return ids;
  if (!db_->SQL3_StartTransaction()) {
    DropLastError(*db_);
    return ids;
  }
  if (GiveFirstSaveIds(physical, fieldNumbers, ids) && db_->SQL3_CommitTransaction()) return ids;
  DropLastError(*db_);
  db_->SQL3_RollbackTransaction();
  return std::vector<int>(fieldNumbers.size(), 0);
}

bool CDbFileIO::GiveFirstSaveIds(int physical, const std::vector<int>& fieldNumbers, std::vector<int>& ids) {
  ids.assign(fieldNumbers.size(), 0);
  if (fieldNumbers.empty()) return true;
  // Each number's first row, as SetFieldOrgAutoId finds it, from one read of the version.
  dbfile::Utf8Rows rows;
  if (!dbfile::QueryUtf8(
          *db_,
          Utf8(u"SELECT " + Id(u"AUTOID") + u", " + Id(u"FIELDNUMBER") + u", " + Id(u"ORGAUTOID") + u" = " +
               Id(u"AUTOID") + u" FROM " + Id(u"FIELDS") + u" WHERE " + Id(u"LABELVERSION") + u" = " + Num(physical) +
               u" AND " + Id(u"TYPE") + u" <> " + Lit(u"EXTRADATA") + u" ORDER BY " + Id(u"AUTOID") + u";"),
          rows) ||
      rows.columns != 3) {
    DropLastError(*db_);
    return false;
  }
  struct FirstRow {
    long long autoId;
    bool given;  // its ORGAUTOID is already its id
  };
  std::map<long long, FirstRow> first;
  for (int r = 0; r < rows.count; ++r) {
    long long autoId = 0, number = 0;
    if (dbfile::ReadWholeNumber(Wide(rows.at(r, 1)), &number) && dbfile::ReadWholeNumber(Wide(rows.at(r, 0)), &autoId))
      first.emplace(number, FirstRow{autoId, rows.at(r, 2) == "1"});
  }
  CSql3If::Repeated update(
      *db_, Utf8(u"UPDATE " + Id(u"FIELDS") + u" SET " + Id(u"ORGAUTOID") + u" = ? WHERE " + Id(u"AUTOID") + u" = ?;"));
  for (std::size_t i = 0; i < fieldNumbers.size(); ++i) {
    auto found = first.find(fieldNumbers[i]);
    if (found == first.end()) continue;
    const long long autoId = found->second.autoId;
    const std::string text = std::to_string(autoId);
    // inside the save's transaction: a failed write fails the save, which is then undone whole
    if (!found->second.given && !update.Run({text, text})) {
      DropLastError(*db_);
      ids.assign(fieldNumbers.size(), 0);
      return false;
    }
    ids[i] = autoId > 0 && autoId < 0x7fffffff ? static_cast<int>(autoId) : 0;
  }
  return true;
}

bool CDbFileIO::CheckFormatRows(int physical, std::string* text) {
  dbfile::Rows rows;
  if (!dbfile::Query(*db_,
                     u"SELECT " + Id(u"LABELPROPERTY") + u", " + Id(u"LABELVALUE") + u" FROM " + Id(u"LABEL") +
                         u" WHERE " + Id(u"LABELVERSION") + u" = " + Num(physical) + u" ORDER BY rowid;",
                     rows)) {
    DropLastError(*db_);
    return false;
  }
  bool printer = false, width = false, height = false;
  for (int r = 0; r < rows.count; ++r) {
    const std::u16string& name = rows.at(r, 0);
    const std::u16string& value = rows.at(r, 1);
    if (name == u"PRINTERNAME" && !value.empty()) printer = true;
    if (name == u"WIDTH" || name == u"HEIGHT") {
      long long n = 0;
      if (!ReadFormatNumber(value, &n) || n == 0) return false;
      (name == u"WIDTH" ? width : height) = true;
    }
    if (!text) {
      if (printer && width && height) return true;
      continue;
    }
    *text += "    " + Utf8(name) + "=" + Utf8(value) + "\r\n";
  }
  return printer && width && height;
}

int CDbFileIO::IsOkLabelFile(int version) {
  if (!db_) return 0;
  int physical = GetPhysicalVersion(version);
  if (physical < 0) return 0;
  return CheckFormatRows(physical, nullptr) ? 1 : 0;
}

bool CDbFileIO::GetAllFields(int physical, int hexadecimal, std::string& text) {
  const auto& names = CommonNames();
  const std::string version = std::to_string(physical);
  std::string select = "SELECT " + Utf8(Id(u"AUTOID")) + ", " + Utf8(Id(u"TYPE"));
  for (const auto& column : dbfile::CommonColumns()) select += ", " + Utf8(Id(column.name));
  dbfile::Utf8Rows fields, extra;
  if (!dbfile::QueryUtf8(*db_,
                         select + " FROM " + Utf8(Id(u"FIELDS")) + " WHERE " + Utf8(Id(u"LABELVERSION")) + " = " +
                             version + " ORDER BY " + Utf8(Id(u"AUTOID")) + ";",
                         fields) ||
      !dbfile::QueryUtf8(*db_,
                         "SELECT " + Utf8(Id(u"FIELDAUTOID")) + ", " + Utf8(Id(u"FIELDPROPERTY")) + ", " +
                             Utf8(Id(u"FIELDVALUE")) + " FROM " + Utf8(Id(u"FIELDSEXTRA")) + " WHERE " +
                             Utf8(Id(u"FIELDAUTOID")) + " IN (SELECT " + Utf8(Id(u"AUTOID")) + " FROM " +
                             Utf8(Id(u"FIELDS")) + " WHERE " + Utf8(Id(u"LABELVERSION")) + " = " + version +
                             ") ORDER BY rowid;",
                         extra)) {
    DropLastError(*db_);
    return false;
  }
  if (fields.count > 0 && fields.columns != static_cast<int>(names.size()) + 2) return false;
  // One allocation for the whole text: every value and its line's frame.
  std::size_t size = text.size();
  for (const std::string& value : fields.values) size += value.size() + 24;
  for (const std::string& value : extra.values) size += value.size() + 8;
  text.reserve(size);
  auto line = [&text](std::string_view name, std::string_view value) {
    text.append("    ").append(name).append("=").append(value).append("\r\n");
  };
  // The extra rows in (FIELDAUTOID, rowid) order: sorted here, as the table has no index
  // for the library to sort by.
  std::vector<std::pair<long long, int>> order(static_cast<std::size_t>(extra.count));
  for (int r = 0; r < extra.count; ++r) {
    order[r] = {0, r};
    dbfile::ReadWholeNumber(Wide(extra.at(r, 0)), &order[r].first);
  }
  std::sort(order.begin(), order.end());
  std::size_t e = 0;
  for (int f = 0; f < fields.count; ++f) {
    long long autoId = 0;
    if (!dbfile::ReadWholeNumber(Wide(fields.at(f, 0)), &autoId)) continue;
    text.append("  FIELD(").append(fields.at(f, 1)).append(")\r\n  {\r\n");
    for (std::size_t c = 0; c < names.size(); ++c) line(names[c], fields.at(f, static_cast<int>(c) + 2));
    // Both lists are in AUTOID order: the extra rows of this field follow one another.
    for (; e < order.size(); ++e) {
      const auto [owner, r] = order[e];
      if (owner < autoId) continue;
      if (owner > autoId) break;
      const std::string& name = extra.at(r, 1);
      const std::string& value = extra.at(r, 2);
      if (!(EqualsNoCase(name, "BITS") && !value.empty() && value.front() == '<')) {
        line(name, value);
        continue;
      }
      std::string kind;
      long long length = 0;
      std::vector<unsigned char> bytes;
      if (!DecodeBinaryInfo(value, &kind, kMaxKindChars, &length) || length > 0x7fffffff ||
          !ReadBinaryData(autoId, nullptr, &length, bytes))
        continue;  // the row gives no line
      std::string expanded;
      if (hexadecimal) {
        AppendHex(expanded, bytes.data(), bytes.size());
      } else {
        plat::HGLOBAL block = plat::GlobalFromBytes(bytes.data(), bytes.size());
        if (!block) continue;
        expanded = proptext::MakeBlockReference(kind, static_cast<std::uint32_t>(bytes.size()), block);
      }
      line(name, expanded);
    }
    text.append("  }\r\n");
  }
  return true;
}

bool CDbFileIO::GetTextLabelImage(int version, int hexadecimal, std::string& text) {
  text.clear();
  if (!db_) return false;
  int physical = GetPhysicalVersion(version);
  if (physical < 0) return false;
  text = "LABELFILE\r\n{\r\n  LABELFORMAT\r\n  {\r\n";
  if (!CheckFormatRows(physical, &text)) return false;
  text += "  }\r\n";
  if (!GetAllFields(physical, hexadecimal, text)) return false;
  text += "}\r\n";
  return true;
}

plat::HGLOBAL CDbFileIO::GetTextLabelImage(int version, int hexadecimal) {
  std::string text;
  if (!GetTextLabelImage(version, hexadecimal, text)) return nullptr;
  return plat::GlobalFromBytes(text.c_str(), text.size() + 1);
}

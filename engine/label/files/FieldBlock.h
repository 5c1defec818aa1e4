// A field's block of the property text as its kind writes and reads it: the common head, the
// kind's own lines, the common lines it adds (colours, data source, names) and the closing
// brace, with the reader of those common lines.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/util/FixedText.h"
#include "engine/label/files/FieldText.h"
#include "engine/label/files/PropText.h"
#include "platform/memory/GlobalMem.h"

class CField;

namespace fieldtext {

class BlockWriter {
 public:
  // Opens the block for field under keyword with the common lines of its record.
  BlockWriter(CField& field, std::string_view keyword);
  std::string& Out() { return out_; }
  int Indent() const { return indent_; }
  // A common line with a number or a text.
  void Common(int id, std::int32_t number, std::u16string_view wide = {});
  // The column and database lines of a database-fed field.
  void Database(std::u16string_view column, int number);
  // The data-source line and the names it takes: the source names for data from other
  // fields (and from a variable where variableNames), the column lines for a database.
  void Sources(char dataSource, std::u16string_view names, std::u16string_view column, int database,
               bool variableNames);
  // Closes the block and hands its text (with the terminator) as a movable block.
  plat::HGLOBAL Finish(long* length);

 private:
  std::string out_;
  int indent_ = 0;
};

// Reads the common head of block into field (its record and first-save id).
void ReadCommonHead(CField& field, const char* block);
// Walks the common lines of block up to its end, keeping the colour lines and handing every
// other line to apply; the colours given, to be set once the rest is read.
GivenColours ReadCommonLines(const char* block,
                             const std::function<void(int id, std::int32_t number, const std::u16string& text)>& apply);

// Takes a data-source line into a record that names them alike (dataSource, dbFieldName,
// databaseNumber), its source names into names; a source above largest is read as largest.
// False for any other line.
template <class Rec, std::size_t N>
bool TakeSourceLine(Rec& r, char16_t (&names)[N], int largest, int id, std::int32_t n, const std::u16string& text) {
  switch (id) {
    case proptext::kPropDataSource: r.dataSource = char(std::clamp(n, 0, largest) + 32); return true;
    case proptext::kPropOtherFieldNames: fixedtext::Store(names, text); return true;
    case proptext::kPropDbFieldName: fixedtext::Store(r.dbFieldName, text); return true;
    case proptext::kPropDbType: r.databaseNumber = std::uint8_t(n); return true;
    default: return false;
  }
}

}  // namespace fieldtext

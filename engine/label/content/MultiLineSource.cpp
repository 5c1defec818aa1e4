#include "engine/label/content/MultiLineSource.h"

#include "engine/label/content/LabelDbValues.h"
#include "engine/label/content/MultiLineData.h"
#include "engine/label/model/Label.h"
#include "platform/memory/GlobalText.h"

namespace multisource {
namespace {
constexpr int kDbValueChars = 32766;
}  // namespace

int RequestColumn(CLabel& label, int database, const char16_t* column, std::u16string& value, int* databaseError) {
  std::u16string buffer(kDbValueChars, u'\0');
  int error = 0;
  CLabelDbValues& db = label.DbValues();
  const int result =
      db.myRequestDataFromDBserver(database, column, buffer.data(), int(buffer.size()), nullptr, 0, &error);
  if (databaseError) *databaseError = result < 0 ? 1 : 0;
  if (result < 0) {
    db.DisplayDatabaseError(nullptr, database, result, column);
    value.clear();
    return result;
  }
  value = result > 0 ? std::u16string(buffer.c_str()) : std::u16string();
  return result;
}

Loaded LoadText(CLabel& label, int flags, const std::u16string& value, const Paragraphs& p, int utf8,
                std::u16string& text, std::uint32_t* length) {
  CMultiLineData& data = label.MultiLineData();
  plat::HGLOBAL block = data.FillMemFromDBfieldOrDBfile(flags, value.c_str(), p.skip, p.include, p.limitLineChars,
                                                        p.ignoreFormat, p.maxLineChars, utf8);
  if (!block) return Loaded::Failed;
  const std::uint32_t loaded = data.LoadedLength();
  if (length) *length = loaded;
  text = loaded ? plat::TextFromGlobal(block).substr(0, loaded - 1) : std::u16string();
  plat::GlobalFree(block);
  return loaded ? Loaded::Text : Loaded::Nothing;
}

}  // namespace multisource

// The multi-line data source of a label; its conversions are used by the single-line text
// fields as well.
#include <string_view>

#include "engine/label/LabelMembers.h"
#include "platform/text/Codepage.h"

plat::HGLOBAL CMultiLineData::ConvertDataFromUTF_8ToUnicode(const char* text, int /*unused*/) {
  if (!text || !*text) return nullptr;
  const std::u16string wide = plat::Utf8ToUtf16(std::string_view(text));
  if (wide.empty()) return nullptr;
  return plat::GlobalFromText(wide);
}

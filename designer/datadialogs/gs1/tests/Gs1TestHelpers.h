// What the composer's tests share: the default format characters, FNC1 as text, and the
// row of an AI in the engine's table.
#pragma once
#include <string>

#include "designer/datadialogs/gs1/Gs1Model.h"
#include "testsupport/TextConvert.h"

namespace gs1test {

inline constexpr designer::gs1::FormatChars kChars = {u'_', u'\\', u'|', u'~', u'^', u'\u00A4'};
inline const std::u16string F1 = u"\u00aa";
inline int Row(const char* ai) { return designer::gs1::RowOfAi(testsupport::text::W(ai)); }

}  // namespace gs1test

// Checks of the property rows the symbol fields kept on the Data Matrix record share: the
// file and paragraph rows and the source-data flag, and read values held to a setting's range.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>

#include "engine/barcodefields/FldDatamatrix.h"
#include "engine/core/util/FixedText.h"

namespace dmrowscheck {

// `f`, made a database field with file rows set, reads back into a new field of its kind
// as written; `textOf` gives a field's property text.
template <class Field, class TextOf>
void ExpectFileRowsReadBack(Field& f, CLabel* label, TextOf textOf) {
  fixedtext::Store(f.Dm().textFileName, u"/data/lines.txt");
  f.Dm().paragraphsToSkip = 3;
  f.Dm().paragraphsToInclude = 7;
  f.Dm().limitLineChars = 1;
  f.Dm().maxLineChars = 40;
  f.Dm().ignoreFormat = 1;
  f.Dm().dataSource = '#';
  f.Dm().fieldFlags &= std::uint8_t(~kDmDbValueIsData);
  const std::string text = textOf(f);
  EXPECT_NE(text.find("DBDATAISDATA=0"), std::string::npos) << text;
  Field back(label);
  back.Dm().fieldFlags |= kDmDbValueIsData;
  ASSERT_EQ(back.SetFieldDescriptionFromText(text.c_str()), 1);
  EXPECT_EQ(fixedtext::View(back.Dm().textFileName), u"/data/lines.txt");
  EXPECT_EQ(back.Dm().paragraphsToSkip, 3);
  EXPECT_EQ(back.Dm().paragraphsToInclude, 7);
  EXPECT_EQ(back.Dm().limitLineChars, 1);
  EXPECT_EQ(back.Dm().maxLineChars, 40);
  EXPECT_EQ(back.Dm().ignoreFormat, 1);
  EXPECT_EQ(back.Dm().fieldFlags & kDmDbValueIsData, 0);
  EXPECT_EQ(textOf(back), text);
}

// One read line and the value its setting holds after it.
template <class Field>
struct HeldCase {
  const char* line;
  int (*get)(Field&);
  int want;
};

// Each line read alone into a new field of the kind, inside its block `head`.
template <class Field>
void ExpectReadValuesHeld(CLabel* label, const char* head, std::span<const HeldCase<Field>> cases) {
  for (const HeldCase<Field>& c : cases) {
    SCOPED_TRACE(c.line);
    Field read(label);
    const std::string one = std::string(head) + "\r\n{\r\n" + c.line + "\r\n}\r\n";
    ASSERT_EQ(read.SetFieldDescriptionFromText(one.c_str()), 1);
    EXPECT_EQ(c.get(read), c.want);
  }
}

}  // namespace dmrowscheck

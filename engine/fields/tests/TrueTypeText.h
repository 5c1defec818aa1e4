// A single-line text field in a TrueType face added to a label: a text that a ZPL printer
// gets as a picture, for the print tests.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/core/util/FixedText.h"
#include "engine/fields/FldText.h"
#include "engine/label/model/Label.h"

namespace texttest {

inline CFldText* AddTrueTypeText(CLabel& label, const char16_t* name, const char16_t* content, const RECT& box,
                                 int height = 70) {
  auto* text = new CFldText(&label);
  text->SetFieldName(name);
  text->Text().fontId = 0;
  fixedtext::Store(text->Text().ttFontName, u"Liberation Sans");
  text->Text().sizeHeight = std::uint16_t(0x4000 | height);
  EXPECT_EQ(text->SetFieldContent(content, nullptr), 1);
  text->Record().box = box;
  label.AddFieldEx(text, 0, 0);
  return text;
}

}  // namespace texttest

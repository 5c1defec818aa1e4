// A field's content filled from another field's text through a mask.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/util/WideText.h"
#include "engine/label/tests/LabelTestBase.h"

namespace {

TEST(FieldMask, FillsFromTheSourceAndKeepsMarkedPlaces) {
  labeltest::LabelFixture fx;
  auto* field = fx.Text(u"Target");
  struct Row {
    const char16_t* old;
    const char16_t* mask;
    const char16_t* source;
    int start;
    const char16_t* result;
  };
  for (const Row& r : std::vector<Row>{{u"", u"AB**", u"12345", 3, u"AB34"},
                                       {u"", u"AB**", u"12345", 5, u"AB5"},
                                       {u"", u"**", u"12345", 0, u"12"},
                                       {u"", u"**", u"12345", 1, u"12"},
                                       {u"xyz", u"^_|~\\", u"", 0, u"xyz00"},
                                       {u"", u"`*`", u"7", 1, u"*7*"}}) {
    char16_t content[301] = {};
    ovn::CopyStringW(content, r.old, 301);
    field->MakeContentFromOther(content, r.mask, r.source, r.start);
    EXPECT_EQ(std::u16string(content), r.result) << "start " << r.start;
  }
  char16_t content[301] = {};
  const std::u16string longMask(400, u'Z');
  field->MakeContentFromOther(content, longMask.c_str(), u"", 0);
  EXPECT_EQ(std::u16string(content).size(), 300u);
}

}  // namespace

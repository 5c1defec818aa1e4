// Every field kind the engine makes answers its kind's facts (display name, automatic name,
// data sources, property table) from the one field type table.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "engine/label/model/Field.h"
#include "engine/label/model/FieldFactory.h"
#include "engine/label/model/Label.h"

namespace fieldroundtrip {
void RegisterEveryKind();
}

TEST(FieldKinds, EveryMadeKindAnswersItsFactsFromTheTable) {
  fieldroundtrip::RegisterEveryKind();
  int made = 0;
  for (const FieldTypeInfo& kind : kFieldTypeTable) {
    if (!RegisteredFieldType(kind.number)) continue;
    SCOPED_TRACE(kind.className);
    std::unique_ptr<CField> field(CLabel::GetNewFieldFromType(kind.number, nullptr));
    ASSERT_NE(field, nullptr);
    ++made;
    EXPECT_NE(RegisteredFieldProperties(kind.number), nullptr);

    std::string walked;
    for (int c = field->EnumSupportedDataTypes(-1); c && walked.size() < 10; c = field->EnumSupportedDataTypes(c))
      walked.push_back(char(c));
    EXPECT_EQ(walked, kind.dataSources);
    for (int c = 0; c < 128; ++c)
      EXPECT_EQ(field->CheckValidDataType(char(c)) != 0,
                c && (kind.dataSources.find(char(c)) != std::string::npos ||
                      kind.carriedSources.find(char(c)) != std::string::npos))
          << c;
    EXPECT_EQ(field->EnumSupportedDataTypes('A'), 0);

    // without a label's language the display name is the fallback
    char16_t text[kFieldNameChars] = {};
    field->GetFieldTypeDisplayName(text);
    EXPECT_EQ(std::u16string(text), std::u16string(kind.displayFallback));
    field->AddAutomaticFieldName(text);
    char first[32];
    std::snprintf(first, sizeof first, kind.namePattern, 1);
    EXPECT_EQ(std::u16string(text), std::u16string(first, first + std::char_traits<char>::length(first)));
  }
  EXPECT_EQ(made, 17);
}

TEST(FieldKinds, NumbersWithoutAKindOfferNoDataSource) {
  for (int type : {0, 4, 19, -1}) {
    EXPECT_EQ(NextFieldDataSource(type, -1), 0) << type;
    EXPECT_FALSE(FieldAcceptsDataSource(type, ' ')) << type;
  }
}

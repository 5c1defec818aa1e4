#include <gtest/gtest.h>

#include "modules/dsbridge/source/ColumnTypeName.h"
#include "testsupport/TextConvert.h"

namespace dsbridge {
namespace {

TEST(DsColumnTypeName, NamesAndUnknownCodes) {
  struct Case {
    int code;
    const char* name;
    int result;
  };
  const Case cases[] = {
      {1, "CHAR", 1},          {3, "DECIMAL", 1},     {4, "INTEGER", 1},      {5, "SMALL INT", 1},
      {6, "FLOAT", 1},         {7, "REAL", 1},        {8, "DOUBLE", 1},       {9, "DATE", 1},
      {10, "TIME", 1},         {11, "TIMESTAMP", 1},  {12, "VAR CHAR", 1},    {-7, "BIT", 1},
      {-6, "TINY INT", 1},     {-5, "BIG INT", 1},    {-4, "LONG VAR BIN.", 1}, {-2, "BINARY", 1},
      {-1, "MEMO", 1},         {2, "UNKNOWN", 0},     {-3, "UNKNOWN", 0},     {-8, "UNKNOWN", 0},
      {-9, "UNKNOWN", 0},      {-10, "UNKNOWN", 0},   {91, "UNKNOWN", 0},     {92, "UNKNOWN", 0},
      {93, "UNKNOWN", 0},      {0, "UNKNOWN", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    std::u16string name = u"old";
    EXPECT_EQ(ColumnTypeName(c.code, name), c.result);
    EXPECT_EQ(testsupport::text::U8(name), c.name);
  }
}

}  // namespace
}  // namespace dsbridge

#include "modules/dsbridge/source/ColumnTypeName.h"

#include <array>

namespace dsbridge {

namespace {

struct TypeName {
  int code;
  const char16_t* name;
};

// The codes of ODBC 2 (DATE 9, TIME 10, TIMESTAMP 11): columns are described with them.
constexpr std::array<TypeName, 17> kNames{{
    {1, u"CHAR"},
    {3, u"DECIMAL"},
    {4, u"INTEGER"},
    {5, u"SMALL INT"},
    {6, u"FLOAT"},
    {7, u"REAL"},
    {8, u"DOUBLE"},
    {9, u"DATE"},
    {10, u"TIME"},
    {11, u"TIMESTAMP"},
    {12, u"VAR CHAR"},
    {-7, u"BIT"},
    {-6, u"TINY INT"},
    {-5, u"BIG INT"},
    {-4, u"LONG VAR BIN."},
    {-2, u"BINARY"},
    {-1, u"MEMO"},
}};

}  // namespace

int ColumnTypeName(int code, std::u16string& name) {
  for (const TypeName& t : kNames) {
    if (t.code == code) {
      name = t.name;
      return 1;
    }
  }
  name = u"UNKNOWN";
  return 0;
}

}  // namespace dsbridge

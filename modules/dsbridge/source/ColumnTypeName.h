// Short upper-case names of the ODBC SQL type codes that columns report, for display.
#pragma once
#include <string>

namespace dsbridge {

// Sets the name of the code and returns 1; a code not in the table gives "UNKNOWN" and 0.
int ColumnTypeName(int code, std::u16string& name);

}  // namespace dsbridge

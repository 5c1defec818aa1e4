// The ODBC driver manager's headers (unixODBC), beside platform/WinTypes.h. They declare
// Windows-style names of their own: most are the same types as ours, but their WCHAR is
// unsigned short where ours is char16_t, and they make BOOL a macro. Their three wide names
// are renamed while they are read and BOOL is a type again after, so a source that uses
// ODBC can share a batch with sources that use WinTypes.h. SQLWCHAR stays unsigned short.
#pragma once
#include "platform/WinTypes.h"

#define WCHAR OdbcHeaderWchar
#define LPWSTR OdbcHeaderLpwstr
#define LPCWSTR OdbcHeaderLpcwstr
#include <odbcinst.h>
#include <sql.h>
#include <sqlext.h>
#undef WCHAR
#undef LPWSTR
#undef LPCWSTR
#undef BOOL

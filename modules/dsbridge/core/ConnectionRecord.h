// The connection record a caller passes to open a data source without an alias: a kind of
// database, a server or file, optional credentials and a database. Its layout is the
// caller's binary record; the error text the caller provides room for follows it.
#pragma once
#include <cstddef>
#include <cstdint>

namespace dsbridge {

struct DbIfConnection {
  std::int32_t kind = 0;  // 0 server database, 1 and 2 Access database files
  char16_t name[500] = {};
  std::int32_t useCredentials = 0;
  char16_t user[200] = {};
  char16_t password[200] = {};
  char16_t database[200] = {};
};
static_assert(offsetof(DbIfConnection, useCredentials) == 1004 && offsetof(DbIfConnection, database) == 1808 &&
              sizeof(DbIfConnection) == 2208);

// The odbcinst entries the kinds connect through: SQL Server databases through FreeTDS,
// Access files through MDB Tools.
inline constexpr char16_t kServerDriver[] = u"FreeTDS";
inline constexpr char16_t kAccessDriver[] = u"MDBTools";

}  // namespace dsbridge

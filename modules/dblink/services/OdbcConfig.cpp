#include "modules/dblink/services/OdbcConfig.h"

#include <mutex>

#include "engine/core/dbtext/ConnectionText.h"
#include "platform/odbc/OdbcHeaders.h"
#include "platform/text/Codepage.h"

namespace dblink {

using namespace ovn::dbtext;

namespace {

// The installer's configuration mode is one setting of the whole process: every use of
// it goes through this lock.
std::mutex& InstallerLock() {
  static std::mutex lock;
  return lock;
}

// A list of texts each ended by a zero, the list ended by an empty text. The buffer grows
// until the whole list fits, so no driver is lost at a fixed size.
template <class Reader>
std::vector<std::string> ReadZeroList(Reader fill) {
  for (std::size_t size = 4096; size <= (1u << 22); size *= 4) {
    std::string buf(size, '\0');
    int used = fill(buf.data(), static_cast<int>(size));
    if (used < 0) return {};
    if (static_cast<std::size_t>(used) + 2 >= size) continue;
    std::vector<std::string> out;
    const char* p = buf.data();
    const char* end = buf.data() + size;
    while (p < end && *p) {
      std::string item(p);
      p += item.size() + 1;
      out.push_back(std::move(item));
    }
    return out;
  }
  return {};
}

}  // namespace

bool GetInstalledOdbcDrivers(std::vector<std::u16string>& names) {
  names.clear();
  std::lock_guard<std::mutex> lock(InstallerLock());
  bool ok = true;
  auto list = ReadZeroList([&ok](char* buf, int size) {
    WORD out = 0;
    if (!SQLGetInstalledDrivers(buf, static_cast<WORD>(size > 65535 ? 65535 : size), &out)) {
      ok = false;
      return -1;
    }
    return static_cast<int>(out);
  });
  if (!ok) return false;
  for (const std::string& n : list) names.push_back(plat::Utf8ToUtf16(n));
  return true;
}

std::u16string ReadOdbcDataSourceValues(std::u16string_view dataSource, bool system) {
  std::string dsn = plat::Utf16ToUtf8(dataSource);
  if (dsn.empty() || dsn.find_first_of("[]\r\n") != std::string::npos) return {};
  std::lock_guard<std::mutex> lock(InstallerLock());
  UWORD oldMode = ODBC_BOTH_DSN;
  SQLGetConfigMode(&oldMode);
  SQLSetConfigMode(system ? ODBC_SYSTEM_DSN : ODBC_USER_DSN);
  auto keys = ReadZeroList([&dsn](char* buf, int size) {
    return SQLGetPrivateProfileString(dsn.c_str(), nullptr, "", buf, size, "odbc.ini");
  });
  std::u16string out;
  for (const std::string& key : keys) {
    char value[501] = {};
    int n = SQLGetPrivateProfileString(dsn.c_str(), key.c_str(), "", value, sizeof value, "odbc.ini");
    // A value that does not fit the 500 bytes is skipped whole rather than cut.
    if (n < 0 || n >= static_cast<int>(sizeof value) - 1) continue;
    std::u16string name = plat::Utf8ToUtf16(key);
    std::u16string text = plat::Utf8ToUtf16(value);
    // The text is for looking at, never for logging in: passwords stay in the file.
    if (IsPasswordKey(name)) continue;
    if (ovn::dbtext::EqualNoCase(name, u"LastUser"))
      name = u"User";
    else if (ovn::dbtext::EqualNoCase(name, u"UID") && text.empty())
      continue;
    if (!out.empty()) out += u';';
    out += name + u"=" + text;
  }
  SQLSetConfigMode(oldMode);
  return out;
}

}  // namespace dblink

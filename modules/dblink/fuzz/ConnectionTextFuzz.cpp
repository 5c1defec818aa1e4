// Connection strings and stored setting values come from connection files, data source
// settings and callers: parsing them must hold for any bytes, and no password entry may
// survive its removal.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "modules/dblink/services/ConnectionText.h"
#include "modules/dblink/settings/ProtectedValue.h"
#include "platform/text/Codepage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  std::u16string text = plat::Utf8ToUtf16(bytes);

  for (const dblink::OdbcEntry& e : dblink::SplitOdbcEntries(text)) dblink::UnquoteOdbcValue(e.value);
  std::u16string kept = dblink::RemovePasswordEntries(text);
  for (const dblink::OdbcEntry& e : dblink::SplitOdbcEntries(kept))
    if (dblink::IsPasswordKey(e.key)) std::abort();
  dblink::PasswordEntries(text);
  dblink::RedactPasswords(bytes);
  dblink::IsWindowsProtectedValue(text);

  // A quoted value always reads back whole as one entry.
  std::u16string quoted = u"K=" + dblink::QuoteOdbcValue(text) + u";X=1;";
  auto entries = dblink::SplitOdbcEntries(quoted);
  if (entries.size() != 2 || dblink::UnquoteOdbcValue(entries[0].value) != text) {
    // Values with surrounding blanks come back trimmed only when unquoted; quoting keeps them.
    std::abort();
  }
  std::vector<std::u16string> parts;
  dblink::SplitToStringArray(parts, text, u';');
  dblink::RemoveFromSemicolonList(text, u"PWD");
  return 0;
}

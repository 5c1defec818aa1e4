// Connection strings and stored setting values come from connection files, data source
// settings and callers: parsing them must hold for any bytes, and no password entry may
// survive its removal.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/core/dbtext/ConnectionText.h"
#include "modules/dblink/settings/ProtectedValue.h"
#include "platform/text/Codepage.h"

using namespace ovn::dbtext;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  std::u16string text = plat::Utf8ToUtf16(bytes);

  for (const ovn::dbtext::OdbcEntry& e : ovn::dbtext::SplitOdbcEntries(text)) ovn::dbtext::UnquoteOdbcValue(e.value);
  std::u16string kept = ovn::dbtext::RemovePasswordEntries(text);
  for (const ovn::dbtext::OdbcEntry& e : ovn::dbtext::SplitOdbcEntries(kept))
    if (ovn::dbtext::IsPasswordKey(e.key)) std::abort();
  ovn::dbtext::PasswordEntries(text);
  ovn::dbtext::RedactPasswords(bytes);
  dblink::IsWindowsProtectedValue(text);

  // A quoted value always reads back whole as one entry.
  std::u16string quoted = u"K=" + ovn::dbtext::QuoteOdbcValue(text) + u";X=1;";
  auto entries = ovn::dbtext::SplitOdbcEntries(quoted);
  if (entries.size() != 2 || ovn::dbtext::UnquoteOdbcValue(entries[0].value) != text) {
    // Values with surrounding blanks come back trimmed only when unquoted; quoting keeps them.
    std::abort();
  }
  std::vector<std::u16string> parts;
  ovn::dbtext::SplitToStringArray(parts, text, u';');
  ovn::dbtext::RemoveFromSemicolonList(text, u"PWD");
  return 0;
}

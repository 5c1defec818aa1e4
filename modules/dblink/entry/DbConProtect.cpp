// The protected form of a connection setting for a connection file that another program
// writes (the designer's conversion of old data-source settings): the secret goes to this
// user's private store, the file gets only the reference.
#include <algorithm>

#include "modules/dblink/entry/DbCon.h"
#include "modules/dblink/entry/DbConHandle.h"
#include "modules/dblink/entry/DbConSession.h"
#include "modules/dblink/settings/ProtectedValue.h"
#include "platform/module/EntryGuard.h"
#include "platform/secret/SecretStore.h"
#include "platform/text/Codepage.h"

OVN_EXPORT int DbCon_ProtectSettingValue(DbConHandle h, const char16_t* key, const char16_t* plain, char16_t* out,
                                         int size) {
  DbConSession* s = DbConSessionOf(h);
  if (!s || !key || !plain || !out || size <= 0) return 0;
  return plat::GuardEntry(
      "DbLink", "DbCon_ProtectSettingValue", 0,
      [&]() -> int {
        out[0] = 0;
        std::u16string text = plain;
        std::string stored;
        if (dblink::IsProtectedSetting(u"Main", key)) {
          const dblink::ProtectedWrite w = dblink::ProtectSettingValue(key, plain, u"");
          if (w.secret && !plat::StoreSecret(w.secretId, *w.secret)) {
            s->lastError = u"The password cannot be kept in this user's secret store";
            return 0;
          }
          text = w.text;
          stored = w.secret ? w.secretId : std::string();
        }
        if (text.size() >= std::size_t(size)) {
          if (!stored.empty()) plat::DeleteSecret(stored);
          return 0;
        }
        std::copy(text.begin(), text.end(), out);
        out[text.size()] = 0;
        return 1;
      },
      [s](std::string_view reason) { s->lastError = plat::Utf8ToUtf16(reason); });
}

OVN_EXPORT int DbCon_ForgetProtectedValue(DbConHandle h, const char16_t* stored) {
  DbConSession* s = DbConSessionOf(h);
  if (!s || !stored) return 0;
  return plat::GuardEntry(
      "DbLink", "DbCon_ForgetProtectedValue", 0,
      [&]() -> int {
        const std::string id = dblink::ReferencedSecretId(stored);
        return id.empty() || plat::DeleteSecret(id) || !plat::LoadSecret(id) ? 1 : 0;
      },
      [s](std::string_view reason) { s->lastError = plat::Utf8ToUtf16(reason); });
}

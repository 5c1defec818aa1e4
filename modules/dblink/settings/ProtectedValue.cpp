#include "modules/dblink/settings/ProtectedValue.h"

#include "engine/core/dbtext/ConnectionText.h"
#include "platform/secret/SecretStore.h"
#include "platform/text/Codepage.h"

namespace dblink {

using namespace ovn::dbtext;

namespace {

constexpr std::u16string_view kMarker = u"ovn-secret:1:";

// The header every Windows data-protection blob begins with (version 1 and the
// provider's identifier), in the two text forms such values are kept in.
constexpr std::u16string_view kWindowsBlobHex = u"01000000D08C9DDF0115D1118C7A00C04FC297EB";
constexpr std::u16string_view kWindowsBlobBase64 = u"AQAAANCMnd8BFdERjHoAwE/Cl+";

struct Reference {
  std::string id;
  std::u16string publicPart;
};

std::optional<Reference> ParseReference(std::u16string_view stored) {
  if (stored.substr(0, kMarker.size()) != kMarker) return std::nullopt;
  std::u16string_view rest = stored.substr(kMarker.size());
  std::size_t colon = rest.find(u':');
  if (colon == std::u16string_view::npos) return Reference{};
  Reference r{plat::Utf16ToUtf8(rest.substr(0, colon)), std::u16string(rest.substr(colon + 1))};
  if (!plat::IsValidSecretId(r.id)) r.id.clear();
  return r;
}

bool IsConnectionString(std::u16string_view key) { return ovn::dbtext::EqualNoCase(key, u"OdbcConnectionString"); }

}  // namespace

bool IsProtectedSetting(std::u16string_view section, std::u16string_view key) {
  return ovn::dbtext::EqualNoCase(section, u"Main") && (ovn::dbtext::EqualNoCase(key, u"Password") || IsConnectionString(key));
}

bool IsWindowsProtectedValue(std::u16string_view stored) {
  std::u16string v = ovn::Trim(stored);
  if (ovn::ToUpper(std::u16string_view(v).substr(0, kWindowsBlobHex.size())) == kWindowsBlobHex) return true;
  return std::u16string_view(v).substr(0, kWindowsBlobBase64.size()) == kWindowsBlobBase64;
}

ProtectedWrite ProtectSettingValue(std::u16string_view key, std::u16string_view plain, std::u16string_view stored) {
  std::u16string secret, publicPart;
  if (IsConnectionString(key)) {
    secret = PasswordEntries(plain);
    if (secret.empty()) {
      publicPart = std::u16string(plain);
    } else {
      publicPart = RemovePasswordEntries(plain);
    }
  } else {
    secret = std::u16string(plain);
  }
  auto old = ParseReference(stored);
  std::string replaced = old ? old->id : std::string();
  // Nothing secret any more: the old secret goes with it.
  if (secret.empty()) return {publicPart, {}, std::nullopt, replaced};
  std::string id = plat::NewSecretId();
  return {std::u16string(kMarker) + plat::Utf8ToUtf16(id) + u":" + publicPart, id, plat::Utf16ToUtf8(secret),
          replaced};
}

std::string ReferencedSecretId(std::u16string_view stored) {
  auto ref = ParseReference(stored);
  return ref ? ref->id : std::string();
}

std::u16string UnprotectSettingValue(std::u16string_view key, std::u16string_view stored, bool& unreadable) {
  if (IsWindowsProtectedValue(stored)) {
    unreadable = true;
    return {};
  }
  auto ref = ParseReference(stored);
  if (!ref) return std::u16string(stored);
  std::optional<std::string> secret;
  if (!ref->id.empty()) secret = plat::LoadSecret(ref->id);
  if (!secret) {
    unreadable = true;
    return IsConnectionString(key) ? ref->publicPart : std::u16string();
  }
  std::u16string plain = plat::Utf8ToUtf16(*secret);
  return IsConnectionString(key) ? ref->publicPart + plain : plain;
}

}  // namespace dblink

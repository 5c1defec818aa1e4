#include "engine/label/files/LabelPassword.h"

#include <sodium.h>

#include <algorithm>
#include <string>

#include "engine/label/model/LabelRecords.h"
#include "platform/text/Codepage.h"

namespace labelpassword {
namespace {

constexpr int kSaltBytes = 4;
constexpr int kHashBytes = kSlotBytes - 1 - kSaltBytes;
// The four stored salt bytes widened to the hash's salt size with a fixed context.
constexpr char kSaltContext[] = "orvane-label-pw";

bool Hash(std::u16string_view password, const std::uint8_t* salt, std::uint8_t* out) {
  if (sodium_init() < 0) return false;
  std::u16string cut(password.substr(0, std::min<std::size_t>(password.size(), kMaxChars)));
  std::string utf8 = plat::Utf16ToUtf8(cut);
  unsigned char fullSalt[crypto_pwhash_SALTBYTES] = {};
  std::copy_n(salt, kSaltBytes, fullSalt);
  std::copy_n(kSaltContext, crypto_pwhash_SALTBYTES - kSaltBytes, fullSalt + kSaltBytes);
  unsigned char hash[crypto_pwhash_BYTES_MIN] = {};
  const int rc = crypto_pwhash(hash, sizeof hash, utf8.data(), utf8.size(), fullSalt,
                               crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE,
                               crypto_pwhash_ALG_ARGON2ID13);
  sodium_memzero(utf8.data(), utf8.size());
  sodium_memzero(cut.data(), cut.size() * sizeof(char16_t));
  if (rc != 0) return false;
  std::copy_n(hash, kHashBytes, out);
  return true;
}

std::u16string Held(const tagLABEL_EXTRAINFO& extra) {
  return std::u16string(extra.password, std::find(extra.password, extra.password + kSlotBytes, u'\0'));
}

}  // namespace

bool IsHashed(const Slot& slot) { return slot[0] == kHashMark; }

Slot Seal(std::u16string_view password) {
  Slot slot{};
  if (password.empty()) return slot;
  slot[0] = kHashMark;
  randombytes_buf(slot.data() + 1, kSaltBytes);
  // Without a hash the slot holds no password rather than the password itself.
  if (!Hash(password, slot.data() + 1, slot.data() + 1 + kSaltBytes)) slot.fill(0);
  return slot;
}

int Matches(const Slot& slot, std::u16string_view typed) {
  if (!IsHashed(slot)) return std::all_of(slot.begin(), slot.end(), [](std::uint8_t b) { return b == 0; }) &&
                             typed.empty() ? 1 : 0;
  std::uint8_t hash[kHashBytes] = {};
  if (!Hash(typed, slot.data() + 1, hash)) return 0;
  return sodium_memcmp(hash, slot.data() + 1 + kSaltBytes, kHashBytes) == 0 ? 1 : 0;
}

Slot SlotOf(const tagLABEL_EXTRAINFO& extra) {
  if (extra.password[0] == kHashMark) {
    Slot slot{};
    for (int i = 0; i < kSlotBytes; ++i) slot[std::size_t(i)] = std::uint8_t(extra.password[i] & 0xFF);
    return slot;
  }
  return Seal(Held(extra));
}

void SetSlot(tagLABEL_EXTRAINFO& extra, const Slot& slot) {
  for (int i = 0; i < kSlotBytes; ++i) extra.password[i] = slot[std::size_t(i)];
}

void Set(tagLABEL_EXTRAINFO& extra, std::u16string_view password) { SetSlot(extra, Seal(password)); }

int Check(const tagLABEL_EXTRAINFO& extra, std::u16string_view typed) {
  if (extra.password[0] == kHashMark) return Matches(SlotOf(extra), typed);
  return Held(extra) == typed.substr(0, std::min<std::size_t>(typed.size(), kMaxChars)) ? 1 : 0;
}

}  // namespace labelpassword

// The label's password (a user's value of at most 11 characters) is kept only as a salted
// hash that fits its 12-byte slot of the binary label file: a mark byte, four random salt
// bytes and the first seven bytes of the password's Argon2id hash. In memory the slot's
// bytes stand one per unit in the extra settings' password member; a label never holds
// the password itself once it was set or read.
#pragma once
#include <array>
#include <cstdint>
#include <string_view>

struct tagLABEL_EXTRAINFO;

namespace labelpassword {

constexpr int kSlotBytes = 12;
constexpr int kMaxChars = 11;
constexpr std::uint8_t kHashMark = 0x01;  // no typed password begins with it
using Slot = std::array<std::uint8_t, kSlotBytes>;

// The slot of a password; all zero for an empty one. Only the first 11 characters count.
Slot Seal(std::u16string_view password);
// 1 when the typed password is the one the slot holds (an empty slot takes an empty one).
int Matches(const Slot& slot, std::u16string_view typed);
bool IsHashed(const Slot& slot);

// The label's password as the extra settings hold it.
void Set(tagLABEL_EXTRAINFO& extra, std::u16string_view password);
int Check(const tagLABEL_EXTRAINFO& extra, std::u16string_view typed);
// The slot the extra settings hold; a password held in clear (set directly) is hashed.
Slot SlotOf(const tagLABEL_EXTRAINFO& extra);
void SetSlot(tagLABEL_EXTRAINFO& extra, const Slot& slot);

}  // namespace labelpassword

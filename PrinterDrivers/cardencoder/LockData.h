// Lock data texts: "$LOCKCODE{name,position,length}" placeholders filled from the lock code,
// and the lock-system part ("KEY: value" lines before "ENDLOCKDATA:") checked for what a
// lock system needs.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace cardenc {

// The text between the braces: `length` characters of the lock code from `position`,
// padded with "0"; empty when it lacks its two commas or the length is 0.
std::string ExtractLockCodePart(std::string_view inside, std::string_view lockCode);
// With a lock code, the card data part after "ENDLOCKDATA:" (which must follow the first
// character); without, the whole text. It must hold a MAD text. Nothing on any failure.
std::optional<std::string> ExpandLockCodes(std::string_view lockCode, std::string_view text);

struct LockSystemRecord {
  bool isVision = false, isVisionLine = false;
  std::string ip;
  long port = 0;
  bool hasPort = false;
  std::string facilityCode, clientName, cardType, keyType, keyGroup, keyCommands, cabin, id, firstName, lastName,
      startDate, endDate, accessPoints;
};

struct LockSystemCheck {
  LockSystemRecord record;
  bool found = false;     // "LOCKSYSTEM:" occurs
  bool complete = false;  // nothing the lock system needs is missing
  std::string message;    // "Missing Cabin, Key Type" and the like
};
// Values longer than their field are cut to it.
LockSystemCheck ParseLockSystemData(std::string_view text);

}  // namespace cardenc

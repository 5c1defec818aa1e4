// Who may open the coder's service: the administrator's service credential (the platform's
// service gate, a salted slow hash with a lock-out kept across openings) gives full access;
// the printer's own password, read from the coder, opens the sheet only. Typed texts are
// upper-cased and their trailing blanks dropped before any check.
#pragma once
#include <filesystem>
#include <optional>
#include <string_view>

class CoderReplyValues;

enum class CoderAccessAnswer { kFull, kSheetOnly, kRefused, kLockedOut, kNotSet };

class CoderAccess {
 public:
  // `gateFile`: the service credential's file (none: no credential can be set).
  CoderAccess(std::optional<std::filesystem::path> gateFile, const CoderReplyValues& replies)
      : gateFile_(std::move(gateFile)), replies_(replies) {}
  // `strict`: only the service credential counts (the print-head, limits and password
  // dialogs).
  CoderAccessAnswer Try(std::string_view typed, bool strict);
  bool FullAccess() const { return fullAccess_; }
  void ClearFullAccess() { fullAccess_ = false; }
  int LockedSeconds() const;

 private:
  std::optional<std::filesystem::path> gateFile_;
  const CoderReplyValues& replies_;
  bool fullAccess_ = false;
};

#include "PrinterDrivers/drvcoder/CoderAccess.h"

#include <string>

#include "PrinterDrivers/drvcoder/CoderReplies.h"
#include "platform/secret/Credential.h"

CoderAccessAnswer CoderAccess::Try(std::string_view typed, bool strict) {
  const std::string text = plat::ServiceGate::Normalised(typed);
  // the printer's password is tried first, so that it never counts as a wrong service try
  if (!strict && !text.empty() && replies_.PasswordIsUpperCased(text)) return CoderAccessAnswer::kSheetOnly;
  if (!gateFile_) return CoderAccessAnswer::kNotSet;
  plat::ServiceGate gate(*gateFile_);
  switch (gate.Check(text)) {
    case plat::GateAnswer::kAccepted:
      fullAccess_ = true;
      return CoderAccessAnswer::kFull;
    case plat::GateAnswer::kLockedOut:
      return CoderAccessAnswer::kLockedOut;
    case plat::GateAnswer::kNotSet:
      return CoderAccessAnswer::kNotSet;
    case plat::GateAnswer::kRefused:
      break;
  }
  return CoderAccessAnswer::kRefused;
}

int CoderAccess::LockedSeconds() const {
  return gateFile_ ? int(plat::ServiceGate(*gateFile_).ShutFor().count()) : 0;
}

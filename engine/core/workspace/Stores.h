// The printing stores as the engine core sees them: the workspace owns a printer store and
// a password store, and each host interface may own an action log session. The printing
// floor implements these and hands its stores to the workspace; the core never sees the
// store classes themselves.
#pragma once
#include <string>

// The texts of one printer definition that the workspace lists for remote clients.
struct PrinterSlotTexts {
  std::u16string port, driverName, driverParameters, description;
};

class IPrinterStore {
 public:
  static constexpr int kSlots = 100;
  virtual ~IPrinterStore() = default;
  // The texts of the valid definition at that slot; false for an invalid slot or an index
  // outside 0-99.
  virtual bool GetSlotTexts(int index, PrinterSlotTexts& texts) const = 0;
};

class IPasswordStore {
 public:
  virtual ~IPasswordStore() = default;
};

class IActionLog {
 public:
  virtual ~IActionLog() = default;
  // Non-zero when the row was written. Null texts count as empty.
  virtual int LogAction(int code, const char16_t* description, const char16_t* param2, const char16_t* param3,
                        int isError) = 0;
  virtual int CloseLoggingFile() = 0;
};

// The one-time conversion of the older data-source module's named connections (sections of
// "DsBridge.ini") into one connection file "<name>.dbset" per connection, in the database
// set-up folder. The driver asks before it overwrites anything and names every connection
// that failed.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "designer/shell/TaskMessage.h"


namespace designer {

// The converter of single connections.
class IDsBridgeConverter {
 public:
  virtual ~IDsBridgeConverter() = default;
  // Examines the folder's "DsBridge.ini": 1 ready (the names to convert are known, and
  // those whose connection file exists already go to `overwritten`), 0 converted before,
  // -1 no folder given, -2 the folder does not exist, -3 no "DsBridge.ini", -4 no sections.
  virtual int ConvertIniFile(const std::u16string& folder, std::vector<std::u16string>& overwritten) = 0;
  virtual const std::vector<std::u16string>& Names() const = 0;
  virtual bool HasSetupFolder() const = 0;
  // 1 when the connection's file was written, -5 when not.
  virtual int WriteDbSetFile(const std::u16string& name) = 0;
};

// The program gives the converter (the database dialogs' CConvertDsBridge); without one the
// start-up converts nothing and says so.
using DsBridgeConverterFactory = std::function<std::unique_ptr<IDsBridgeConverter>()>;

// The outcome's result when there was something to convert but no converter to do it.
inline constexpr int kDsBridgeNoConverter = -6;

struct DsBridgeOutcome {
  bool ran = false;       // the folder held no connection file, so the converter was asked
  int result = 0;         // the converter's examination
  bool declined = false;  // the user refused to overwrite
  std::vector<std::u16string> written;
  std::vector<std::u16string> failed;
  std::u16string caption;
  std::u16string text;
};

// The driver: nothing when the folder holds a "*.dbset" file already; otherwise, without a
// converter, an error (nothing converted); else the converter's examination, the overwrite question (Yes and No; No converts nothing), the
// files written, and an outcome whose failure text names every connection that failed.
// Failures are shown through `message`; the other outcomes are only returned. Every caption
// and text is the language's (`text`).
// The language's text of a number.
using TextOfNumber = std::function<std::u16string(int number)>;

DsBridgeOutcome ConvertDsBridgeSettings(const std::u16string& folder, IDsBridgeConverter* converter,
                                        const TaskMessageFunction& message, const TextOfNumber& text);

}  // namespace designer

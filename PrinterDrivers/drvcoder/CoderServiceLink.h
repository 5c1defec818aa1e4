// What the service sheet in the dialogs module reaches of the driver: the coder's port for
// one exchange, its queries and set commands under the service line, and the values the
// replies filled. The driver implements it over its session; the sheet never sees the
// session itself.
#pragma once
#include <filesystem>
#include <string>
#include <string_view>

#include "PrinterDrivers/drvcoder/CoderReplies.h"
#include "PrinterDrivers/drvcoder/CoderSettings.h"

class CoderServiceLink {
 public:
  virtual ~CoderServiceLink() = default;
  // The port of the service, opened for one exchange and closed after it.
  virtual bool Open() = 0;
  virtual void Close() = 0;
  // The start-up exchange (configuration and printer type).
  virtual bool StartSession() = 0;
  // A query and its reply of `type`, the line held around them.
  virtual bool Query(std::string_view query, int type) = 0;
  // A set command, the line held around it; false when the line stayed busy or the write failed.
  virtual bool SendSetting(std::string_view command) = 0;
  // A query whose reply is `count` bytes without a frame, read into `reply`.
  virtual bool QueryFixed(std::string_view query, std::size_t count, std::string* reply) = 0;
  virtual const CoderReplyValues& Replies() const = 0;
  virtual const CoderSettings& Settings() const = 0;
  // The coder answered its configuration in the long form (the TT53 class).
  virtual bool LongForm() const = 0;
  // The port of the service ("COM3"); the port set-up may change it.
  virtual std::string& PortName() = 0;
  virtual std::filesystem::path ModuleFolder() const = 0;
};

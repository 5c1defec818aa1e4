#include "designer/shell/DsBridgeConversion.h"

#include <filesystem>
#include <system_error>

#include "platform/file/FileIO.h"
#include "platform/trace/Trace.h"

namespace designer {
namespace {

namespace fs = std::filesystem;

bool HoldsConnectionFile(const fs::path& folder) {
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->path().extension() == ".dbset" && it->is_regular_file(ec)) return true;
  }
  return false;
}

void SetOutcome(DsBridgeOutcome& o, const char16_t* caption, std::u16string text) {
  o.caption = caption;
  o.text = std::move(text);
}

}  // namespace

DsBridgeOutcome ConvertDsBridgeSettings(const std::u16string& folder, IDsBridgeConverter* converter,
                                        const TaskMessageFunction& message) {
  DsBridgeOutcome o;
  if (!folder.empty() && HoldsConnectionFile(plat::PathFromWide(folder))) return o;
  o.ran = true;
  std::vector<std::u16string> overwritten;
  o.result = converter ? converter->ConvertIniFile(folder, overwritten) : kDsBridgeNoConverter;
  switch (o.result) {
    case kDsBridgeNoConverter:
      SetOutcome(o, u"Error", u"'DsBridge.ini' file not converted: this program has no converter of old connections");
      break;
    case 0:
      SetOutcome(o, u"Info", u"'DsBridge.ini' file already converted");
      return o;
    case -1:
      SetOutcome(o, u"Error", u"Setup path not specified");
      break;
    case -2:
      SetOutcome(o, u"Error", u"No Database Setup files found in directory");
      break;
    case -3:
      SetOutcome(o, u"Info", u"'DsBridge.ini' file not found");
      return o;
    case -4:
      SetOutcome(o, u"Info", u"'DsBridge.ini' contains no Database Connections");
      return o;
    default:
      break;
  }
  if (o.result == 1) {
    if (!overwritten.empty()) {
      TaskMessage ask;
      ask.caption = u"Warning!";
      ask.text = u"The following Database Connections will be overwritten:\n";
      for (const std::u16string& name : overwritten) ask.text += u"\n" + name;
      ask.text += u"\n\nContinue ?";
      ask.icon = kIconWarning;
      ask.buttons = kButtonsYesNo;
      if (!message || message(ask) != kResultYes) {
        o.declined = true;
        SetOutcome(o, u"Info", u"'DsBridge.ini' file not converted");
        return o;
      }
    }
    if (!converter->HasSetupFolder()) {
      SetOutcome(o, u"Error", u"Setup path not specified");
    } else {
      for (const std::u16string& name : converter->Names())
        (converter->WriteDbSetFile(name) == 1 ? o.written : o.failed).push_back(name);
      if (o.failed.empty()) {
        SetOutcome(o, u"SUCCCESS", u"'DsBridge.ini' file OK converted");
        plat::Trace("OVN", "'DsBridge.ini' file OK converted");
        return o;
      }
      std::u16string text = u"Failed to convert the following database connection:\n";
      for (const std::u16string& name : o.failed) text += u"\n" + name;
      SetOutcome(o, u"Error", text);
    }
  }
  if (message) {
    TaskMessage m;
    m.caption = o.caption;
    m.text = o.text;
    m.icon = kIconError;
    message(m);
  }
  return o;
}

}  // namespace designer

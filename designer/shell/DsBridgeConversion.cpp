#include "designer/shell/DsBridgeConversion.h"

#include <filesystem>
#include <system_error>

#include "engine/core/language/EngineTextIds.h"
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

void SetOutcome(DsBridgeOutcome& o, std::u16string caption, std::u16string text) {
  o.caption = std::move(caption);
  o.text = std::move(text);
}

}  // namespace

DsBridgeOutcome ConvertDsBridgeSettings(const std::u16string& folder, IDsBridgeConverter* converter,
                                        const TaskMessageFunction& message, const TextOfNumber& text) {
  DsBridgeOutcome o;
  const std::u16string error = text(engtext::IDS_ERROR), info = text(engtext::IDS_CONV_INFO);
  if (!folder.empty() && HoldsConnectionFile(plat::PathFromWide(folder))) return o;
  o.ran = true;
  std::vector<std::u16string> overwritten;
  o.result = converter ? converter->ConvertIniFile(folder, overwritten) : kDsBridgeNoConverter;
  switch (o.result) {
    case kDsBridgeNoConverter:
      SetOutcome(o, error, text(engtext::IDS_CONV_NOCONVERTER));
      break;
    case 0:
      SetOutcome(o, info, text(engtext::IDS_CONV_DONEBEFORE));
      return o;
    case -1:
      SetOutcome(o, error, text(engtext::IDS_CONV_NOSETUPPATH));
      break;
    case -2:
      SetOutcome(o, error, text(engtext::IDS_CONV_NOSETUPFILES));
      break;
    case -3:
      SetOutcome(o, info, text(engtext::IDS_CONV_NOINIFILE));
      return o;
    case -4:
      SetOutcome(o, info, text(engtext::IDS_CONV_NOCONNECTIONS));
      return o;
    default:
      break;
  }
  if (o.result == 1) {
    if (!overwritten.empty()) {
      TaskMessage ask;
      ask.caption = text(engtext::IDS_CONV_OVERWRITECAPTION);
      ask.text = text(engtext::IDS_CONV_OVERWRITTEN) + u"\n";
      for (const std::u16string& name : overwritten) ask.text += u"\n" + name;
      ask.text += u"\n\n" + text(engtext::IDS_CONV_CONTINUE);
      ask.icon = kIconWarning;
      ask.buttons = kButtonsYesNo;
      if (!message || message(ask) != kResultYes) {
        o.declined = true;
        SetOutcome(o, info, text(engtext::IDS_CONV_NOTCONVERTED));
        return o;
      }
    }
    if (!converter->HasSetupFolder()) {
      SetOutcome(o, error, text(engtext::IDS_CONV_NOSETUPPATH));
    } else {
      for (const std::u16string& name : converter->Names())
        (converter->WriteDbSetFile(name) == 1 ? o.written : o.failed).push_back(name);
      if (o.failed.empty()) {
        SetOutcome(o, text(engtext::IDS_CONV_SUCCESS), text(engtext::IDS_CONV_CONVERTED));
        plat::Trace("OVN", "'DsBridge.ini' file OK converted");
        return o;
      }
      std::u16string failed = text(engtext::IDS_CONV_FAILED) + u"\n";
      for (const std::u16string& name : o.failed) failed += u"\n" + name;
      SetOutcome(o, error, failed);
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

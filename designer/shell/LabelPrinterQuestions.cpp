#include "designer/shell/LabelPrinterQuestions.h"

#include <algorithm>
#include <vector>

#include "designer/datadialogs/RuleTexts.h"
#include "designer/shell/QtTaskMessage.h"
#include "engine/core/language/EngineTextIds.h"
#include "engine/label/model/Label.h"
#include "engine/printing/stores/PrinterConfig.h"

namespace designer {
namespace {

// button numbers clear of the standard results, so that a box closed without a choice
// (answered Cancel) is no choice
constexpr int kUseCandidate = 101;
constexpr int kKeepFile = 102;
constexpr int kStop = 103;
constexpr int kSetUp = 104;

std::u16string LabelDriver(CLabel& label) {
  const char16_t* name = label.Record().printerName;
  return std::u16string(name, std::find(name, name + kPrinterNameChars, u'\0'));
}

}  // namespace

std::u16string DescribePrinter(const clsPrinterConfig& printer) {
  std::u16string text = printer.Description();
  if (text.empty()) {
    text = printer.DriverName();
    if (!printer.DriverParameters().empty()) text += u" " + printer.DriverParameters();
  }
  if (!printer.Port().empty()) text += u" (" + printer.Port() + u")";
  return text;
}

int AskPrinterForLabel(const PrinterQuestionHost& host, const clsPrinterConfig* file,
                       const clsPrinterConfig* candidate) {
  const auto& T = host.text;
  std::u16string content;
  if (file) content = FillIn(T(engtext::IDS_LABELPRINTER_FILEPRINTER), {DescribePrinter(*file)}) + u"\n\n";
  std::vector<CustomButton> buttons;
  if (candidate) {
    content += FillIn(T(engtext::IDS_LABELPRINTER_CANDIDATE), {DescribePrinter(*candidate)});
    buttons.push_back({kUseCandidate, T(engtext::IDS_LABELPRINTER_USECANDIDATE)});
  } else {
    content += FillIn(T(engtext::IDS_LABELPRINTER_NODRIVER), {file ? file->DriverName() : std::u16string()});
  }
  buttons.push_back({kKeepFile, T(engtext::IDS_LABELPRINTER_KEEPFILE)});
  buttons.push_back({kStop, T(engtext::IDS_CANCEL)});
  const int answer = TaskMessageBox(T(engtext::IDS_NOPRINTERFOUNDFORLABEL), T(engtext::IDS_WARNING), kIconWarning,
                                    host.owner, content, kButtonsOk, buttons);
  return answer == kUseCandidate ? 0 : answer == kKeepFile ? 1 : -1;
}

bool ConfirmPrinterForLabel(const PrinterQuestionHost& host, const std::u16string& message,
                            const std::u16string& description) {
  // nothing named: nothing to confirm
  if (message.empty() && description.empty()) return true;
  const auto& T = host.text;
  return TaskMessageBox(message.empty() ? T(engtext::IDS_NOPRINTERFOUNDFORLABEL) : message, T(engtext::IDS_WARNING),
                        kIconWarning, host.owner, description, kButtonsOkCancel) == kResultOk;
}

UnservedAnswer AskUnservedLabel(const PrinterQuestionHost& host, CLabel& label, std::u16string& reason) {
  const auto& T = host.text;
  const std::u16string why = FillIn(T(engtext::IDS_LABELPRINTER_NODRIVER), {LabelDriver(label)});
  if (!host.setUpPrinters) {
    TaskMessageBox(T(engtext::IDS_NOPRINTERFOUNDFORLABEL), T(engtext::IDS_WARNING), kIconWarning, host.owner, why,
                   kButtonsOk);
    return UnservedAnswer::kStopped;
  }
  const CustomButton buttons[] = {{kSetUp, T(engtext::IDS_DEFINENEWPRINTER)}, {kStop, T(engtext::IDS_CANCEL)}};
  if (TaskMessageBox(T(engtext::IDS_NOPRINTERFOUNDFORLABEL), T(engtext::IDS_WARNING), kIconWarning, host.owner, why,
                     kButtonsOk, buttons) != kSetUp)
    return UnservedAnswer::kStopped;
  host.setUpPrinters();
  // the label looks for its driver among the printers again; the one found becomes the
  // label's printer, whose driver and settings it then loads
  if (label.GetDefaultPrinterPortEx(label.Record())) {
    if (const clsPrinterConfig* found = label.GetPrinterConfig())
      label.Record().printerNumber = static_cast<std::uint8_t>(found->GetIndex());
    return UnservedAnswer::kServed;
  }
  reason = T(engtext::IDS_NOPRINTERFOUNDFORLABEL) + u"\n\n" + why;
  return UnservedAnswer::kStillUnserved;
}

}  // namespace designer

// The label block of the property text: the label's geometry, its printer binding and the
// printer settings the loaded driver supports. Reading takes two passes: the first binds
// the printer, the second reads what that printer supports.
#include <cmath>
#include <cstdlib>
#include <map>

#include "PrinterDrivers/framework/codes/Capabilities.h"
#include "engine/core/hostif/AppIf.h"
#include "engine/core/labelconfig/LabelPropTable.h"
#include "platform/text/WideStrings.h"
#include "engine/core/util/WideText.h"
#include "engine/core/view/MappingMode.h"
#include "engine/core/workspace/Workspace.h"
#include "engine/label/model/FieldList.h"
#include "engine/label/model/Label.h"
#include "engine/printing/driver/LabelDriver.h"
#include "engine/label/files/PropText.h"
#include "engine/printing/stores/PrinterConfig.h"
#include "engine/printing/stores/Printers.h"
#include "engine/printing/stores/WorkspaceStores.h"
#include "platform/text/Codepage.h"

using namespace labelprop;

namespace {

constexpr int kLabelFormatTextValueChars = 500;
constexpr int kLabelFormatTextNameChars = 260;
constexpr int kSingleValueBytes = 5000;

struct Range {
  int minimum, maximum;
};
Range RangeOf(int answer) { return {answer & 0xFF, (answer >> 8) & 0xFF}; }

// The held value of a percentage p over the range's steps, in single precision.
int FromPercent(float p, int minimum, int maximum) {
  const float step = 100.0f / static_cast<float>(maximum - minimum + 1);
  return static_cast<int>(std::trunc((p - step) / step + 0.5f)) + minimum;
}

bool ParsePercent(const std::u16string& text, float* out) {
  const std::string s = plat::Utf16ToUtf8(text);
  if (s.empty()) return false;
  char* end = nullptr;
  const float v = std::strtof(s.c_str(), &end);
  if (end == s.c_str()) return false;
  *out = v;
  return true;
}

}  // namespace

// Asks each sub-code once per pass.
class CLabel::DriverAnswers {
 public:
  explicit DriverAnswers(CLabel& label) : label_(label) {}
  int operator()(Question question) {
    for (const auto& [asked, answer] : cache_)
      if (asked == question) return answer;
    const int answer = question == static_cast<Question>(&PrinterQuestions::Palette) ? label_.HeadCount() : (label_.Printer().*question)(nullptr, 0);
    cache_.emplace_back(question, answer);
    return answer;
  }
  unsigned Caps() { return static_cast<unsigned>((*this)(&PrinterQuestions::Capabilities2)); }

 private:
  CLabel& label_;
  std::vector<std::pair<Question, int>> cache_;
};

int CLabel::HeadCount() {
  const BYTE* table = nullptr;
  return Printer().Palette(reinterpret_cast<std::intptr_t>(&table));
}

const clsPrinterConfig* CLabel::SlotConfig(int slot) const {
  if (slot < 0 || slot >= kNoPrinter || !workspace_) return nullptr;
  clsPrinters* printers = PrintersOf(*workspace_);
  const clsPrinterConfig* config = printers ? printers->GetPrinterByIndex(slot) : nullptr;
  return config && config->HasValidName() ? config : nullptr;
}

int CLabel::DbConversationOpen(int conversation) const {
  return dbConversationQuery_ ? dbConversationQuery_(conversation) : 0;
}

// The percent text of PSPEED, PDENSITY or PSKIPSPEED; the held value is limited to the
// range's maximum first. Empty when the write condition fails (and conditions apply).
std::u16string CLabel::PercentPropText(int id, DriverAnswers& ask, bool conditions) {
  int minimum = 0, maximum = 0;
  if (id == kPSkipSpeed) {
    maximum = ask(&PrinterQuestions::SkipSpeedSteps);
    minimum = RangeOf(ask(&PrinterQuestions::SpeedSteps)).minimum;
    if (maximum == 0) return conditions ? u"" : u"0.0";
    if (conditions && LabelPropNumber(kSkipSpeed) == 0) return u"";
  } else {
    const Range r = RangeOf((id == kPSpeed ? ask(&PrinterQuestions::SpeedSteps) : ask(&PrinterQuestions::DarknessSteps)));
    minimum = r.minimum;
    maximum = r.maximum;
    const int held = LabelPropNumber(id == kPSpeed ? kSpeed : kDensity);
    if (conditions && (minimum == maximum || held < minimum)) return u"";
  }
  const int heldId = id == kPSpeed ? kSpeed : id == kPDensity ? kDensity : kSkipSpeed;
  if (LabelPropNumber(heldId) > maximum) SetLabelPropNumber(heldId, maximum);
  return proptext::MakePercentValue(proptext::kMaxPercentChars, minimum, maximum, LabelPropNumber(heldId));
}

bool CLabel::LabelPropWritten(int id, DriverAnswers& ask) {
  const unsigned caps = ask.Caps();
  switch (id) {
    case kPassword:
    case kSpeed:
    case kDensity:
    case kSkipSpeed:
      return false;
    case kPaperColor: return data_.extra.paperColor != 0;
    case kHead2Color:
      return ask(&PrinterQuestions::Palette) >= 2;
    case kHead3Color:
      return ask(&PrinterQuestions::Palette) >= 3;
    case kHead4Color:
      return ask(&PrinterQuestions::Palette) >= 4;
    case kTubeDiameter:
    case kTubeLength:
    case kTubeLabelPos: return ask(&PrinterQuestions::HasTubeSettings) != 0;
    case kTotalLabelLength:
    case kStartPrintPos: return (caps & prncap::k2LabelLength) != 0;
    case kExternalProgServer: return DbConversationOpen(1) != 0;
    case kDatabaseConnection: return DbConversationOpen(2) != 0;
    case kFlipLabel: return (caps & prncap::k2FlipLabel) != 0;
    case kMediaType: return ask(&PrinterQuestions::MediaTypeCount) != 0;
    case kGap: return (caps & prncap::k2Gap) != 0 && !(data_.rec.flags & kLabelContinuous);
    case kGapOffset: return (caps & prncap::k2GapOffset) != 0;
    case kPrintMode: return ask(&PrinterQuestions::PrintModeCount) != 0;
    case kFoilSaver: return ask(&PrinterQuestions::RibbonSaver) != 0;
    case kNegOffset:
    case kNegTopOfForm: return ask(&PrinterQuestions::NegativeOffsets) != 0;
    case kHeadPressure: return ask(&PrinterQuestions::HasHeadPressure) != 0;
    case kPrintPos: return ask(&PrinterQuestions::HasPrintPosition) != 0;
    case kCutPos: return ask(&PrinterQuestions::HasCutPosition) != 0;
    case kSkipLabel: return (caps & prncap::k2SkipLabel) != 0;
    case kLeftMarginOffset: return (caps & prncap::k2LeftMarginOffset) != 0;
    case kStartAdjust:
    case kStopAdjust: return (caps & prncap::k2Adjust) != 0;
    case kPageSize: return (data_.rec.flags & kLabelContinuous) != 0;
    default: return true;
  }
}

// The value text of one entry without its write condition; percent entries are made from
// the driver's ranges.
bool CLabel::LabelPropValueText(const proptext::PropEntry& e, DriverAnswers& ask, bool conditions, std::string& out) {
  std::u16string wide;
  std::int32_t number = 0;
  switch (e.type) {
    case proptext::kText:
      wide = LabelPropText(e.id);
      break;
    case proptext::kPercent:
      wide = PercentPropText(e.id, ask, conditions);
      break;
    default:
      number = LabelPropNumber(e.id);
      break;
  }
  if (e.id == kDoubleCut && ask(&PrinterQuestions::DoubleCut) == 0 && ask(&PrinterQuestions::DoubleCutOld) == 0) number = 0;
  // An 8-bit copy of the signed margins keeps their sign.
  proptext::PropValue value;
  value.number = number;
  value.wide = wide;
  return proptext::MakeLabelPropParamtypeString(out, e.type, value, 0, kLabelFormatTextValueChars) != 0;
}

std::string CLabel::LabelFormatText(int indent) {
  DriverAnswers ask(*this);
  ask.Caps();
  ask(&PrinterQuestions::HasTubeSettings);
  ask(&PrinterQuestions::Palette);
  std::string out;
  proptext::AddIndent(out, indent);
  out += "LABELFORMAT\r\n";
  proptext::AddIndent(out, indent);
  out += "{\r\n";
  for (const proptext::PropEntry* e = kLabelTable; e->id != 0; ++e) {
    if (!LabelPropWritten(e->id, ask)) continue;
    std::string value;
    if (!LabelPropValueText(*e, ask, true, value) || value.empty()) continue;
    proptext::MakeNewPropLine(out, proptext::EntryKey(*e), value, indent + 2);
  }
  proptext::AddIndent(out, indent);
  out += "}\r\n";
  return out;
}

int CLabel::LabelFormatToString(char* out, int size, int indent) {
  if (!out || size <= 0) return 0;
  out[0] = 0;
  const std::string text = LabelFormatText(indent);
  if (text.size() + 1 > static_cast<std::size_t>(size)) return 0;
  std::copy(text.begin(), text.end(), out);
  out[text.size()] = 0;
  return 1;
}

int CLabel::GetSingleLabelPropAsString(int id, char* out) {
  if (!out) return 0;
  out[0] = 0;
  const proptext::PropEntry* e = proptext::FindId(kLabelTable, id);
  if (!e) return 0;
  DriverAnswers ask(*this);
  std::string value;
  if ((id == kStartAdjust || id == kStopAdjust) && !(ask.Caps() & prncap::k2Adjust))
    value = "0";
  else
    LabelPropValueText(*e, ask, false, value);
  if (value.size() >= static_cast<std::size_t>(kSingleValueBytes)) value.resize(kSingleValueBytes - 1);
  std::copy(value.begin(), value.end(), out);
  out[value.size()] = 0;
  return 1;
}

// --- Reading ---

void CLabel::TellPrinterSelected(const std::u16string& port, const std::u16string& parameters) {
  if (!app_) return;
  const std::u16string name = LabelPropText(kPrinterName);
  app_->NotifyPrinterSelected(name.c_str(), port.c_str(), parameters.c_str());
}

void CLabel::ReadPrinterNumber(std::int32_t number, void* menu) {
  int slot = currentPrinterSlot_ >= 0 ? currentPrinterSlot_ : number;
  const std::u16string current = LabelPropText(kPrinterName);
  const clsPrinterConfig* config = SlotConfig(slot);
  if (config && ovn::CompareNoCase(config->DriverName(), current) != 0) {
    if (PrinterDriverTheSame(config->DriverName().c_str(), current.c_str())) {
      SetLabelPropText(kPrinterName, config->DriverName());
    } else if (clsPrinters* printers = PrintersOf(*workspace_)) {
      // Another printer of the driver the text names serves better than one of another driver.
      if (clsPrinterConfig* same = printers->GetFirstPrinterForDriver(current, 0); same && same->IsValid()) {
        slot = same->GetIndex();
        config = SlotConfig(slot);
      }
    }
  }
  std::u16string port, parameters;
  if (config) {
    port = config->Port();
    parameters = config->DriverParameters();
  }
  char16_t loaded[kLabelFormatTextNameChars + 1] = {};
  LoadPrinterDriverIfNeeded(loaded, LabelPropText(kPrinterName).c_str(), parameters.c_str(), menu, 1);
  char16_t buffer[kLabelFormatTextNameChars + 1] = {};
  ovn::CopyStringW(buffer, port.c_str(), kLabelFormatTextNameChars);
  AskForOutside([&](const LabelPrinter& p) { return p.PortText(buffer, kLabelFormatTextNameChars); });
  ovn::CopyStringW(buffer, parameters.c_str(), kLabelFormatTextNameChars);
  AskForOutside([&](const LabelPrinter& p) { return p.DriverParameters(buffer, kLabelFormatTextNameChars); });
  headCount_ = HeadCount();
  SetLabelPropNumber(kPrinterNumber, slot);
  TellPrinterSelected(port, parameters);
}

void CLabel::ReadFirstPassLine(int id, std::int32_t number, const std::u16string& text, int slotGiven, void* menu,
                               bool& offsetsRead) {
  switch (id) {
    case kPrinterName: {
      if (slotGiven) return;
      const clsPrinterConfig* config = SlotConfig(data_.rec.printerNumber);
      std::u16string port, parameters;
      if (config) {
        port = config->Port();
        if (ovn::CompareNoCase(config->DriverName(), text) == 0) parameters = config->DriverParameters();
      }
      SetLabelPropText(kPrinterName, text);
      TellPrinterSelected(port, parameters);
      return;
    }
    case kPrinterNumber:
      if (!slotGiven) ReadPrinterNumber(number, menu);
      return;
    case kExternalProgServer:
      SetLabelPropText(id, text);
      return;
    case kXOffset:
    case kYOffset:
      offsetsRead = true;
      SetLabelPropNumber(id, number);
      return;
    case kWidth:
    case kHeight:
    case kColumns:
    case kRows:
    case kHorPitch:
    case kVerPitch:
    case kLeftMargin:
    case kTopMargin:
    case kBackTopMargin:
    case kNoEmptyLabels:
    case kContinuous:
    case kIgnoreTime:
    case kDoubleSided:
    case kViewFrontSide:
    case kViewBackSide:
    case kPasswordProtected:
      SetLabelPropNumber(id, number);
      return;
    default:
      return;
  }
}

bool CLabel::LabelPropRead(int id, DriverAnswers& ask, int slotGiven) {
  const unsigned caps = ask.Caps();
  switch (id) {
    case kHead2Color: return !slotGiven && headCount_ >= 2;
    case kHead3Color: return !slotGiven && headCount_ >= 3;
    case kHead4Color: return !slotGiven && headCount_ >= 4;
    case kGap: return (caps & prncap::k2Gap) != 0;
    case kDoubleCut: return ask(&PrinterQuestions::DoubleCut) != 0 || ask(&PrinterQuestions::DoubleCutOld) != 0;
    case kSkipSpeed:
    case kPSkipSpeed: return ask(&PrinterQuestions::SkipSpeedSteps) != 0;
    case kPaperColor:
    case kDatabaseConnection:
    case kSpeed:
    case kDensity:
    case kPSpeed:
    case kPDensity:
      return true;
    default: {
      // Every other key follows its write condition.
      return LabelPropWritten(id, ask);
    }
  }
}

void CLabel::ReadSecondPassLine(int id, std::int32_t number, const std::u16string& text, DriverAnswers& ask) {
  const proptext::PropEntry* e = proptext::FindId(kLabelTable, id);
  if (!e) return;
  if (e->type == proptext::kPercent) {
    float p = 0;
    if (!ParsePercent(text, &p)) return;  // no number: the line is passed over
    int minimum = 0, maximum = 0;
    if (id == kPSkipSpeed) {
      minimum = RangeOf(ask(&PrinterQuestions::SpeedSteps)).minimum;
      maximum = ask(&PrinterQuestions::SkipSpeedSteps);
    } else {
      const Range r = RangeOf((id == kPSpeed ? ask(&PrinterQuestions::SpeedSteps) : ask(&PrinterQuestions::DarknessSteps)));
      minimum = r.minimum;
      maximum = r.maximum;
    }
    if (maximum < minimum) return;
    const int heldId = id == kPSpeed ? kSpeed : id == kPDensity ? kDensity : kSkipSpeed;
    SetLabelPropNumber(heldId, FromPercent(p, minimum, maximum));
    return;
  }
  if (e->type == proptext::kText) {
    SetLabelPropText(id, text);
    return;
  }
  if (e->type == proptext::kColor) {
    if (number < 0) return;  // no colour form
    // Black is kept apart from "no colour" (0, white).
    if (id == kPaperColor && number == 0) number = static_cast<std::int32_t>(0xFF000000u);
  }
  SetLabelPropNumber(id, number);
}

namespace {
// The passes end at the block's first closing brace.
template <typename Each>
void ForEachBlockLine(const char* text, Each each) {
  const char* p = text;
  int code = 0;
  std::int32_t number = 0;
  std::u16string value;
  while ((p = proptext::GetNextPropertyLine(p, &code, &number, value, kLabelTable)) != nullptr) {
    if (code == proptext::kLineClose) break;
    if (code > 0) each(code, number, value);
  }
}
}  // namespace

void CLabel::StringToLabelFormat(const char* text, int printerSlot, int moveFields, int skipDriverProperties,
                                 void* menu) {
  if (!text) return;
  int slotGiven = 0;
  if (printerSlot >= 0) {
    if (const clsPrinterConfig* config = SlotConfig(printerSlot)) {
      slotGiven = 1;
      SetLabelPropNumber(kPrinterNumber, printerSlot);
      char16_t loaded[kLabelFormatTextNameChars + 1] = {};
      LoadPrinterDriverIfNeeded(loaded, config->DriverName().c_str(), config->DriverParameters().c_str(), menu, 1);
      if (app_)
        app_->NotifyPrinterSelected(config->DriverName().c_str(), config->Port().c_str(),
                                    config->DriverParameters().c_str());
    }
  }
  bool offsetsRead = false;
  ForEachBlockLine(text, [&](int id, std::int32_t number, const std::u16string& value) {
    ReadFirstPassLine(id, number, value, slotGiven, menu, offsetsRead);
  });

  DriverAnswers ask(*this);
  ask.Caps();
  ask(&PrinterQuestions::HasTubeSettings);
  if (!skipDriverProperties) {
    ForEachBlockLine(text, [&](int id, std::int32_t number, const std::u16string& value) {
      switch (id) {
        case kPrinterName: case kPrinterNumber: case kWidth: case kHeight: case kColumns: case kRows:
        case kHorPitch: case kVerPitch: case kLeftMargin: case kTopMargin: case kBackTopMargin:
        case kNoEmptyLabels: case kContinuous: case kExternalProgServer: case kXOffset: case kYOffset:
        case kIgnoreTime: case kDoubleSided: case kViewFrontSide: case kViewBackSide: case kPasswordProtected:
        case kPassword:
          return;
        default:
          break;
      }
      if (LabelPropRead(id, ask, slotGiven)) ReadSecondPassLine(id, number, value, ask);
    });
  }

  if (Printer().PageSide()) {
    for (int id : {kDoubleSided, kViewFrontSide, kViewBackSide}) SetLabelPropNumber(id, 1);
  }
  if (offsetsRead && moveFields && fieldList_) {
    MoveAllFields(data_.file.xOffset, data_.file.yOffset);
    data_.file.xOffset = data_.file.yOffset = 0;
  }
  SetupDefaultNewLabel(0, menu, view_.viewWindow);
  data_.labelRect = RECT{0, 0, data_.rec.width, data_.rec.height};
  RECT label = data_.labelRect;
  mapping_->ActualToRotatedToDevice(&data_.labelRect, &label);
}

void CLabel::MoveAllFields(int dx, int dy) {
  for (CField* f = fieldList_->FldGetFirstField(); f; f = fieldList_->FldGetNextField(f)) {
    RECT& box = f->Record().box;
    box.left += dx;
    box.right += dx;
    box.top += dy;
    box.bottom += dy;
  }
}

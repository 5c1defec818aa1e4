// The label's binding to its printer driver: binding the driver its record names, handing
// it the printer configuration and the paper size, and the printer function, which answers
// some sub-codes itself before it asks the driver.
#include <algorithm>
#include <array>
#include <cstring>

#include "engine/core/hostif/AppIf.h"
#include "engine/core/hostif/HostBlock.h"
#include "engine/core/hostif/HostCodes.h"
#include "engine/core/language/EngineTextIds.h"
#include "engine/core/language/Language.h"
#include "platform/text/WideStrings.h"
#include "engine/core/util/WideText.h"
#include "engine/core/workspace/Workspace.h"
#include "engine/label/model/Label.h"
#include "engine/printing/driver/LabelAnswers.h"
#include "engine/printing/driver/LabelDriver.h"
#include "engine/printing/stores/PrinterConfig.h"
#include "engine/printing/stores/Printers.h"
#include "engine/printing/stores/WorkspaceStores.h"
#include "platform/WinMath.h"

namespace {
constexpr int kLabelPrinterTextChars = 260;
constexpr int kPrinterBarTextChars = 300;

// 6 x 6 x 6 colour steps and 40 greys: the colours a pre-printed field may take.
const std::array<BYTE, 256 * 3>& PrePrintedColors() {
  static const std::array<BYTE, 256 * 3> table = [] {
    std::array<BYTE, 256 * 3> t{};
    int n = 0;
    for (int r = 0; r < 6; ++r)
      for (int g = 0; g < 6; ++g)
        for (int b = 0; b < 6; ++b, ++n) {
          t[3 * n] = BYTE(r * 51);
          t[3 * n + 1] = BYTE(g * 51);
          t[3 * n + 2] = BYTE(b * 51);
        }
    for (int i = 0; n < 256; ++i, ++n) t[3 * n] = t[3 * n + 1] = t[3 * n + 2] = BYTE(5 + i * 6);
    return t;
  }();
  return table;
}

std::u16string LabelPrinterText(const char16_t* s, int max) {
  std::u16string out;
  for (int i = 0; s && i < max && s[i]; ++i) out += s[i];
  return out;
}
}  // namespace

// --- The printer function ---

// What the label's own answers read of it.
class CLabel::OwnAnswers : public ILabelOwnAnswers {
 public:
  explicit OwnAnswers(CLabel& label) : label_(label) {}
  std::intptr_t MainWindowWord() override {
    return label_.app_ ? static_cast<std::intptr_t>(label_.app_->Send(appif::kMainWindow, nullptr)) : 0;
  }
  const unsigned char* PrePrintedColours() override {
    return label_.globalPrePrinted_ ? PrePrintedColors().data() : nullptr;
  }
  const unsigned char* NoDriverColours() override {
    // no colours from the driver: white on black paper, and no test print
    label_.data_.extra.paperColor = 0x01000000;
    label_.ownColors_[0] = label_.ownColors_[1] = label_.ownColors_[2] = 255;
    return label_.ownColors_;
  }
  bool FieldNamesBlocked() override { return label_.blockFieldNames_ != 0; }
  void PageSideAsked(int side) override { label_.currentSide_ = side; }
  bool KeepBarcodeRecord(char16_t* buffer, std::intptr_t parameter, tagOLD_LABEL_BARCODE& old) override {
    return label_.KeepBarcodeRecord(buffer, parameter, old);
  }

 private:
  CLabel& label_;
};

int CLabel::GetPrinterName(char16_t* buffer, int subCode, std::intptr_t parameter) {
  if (!driver_) return 0;
  if (!buffer) {
    if (const auto kept = keptAnswers_.Find(subCode); kept.found) {
      if (kept.notesSide) currentSide_ = static_cast<int>(parameter);
      return kept.answer;
    }
    return AskAndKeep(subCode, parameter);
  }
  if (labelanswers::Answers(subCode)) return LabelPrinterAnswer(buffer, subCode, parameter);
  // a binding answers 0 itself while it has no driver
  return driver_->PrinterFunction(buffer, subCode, parameter);
}

// Out of line, as the label's own answers: a kept answer then needs no frame.
[[gnu::noinline]] int CLabel::AskAndKeep(int subCode, std::intptr_t parameter) {
  const int answer = labelanswers::Answers(subCode) ? LabelPrinterAnswer(nullptr, subCode, parameter)
                                                    : driver_->PrinterFunction(nullptr, subCode, parameter);
  keptAnswers_.Keep(*driver_, subCode);
  return answer;
}

// Out of line: the other questions then pass through GetPrinterName without a frame.
[[gnu::noinline]] int CLabel::LabelPrinterAnswer(char16_t* buffer, int subCode, std::intptr_t parameter) {
  OwnAnswers own(*this);
  return labelanswers::Answer(own, *driver_, buffer, subCode, parameter);
}

int CLabel::DriverPalette(const BYTE** table) { return driver_ ? labelanswers::DriverPalette(*driver_, table) : 0; }

int CLabel::XPrinterFunction(char16_t* buffer, int subCode, std::intptr_t parameter) {
  externalCall_ = 1;
  int answer = GetPrinterName(buffer, subCode, parameter);
  externalCall_ = 0;
  return answer;
}

int CLabel::ExPrinterFunction(tagLABPRINTERPARAM* record, int subCode, std::intptr_t parameter) {
  if (printerParamRecordMode_ || !record) return GetPrinterName(reinterpret_cast<char16_t*>(record), subCode, parameter);
  const std::uint32_t packed = (std::uint32_t(record->second) << 16) | record->first;
  // The packed word stands where the buffer's address would, as drivers read that slot.
  return GetPrinterName(reinterpret_cast<char16_t*>(static_cast<std::uintptr_t>(packed)), subCode, parameter);
}

// --- Binding ---

int CLabel::PrinterDriverTheSame(const char16_t* a, const char16_t* b) {
  std::u16string x = ovn::ToUpper(LabelPrinterText(a, kLabelPrinterTextChars)),
                 y = ovn::ToUpper(LabelPrinterText(b, kLabelPrinterTextChars));
  if (x == y) return 1;
  if (!x.empty() && x[0] != u'L' && u"L" + x == y) return 1;
  if (!y.empty() && y[0] != u'L' && u"L" + y == x) return 1;
  return 0;
}

void CLabel::DisplayLoadDriverError(const char16_t* driverName) {
  char16_t text[256] = {};
  if (workspace_) workspace_->Language().LoadTextString(engtext::IDS_PRINTERDRIVERNOTFOUND, text, 256);
  std::u16string message = std::u16string(text) + u"\n" + LabelPrinterText(driverName, kLabelPrinterTextChars);
  if (gui_) gui_->DisplayErrorMessage(message.c_str());
}

int CLabel::NewLabelPrinterEx(void* window, tagLABEL_NEW& record, int* changed, void* menu) {
  if (changed) *changed = 0;
  if (window) AskForOutside([&](const LabelPrinter& p) { return p.ParentWindow(reinterpret_cast<std::intptr_t>(window)); });
  if (ovn::CompareNoCase(LabelPrinterText(record.printerName, kPrinterNameChars), u"NOVEXX") == 0)
    ovn::CopyStringW(record.printerName, u"AVERY", kPrinterNameChars);

  char16_t loaded[kLabelPrinterTextChars + 1] = {};
  Printer().PrinterName(loaded, 0);
  if (record.printerName[0] == 0) {
    ovn::CopyStringW(record.printerName, loaded, kPrinterNameChars);
    return 0;
  }
  if (!PrinterDriverTheSame(record.printerName, loaded)) {
    const std::u16string name = LabelPrinterText(record.printerName, kPrinterNameChars);
    if (!driver_ || !driver_->LoadLabelDriver(name.c_str(), menu)) {
      DisplayLoadDriverError(name.c_str());
      if (driver_ && loaded[0]) driver_->LoadLabelDriver(loaded, menu);
      ovn::CopyStringW(record.printerName, loaded, kPrinterNameChars);
      return 0;
    }
    if (changed) *changed = 1;
    const std::int32_t defined = data_.formatDefined;
    data_.formatDefined = 1;
    GetDefaultPrinterPortEx(data_.rec);
    data_.formatDefined = defined;
    const clsPrinterConfig* config = ValidPrinterConfig();
    SendCountryCodeToDriver(config ? config->GetCharTable() : 0);
  }
  SetPrinterParametersEx(record);
  UpdateBarControl(record);
  return 1;
}

const clsPrinterConfig* CLabel::ValidPrinterConfig() const {
  if (data_.printerIndex < 0 || data_.printerIndex >= kNoPrinter || !workspace_) return nullptr;
  clsPrinters* printers = PrintersOf(*workspace_);
  const clsPrinterConfig* config = printers ? printers->GetPrinterByIndex(data_.printerIndex) : nullptr;
  return config && config->HasValidName() ? config : nullptr;
}

int CLabel::SendCountryCodeToDriver(unsigned char code) { return Printer().CountryCode(code); }

int CLabel::GetDefaultPrinterPortEx(tagLABEL_NEW& record) {
  if (printerLocked_) return 1;
  if (data_.printerIndex != 0 || !data_.formatDefined) return 0;
  clsPrinters* printers = workspace_ ? PrintersOf(*workspace_) : nullptr;
  if (!printers) return 0;
  const std::u16string name = LabelPrinterText(record.printerName, kPrinterNameChars);
  clsPrinterConfig* config = printers->GetFirstPrinterForDriver(name, record.printerNumber);
  if (!(config && config->IsValid())) config = printers->GetFirstPrinterForDriver(name, 0);
  if (config && config->IsValid() && config->GetIndex() < kNoPrinter) {
    data_.printerIndex = static_cast<std::int16_t>(config->GetIndex());
    return 1;
  }
  return 0;
}

void CLabel::SetDriverParametersEx(tagLABEL_NEW& record) {
  GetDefaultPrinterPortEx(record);
  SetPrinterParametersEx(record);
}

void CLabel::SetPrinterParametersEx(tagLABEL_NEW&) {
  const clsPrinterConfig* config = ValidPrinterConfig();
  if (!config) return;
  char16_t text[kLabelPrinterTextChars + 1] = {};
  config->GetPort(text, kLabelPrinterTextChars);
  AskForOutside([&](const LabelPrinter& p) { return p.PortText(text, kLabelPrinterTextChars); });
  std::fill(std::begin(text), std::end(text), 0);
  config->GetDriverParameters(text, kLabelPrinterTextChars);
  AskForOutside([&](const LabelPrinter& p) { return p.DriverParameters(text, kLabelPrinterTextChars); });
  SendCountryCodeToDriver(config->GetCharTable());
}

void CLabel::DefaultForLabel(char16_t* out, int size, bool port) {
  if (!out || size <= 0) return;
  out[0] = 0;
  if (!data_.formatDefined) return;
  const std::int16_t previous = data_.printerIndex;
  if (!printerLocked_) data_.printerIndex = 0;
  GetDefaultPrinterPortEx(data_.rec);
  if (const clsPrinterConfig* config = ValidPrinterConfig()) {
    if (port)
      config->GetPort(out, size);
    else
      config->GetDriverName(out, size);
  }
  data_.printerIndex = previous;
}

void CLabel::UpdateBarControl(tagLABEL_NEW& record) {
  char16_t name[kLabelPrinterTextChars + 1] = {};
  Printer().PrinterName(name, 0);
  ovn::CopyStringW(record.printerName, name, kPrinterNameChars);
  if (!app_) return;
  char16_t description[kPrinterBarTextChars + 1] = {}, port[kPrinterBarTextChars + 1] = {}, parameters[kPrinterBarTextChars + 1] = {};
  if (const clsPrinterConfig* config = ValidPrinterConfig()) {
    config->GetPrinterDescription(description, kPrinterBarTextChars);
    config->GetPort(port, kPrinterBarTextChars);
    config->GetDriverParameters(parameters, kPrinterBarTextChars);
  }
  if (!description[0]) ovn::CopyStringW(description, record.printerName, kPrinterBarTextChars);
  app_->NotifyPrinterSelected(description, port, parameters);
  tagHOSTBLOCK block;
  block.w[0] = static_cast<HostWord>(data_.extra.viewRotation);
  app_->Send(appif::kViewRotation, &block);
}

// --- Paper size ---

void CLabel::SetPaperSizeToPrinter(const tagLABEL_NEW& record, const tagLABEL_EXTRAINFO* extra) {
  int gap = 0;
  if (!(record.flags & kLabelContinuous)) {
    char16_t empty[2] = {};
    gap = Printer().MediaGap(empty, 0);
  }
  int length = 0, topOffset = 0;
  if (record.rows == 1 && record.verPitch >= record.height) {
    length = record.verPitch;
  } else {
    length = record.verPitch * (std::max(1, int(record.rows)) - 1) + record.height;
    topOffset = record.topMargin;
  }
  int width = record.width;
  if (record.columns <= 1) width = std::max<int>(record.width, record.horPitch);
  const int paperWidth = record.leftMargin + width + record.horPitch * (std::max(1, int(record.columns)) - 1);

  RECT margins{0, 0, record.leftMargin, gap ? 0 : record.topMargin}, dots{};
  ActualToPrinterRect(margins, dots);
  Printer().PaperMargins(static_cast<std::intptr_t>((std::uint32_t(dots.bottom & 0xFFFF) << 16) | std::uint32_t(dots.right & 0xFFFF)));

  if (topOffset > 0 && (!extra || extra->pageSize == 0) && gap == 0) length += topOffset;
  RECT paper{0, 0, paperWidth, length};
  ActualToPrinterRect(paper, dots);
  Printer().PaperSize(static_cast<std::intptr_t>((std::uint32_t(dots.right & 0xFFFF) << 16) | std::uint32_t(dots.bottom & 0xFFFF)));
}

void CLabel::ActualToPrinterRect(const RECT& in, RECT& out) {
  if (driver_)
    driver_->ActualToPrinter(&in, &out);
  else
    out = in;
}

// --- Capabilities and colours ---

std::uint32_t CLabel::GetPrinterCapabilites() {
  return static_cast<std::uint32_t>(Printer().Capabilities());
}

void CLabel::GetMinMaxCounterLength(int type, int& minimum, int& maximum) {
  const auto answer = static_cast<std::uint32_t>(Printer().CounterDigits(type));
  minimum = static_cast<int>(answer & 0xFFFF);
  maximum = static_cast<int>(answer >> 16);
}

void CLabel::EnableDisableFieldButtons() {
  const auto bits = static_cast<std::uint32_t>(Printer().Capabilities2());
  if ((bits & 0xC00) != 0xC00) Printer().EnableFieldButtons();
}

int CLabel::GetMaxRectLineWidth() {
  const int dots = Printer().MaxLineWidth();
  if (dots == 0) return 0;
  RECT in{0, 0, dots, dots}, out{};
  if (driver_) driver_->PrinterToActual(&in, &out);
  return out.right;
}

int CLabel::GetMaxColorsFromDriver(int bitmapColours, int prePrinted) {
  globalPrePrinted_ = prePrinted;
  Printer().ColourBitmaps(bitmapColours);
  const BYTE* table = nullptr;
  return Printer().Palette(reinterpret_cast<std::intptr_t>(&table));
}

unsigned char CLabel::ColorIndexOf(BYTE r, BYTE g, BYTE b) {
  const BYTE* table = nullptr;
  const int count = Printer().Palette(reinterpret_cast<std::intptr_t>(&table));
  for (int i = 0; table && i < count && i < 256; ++i)
    if (table[3 * i] == r && table[3 * i + 1] == g && table[3 * i + 2] == b) return static_cast<unsigned char>(i);
  return 0;
}

unsigned char CLabel::GetWhiteColorIndex() {
  Printer().ColourBitmaps(1);
  return ColorIndexOf(255, 255, 255);
}

unsigned char CLabel::GetColorIndexFromRGB(std::uint32_t rgb, int prePrinted) {
  const BYTE r = rgb & 0xFF, g = (rgb >> 8) & 0xFF, b = (rgb >> 16) & 0xFF;
  if (prePrinted) {
    const int previous = globalPrePrinted_;
    globalPrePrinted_ = 1;
    unsigned char index = ColorIndexOf(r, g, b);
    globalPrePrinted_ = previous;
    return index;
  }
  Printer().ColourBitmaps(1);
  return ColorIndexOf(r, g, b);
}

void CLabel::SetBitmapColorFlag(unsigned char flag) {
  if (flag) Printer().ColourBitmaps(1);
}

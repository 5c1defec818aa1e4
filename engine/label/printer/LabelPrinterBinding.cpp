// The label's binding to its printer driver: binding the driver its record names, handing
// it the printer configuration and the paper size, and the driver's capabilities and
// colours; also the label's old names for it.
#include "engine/label/printer/LabelPrinterBinding.h"

#include <algorithm>
#include <cstring>

#include "engine/core/hostif/AppIf.h"
#include "engine/core/hostif/HostBlock.h"
#include "engine/core/hostif/HostCodes.h"
#include "engine/core/language/EngineTextIds.h"
#include "engine/core/language/Language.h"
#include "engine/core/util/WideText.h"
#include "engine/core/workspace/Workspace.h"
#include "engine/label/model/Label.h"
#include "engine/printing/driver/LabelDriver.h"
#include "engine/printing/stores/PrinterConfig.h"
#include "engine/printing/stores/Printers.h"
#include "engine/printing/stores/WorkspaceStores.h"
#include "platform/WinMath.h"
#include "platform/text/WideStrings.h"

namespace {
constexpr int kLabelPrinterTextChars = 260;
constexpr int kPrinterBarTextChars = 300;

std::u16string LabelPrinterText(const char16_t* s, int max) {
  std::u16string out;
  for (int i = 0; s && i < max && s[i]; ++i) out += s[i];
  return out;
}
}  // namespace

std::unique_ptr<CLabelMember> MakeLabelPrinterBinding(CLabel* label, tagLABEL_DATA* data) {
  return std::make_unique<LabelPrinterBinding>(label, data);
}

LabelPrinterBinding& PrinterBinding(CLabel& label) { return label.Binding(); }

LabelPrinterBinding& CLabel::Binding() { return static_cast<LabelPrinterBinding&>(*binding_); }

// --- Binding ---

int LabelPrinterBinding::PrinterDriverTheSame(const char16_t* a, const char16_t* b) {
  std::u16string x = ovn::ToUpper(LabelPrinterText(a, kLabelPrinterTextChars)),
                 y = ovn::ToUpper(LabelPrinterText(b, kLabelPrinterTextChars));
  if (x == y) return 1;
  if (!x.empty() && x[0] != u'L' && u"L" + x == y) return 1;
  if (!y.empty() && y[0] != u'L' && u"L" + y == x) return 1;
  return 0;
}

void LabelPrinterBinding::DisplayLoadDriverError(const char16_t* driverName) {
  char16_t text[256] = {};
  if (CWorkspace* workspace = label_->GetWorkspace())
    workspace->Language().LoadTextString(engtext::IDS_PRINTERDRIVERNOTFOUND, text, 256);
  std::u16string message = std::u16string(text) + u"\n" + LabelPrinterText(driverName, kLabelPrinterTextChars);
  if (CGuiIf* gui = label_->GetGuiIf()) gui->DisplayErrorMessage(message.c_str());
}

int LabelPrinterBinding::NewLabelPrinterEx(void* window, tagLABEL_NEW& record, int* changed, void* menu) {
  if (changed) *changed = 0;
  if (window) label_->AskForOutside([&](const LabelPrinter& p) { return p.ParentWindow(reinterpret_cast<std::intptr_t>(window)); });
  if (ovn::CompareNoCase(LabelPrinterText(record.printerName, kPrinterNameChars), u"NOVEXX") == 0)
    ovn::CopyStringW(record.printerName, u"AVERY", kPrinterNameChars);

  char16_t loaded[kLabelPrinterTextChars + 1] = {};
  label_->Printer().PrinterName(loaded, 0);
  if (record.printerName[0] == 0) {
    ovn::CopyStringW(record.printerName, loaded, kPrinterNameChars);
    return 0;
  }
  if (!PrinterDriverTheSame(record.printerName, loaded)) {
    const std::u16string name = LabelPrinterText(record.printerName, kPrinterNameChars);
    ILabelDriver* driver = label_->GetDriver();
    if (!driver || !driver->LoadLabelDriver(name.c_str(), menu)) {
      DisplayLoadDriverError(name.c_str());
      if (driver && loaded[0]) driver->LoadLabelDriver(loaded, menu);
      ovn::CopyStringW(record.printerName, loaded, kPrinterNameChars);
      return 0;
    }
    if (changed) *changed = 1;
    const std::int32_t defined = data_->formatDefined;
    data_->formatDefined = 1;
    GetDefaultPrinterPortEx(data_->rec);
    data_->formatDefined = defined;
    const clsPrinterConfig* config = ValidPrinterConfig();
    SendCountryCodeToDriver(config ? config->GetCharTable() : 0);
  }
  SetPrinterParametersEx(record);
  UpdateBarControl(record);
  return 1;
}

const clsPrinterConfig* LabelPrinterBinding::ValidPrinterConfig() const {
  CWorkspace* workspace = label_->GetWorkspace();
  if (data_->printerIndex < 0 || data_->printerIndex >= CLabel::kNoPrinter || !workspace) return nullptr;
  clsPrinters* printers = PrintersOf(*workspace);
  const clsPrinterConfig* config = printers ? printers->GetPrinterByIndex(data_->printerIndex) : nullptr;
  return config && config->HasValidName() ? config : nullptr;
}

int LabelPrinterBinding::SendCountryCodeToDriver(unsigned char code) { return label_->Printer().CountryCode(code); }

int LabelPrinterBinding::GetDefaultPrinterPortEx(tagLABEL_NEW& record) {
  if (label_->IsPrinterLocked()) return 1;
  if (data_->printerIndex != 0 || !data_->formatDefined) return 0;
  CWorkspace* workspace = label_->GetWorkspace();
  clsPrinters* printers = workspace ? PrintersOf(*workspace) : nullptr;
  if (!printers) return 0;
  const std::u16string name = LabelPrinterText(record.printerName, kPrinterNameChars);
  clsPrinterConfig* config = printers->GetFirstPrinterForDriver(name, record.printerNumber);
  if (!(config && config->IsValid())) config = printers->GetFirstPrinterForDriver(name, 0);
  if (config && config->IsValid() && config->GetIndex() < CLabel::kNoPrinter) {
    data_->printerIndex = static_cast<std::int16_t>(config->GetIndex());
    return 1;
  }
  return 0;
}

void LabelPrinterBinding::SetDriverParametersEx(tagLABEL_NEW& record) {
  GetDefaultPrinterPortEx(record);
  SetPrinterParametersEx(record);
}

void LabelPrinterBinding::SetPrinterParametersEx(tagLABEL_NEW&) {
  const clsPrinterConfig* config = ValidPrinterConfig();
  if (!config) return;
  char16_t text[kLabelPrinterTextChars + 1] = {};
  config->GetPort(text, kLabelPrinterTextChars);
  label_->AskForOutside([&](const LabelPrinter& p) { return p.PortText(text, kLabelPrinterTextChars); });
  std::fill(std::begin(text), std::end(text), 0);
  config->GetDriverParameters(text, kLabelPrinterTextChars);
  label_->AskForOutside([&](const LabelPrinter& p) { return p.DriverParameters(text, kLabelPrinterTextChars); });
  SendCountryCodeToDriver(config->GetCharTable());
}

void LabelPrinterBinding::DefaultForLabel(char16_t* out, int size, bool port) {
  if (!out || size <= 0) return;
  out[0] = 0;
  if (!data_->formatDefined) return;
  const std::int16_t previous = data_->printerIndex;
  if (!label_->IsPrinterLocked()) data_->printerIndex = 0;
  GetDefaultPrinterPortEx(data_->rec);
  if (const clsPrinterConfig* config = ValidPrinterConfig()) {
    if (port)
      config->GetPort(out, size);
    else
      config->GetDriverName(out, size);
  }
  data_->printerIndex = previous;
}

void LabelPrinterBinding::UpdateBarControl(tagLABEL_NEW& record) {
  char16_t name[kLabelPrinterTextChars + 1] = {};
  label_->Printer().PrinterName(name, 0);
  ovn::CopyStringW(record.printerName, name, kPrinterNameChars);
  CAppIf* app = label_->GetAppIf();
  if (!app) return;
  char16_t description[kPrinterBarTextChars + 1] = {}, port[kPrinterBarTextChars + 1] = {}, parameters[kPrinterBarTextChars + 1] = {};
  if (const clsPrinterConfig* config = ValidPrinterConfig()) {
    config->GetPrinterDescription(description, kPrinterBarTextChars);
    config->GetPort(port, kPrinterBarTextChars);
    config->GetDriverParameters(parameters, kPrinterBarTextChars);
  }
  if (!description[0]) ovn::CopyStringW(description, record.printerName, kPrinterBarTextChars);
  app->NotifyPrinterSelected(description, port, parameters);
  tagHOSTBLOCK block;
  block.w[0] = static_cast<HostWord>(data_->extra.viewRotation);
  app->Send(appif::kViewRotation, &block);
}

// --- Paper size ---

void LabelPrinterBinding::SetPaperSizeToPrinter(const tagLABEL_NEW& record, const tagLABEL_EXTRAINFO* extra) {
  int gap = 0;
  if (!(record.flags & kLabelContinuous)) {
    char16_t empty[2] = {};
    gap = label_->Printer().MediaGap(empty, 0);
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
  label_->ActualToPrinterRect(margins, dots);
  label_->Printer().PaperMargins(static_cast<std::intptr_t>((std::uint32_t(dots.bottom & 0xFFFF) << 16) | std::uint32_t(dots.right & 0xFFFF)));

  if (topOffset > 0 && (!extra || extra->pageSize == 0) && gap == 0) length += topOffset;
  RECT paper{0, 0, paperWidth, length};
  label_->ActualToPrinterRect(paper, dots);
  label_->Printer().PaperSize(static_cast<std::intptr_t>((std::uint32_t(dots.right & 0xFFFF) << 16) | std::uint32_t(dots.bottom & 0xFFFF)));
}

// --- Capabilities and colours ---

std::uint32_t LabelPrinterBinding::GetPrinterCapabilites() {
  return static_cast<std::uint32_t>(label_->Printer().Capabilities());
}

void LabelPrinterBinding::GetMinMaxCounterLength(int type, int& minimum, int& maximum) {
  const auto answer = static_cast<std::uint32_t>(label_->Printer().CounterDigits(type));
  minimum = static_cast<int>(answer & 0xFFFF);
  maximum = static_cast<int>(answer >> 16);
}

void LabelPrinterBinding::EnableDisableFieldButtons() {
  const auto bits = static_cast<std::uint32_t>(label_->Printer().Capabilities2());
  if ((bits & 0xC00) != 0xC00) label_->Printer().EnableFieldButtons();
}

int LabelPrinterBinding::GetMaxRectLineWidth() {
  const int dots = label_->Printer().MaxLineWidth();
  if (dots == 0) return 0;
  RECT in{0, 0, dots, dots}, out{};
  if (ILabelDriver* driver = label_->GetDriver()) driver->PrinterToActual(&in, &out);
  return out.right;
}

int LabelPrinterBinding::GetMaxColorsFromDriver(int bitmapColours, int prePrinted) {
  label_->SetGlobalPrePrinted(prePrinted);
  label_->Printer().ColourBitmaps(bitmapColours);
  const BYTE* table = nullptr;
  return label_->Printer().Palette(reinterpret_cast<std::intptr_t>(&table));
}

unsigned char LabelPrinterBinding::ColorIndexOf(BYTE r, BYTE g, BYTE b) {
  const BYTE* table = nullptr;
  const int count = label_->Printer().Palette(reinterpret_cast<std::intptr_t>(&table));
  for (int i = 0; table && i < count && i < 256; ++i)
    if (table[3 * i] == r && table[3 * i + 1] == g && table[3 * i + 2] == b) return static_cast<unsigned char>(i);
  return 0;
}

unsigned char LabelPrinterBinding::GetWhiteColorIndex() {
  label_->Printer().ColourBitmaps(1);
  return ColorIndexOf(255, 255, 255);
}

unsigned char LabelPrinterBinding::GetColorIndexFromRGB(std::uint32_t rgb, int prePrinted) {
  const BYTE r = rgb & 0xFF, g = (rgb >> 8) & 0xFF, b = (rgb >> 16) & 0xFF;
  if (prePrinted) {
    const int previous = label_->GetGlobalPrePrinted();
    label_->SetGlobalPrePrinted(1);
    unsigned char index = ColorIndexOf(r, g, b);
    label_->SetGlobalPrePrinted(previous);
    return index;
  }
  label_->Printer().ColourBitmaps(1);
  return ColorIndexOf(r, g, b);
}

void LabelPrinterBinding::SetBitmapColorFlag(unsigned char flag) {
  if (flag) label_->Printer().ColourBitmaps(1);
}

// --- The label's names ---

int CLabel::NewLabelPrinterEx(void* window, tagLABEL_NEW& record, int* changed, void* menu) {
  return Binding().NewLabelPrinterEx(window, record, changed, menu);
}
void CLabel::DisplayLoadDriverError(const char16_t* driverName) { Binding().DisplayLoadDriverError(driverName); }
int CLabel::PrinterDriverTheSame(const char16_t* a, const char16_t* b) {
  return LabelPrinterBinding::PrinterDriverTheSame(a, b);
}
int CLabel::SendCountryCodeToDriver(unsigned char code) { return Binding().SendCountryCodeToDriver(code); }
int CLabel::GetDefaultPrinterPortEx(tagLABEL_NEW& record) { return Binding().GetDefaultPrinterPortEx(record); }
void CLabel::SetDriverParametersEx(tagLABEL_NEW& record) { Binding().SetDriverParametersEx(record); }
void CLabel::SetPrinterParametersEx(tagLABEL_NEW& record) { Binding().SetPrinterParametersEx(record); }
void CLabel::GetDefaultPortForLabel(char16_t* out, int size) { Binding().DefaultForLabel(out, size, true); }
void CLabel::GetDefaultDriverForLabel(char16_t* out, int size) { Binding().DefaultForLabel(out, size, false); }
void CLabel::UpdateBarControl(tagLABEL_NEW& record) { Binding().UpdateBarControl(record); }
void CLabel::SetPaperSizeToPrinter(const tagLABEL_NEW& record, const tagLABEL_EXTRAINFO* extra) {
  Binding().SetPaperSizeToPrinter(record, extra);
}
std::uint32_t CLabel::GetPrinterCapabilites() { return Binding().GetPrinterCapabilites(); }
void CLabel::GetMinMaxCounterLength(int type, int& minimum, int& maximum) {
  Binding().GetMinMaxCounterLength(type, minimum, maximum);
}
void CLabel::EnableDisableFieldButtons() { Binding().EnableDisableFieldButtons(); }
int CLabel::GetMaxRectLineWidth() { return Binding().GetMaxRectLineWidth(); }
int CLabel::GetMaxColorsFromDriver(int bitmapColours, int prePrinted) {
  return Binding().GetMaxColorsFromDriver(bitmapColours, prePrinted);
}
unsigned char CLabel::GetWhiteColorIndex() { return Binding().GetWhiteColorIndex(); }
unsigned char CLabel::GetColorIndexFromRGB(std::uint32_t rgb, int prePrinted) {
  return Binding().GetColorIndexFromRGB(rgb, prePrinted);
}
void CLabel::SetBitmapColorFlag(unsigned char flag) { Binding().SetBitmapColorFlag(flag); }
const clsPrinterConfig* CLabel::GetPrinterConfig() const {
  return static_cast<const LabelPrinterBinding&>(*binding_).ValidPrinterConfig();
}

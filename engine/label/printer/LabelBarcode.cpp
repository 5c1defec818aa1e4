// The label's barcode measures for the fields and the driver: the barcode record a field
// hands on (kept as the label's current one, passed to the driver in its older form), the
// symbol width the driver cannot tell, and the driver's records of printer variables.
#include <algorithm>
#include <cstring>
#include <string>

#include "PrinterDrivers/framework/OldBarcodeRecord.h"
#include "PrinterDrivers/framework/codes/DriverCodes.h"
#include "engine/label/barcode/BarCheck.h"
#include "engine/label/barcode/BarRecord.h"
#include "engine/label/barcode/BarTypes.h"
#include "engine/label/barcode/SymbolModules.h"
#include "engine/core/graphics/GraphUtils.h"
#include "engine/label/printer/DriverForms.h"
#include "engine/label/model/Label.h"
#include "engine/printing/driver/LabelDriver.h"
#include "engine/label/content/LabelVariable.h"
#include "engine/label/content/LabelVariablesIO.h"
#include "modules/barcode/BarcodeEngine/BarcodeEngine.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Owned.h"
#include "platform/text/Codepage.h"

namespace {
constexpr std::size_t kDataChars = 399;
constexpr int kLabelBarcodeValueChars = 400;
constexpr unsigned kPrinterCodePage = 1252;

// At most `chars` characters of the text in the code page, terminated, into out[chars + 1].
template <std::size_t N>
void LabelBarcodeNarrow(char (&out)[N], const char16_t* text, std::size_t chars, unsigned codePage) {
  std::fill(std::begin(out), std::end(out), 0);
  if (!text) return;
  std::u16string_view view(text);
  view = view.substr(0, std::min(view.size(), chars));
  const std::string narrow = plat::FromUtf16(view, codePage);
  std::memcpy(out, narrow.data(), std::min({narrow.size(), chars, N - 1}));
}
}  // namespace

bool CLabel::KeepBarcodeRecord(char16_t* buffer, std::intptr_t parameter, tagOLD_LABEL_BARCODE& old) {
  const auto* record = buffer ? reinterpret_cast<const tagLABEL_BARCODE*>(buffer)
                              : reinterpret_cast<const tagLABEL_BARCODE*>(parameter);
  if (!record) return false;
  if (!currentBarcode_) currentBarcode_ = std::make_shared<tagLABEL_BARCODE>();
  if (currentBarcode_.get() != record) std::memcpy(currentBarcode_.get(), record, sizeof *record);
  MakeFakeBarcodeForPrinterDriver(&old, record);
  return true;
}

void CLabel::MakeFakeBarcodeForPrinterDriver(tagOLD_LABEL_BARCODE* old, const tagLABEL_BARCODE* barcode) {
  if (!old) return;
  std::memset(old, 0, sizeof *old);
  if (!barcode) return;
  old->hibcFlags = barcode->hibcFlags;
  old->counterFlags = barcode->counterFlags;
  old->displayFlags = barcode->displayFlags;
  LabelBarcodeNarrow(old->format, barcode->format, kOldBarcodeTextChars, plat::CP_ACP);
  LabelBarcodeNarrow(old->content, barcode->content, kOldBarcodeTextChars, plat::CP_ACP);
  old->barType = barcode->barType;
  old->barHeight = barcode->barHeight;
  old->moduleWidth = barcode->moduleWidth;
  old->ratio = barcode->ratio;
  old->alignment = barcode->alignment;
  old->includeCheckDigit = barcode->includeCheckDigit;
  old->printAsBitmap = barcode->printAsBitmap;
  old->options = barcode->options;
  old->separatorHeight = barcode->separatorHeight;
  old->segmentsPerRow = barcode->segmentsPerRow;
  old->upcCheckDigitPos = barcode->upcCheckDigitPos;
  old->upcNumberSystemPos = barcode->upcNumberSystemPos;
  old->showQuietZones = barcode->showQuietZones;
}

int CLabel::GetBarCodeWidth(int rotation, int ratio, int moduleWidth, int type, const char16_t* data, int last) {
  if (const LabelPrinter host = LoadedPrinter())
    if (const int answer = host.BarCodeWidth(type, ratio, moduleWidth, rotation, data)) return answer;
  if (!currentBarcode_) return 0;
  const tagLABEL_BARCODE& bar = *currentBarcode_;
  const int tenths = ratio == kRatio5to2 ? 25 : ratio == kRatio2to1 ? 20 : 30;
  int dots = moduleWidth - 299;
  if (moduleWidth == 304) dots = 6;
  if (moduleWidth == 305) dots = 9;
  if (moduleWidth == 306) dots = 12;
  const int barType = CompatibleBarcodeType(bar.barType);
  int quiet = 0;
  if (const LabelPrinter host = LoadedPrinter())
    quiet = host.QuietZones(barType, bar.moduleWidth, bar.showQuietZones, bar.printAsBitmap);
  return MyCalcBarcodeLength(barType, bar.options, tenths, dots, data, bar.upcCheckDigitPos, bar.upcNumberSystemPos,
                             quiet & 0xFF, (quiet >> 8) & 0xFF, last);
}

int CLabel::MyCalcBarcodeLength(int type, unsigned char options, int ratio, int moduleWidth, const char16_t* data,
                                unsigned char option1, unsigned char option2, int quietLeft, int quietRight,
                                int /*last*/) {
  if (!currentBarcode_ || !data) return 0;
  std::u16string copy(data);
  copy.resize(std::min(copy.size(), kDataChars));
  const std::string narrow = plat::Utf16ToAnsi(copy);
  const tagLABEL_BARCODE& bar = *currentBarcode_;
  symbols::EncoderModules& modules = symbols::Encoders();
  if (type == bartypes::kPharmacode) {
    SIZE size{};
    if (!modules.pharma.OkLoaded() || modules.pharma.PHARMACalcSize(&size, moduleWidth, 20, narrow, 0, 0) != 0)
      return 0;
    return size.cx;
  }
  if (type == bartypes::kIntelligentMail) {
    RECT square{};
    ActualToPrinterRect(RECT{0, 0, 100, 100}, square);
    const int h = square.bottom;
    const plat::gdi::OwnedBitmap picture(modules.mail.IMB_GetBitmapFromData(narrow.c_str(), h, h / 3, moduleWidth));
    if (!picture) return 0;
    BITMAP info{};
    GetObjectW(picture, sizeof info, &info);
    return info.bmWidth;
  }
  if (type == bartypes::kDataBar) {
    const RECT separator = ToBitmapRectangle(RECT{0, 0, bar.separatorHeight, bar.separatorHeight});
    const RECT height = ToBitmapRectangle(RECT{0, 0, bar.barHeight, bar.barHeight});
    SIZE size{};
    if (!modules.dataBar.RssCalcSize(&size, options & 7, moduleWidth, separator.bottom, bar.segmentsPerRow,
                                     height.bottom, (options >> 3) & 1, ((options >> 4) & 1) ^ 1, narrow))
      return 0;
    return size.cx;
  }
  const int family = barcheck::FamilyOf(type, GetPrinterCapabilites());
  if (family < 0) return 0;
  return OVBar_CalcBarcodeLength(unsigned(family), ratio, moduleWidth, narrow.c_str(),
                                 bar.displayFlags & kDispHumanReadable, (option1 << 8) | option2, quietLeft,
                                 quietRight);
}

namespace {
// The module draws black bars on white: bars of another colour need a colour bitmap, made
// by blitting the monochrome picture with the colour as text colour. Black stays monochrome.
HBITMAP InColour(HBITMAP picture, std::uint32_t colour) {
  const COLORREF ink = colour & 0xFFFFFF;
  if (!picture || ink == 0) return picture;
  BITMAP info{};
  GetObjectW(picture, sizeof info, &info);
  HDC screen = GetDC(nullptr);
  plat::gdi::OwnedBitmap coloured(CreateCompatibleBitmap(screen, info.bmWidth, info.bmHeight));
  ReleaseDC(nullptr, screen);
  if (!coloured) return picture;
  const plat::gdi::OwnedBitmap monochrome(picture);
  const plat::gdi::OwnedDC from(CreateCompatibleDC(nullptr)), to(CreateCompatibleDC(nullptr));
  {
    const plat::gdi::SelectedObject reading(from, monochrome), writing(to, coloured);
    SetTextColor(to, ink);
    SetBkColor(to, RGB(255, 255, 255));
    BitBlt(to, 0, 0, info.bmWidth, info.bmHeight, from, 0, 0, SRCCOPY);
  }
  return coloured.release();
}
}  // namespace

HBITMAP CLabel::ImbToBitmap(int moduleWidth, int height, int rotation, const char16_t* data, std::uint32_t colour) {
  if (!data) return nullptr;
  RECT square{};
  ActualToPrinterRect(RECT{0, 0, height, height}, square);
  const int h = (rotation == 1 || rotation == 3) ? square.right : square.bottom;
  std::u16string copy(data);
  copy.resize(std::min(copy.size(), kDataChars));
  HBITMAP upright =
      symbols::Encoders().mail.IMB_GetBitmapFromData(plat::Utf16ToAnsi(copy).c_str(), h, h / 3, moduleWidth);
  if (!upright || !rotation) return InColour(upright, colour);
  return InColour(CGraphUtils::BitmapRotate(plat::gdi::OwnedBitmap(upright), rotation * 90), colour);
}

tagOPERATOR_VARIABLE* CLabel::ConvertOperatorVariableToMultibyte(const tagLABEL_PRINTERVARIABLE* variable) {
  if (!operatorVariable_) operatorVariable_ = std::make_shared<tagOPERATOR_VARIABLE>();
  tagOPERATOR_VARIABLE& out = *operatorVariable_;
  out = tagOPERATOR_VARIABLE{};
  if (!variable) return &out;
  const unsigned codePage = data_.codePage ? unsigned(data_.codePage) : kPrinterCodePage;
  const std::u16string prompt(variable->prompt, std::find(variable->prompt, variable->prompt + 100, 0));
  const std::u16string sample(variable->sample, std::find(variable->sample, variable->sample + 100, 0));
  LabelBarcodeNarrow(out.prompt, prompt.c_str(), 99, codePage);
  LabelBarcodeNarrow(out.sample, sample.c_str(), 99, codePage);
  out.setting16[0] = variable->setting16[0];
  out.setting16[1] = variable->setting16[1];
  out.setting8[0] = variable->setting8[0];
  out.setting8[1] = variable->setting8[1];
  return &out;
}

int CLabel::SendVariableNameAndGlobalToDriver(const char16_t* name, int global, char16_t* value, int size) {
  if (!name || !variablesIO_) return 0;
  CLabelVariable* variable = variablesIO_->Var_GetLabelVariableFromName(name, global);
  if (!variable || !variable->GetCommonVariable()) return 0;
  std::u16string request = global ? u"1" : u"0";
  request += name;
  Printer().VariableName(request.data(), 0);
  char16_t text[kLabelBarcodeValueChars + 1] = {};
  variable->GetCommonVariable()->ToString(text, kLabelBarcodeValueChars + 1);
  if (value && size > 0) {
    const std::size_t n = std::min<std::size_t>(std::char_traits<char16_t>::length(text), std::size_t(size - 1));
    std::copy_n(text, n, value);
    value[n] = 0;
  }
  return 1;
}

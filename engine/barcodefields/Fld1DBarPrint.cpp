// Printing a linear barcode field: as the printer's own barcode command, or as a picture
// made by the engine. Data the symbology cannot carry fails the field instead of printing
// nothing unnoticed.
#include <algorithm>

#include "PrinterDrivers/framework/codes/Capabilities.h"
#include "engine/barcodefields/BarSymbols.h"
#include "engine/label/barcode/BarTypes.h"
#include "engine/label/barcode/BarUtils.h"
#include "engine/core/util/FixedText.h"
#include "engine/barcodefields/Fld1DBar.h"
#include "engine/label/model/Label.h"
#include "engine/printing/driver/LabelDriver.h"
#include "modules/barcode/BarcodeEngine/BarcodeEngine.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Owned.h"
#include "platform/text/Codepage.h"

using fixedtext::View;
using namespace bartypes;

namespace {

bool LinearBarPrintVertical(int rotation) { return rotation == 1 || rotation == 3; }

RECT LinearBarPrintToDots(CLabel* label, const RECT& r) {
  RECT out = r;
  if (label && label->GetDriver()) label->GetDriver()->ActualToPrinter(&r, &out);
  return out;
}

}  // namespace

barcheck::Context CFld1DBar::AsPrinted(barcheck::Context context) {
  context.expandDates = nullptr;
  return context;
}

CFld1DBar::PrintedData CFld1DBar::DataAsPrinted(const char16_t* text, int dataFinal,
                                                const barcheck::Context* given) {
  PrintedData out;
  out.sent = text ? text : u"";
  std::optional<barcheck::Context> own;
  const barcheck::Context& context = given ? *given : own.emplace(CheckContext());
  const bool hasDates = CLabel::HasSpecialFields(out.sent);
  out.final = dataFinal != 0;
  if (!bar_.printAsBitmap) {
    bool printerDates = true;
    if (hasDates) {
      std::u16string probe = out.sent;
      probe.resize(301, u'\0');
      printerDates = Printer().SupportsDateFieldEx(prncap::kBarcodeDateFields, 1, probe.data(), 0);
    }
    if (!printerDates) out.sent = context.expandDates ? context.expandDates(out.sent) : out.sent;
    if (printerDates) out.final = true;
  } else {
    out.final = false;
  }
  if (!out.final) {
    std::u16string expanded = context.expandDates ? context.expandDates(out.sent) : out.sent;
    if (expanded != out.sent && barcheck::IsCheckDigit(bar_.barType, bar_.includeCheckDigit, context)) {
      int error = 0;
      barcheck::CalcCheckDigitsEx(CompatibleBarcodeType(bar_.barType), GetBarExtraInfo(), expanded, kBarTextChars,
                                  &error, context);
    }
    out.printed = std::move(expanded);
  }
  return out;
}

int CFld1DBar::CheckPrinted(const std::u16string& printed, const barcheck::Context* asPrinted) {
  std::optional<barcheck::Context> own;
  if (!asPrinted) asPrinted = &own.emplace(AsPrinted(CheckContext()));
  const barcheck::Result check =
      barcheck::LabelCheckOKbarcodeContent(CompatibleBarcodeType(bar_.barType), printed, bar_.options, *asPrinted);
  if (check.ok()) return 1;
  Report(check);
  return 0;
}

int CFld1DBar::CheckPrintableData(const char16_t* text, int dataFinal) {
  return PrintableData(text, dataFinal) ? 1 : 0;
}

std::optional<CFld1DBar::PrintedData> CFld1DBar::PrintableData(const char16_t* text, int dataFinal,
                                                               const barcheck::Context* given) {
  if (!label_) return std::nullopt;
  std::optional<barcheck::Context> own;
  const barcheck::Context& context = given ? *given : own.emplace(CheckContext());
  PrintedData form = DataAsPrinted(text, dataFinal, &context);
  const barcheck::Context asPrinted = AsPrinted(context);
  if (!CheckPrinted(form.PrintedForm(), &asPrinted)) return std::nullopt;
  return form;
}

int CFld1DBar::StandarBarPrint(RECT* box, const char16_t* text, int dataFinal) {
  return BarPrint(box, text, dataFinal, nullptr, nullptr);
}

int CFld1DBar::StandarBarPrint(RECT* box, const char16_t* text, PrintedData checked,
                               const barcheck::Context* context) {
  return BarPrint(box, text, checked.final ? 1 : 0, &checked, context);
}

int CFld1DBar::BarPrint(RECT* box, const char16_t* text, int dataFinal, PrintedData* checked,
                        const barcheck::Context* given) {
  if (!label_ || !box) return 0;
  const int enabled = !IsFieldDisabled();
  // the SSCC moves on with every label
  const bool sscc = bar_.barType == kAiEan128 && CBarUtils::wSearchForEanAi(text ? text : u"", u"00");
  if (sscc) NoteChangingDataPrinted();
  std::optional<barcheck::Context> own;
  const barcheck::Context& context = given ? *given : own.emplace(CheckContext());
  const barcheck::Context asPrinted = AsPrinted(context);
  // Data the symbol cannot take fails the field before the driver hears of it: a mask or a
  // variable-field mark sent for a field that then prints nothing would apply to the next.
  PrintedData form = checked ? std::move(*checked) : DataAsPrinted(text, dataFinal, &context);
  if (!checked && enabled && !CheckPrinted(form.PrintedForm(), &asPrinted)) return 0;
  std::u16string& data = form.sent;
  const bool final = form.final;
  if (sscc && enabled) label_->Printer().VariableField();
  if (!final) {
    std::u16string mask(View(bar_.format));
    label_->Printer().FieldMask(mask.data(), 0);
  }
  if (bar_.alignment != 0) {
    RECT aligned{};
    ModifyBarRectangleForAlignment(&aligned, rec_.box, rotation());
    *box = LinearBarPrintToDots(label_, aligned);
  }
  if (!final) {
    if (enabled) label_->Printer().VariableField();
    data = std::move(form.printed);
  }
  if (bar_.barType == kAiEan128 && !bar_.printAsBitmap && data.size() > 1) {
    std::string narrow = plat::Utf16ToAnsi(data.substr(1));
    char readable[OVBAR_HUMAN_READABLE_BUFFER] = {};
    OVBar_MakeHumanReadableEAN128(readable, narrow.c_str(), 1, 0);
    std::u16string wide = plat::AnsiToUtf16(readable);
    label_->Printer().HumanReadable(wide.data(), 0);
  }
  if (!enabled) return 1;
  // what is sent is the data checked above: the final form, or the form as printed
  return PrintBarcodeData(box, data.c_str(), &asPrinted);
}

int CFld1DBar::PrintBarcodeData(RECT* box, const char16_t* data, const barcheck::Context* checkedIn) {
  return prnBarCode(box, data, checkedIn);
}

int CFld1DBar::prnBarCode(RECT* box, const char16_t* text, const barcheck::Context* checkedIn) {
  if (!label_ || !box) return 0;
  const int barType = CompatibleBarcodeType(bar_.barType);
  const char16_t* const given = text ? text : u"";
  const std::u16string_view data(given);
  std::optional<barcheck::Context> own;
  if (!checkedIn) {
    const barcheck::Context& context = own.emplace(AsPrinted(CheckContext()));  // the data is final here
    const barcheck::Result check = barcheck::LabelCheckOKbarcodeContent(barType, data, bar_.options, context);
    if (!check.ok()) {
      Report(check);
      return 0;
    }
  }
  const barcheck::Context& context = checkedIn ? *checkedIn : *own;
  const int rot = rotation();
  if (!bar_.printAsBitmap) {
    label_->Printer().IncludeCheckDigit(bar_.includeCheckDigit);
    const char16_t* sent = given;
    std::u16string variable;
    if (bar_.dataSource == kDataVariable) {
      // the driver prints the variable's current value
      char16_t value[kBarTextChars] = {};
      variable = GetVariableDataFromNameAndType(value, kBarTextChars, bar_.name) ? value : u"";
      sent = variable.c_str();
    }
    SendAddonChildField();
    const int answer = label_->pBarCode(box, barType, bar_.ratio - 200, ModuleDots(), bar_.barHeight,
                                        CheckIfBarHasHumanReadable(), rot, sent, GetBarExtraInfo());
    return answer ? 1 : 0;
  }
  std::string narrow;
  if (!barcheck::Narrow(data, context, narrow)) return 0;
  const RECT heightDots = LinearBarPrintToDots(label_, RECT{0, 0, bar_.barHeight, bar_.barHeight});
  const int barHeight = LinearBarPrintVertical(rot) ? heightDots.right : heightDots.bottom;
  RECT area{0, 0, box->right - box->left, box->bottom - box->top};
  // The box went through tenths of a millimetre and back, and may have lost a dot: the
  // symbol, fitted into it, would come out at a narrower module. It keeps its own length.
  LONG& along = LinearBarPrintVertical(rot) ? area.bottom : area.right;
  along = std::max<LONG>(along, PictureLengthDots(barType, std::u16string(data)));
  plat::gdi::OwnedBitmap picture(SymbolPicture(area, barType, barHeight, rot, narrow, rec_.headNumber, 0));
  if (!picture) {
    Report({barcheck::Fault::kNotEncodable});
    return 0;
  }
  if (IsInverseBar()) picture.reset(InverseBarcodeItself(picture.release(), barType, rot, barHeight, 0));
  // through the job's picture output under the field's name: mirrored there, clipped at the
  // label's edge, and left to a driver that repeats pictures only while the data stays the
  // same. The bars are inverted already; the digits stay as they are.
  return Field_SendBitmapToPrinter(*box, picture, nullptr, 0, IsMirrorField(), 0, 0, 0, nullptr) ? 1 : 0;
}

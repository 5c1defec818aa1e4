// The engine's questions to the driver on behalf of the label and its fields.
#include <algorithm>
#include <string>

#include "engine/core/labelif/ILabel.h"
#include "engine/printing/driver/DriverText.h"
#include "engine/printing/driver/Printer.h"

namespace {
// what the date question reads of a text
constexpr std::size_t kDateTextChars = 300;
}  // namespace

void CPrinter::SendSetupPrinterInfo(tagPRINTERINFO* info) {
  if (!info || !label_) return;
  const IPrinterLabel::SetupValues v = label_->PrinterSetupValues();
  info->continuous = label_->LabelOptionBit(0) ? 1 : 0;
  info->adjustX = v.adjustX;
  info->adjustY = v.adjustY;
  info->notSkipFlag = v.skipFlag ? 0 : 1;
  std::copy_n(v.options, 3, info->options);
  IO_GetPrinterName(ToPrnWord(info), subcode::SetupPrinterInfo, 0);
  IO_GetPrinterName(v.ribbonSaver, subcode::RibbonSaverSwitch, 0);
  IO_GetPrinterName(v.headPressure, subcode::HeadPressure, 0);
  IO_GetPrinterName(v.flip, subcode::PrintUpsideDown, 0);
  IO_GetPrinterName(v.doubleCut, subcode::DoubleCut, 0);
  IO_GetPrinterName(v.skipSpeed, subcode::SkipSpeed, 0);
  PrnWord second = IO_GetPrinterName(0, subcode::Capabilities2, 0);
  if (second & (0x100 | 0x20000000))
    IO_GetPrinterName((PrnWord(v.sizeFirst) << 16) | v.sizeSecond, subcode::LabelSize, 0);
}

int CPrinter::PrinterSupportDateField(unsigned short capability, int force, char16_t* text, int size) {
  if (!label_) return 0;
  if (label_->LabelOptionBit(2)) return 1;
  const std::u16string_view given = drvhost::WideAt(text, kDateTextChars);
  // without a special field there is nothing to expand, for the printer or the engine
  if (WithoutDateCodes(given)) return 1;
  std::u16string copy(given);
  copy.resize(kDateTextChars + 1, u'\0');
  if (!label_->ExpandSpecialFields(copy.data(), int(kDateTextChars + 1))) return 1;
  (void)size;
  if (capability != 128 && !force) return 0;
  const PrnWord caps = IO_GetPrinterName(0, subcode::Capabilities, 0);
  if ((caps & capability) != capability) return 0;
  if (label_->DateSettingActive() && !(caps & 0x100)) return 0;
  PrnWord answer = IO_GetPrinterName(ToPrnWord(text), subcode::DateField, 0);
  if (answer == 2) {
    ++State().printerDateFields;
    return 1;
  }
  return answer == -1 ? 0 : 1;
}

bool CPrinter::WithoutDateCodes(std::u16string_view text) const {
  return label_ && !ILabel::HasSpecialFields(text.substr(0, kDateTextChars));
}

int CPrinter::exPrinterSupportDateField(unsigned short capability, int force, char16_t* text, int size) {
  if (!label_) return 0;
  const int optionWasSet = label_->LabelOptionBit(2);
  label_->SetLabelOptionBit(2, 0);
  int result = PrinterSupportDateField(capability, force, text, size);
  label_->SetLabelOptionBit(2, optionWasSet);
  if (result == 0 && text && size > 0) label_->ExpandSpecialFields(text, size);
  return optionWasSet ? 1 : result;
}

int CPrinter::PrinterSupportsPrinterVariables(int fieldType) {
  return int(IO_GetPrinterName(fieldType, subcode::PrinterVariablesFor, 0));
}

std::uint32_t CPrinter::GetPrnTransparentColor(unsigned char colourIndex) {
  return label_ && colourIndex == label_->WhiteColorIndex() ? 0 : 0xFFFFFF;
}

int CPrinter::PrinterSupportNonNumeric(int value, const char16_t* data) {
  std::u16string_view text = drvhost::WideAt(data);
  if (std::all_of(text.begin(), text.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; })) return 1;
  return IO_GetPrinterName(value, subcode::RefusesNonNumeric, 0) == 0 ? 1 : 0;
}

int CPrinter::GetDefaultLabelWidth() {
  if (defaultWidth_ < 0) {
    RECT dots{0, 0, IO_GetPrintMaxWidth(), 0}, units{};
    IO_PrinterToActual(&units, &dots);
    defaultWidth_ = std::min<int>(units.right - units.left, 1000);
  }
  return defaultWidth_;
}

int CPrinter::GetDefaultLabelHeight() {
  if (defaultHeight_ < 0) {
    RECT dots{0, 0, 0, IO_GetPrintMaxHeight()}, units{};
    IO_PrinterToActual(&units, &dots);
    defaultHeight_ = std::min<int>(units.bottom - units.top, 1000);
  }
  return defaultHeight_;
}

// What the engine sends a driver around a print job: the printer variables, the ribbon
// saver zones and the printer's font list.
#include <algorithm>
#include <cstring>

#include "PrinterDrivers/framework/codes/Capabilities.h"
#include "engine/printing/driver/DriverText.h"
#include "engine/printing/driver/Printer.h"
#include "engine/printing/driver/RibbonSaver.h"
#include "platform/memory/GlobalMem.h"
#include "platform/text/Codepage.h"

namespace {

void Utf8Into(char* out, std::size_t size, std::u16string_view text) {
  // cut on a character boundary so that the driver never gets half a character
  auto bytes = drvhost::ToDriverText(text, plat::CP_UTF8, size - 1);
  std::string s = bytes ? *bytes : std::string();
  std::memcpy(out, s.data(), s.size());
  out[s.size()] = 0;
}

char16_t Fold(char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; }

bool LessNoCase(const std::u16string& a, const std::u16string& b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                      [](char16_t x, char16_t y) { return Fold(x) < Fold(y); });
}

void CopyName(char16_t* out, int size, const std::u16string& name) {
  if (!out || size <= 0) return;
  std::size_t n = std::min(name.size(), std::size_t(size - 1));
  std::copy_n(name.begin(), n, out);
  out[n] = 0;
}

}  // namespace

int CPrinter::ConvertOrvaneVariableToPrinterVariable(const IPrinterLabel::PrinterVariable& v,
                                                     tagPRINTER_VARIABLE* out) {
  if (!out || v.type < PRNVAR_Printer || v.type > PRNVAR_Concat) return 0;
  std::memset(out, 0, sizeof *out);
  out->type = v.type;
  Utf8Into(out->name, sizeof out->name, v.name);
  out->number = v.number;
  Utf8Into(out->displayName, sizeof out->displayName, v.displayName);
  switch (v.type) {
    case PRNVAR_Printer:
      out->data.printer.value = v.value;
      Utf8Into(out->data.printer.prompt, sizeof out->data.printer.prompt, v.prompt);
      Utf8Into(out->data.printer.sample, sizeof out->data.printer.sample, v.sample);
      std::copy_n(v.setting16, 2, out->data.printer.setting16);
      std::copy_n(v.setting8, 2, out->data.printer.setting8);
      break;
    case PRNVAR_FixedText:
      Utf8Into(out->data.text, sizeof out->data.text, v.text);
      break;
    case PRNVAR_DateTime:
      Utf8Into(out->data.format, sizeof out->data.format, v.text);
      break;
    case PRNVAR_Counter:
      std::copy_n(v.counter, 6, out->data.counter.values);
      Utf8Into(out->data.counter.text, sizeof out->data.counter.text, v.counterText);
      break;
    case PRNVAR_Concat:
      drvhost::ConvertFromUnicodeToUTF8CheckForFNC1EAN128character(out->data.joined, v.text, sizeof out->data.joined);
      break;
  }
  return 1;
}

void CPrinter::SendAllPrinterVariables() {
  IO_GetPrinterName(0, subcode::PrinterVariable, 0);
  if (!label_) return;
  const auto variables = label_->PrinterVariables();
  if (variables.empty()) return;
  plat::GlobalHolder block(plat::GlobalAlloc(plat::GHND, sizeof(tagPRINTER_VARIABLE)));
  auto* record = static_cast<tagPRINTER_VARIABLE*>(plat::GlobalLock(block.get()));
  if (!record) return;
  // the concatenations go last, after every variable they may join
  for (int pass = 0; pass < 2; ++pass)
    for (const auto& v : variables) {
      if ((v.type == PRNVAR_Concat) != (pass == 1)) continue;
      if (v.type == PRNVAR_Printer && IO_GetPrinterName(0, subcode::SendType1Variables, 0) == 0) continue;
      if (ConvertOrvaneVariableToPrinterVariable(v, record))
        IO_GetPrinterName(ToPrnWord(record), subcode::PrinterVariable, 0);
    }
  plat::GlobalUnlock(block.get());
}

void CPrinter::SendFoilSaverInfoToPrinter() {
  if (!label_) return;
  plat::GlobalHolder block(plat::GlobalAlloc(plat::GHND, kRibbonZoneTableBytes));
  auto* table = static_cast<tagRIBBON_ZONES*>(plat::GlobalLock(block.get()));
  if (!table) return;
  PrnWord palette = 0;
  int colours = int(IO_GetPrinterName(ToPrnWord(&palette), subcode::Palette, 0));
  if (colours <= 0) colours = 1;
  const int margin = int(IO_GetPrinterName(0, subcode::RibbonSaverMargin, 0));
  const IPrinterLabel::SheetLayout sheet = label_->RibbonSaverLayout();
  const int labelLength = (std::max(sheet.rows, 1) - 1) * sheet.verticalPitch + sheet.labelHeight;
  for (int colour = 0; colour < colours; ++colour) {
    std::memset(table, 0, sizeof *table);
    const std::vector<RECT> boxes = label_->PrintableFieldBoxes(colour, colours);
    for (int row = 0; row < std::max(sheet.rows, 1); ++row)
      for (int column = 0; column < std::max(sheet.columns, 1); ++column)
        drvhost::CalcLabFoilSaveTab(*table, boxes, sheet.firstX + column * sheet.horizontalPitch,
                                    sheet.firstY + row * sheet.verticalPitch, margin, labelLength);
    if (colours > 1) IO_GetPrinterName(colour, subcode::SelectColour, 0);
    IO_GetPrinterName(ToPrnWord(table), subcode::RibbonSaverZones, 0);
  }
  plat::GlobalUnlock(block.get());
}

int CPrinter::IO_PrinterEnumFonts(char16_t* name, int size, int index) {
  char buffer[kSubCodeTextBytes + 1] = {};
  const unsigned codePage = State().codePage;
  auto ask = [&](PrnWord value) {
    std::memset(buffer, 0, sizeof buffer);
    return CallDriver(PRNIO_PrinterEnumFonts, ToPrnWord(buffer), value);
  };
  if (index == 0) {
    fonts_.clear();
    nextFont_ = 0;
    fontsPassThrough_ = (IO_GetPrinterName(0, subcode::Capabilities, 0) & prncap::kKeepFontOrder) != 0;
    if (fontsPassThrough_) {
      PrnWord value = ask(0);
      drvhost::FromDriverText(name, size, buffer, codePage);
      return int(value);
    }
    for (PrnWord value = ask(0); value != 0 && fonts_.size() < 100; value = ask(value)) {
      char16_t wide[kSubCodeTextBytes + 1];
      drvhost::FromDriverText(wide, kSubCodeTextBytes + 1, buffer, codePage);
      fonts_.push_back({value, wide});
    }
    std::stable_sort(fonts_.begin(), fonts_.end(),
                     [](const FontEntry& a, const FontEntry& b) { return LessNoCase(a.name, b.name); });
  } else if (fontsPassThrough_) {
    // the driver keeps its own order: pass the call through
    PrnWord value = ask(index);
    drvhost::FromDriverText(name, size, buffer, codePage);
    return int(value);
  }
  if (nextFont_ >= fonts_.size()) {
    fonts_.clear();
    nextFont_ = 0;
    CopyName(name, size, u"");
    return 0;
  }
  const FontEntry& font = fonts_[nextFont_++];
  CopyName(name, size, font.name);
  return int(font.value);
}

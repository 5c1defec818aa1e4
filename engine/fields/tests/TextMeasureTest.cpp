// A text field's measurements through the ZPL driver: whatever shapes the measured box (the
// text, its font, size and spacing, the driver's settings) changed since the field last
// measured, it measures again and gets what a field measuring for the first time gets.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "PrinterDrivers/framework/codes/DriverCodes.h"
#include "engine/core/util/FixedText.h"
#include "engine/fields/FldText.h"
#include "engine/printing/driver/Printer.h"
#include "testsupport/driver/DriverLabel.h"

using fixedtext::Store;

namespace {

std::pair<long, long> MeasuredExtent(SIZE s) { return {s.cx, s.cy}; }

// A printer-font text or a TrueType text in the label, as a field of the database's records
// is before its first record.
CFldText* AddMeasuredText(CLabel& label, bool trueType) {
  auto* f = new CFldText(&label);
  f->SetFieldName(u"Item");
  f->Record().box = RECT{100, 100, 600, 200};
  f->Text().sizeWidth = trueType ? 0x4000 : 303;
  f->Text().sizeHeight = trueType ? 0x4000 | 60 : 354;
  f->Text().fontId = trueType ? 0 : 102;
  f->Text().textStyle = 0x1000;
  f->Text().charInterspace = kInterspaceBase;
  if (trueType) Store(f->Text().ttFontName, u"Liberation Sans");
  label.AddFieldEx(f, 0, 0);
  return f;
}

void SendMeasureParameters(CPrinter& printer, const std::u16string& parameters) {
  printer.IO_GetPrinterName(reinterpret_cast<PrnWord>(parameters.c_str()), subcode::DriverParameters, 0);
}

}  // namespace

TEST(TextMeasure, WhatChangedTheBoxIsMeasuredAnew) {
  testsupport::DriverLabel zpl(u"DrvZpl");
  ASSERT_TRUE(zpl.loaded);
  CPrinter& printer = zpl.host.printer;
  RegisterTextFieldTypes();
  struct Case {
    const char* what;
    bool trueType;
    std::u16string text;  // measured after the change
    std::function<void(CFldText&)> change;
    std::function<void()> changeDriver;
  };
  const std::u16string kText = u"AB12";
  const Case cases[] = {
      {"the next record's text", false, u"AB12345", nullptr, nullptr},
      {"a printer font's height", false, kText, [](CFldText& f) { f.Text().sizeHeight = 356; }, nullptr},
      {"a printer font's width", false, kText, [](CFldText& f) { f.Text().sizeWidth = 305; }, nullptr},
      {"the spacing", false, kText, [](CFldText& f) { f.Text().charInterspace = kInterspaceBase + 20; }, nullptr},
      {"the printer's resolution", false, kText, nullptr, [&] { SendMeasureParameters(printer, u"105SL12"); }},
      {"a TrueType text's text", true, u"AB12345", nullptr, nullptr},
      {"the TrueType font", true, kText, [](CFldText& f) { Store(f.Text().ttFontName, u"DejaVu Serif"); }, nullptr},
      {"a TrueType height", true, kText, [](CFldText& f) { f.Text().sizeHeight = 0x4000 | 90; }, nullptr},
      {"bold", true, kText, [](CFldText& f) { f.Text().textStyle = 0x1002; }, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SendMeasureParameters(printer, u"105SL");
    CFldText* kept = AddMeasuredText(*zpl.label, c.trueType);
    const auto before = MeasuredExtent(kept->MeasureText(kText));
    ASSERT_GT(before.first, 0);
    EXPECT_EQ(MeasuredExtent(kept->MeasureText(kText)), before) << "the same text measures the same";

    if (c.change) c.change(*kept);
    if (c.changeDriver) c.changeDriver();
    const auto after = MeasuredExtent(kept->MeasureText(c.text));
    CFldText* fresh = AddMeasuredText(*zpl.label, c.trueType);
    if (c.change) c.change(*fresh);
    EXPECT_EQ(after, MeasuredExtent(fresh->MeasureText(c.text))) << "as measured by a field for the first time";
    EXPECT_NE(after, before);
  }
  zpl.label.reset();
  printer.FreeLabelDriver(nullptr);
}

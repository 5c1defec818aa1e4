// The label's printer binding against the recording fake driver: binding a driver, the
// printer slot's settings, the paper size, and the sub-codes the label answers itself.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "PrinterDrivers/framework/codes/Capabilities.h"
#include "PrinterDrivers/framework/codes/DriverCodes.h"
#include "engine/core/util/WideText.h"
#include "engine/printing/driver/PrinterBinding.h"
#include "engine/label/tests/BoundLabel.h"
#include "engine/label/tests/LabelSetupFolder.h"
#include "engine/label/tests/LabelTestBase.h"
#include "testsupport/driver/FakeDriverSink.h"
#include "engine/label/tests/BoundLabel.h"

namespace {

using labeltest::BoundLabel;
using testsupport::FakeDriverSink;

tagLABEL_NEW Named(const char16_t* name) {
  tagLABEL_NEW rec{};
  ovn::CopyStringW(rec.printerName, name, kPrinterNameChars);
  return rec;
}

}  // namespace

TEST(LabelPrinter, WithoutDriverEveryQueryAnswersZeroAndLeavesTheBuffer) {
  BoundLabel b;
  char16_t buffer[8] = u"keep";
  // those the label answers itself and those it leaves to the binding alike
  for (int subCode : {subcode::PrinterName, subcode::PageSide, subcode::TrackText, subcode::CodePage}) {
    SCOPED_TRACE(subCode);
    EXPECT_EQ(b.label->GetPrinterName(buffer, subCode, 0), 0);
    EXPECT_EQ(std::u16string(buffer), u"keep");
  }
  CLabel bare(nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(bare.GetPrinterName(buffer, subcode::PrinterName, 0), 0);
  EXPECT_EQ(bare.GetPrinterName(nullptr, subcode::Capabilities, 0), 0);
  EXPECT_EQ(std::u16string(buffer), u"keep");
}

TEST(LabelPrinter, DriverNameIsCutAtItsDot) {
  BoundLabel b;
  b.Install("LSAMPLE.d32");
  ASSERT_EQ(b.host.printer.LoadLabelDriver(u"LSAMPLE", nullptr), 1);
  char16_t buffer[64] = {};
  EXPECT_EQ(b.label->GetPrinterName(buffer, subcode::PrinterName, 0), 7);
  EXPECT_EQ(std::u16string(buffer), u"LSAMPLE");
}

TEST(LabelPrinter, DriverThatDoesNotLoadKeepsThePreviousOne) {
  BoundLabel b;
  b.Install("LFIRST.d32");
  ASSERT_EQ(b.host.printer.LoadLabelDriver(u"LFIRST", nullptr), 1);
  tagLABEL_NEW rec = Named(u"Missing");
  int changed = -1;
  EXPECT_EQ(b.label->NewLabelPrinterEx(nullptr, rec, &changed, nullptr), 0);
  EXPECT_EQ(changed, 0);
  EXPECT_EQ(std::u16string(rec.printerName), u"LFIRST");
  char16_t loaded[64] = {};
  b.label->GetPrinterName(loaded, subcode::PrinterName, 0);
  EXPECT_EQ(std::u16string(loaded), u"LFIRST");
  auto errors = b.ErrorTexts();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find(u"\nMissing"), std::u16string::npos);
}

TEST(LabelPrinter, ValidDriverGetsTheSlotsSettingsInOrder) {
  labeltest::SetupFolder setup({{3, u"LSECOND"}});
  ASSERT_TRUE(setup.opened);
  setup.Slot(3)->SetDriverParameters(u"speed=4");
  setup.Slot(3)->SetCharTable(std::uint8_t(7));
  BoundLabel b(&setup.ws, &setup.setup);
  b.Install("LFIRST.d32");
  b.Install("LSECOND.d32");
  ASSERT_EQ(b.host.printer.LoadLabelDriver(u"LFIRST", nullptr), 1);
  b.label->Record() = Named(u"LSECOND");
  b.label->Record().printerNumber = 3;
  tagLABEL_NEW rec = b.label->Record();
  b.sink().ClearLog();
  int changed = 0;
  ASSERT_EQ(b.label->NewLabelPrinterEx(nullptr, rec, &changed, nullptr), 1);
  EXPECT_EQ(changed, 1);
  EXPECT_EQ(b.label->Data().printerIndex, 3);
  // after the load: character table, port, parameters, character table; the bar names the
  // driver by its file
  std::vector<int> sent = b.Sent({0, 30, 31, 129});
  ASSERT_GE(sent.size(), 4u);
  EXPECT_EQ(std::vector<int>(sent.end() - 4, sent.end()), (std::vector<int>{129, 31, 30, 129}));
  EXPECT_EQ(std::u16string(b.label->Record().printerName), u"LSECOND");
  EXPECT_EQ(b.Argument(129), 7u);
  std::string port, parameters;
  for (const auto& c : b.sink().Calls()) {
    if (c.code == PRNIO_GetPrinterName && c.subCode == subcode::PortText) port = c.text;
    if (c.code == PRNIO_GetPrinterName && c.subCode == subcode::DriverParameters) parameters = c.text;
  }
  EXPECT_EQ(port, "FILE:");
  EXPECT_EQ(parameters, "speed=4");
  EXPECT_TRUE(b.ErrorTexts().empty());
}

TEST(LabelPrinter, NovexxIsBoundAsAvery) {
  BoundLabel b;
  b.Install("LFIRST.d32");
  b.Install("AVERY.d32");
  ASSERT_EQ(b.host.printer.LoadLabelDriver(u"LFIRST", nullptr), 1);
  tagLABEL_NEW rec = Named(u"novexx");
  int changed = 0;
  EXPECT_EQ(b.label->NewLabelPrinterEx(nullptr, rec, &changed, nullptr), 1);
  EXPECT_EQ(changed, 1);
  EXPECT_EQ(std::u16string(rec.printerName), u"AVERY");
}

TEST(LabelPrinter, EmptyNameTakesTheLoadedDriver) {
  BoundLabel b;
  b.Install("LFIRST.d32");
  ASSERT_EQ(b.host.printer.LoadLabelDriver(u"LFIRST", nullptr), 1);
  tagLABEL_NEW rec = Named(u"");
  EXPECT_EQ(b.label->NewLabelPrinterEx(nullptr, rec, nullptr, nullptr), 0);
  EXPECT_EQ(std::u16string(rec.printerName), u"LFIRST");
}

TEST(LabelPrinter, PaperSizeAndMargins) {
  // Dots are 8 per millimetre: a value v in tenths becomes v * 8 / 10.
  struct Case {
    std::uint16_t width, height, horPitch, verPitch;
    std::int16_t left, top;
    std::uint8_t columns, rows;
    std::uint32_t flags;
    std::uint16_t pageSize;
    PrnWord mediaGap;
    std::uint32_t margins, paper;  // payloads of sub-codes 173 and 29
  } cases[] = {
      // one row, pitch above the height: the pitch, no top offset
      {600, 500, 600, 520, 0, 30, 1, 1, 0, 0, 0, (24u << 16) | 0, (480u << 16) | 416},
      // two rows: pitch + height + top margin
      {600, 500, 600, 520, 0, 30, 1, 2, 0, 0, 0, (24u << 16) | 0, (480u << 16) | ((520 + 500 + 30) * 8 / 10)},
      // the page size setting keeps the offset out
      {600, 500, 600, 520, 0, 30, 1, 2, 0, 1, 0, (24u << 16) | 0, (480u << 16) | ((520 + 500) * 8 / 10)},
      // the driver's media answer: no top margin, no offset
      {600, 500, 600, 520, 0, 30, 1, 2, 0, 0, 5, 0, (480u << 16) | ((520 + 500) * 8 / 10)},
      // continuous media: sub-code 203 is not asked
      {600, 500, 600, 520, 0, 30, 1, 2, kLabelContinuous, 0, 5, (24u << 16) | 0,
       (480u << 16) | ((520 + 500 + 30) * 8 / 10)},
      // one column: width 600, pitch 650, left margin 20 gives 670
      {600, 500, 650, 500, 20, 0, 1, 1, 0, 0, 0, 16, (536u << 16) | 400},
      // three columns: margin + width + 2 pitches
      {600, 500, 650, 500, 20, 0, 3, 1, 0, 0, 0, 16, (std::uint32_t((20 + 600 + 1300) * 8 / 10) << 16) | 400},
  };
  for (const Case& c : cases) {
    BoundLabel b;
    b.Install("LFIRST.d32");
    ASSERT_EQ(b.host.printer.LoadLabelDriver(u"LFIRST", nullptr), 1);
    b.sink().Answer(subcode::MediaGap, c.mediaGap);
    tagLABEL_NEW rec{};
    rec.width = c.width;
    rec.height = c.height;
    rec.horPitch = c.horPitch;
    rec.verPitch = c.verPitch;
    rec.leftMargin = c.left;
    rec.topMargin = c.top;
    rec.columns = c.columns;
    rec.rows = c.rows;
    rec.flags = c.flags;
    tagLABEL_EXTRAINFO extra{};
    extra.pageSize = c.pageSize;
    b.sink().ClearLog();
    b.label->SetPaperSizeToPrinter(rec, &extra);
    const bool continuous = c.flags & kLabelContinuous;
    EXPECT_EQ(b.Sent({203, 173, 29}), continuous ? (std::vector<int>{173, 29}) : (std::vector<int>{203, 173, 29}));
    EXPECT_EQ(b.Argument(173), c.margins) << c.rows << " rows, " << c.columns << " columns";
    EXPECT_EQ(b.Argument(29), c.paper) << c.rows << " rows, " << c.columns << " columns";
  }
}

TEST(LabelPrinter, ColourTables) {
  labeltest::LabelFixture f;
  // no pure white in the driver's table
  f.driver.SetColors({0, 0, 0, 255, 255, 0, 255, 0, 0});
  EXPECT_EQ(f.label->GetWhiteColorIndex(), 0);
  EXPECT_EQ(f.label->GetColorIndexFromRGB(0x0000FF, 0), 2);  // red
  EXPECT_EQ(f.label->GetColorIndexFromRGB(0x00FFFF, 0), 1);  // yellow
  f.driver.SetColors({0, 0, 0, 255, 255, 255});
  EXPECT_EQ(f.label->GetWhiteColorIndex(), 1);
  // the pre-printed table: 256 entries, whatever the driver has, and the flag comes back
  EXPECT_EQ(f.label->GetMaxColorsFromDriver(0, 1), 256);
  EXPECT_EQ(f.label->GetPrinterName(nullptr, subcode::ColourPrinter, 0), 1);
  f.label->SetGlobalPrePrinted(0);
  EXPECT_EQ(f.label->GetColorIndexFromRGB(0xFFFFFF, 1), 215);
  EXPECT_EQ(f.label->GetGlobalPrePrinted(), 0);
  // a driver without colours: white on black paper
  f.driver.SetColors({});
  const BYTE* table = nullptr;
  EXPECT_EQ(f.label->GetPrinterName(nullptr, subcode::Palette, reinterpret_cast<std::intptr_t>(&table)), 1);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table[0] & table[1] & table[2], 255);
  EXPECT_NE(f.label->Extra().paperColor, 0u);
  EXPECT_EQ(f.label->Extra().paperColor & 0xFFFFFF, 0u);
}

TEST(LabelPrinter, LabelAnswersBlockedNamesAndKeepsTheSide) {
  labeltest::LabelFixture f;
  f.driver.answers[subcode::FieldName] = 0;
  EXPECT_EQ(f.label->GetPrinterName(nullptr, subcode::FieldName, 0), 0);
  f.label->BlockSendingFieldNamesToDriver(1);
  EXPECT_EQ(f.label->GetPrinterName(nullptr, subcode::FieldName, 0), 1);
  f.label->GetPrinterName(nullptr, subcode::PageSide, 1);
  EXPECT_EQ(f.label->GetCurrentLabelSide(), 1);
}

// The default-settings store asks by name which settings the printer takes; the label
// reads them from the driver's second capability word.
TEST(LabelPrinter, DefaultSettingsTheDriverTakes) {
  labeltest::LabelFixture f;
  struct Case {
    long caps;
    bool leftMarginOffset, adjust;
  };
  for (const Case c : {Case{0, false, false}, Case{long(prncap::k2LeftMarginOffset), true, false},
                       Case{long(prncap::k2Adjust), false, true},
                       Case{long(prncap::k2LeftMarginOffset | prncap::k2Adjust | prncap::k2Gap), true, true}}) {
    f.driver.answers[subcode::Capabilities2] = c.caps;
    const IDefaultPropsLabel::PrinterTakes takes = f.label->DefaultPropsPrinterTakes();
    EXPECT_EQ(takes.leftMarginOffset, c.leftMarginOffset) << c.caps;
    EXPECT_EQ(takes.adjust, c.adjust) << c.caps;
  }
}

TEST(LabelPrinter, FieldButtonsAndCounterLength) {
  labeltest::LabelFixture f;
  f.driver.answers[subcode::Capabilities2] = 0x400;
  f.driver.calls.clear();
  f.label->EnableDisableFieldButtons();
  EXPECT_EQ(f.driver.calls.back().first, subcode::EnableFieldButtons);
  f.driver.answers[subcode::Capabilities2] = 0xC00;
  f.driver.calls.clear();
  f.label->EnableDisableFieldButtons();
  EXPECT_EQ(f.driver.calls.back().first, subcode::Capabilities2);
  f.driver.answers[subcode::CounterDigits] = (9 << 16) | 2;
  int minimum = 0, maximum = 0;
  f.label->GetMinMaxCounterLength(1, minimum, maximum);
  EXPECT_EQ(minimum, 2);
  EXPECT_EQ(maximum, 9);
}

// The parameter record goes in the buffer's place: itself in record mode, else packed.
TEST(LabelPrinter, ParameterRecordItselfOrPacked) {
  labeltest::LabelFixture f;
  constexpr int kUnlisted = 240;  // outside the interface's list: its parameter passes unchanged
  std::uintptr_t seen = 0;
  std::intptr_t parameter = 0;
  int external = -1;
  f.driver.handlers[kUnlisted] = [&](char16_t* buffer, std::intptr_t p) {
    seen = reinterpret_cast<std::uintptr_t>(buffer);
    parameter = p;
    external = f.label->IsExternalCall();
    return 5;
  };
  tagLABPRINTERPARAM record{0x1234, 0x0056};
  EXPECT_EQ(f.label->ExPrinterFunction(&record, kUnlisted, 9), 5);
  EXPECT_EQ(seen, std::uintptr_t(0x00561234));
  EXPECT_EQ(parameter, 9);
  EXPECT_EQ(external, 0);
  f.label->SetPrinterParamRecordMode(1);
  EXPECT_EQ(f.label->ExPrinterFunctionEx(&record, kUnlisted, 0), 5);
  EXPECT_EQ(seen, reinterpret_cast<std::uintptr_t>(&record));
  EXPECT_EQ(f.label->XPrinterFunctionEx(nullptr, kUnlisted, 3), 5);
  EXPECT_EQ(external, 1);
  EXPECT_EQ(f.label->IsExternalCall(), 0);
}

// The label keeps the answers that hold while its host keeps its own (a capability word) and
// the 0 of a question the driver says it never hears; new driver parameters or another driver
// and the label asks again, and a page side answered from what is kept is still noted.
TEST(LabelPrinter, KeptAnswersHoldUntilTheHostLetsItsAnswersGo) {
  BoundLabel b;
  b.sink().SayAnswered({subcode::Capabilities, subcode::DriverParameters});
  b.sink().Answer(subcode::Capabilities, 0x11);
  b.Install("LKEEP.d32");
  ASSERT_EQ(b.host.printer.LoadLabelDriver(u"LKEEP", nullptr), 1);
  b.sink().ClearLog();
  RECT box{1, 2, 3, 4};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(b.label->GetPrinterName(nullptr, subcode::Capabilities, 0), 0x11);
    EXPECT_EQ(b.label->GetPrinterName(nullptr, subcode::FieldRect, reinterpret_cast<std::intptr_t>(&box)), 0);
    EXPECT_EQ(b.label->GetPrinterName(nullptr, subcode::PageSide, i % 2), 0);
    EXPECT_EQ(b.label->GetCurrentLabelSide(), i % 2);
  }
  // the capability word at most once (the load may have asked it), the others never
  EXPECT_LE(b.Sent({subcode::Capabilities}).size(), 1u);
  EXPECT_TRUE(b.Sent({subcode::FieldRect, subcode::PageSide}).empty());

  // new parameters: what the driver said before no longer holds
  b.sink().Answer(subcode::Capabilities, 0x22);
  char16_t parameters[32] = u"speed=2";
  b.label->GetPrinterName(parameters, subcode::DriverParameters, 31);
  b.sink().ClearLog();
  EXPECT_EQ(b.label->GetPrinterName(nullptr, subcode::Capabilities, 0), 0x22);
  EXPECT_EQ(b.label->GetPrinterName(nullptr, subcode::Capabilities, 0), 0x22);
  EXPECT_EQ(b.Sent({subcode::Capabilities}).size(), 1u);

  // another driver that hears the field's place: it is asked
  b.sink().SayAnswered({subcode::Capabilities, subcode::FieldRect});
  b.Install("LHEARS.d32");
  ASSERT_EQ(b.host.printer.LoadLabelDriver(u"LHEARS", nullptr), 1);
  b.sink().ClearLog();
  b.label->GetPrinterName(nullptr, subcode::FieldRect, reinterpret_cast<std::intptr_t>(&box));
  b.label->GetPrinterName(nullptr, subcode::FieldRect, reinterpret_cast<std::intptr_t>(&box));
  EXPECT_EQ(b.Sent({subcode::FieldRect}), (std::vector<int>{subcode::FieldRect, subcode::FieldRect}));
}

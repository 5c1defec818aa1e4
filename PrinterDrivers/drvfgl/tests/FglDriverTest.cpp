// Tickets through the engine's driver host to a file port: the stream composed by hand from
// the command rules and read by the FGL printer model, copies, a stopped job, the printer
// functions and the geometry.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "PrinterDrivers/drvfgl/tests/FglDriverFixture.h"
#include "PrinterDrivers/drvfgl/FglModels.h"
#include "PrinterDrivers/framework/OldBarcodeRecord.h"
#include "PrinterDrivers/framework/codes/BarCodes.h"
#include "PrinterDrivers/framework/dialogs/DriverMenu.h"
#include "PrinterDrivers/framework/dialogs/DriverWindowValues.h"

namespace fgldrivertest {

// A 10 x 9 picture whose last two columns hold ink in every row.
HBITMAP EdgePicture(std::vector<std::vector<bool>>* ink) {
  const int width = 10, rows = 9, rowBytes = 2;
  std::vector<std::uint8_t> bits(std::size_t(rowBytes * rows), 0xFF);
  ink->assign(rows, std::vector<bool>(width, false));
  for (int y = 0; y < rows; ++y)
    for (int x : {0, 8, 9}) {
      bits[std::size_t(y * rowBytes + x / 8)] &= std::uint8_t(~(0x80 >> (x % 8)));
      (*ink)[std::size_t(y)][std::size_t(x)] = true;
    }
  return CreateBitmap(width, rows, 1, 1, bits.data());
}

// The one ticket of the command rules, its fields in dots.
void TicketFields(FglDriverTest& t, HBITMAP picture) {
  EXPECT_EQ(t.Text({10, 20, 110, 60}, u"HELLO", 111, 301, 352, 2), 1);
  EXPECT_EQ(t.Barcode({10, 100, 200, 180}, bartype::Codabar, u"12345"), 1);
  RECT line{10, 200, 209, 200};
  EXPECT_EQ(t.label.printer.IO_pLine(&line, 1, 0), 1);
  RECT square{300, 200, 304, 204};
  EXPECT_EQ(t.label.printer.IO_pLine(&square, 5, 0), 1);
  RECT box{10, 20, 109, 59};
  EXPECT_EQ(t.label.printer.IO_pRectangle(&box, 3, 0), 1);
  EXPECT_EQ(t.label.printer.IO_pBitBlt(50, 300, picture), 1);
}

std::string HandComposed(const char* end) {
  std::string s = "<RC60,110><RU><HW2,1><DI><F3>HELLO\r\n";
  s += "<RC100,10><NR><X2><cXP8>A12345A\r\n";  // 80 label units are 64 dots: 8 units of 8
  s += "<RC200,10><LT1><HX200>\r\n";
  s += "<RC200,300><LT5><HX5>\r\n";
  s += "<RC20,10><LT3><BX40,100>\r\n";
  // columns 0, 8 and 9 inked in rows 0-8: a full band, then the ninth row alone
  const std::string first = {char(0xFF), 0, 0, 0, 0, 0, 0, 0, char(0xFF), char(0xFF)};
  const std::string second = {char(0x80), 0, 0, 0, 0, 0, 0, 0, char(0x80), char(0x80)};
  s += "<RC300,50><G10>" + first + "<RC308,50><G10>" + second;
  return s + end;
}

TEST_F(FglDriverTest, OneTicketAsTheCommandRulesCompose) {
  Params(u"Lemur-203");
  FunctionText(subcode::PortText, std::u16string(out.begin(), out.end()).c_str());
  std::vector<std::vector<bool>> ink;
  HBITMAP picture = EdgePicture(&ink);
  for (int cut : {1, 0}) {
    SCOPED_TRACE(cut);
    ASSERT_EQ(Start(1, cut), 1);
    TicketFields(*this, picture);
    ASSERT_EQ(label.printer.IO_EndPrintLabel(0), 1);
    EXPECT_EQ(Stream(), HandComposed(cut ? "<p>" : "<q>"));
    const testsupport::FglPrinterModel printer = Printer();
    EXPECT_EQ(Refused(printer), "");
    ASSERT_EQ(printer.tickets.size(), 1u);
    const testsupport::FglTicket& t = printer.tickets[0];
    EXPECT_EQ(t.cut, cut == 1);
    ASSERT_EQ(t.texts.size(), 1u);
    EXPECT_EQ(t.texts[0].orientation, "RU");
    EXPECT_EQ(t.texts[0].row, 60);
    EXPECT_EQ(t.texts[0].column, 110);
    EXPECT_EQ(t.texts[0].height, 2);
    EXPECT_EQ(t.texts[0].width, 1);
    ASSERT_EQ(t.barcodes.size(), 1u);
    EXPECT_EQ(t.barcodes[0].data, "A12345A");
    EXPECT_EQ(t.barcodes[0].height, 64);
    ASSERT_EQ(t.lines.size(), 2u);
    ASSERT_EQ(t.boxes.size(), 1u);
    EXPECT_EQ(t.boxes[0].height, 40);
    EXPECT_EQ(t.boxes[0].width, 100);
    std::set<std::pair<int, int>> expected;
    for (int y = 0; y < 9; ++y)
      for (int x = 0; x < 10; ++x)
        if (ink[std::size_t(y)][std::size_t(x)]) expected.insert({300 + y, 50 + x});
    EXPECT_EQ(t.ink, expected);
  }
  DeleteObject(picture);
}

TEST_F(FglDriverTest, CopiesFinalFeedAndAStoppedJob) {
  Params(u"Lemur-203");
  ASSERT_EQ(Start(3, 1), 1);
  EXPECT_EQ(Text({10, 10, 100, 40}, u"ADMIT ONE"), 1);
  ASSERT_EQ(label.printer.IO_EndPrintLabel(1), 1);
  testsupport::FglPrinterModel printer = Printer();
  EXPECT_EQ(Refused(printer), "");
  ASSERT_EQ(printer.tickets.size(), 4u);  // three copies and the final feed
  for (int i = 0; i < 3; ++i) EXPECT_EQ(printer.tickets[std::size_t(i)].texts.at(0).text, "ADMIT ONE");
  EXPECT_TRUE(printer.tickets[3].texts.empty());

  // NextLabel prints the label once and starts the next
  ASSERT_EQ(Start(1, 0), 1);
  EXPECT_EQ(Text({10, 10, 100, 40}, u"FIRST"), 1);
  ASSERT_EQ(label.printer.IO_NextLabel(), 1);
  EXPECT_EQ(Text({10, 10, 100, 40}, u"SECOND"), 1);
  ASSERT_EQ(label.printer.IO_EndPrintLabel(0), 1);
  printer = Printer();
  ASSERT_EQ(printer.tickets.size(), 2u);
  EXPECT_EQ(printer.tickets[0].texts.at(0).text, "FIRST");
  EXPECT_EQ(printer.tickets[1].texts.at(0).text, "SECOND");

  ASSERT_EQ(Start(2, 1), 1);
  EXPECT_EQ(Text({10, 10, 100, 40}, u"STOPPED"), 1);
  Function(subcode::AbortOutput);
  label.printer.IO_EndPrintLabel(1);
  EXPECT_EQ(Stream(), "");
}

TEST_F(FglDriverTest, ALabelOfMoreFieldsThanTheTableHoldsFails) {
  Params(u"Lemur-203");
  ASSERT_EQ(Start(), 1);
  RECT line{10, 10, 20, 10};
  for (int i = 0; i < 800; ++i) ASSERT_EQ(label.printer.IO_pLine(&line, 1, 0), 1) << i;
  EXPECT_EQ(label.printer.IO_pLine(&line, 1, 0), 0);
  EXPECT_EQ(label.printer.IO_EndPrintLabel(0), 0);
  EXPECT_EQ(Stream(), "");
}

TEST_F(FglDriverTest, PrinterFunctionAnswers) {
  struct Case {
    int subCode;
    PrnWord parameter;
    PrnWord answer;
  } cases[] = {
      {subcode::Capabilities, 0, 0x80400}, {subcode::OcrFont, 115, 0},      {subcode::OcrFont, 116, 1},
      {subcode::OcrFont, 111, 1},          {subcode::SpeedSteps, 0, 0x201}, {subcode::DarknessSteps, 0, 0xB01},
      {subcode::DefaultFont, 0, 111},      {subcode::DriverAligns, 0, 2},   {subcode::Capabilities2, 0, 512},
      {subcode::DateField, 0, PrnWord(-1)}, {subcode::MagStripeSupport, 0, 0}, {subcode::RfidSupport, 0, 0},
      {subcode::ServiceOperation, 0, 0},   {subcode::RfidEncode, 0, 0},     {subcode::RfidPrePass, 0, 0},
  };
  Params(u"Lemur-203");
  for (const Case& c : cases) EXPECT_EQ(Function(c.subCode, c.parameter), c.answer) << c.subCode;

  PrnWord words = 0;
  EXPECT_EQ(Function(subcode::ParameterWords, reinterpret_cast<PrnWord>(&words)), 1);
  const auto* list = reinterpret_cast<const char* const*>(words);
  ASSERT_NE(list, nullptr);
  std::vector<std::string> all;
  for (int i = 0; list[i][0]; ++i) all.push_back(list[i]);
  ASSERT_EQ(all.size(), 29u);
  EXPECT_EQ(all.front(), "__FGL44");
  EXPECT_EQ(all.back(), "ct");

  // a parameter block of another size is not taken
  std::int32_t block[23] = {91};
  const std::vector<std::int32_t> before(std::begin(block), std::end(block));
  EXPECT_EQ(Function(subcode::ParameterDialog, reinterpret_cast<PrnWord>(block)), 0);
  EXPECT_EQ(std::vector<std::int32_t>(std::begin(block), std::end(block)), before);

  Params(u"Lemur-300 g-pcx nspl m-asc w3 m");
  EXPECT_EQ(label.printer.IO_GetPrintMaxHeight(), 1219);
  EXPECT_EQ(label.printer.IO_GetPrintMaxWidth(), 1019);
  EXPECT_EQ(Function(subcode::MagStripeSupport), 63);
  Params(u"lemur-300");
  EXPECT_EQ(label.printer.IO_GetPrintMaxWidth(), 851);
}

// Texts of the host that do not fit the driver's fields are refused whole, not cut.
TEST_F(FglDriverTest, HostTextsThatDoNotFitAreRefused) {
  Params(u"Lemur-203");
  EXPECT_EQ(label.printer.IO_GetPrintMaxWidth(), 851);
  std::u16string longText = u"Lemur-300 " + std::u16string(120, u'x');
  Params(longText);
  EXPECT_EQ(label.printer.IO_GetPrintMaxWidth(), 851);
  Params(u"Lemur-300 " + std::u16string(80, u'x'));
  EXPECT_EQ(label.printer.IO_GetPrintMaxWidth(), 1019);

  // a port name of more than 299 characters is not taken: the job's own port is used
  const std::u16string longPort = u"/tmp/" + std::u16string(400, u'p');
  FunctionText(subcode::PortText, longPort.c_str());
  ASSERT_EQ(Start(), 1);
  EXPECT_EQ(Text({10, 10, 100, 40}, u"FITS"), 1);
  ASSERT_EQ(label.printer.IO_EndPrintLabel(0), 1);
  EXPECT_NE(Stream().find("FITS"), std::string::npos);

  // the driver's name, and the default model when no option text was given
  char16_t name[100] = {};
  EXPECT_EQ(label.printer.IO_GetPrinterName(reinterpret_cast<PrnWord>(name), subcode::PrinterName, 100), 6);
  EXPECT_EQ(std::u16string(name), u"DrvFgl");
}

TEST_F(FglDriverTest, Geometry) {
  Params(u"Lemur-300");
  RECT in{100, 200, 300, 250}, dots{};
  label.printer.IO_ActualToPrinter(&dots, &in);
  EXPECT_EQ(dots.left, 120);
  EXPECT_EQ(dots.top, 240);
  EXPECT_EQ(dots.right, 360);
  EXPECT_EQ(dots.bottom, 300);
  RECT back{};
  label.printer.IO_PrinterToActual(&back, &dots);
  EXPECT_EQ(back.left, 100);
  EXPECT_EQ(back.bottom, 250);

  Params(u"Lemur-203");
  POINT size{};
  label.printer.IO_FieldCharStep(0, 110, 302, 351, 0, &size, u"AB\r\n\r\nC", 400);
  const FglCell cell = FglCellOf(110, 302, 351);
  EXPECT_EQ(cell.width, 20);
  EXPECT_EQ(size.x, 2 * cell.width * 100 / 80);
  EXPECT_EQ(size.y, 2 * cell.height * 100 / 80);

  // the engine measures the symbol in dots: the recording label gives 2 dots a character
  EXPECT_EQ(label.printer.IO_GetBarCodeWidth(bartype::Code39, 201, 302, 0, u"ABCDE"), 10 * 100 / 80 + 1);
  ASSERT_EQ(label.lengthAsked.size(), 5u);
  EXPECT_EQ(label.lengthAsked[1], 2);   // the narrow bar
  EXPECT_EQ(label.lengthAsked[2], 25);  // the ratio 2.5 : 1
  // the readable line of a symbol without its record: one step of 8 dots
  EXPECT_EQ(label.printer.IO_GetBarCodeHeight(100, 302, 1), 100 + 8 * 100 / 80);
  EXPECT_EQ(label.printer.IO_GetBarCodeHeight(100, 302, 0), 100);
  // with the host's record, whose life ends with its call: a step a narrow dot
  {
    tagOLD_LABEL_BARCODE record{};
    record.barType = bartype::Code39;
    EXPECT_EQ(Function(subcode::BarcodeRecord, reinterpret_cast<PrnWord>(&record)), 1);
  }
  EXPECT_EQ(label.printer.IO_GetBarCodeHeight(100, 303, 1), 100 + 8 * 3 * 100 / 80);

  RECT box{10, 20, 30, 40};
  int x = 0, y = 0;
  label.printer.IO_GetPrintOrigin(0, 5, &box, &x, &y);
  EXPECT_EQ(x, 10);
  EXPECT_EQ(y, 20);
  label.printer.IO_GetPrintOrigin(0, 2, &box, &x, &y);
  EXPECT_EQ(x, 30);
  EXPECT_EQ(y, 40);

  ASSERT_EQ(Start(), 1);
  RECT circle{10, 10, 50, 50};
  EXPECT_EQ(label.printer.IO_pCircle(&circle, 1, 0, 0, 0, 0), 0);
  ASSERT_EQ(label.printer.IO_EndPrintLabel(0), 1);
  EXPECT_EQ(Stream(), "<p>");
}

TEST_F(FglDriverTest, TheFontListWalksTheElevenFonts) {
  std::vector<int> numbers;
  char16_t name[64];
  for (int i = 0; i < 20; ++i) {
    const int number = label.printer.IO_PrinterEnumFonts(name, 64, i);
    if (!number) break;
    numbers.push_back(number);
  }
  std::vector<int> expected;
  for (int n = kFglFirstFont; n <= kFglLastFont; ++n) expected.push_back(n);
  std::sort(numbers.begin(), numbers.end());
  EXPECT_EQ(numbers, expected);
}

// The commands a driver posts to the host's window.
struct PostedCommands final : IDriverCommands {
  void Post(int command) override { posted.push_back(command); }
  std::vector<int> posted;
};

// The host's barcode page and menus: the bar widths of one to nine dots stay, the wider ones
// are greyed and a wider width chosen gives way to one dot, which the page is told to choose;
// the ratio control is greyed; the label menu's service item is left as it is.
TEST_F(FglDriverTest, WhatTheHostsMenusAndPagesOffer) {
  Params(u"Lemur-203");
  struct Case {
    int checked;
    std::vector<int> posted;
  } cases[] = {{312, {301}}, {340, {301}}, {304, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.checked);
    DriverMenuValues widths;
    for (int id = 301; id <= 340; ++id) widths.Append(id, u"w");
    widths.Enable(305, false);
    widths.Check(c.checked, true);
    PostedCommands page;
    PRNIO_WIDTHMENU record{DriverWindowWord(static_cast<IDriverMenu*>(&widths)), bartype::Code128, 0, 0,
                           DriverWindowWord(static_cast<IDriverCommands*>(&page))};
    EXPECT_EQ(Function(subcode::WidthMenu, reinterpret_cast<PrnWord>(&record)), 0);
    for (int id = 301; id <= 340; ++id) {
      SCOPED_TRACE(id);
      EXPECT_EQ(widths.Find(id)->enabled, id <= 309);
      EXPECT_EQ(widths.Find(id)->checked, id == c.checked && id <= 309);
    }
    EXPECT_EQ(page.posted, c.posted);
  }

  DriverControlValues page;
  page.controls[1603] = {true, true};
  page.controls[1601] = {true, true};
  EXPECT_EQ(Function(subcode::RatioMenu, DriverWindowWord(static_cast<IDriverControls*>(&page))), 0);
  EXPECT_FALSE(page.controls[1603].enabled);
  EXPECT_TRUE(page.controls[1603].checked);
  EXPECT_TRUE(page.controls[1601].enabled);
  EXPECT_EQ(Function(subcode::RatioMenu, 0), 0);  // a word that is no dialog

  const int labelMenuCodes[] = {subcode::AddMenu, subcode::AddServiceMenu, subcode::RemoveMenu};
  for (int code : labelMenuCodes) {
    SCOPED_TRACE(code);
    DriverMenuValues menu;
    menu.Append(kDriverServiceItem, u"Service");
    menu.Check(kDriverServiceItem, true);
    EXPECT_EQ(Function(code, DriverWindowWord(static_cast<IDriverMenu*>(&menu))), 0);
    ASSERT_EQ(menu.items.size(), 1u);
    EXPECT_TRUE(menu.items[0].enabled);
    EXPECT_TRUE(menu.items[0].checked);
  }
}

}  // namespace fgldrivertest

// Barcode and counter barcode fields printed through the recording fake driver: data from a
// database and from other fields, counters that start from another field, add-ons sent
// with their mother, and a GS1 serial numbered label by label by the print job.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "PrinterDrivers/framework/codes/Capabilities.h"
#include "PrinterDrivers/framework/codes/DriverCodes.h"
#include "engine/label/barcode/BarTypes.h"
#include "engine/label/barcode/Ean128.h"
#include "engine/core/labelif/CountingReasons.h"
#include "engine/core/util/FixedText.h"
#include "engine/barcodefields/FldAutonumBarcode.h"
#include "engine/barcodefields/FldBarcode.h"
#include "engine/barcodefields/tests/FakeDatabase.h"
#include "engine/label/model/FieldList.h"
#include "engine/label/content/LabelDbValues.h"
#include "engine/fields/FldText.h"
#include "engine/printing/driver/PrinterBinding.h"
#include "engine/label/tests/BoundLabel.h"
#include "engine/label/tests/CounterFileSetup.h"
#include "engine/printing/job/PrintLabel.h"
#include "platform/gdi/Gdi.h"
#include "platform/ini/Profile.h"
#include "platform/trace/Clock.h"
#include "testsupport/LocalTime.h"
#include "testsupport/LoopbackCapture.h"
#include "testsupport/TestPaths.h"
#include "testsupport/TextConvert.h"
#include "testsupport/barcode/Decoders.h"
#include "testsupport/driver/TestPrinterLabel.h"
#include "testsupport/label/TestFields.h"
#include "testsupport/zpl/ZplPrinterModel.h"
#include "testsupport/StreamHash.h"

using namespace bartypes;
using barcodetest::FakeDatabase;
using labeltest::BoundLabel;
using testsupport::text::W;

namespace {

// A 1 x 1 label bound to the fake driver, its barcode fields printed natively.
struct BarPrintLabel : BoundLabel {
  explicit BarPrintLabel(CSetupData* setup = nullptr) : BoundLabel(nullptr, setup) {
    RegisterLinearBarcodeFields();
    Install("BARS.d32");
    EXPECT_EQ(host.printer.LoadLabelDriver(u"BARS", nullptr), 1);
    sink().Answer(subcode::Capabilities, prncap::kPrinterSerial);
    sink().AnswerCode(PRNIO_StartPrintLabel, 1);
    sink().AnswerCode(PRNIO_pBarCode, 1);
    tagLABEL_NEW& r = label->Record();
    r.columns = 1;
    r.rows = 1;
    r.width = 800;
    r.height = 600;
    label->Data().job.lastPrinterOfSet = 1;
    sink().ClearLog();
  }
  template <class T = CFldBarcode>
  T* Add(const char16_t* name, int type, const char16_t* content, const char16_t* mask = u"") {
    auto* f = new T(label.get());
    f->SetFieldName(name);
    f->SetBarType(WORD(type));
    f->Bar().moduleWidth = 302;
    f->Bar().ratio = kRatio3to1;
    f->Bar().barHeight = 100;
    f->Bar().includeCheckDigit = 0;
    EXPECT_EQ(f->SetFieldContent(content, mask), 1);
    f->Record().box = RECT{100, 100, 400, 200};
    label->AddFieldEx(f, 0, 0);
    return f;
  }
  testsupport::TestTextField* Text(const char16_t* name, const char16_t* content) {
    auto* f = new testsupport::TestTextField(label.get(), name, u"", content);
    label->AddFieldEx(f, 0, 0);
    return f;
  }
  int Print(CField* f) {
    RECT box{80, 80, 320, 160};
    return f->Print(nullptr, &box, 0);
  }
  int Pass(int quantity) {
    label->Data().job.quantity = quantity;
    return label->PrintJob().doPrintLabel(u"", u"Untitled", label->Record(), 0, u"", 0, 1);
  }
  // The data of every barcode command, in order.
  static std::vector<std::string> Symbols() {
    std::vector<std::string> out;
    for (const auto& c : sink().Calls())
      if (c.code == PRNIO_pBarCode) out.push_back(c.text);
    return out;
  }
  // Sub-codes of interest and barcode commands ("bar") in the order the driver got them.
  static std::vector<std::string> Trail(std::initializer_list<int> of) {
    std::vector<std::string> out;
    for (const auto& c : sink().Calls()) {
      if (c.code == PRNIO_pBarCode) out.push_back("bar");
      if (c.code == PRNIO_GetPrinterName && std::find(of.begin(), of.end(), c.subCode) != of.end())
        out.push_back(std::to_string(c.subCode) + (c.text.empty() ? "" : ":" + c.text));
    }
    return out;
  }
  // The counter settings words of the last sub-code 13.
  static std::vector<PrnWord> LastCounterSettings() {
    std::vector<PrnWord> out;
    for (const auto& c : sink().Calls())
      if (c.code == PRNIO_GetPrinterName && c.subCode == subcode::CounterRecord && c.args[0]) {
        const auto* words = FromPrnWord<const std::intptr_t>(c.args[0]);
        out.assign(words, words + 10);
      }
    return out;
  }
};

// A picture the driver got, with a white margin around it for the decoder.
testsupport::GreyImage PictureGrey(HBITMAP picture) {
  BITMAP info{};
  GetObjectW(picture, sizeof info, &info);
  testsupport::GreyImage grey(info.bmWidth, info.bmHeight);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, picture);
  for (int y = 0; y < info.bmHeight; ++y)
    for (int x = 0; x < info.bmWidth; ++x) grey.at(x, y) = GetRValue(GetPixel(dc, x, y)) < 128 ? 0 : 255;
  SelectObject(dc, old);
  DeleteDC(dc);
  return grey.WithMargin(20);
}

// The Code 39 modulo-43 check character of a text.
std::string WithMod43(const std::string& text) {
  static const std::string kCharset = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%";
  std::size_t sum = 0;
  for (char ch : text) sum += kCharset.find(ch);
  return text + kCharset[sum % 43];
}

}  // namespace

// A database field fetches its value as it prints: the driver is told the data varies and
// gets the record, the value prints, and a database error fails the field.
TEST(BarcodePrint, DatabaseValueIsFetchedAsTheFieldPrints) {
  BarPrintLabel fx;
  FakeDatabase db;
  db.values[u"Article"] = u"ART-7\r\n";
  fx.label->DbValues().SetSource(&db);
  CFldBarcode* f = fx.Add(u"Db", kCode39, u"OLD");
  f->Bar().dataSource = '#';
  f->Bar().databaseNumber = 2;
  f->SetDatabaseFieldName(u"Article");
  EXPECT_EQ(fx.Print(f), 1);
  EXPECT_EQ(BarPrintLabel::Symbols(), std::vector<std::string>{"ART-7"});
  const auto trail = BarPrintLabel::Trail({33, 76});
  ASSERT_GE(trail.size(), 3u);
  EXPECT_EQ(trail.front(), "76");
  EXPECT_EQ(trail[1], "33");
  EXPECT_EQ(trail.back(), "bar");
  EXPECT_EQ(fx.label->Data().job.realDbBitmap2, 1) << "the driver must not repeat its picture";

  db.code = -5;
  BoundLabel::sink().ClearLog();
  EXPECT_EQ(fx.Print(f), 0);
  EXPECT_TRUE(BarPrintLabel::Symbols().empty()) << "the previous record's value is not printed again";
  ASSERT_EQ(db.shown.size(), 1u);
  EXPECT_EQ(db.shown[0].column, u"Article");
  fx.label->DbValues().SetSource(nullptr);
}

// A database field printed as a picture clears the counter settings it hands the driver.
TEST(BarcodePrint, DatabasePictureClearsTheCounterSettings) {
  BarPrintLabel fx;
  FakeDatabase db;
  db.values[u"Lot"] = u"L1";
  fx.label->DbValues().SetSource(&db);
  CFldBarcode* f = fx.Add(u"Db", kCode39, u"OLD");
  f->Bar().dataSource = '#';
  f->Bar().printAsBitmap = 1;
  f->SetDatabaseFieldName(u"Lot");
  std::fill(std::begin(fx.label->Data().job.counterSettings), std::end(fx.label->Data().job.counterSettings), 7);
  fx.Print(f);
  EXPECT_EQ(BarPrintLabel::LastCounterSettings(), (std::vector<PrnWord>{0, 0, 0, 0, 7, 7, 7, 7, 7, 0}));
  fx.label->DbValues().SetSource(nullptr);
}

// Data from other fields: plain sources give the driver their names, a counter source its
// mask, and the data prints as the label's refresh left it.
TEST(BarcodePrint, DataFromOtherFieldsTellsTheDriverItsSources) {
  {
    BarPrintLabel fx;
    fx.Text(u"Src", u"ABC123");
    CFldBarcode* f = fx.Add(u"Copy", kCode39, u"");
    f->Bar().dataSource = '"';
    fixedtext::Store(f->Bar().name, u"Src");
    ASSERT_EQ(f->RefreshField(nullptr), 1);
    BoundLabel::sink().ClearLog();
    EXPECT_EQ(fx.Print(f), 1);
    EXPECT_EQ(BarPrintLabel::Symbols(), std::vector<std::string>{"ABC123"});
    const auto trail = BarPrintLabel::Trail({76});
    EXPECT_NE(std::find(trail.begin(), trail.end(), "76:Src"), trail.end());
  }
  {
    BarPrintLabel fx;
    auto* counter = fx.Add<CFldAutonumBarcode>(u"Count", kCode39, u"S0001", u"S^^^^");
    CFldBarcode* f = fx.Add(u"Copy", kCode39, u"");
    f->Bar().dataSource = '"';
    fixedtext::Store(f->Bar().name, u"Count");
    counter->SetAutoIndex(2);
    ASSERT_EQ(f->RefreshField(nullptr), 1);
    EXPECT_EQ(std::u16string(f->GetFieldContent()), u"S0003");
    BoundLabel::sink().ClearLog();
    EXPECT_EQ(fx.Print(f), 1);
    EXPECT_EQ(BarPrintLabel::Symbols(), std::vector<std::string>{"S0003"});
    const auto trail = BarPrintLabel::Trail({76, 85});
    // the counter's mask (the counter's own hand-over sends it too), and none of the
    // copy's own: the printer takes the data as it is
    EXPECT_EQ(trail.back(), "bar");
    EXPECT_EQ(trail[trail.size() - 2], "85:S^^^^");
    EXPECT_EQ(std::count_if(trail.begin(), trail.end(), [](const std::string& s) { return s.rfind("85", 0) == 0 && s != "85:S^^^^"; }),
              0);
  }
}

// A counter named '&' and a field's name takes that field's data as its start and counts
// on from it.
TEST(BarcodePrint, CounterStartsFromTheNamedField) {
  BarPrintLabel fx;
  fx.Text(u"Start", u"0042");
  auto* counter = fx.Add<CFldAutonumBarcode>(u"&Start", kCode39, u"SN0000", u"SN^^^^");
  counter->Bar().dataSource = '"';
  fixedtext::Store(counter->Bar().name, u"Start");
  ASSERT_EQ(counter->RefreshField(nullptr), 1);
  EXPECT_EQ(std::u16string(counter->GetFieldContent()), u"SN0042");
  for (int index : {0, 1, 2}) {
    counter->SetAutoIndex(index);
    EXPECT_EQ(fx.Print(counter), 1);
  }
  EXPECT_EQ(BarPrintLabel::Symbols(), (std::vector<std::string>{"SN0042", "SN0043", "SN0044"}));
}

// A counter whose label's other fields copy it: from the second label on, the copies get
// the label's value while the counter prints.
TEST(BarcodePrint, CounterHandsItsValueToItsCopies) {
  BarPrintLabel fx;
  auto* counter = fx.Add<CFldAutonumBarcode>(u"Count", kCode39, u"C0010", u"C^^^^");
  CFldBarcode* copy = fx.Add(u"Copy", kCode39, u"");
  copy->Bar().dataSource = '"';
  fixedtext::Store(copy->Bar().name, u"Count");
  counter->SetAutoIndex(3);
  EXPECT_EQ(fx.Print(counter), 1);
  EXPECT_EQ(std::u16string(copy->GetFieldContent()), u"C0013");
  EXPECT_EQ(std::u16string(counter->GetFieldContent()), u"C0010") << "the counter keeps its start";
  EXPECT_EQ(counter->Record().fieldType, kFieldAutonumBarcode);
}

// A global counter barcode and a barcode copying it, the copy first on the label: in a job
// the copy gets the value the counter takes from the constants file for the label (the
// first to ask takes it, the other gets the same), never the counter's own content moved by
// the label's place, and the file moves once a label.
TEST(BarcodePrint, ACopyOfAGlobalCounterPrintsTheLabelsValue) {
  labeltest::CounterFileSetup counters;
  const std::string ini = counters.File();
  ASSERT_TRUE(plat::ini::Set(ini, "Count", "Value", "C0100"));
  BarPrintLabel fx(&counters.setup);
  CFldBarcode* copy = fx.Add(u"Copy", kCode39, u"");
  copy->Bar().dataSource = '"';
  fixedtext::Store(copy->Bar().name, u"Count");
  auto* counter = fx.Add<CFldAutonumBarcode>(u"Count", kCode39, u"C0000", u"C^^^^");
  counter->Bar().counterFlags |= kCntGlobal;
  EXPECT_EQ(fx.Pass(3), 1);
  EXPECT_EQ(BarPrintLabel::Symbols(),
            (std::vector<std::string>{"C0100", "C0100", "C0101", "C0101", "C0102", "C0102"}));
  EXPECT_EQ(plat::ini::Get(ini, "Count", "Value", ""), "C0103");
}

// An add-on that the printer prints with its mother's command: the mother hands the driver
// the add-on's data before its own command, and the add-on sends nothing by itself.
TEST(BarcodePrint, AddOnGoesWithItsMother) {
  struct Case {
    int answer81;
    bool together;
  } cases[] = {{0, true}, {1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer81);
    BarPrintLabel fx;
    BoundLabel::sink().Answer(subcode::AddonWithMain, 1);
    BoundLabel::sink().Answer(subcode::AddonSelf, c.answer81);
    CFldBarcode* mother = fx.Add(u"Article", kEan13, u"5901234123457");
    CFldBarcode* addon = fx.Add(u">Article", kAddOn5, u"52495");
    EXPECT_EQ(fx.Print(mother), 1);
    EXPECT_EQ(fx.Print(addon), 1);
    const auto trail = BarPrintLabel::Trail({82});
    if (c.together)
      EXPECT_EQ(trail, (std::vector<std::string>{"82:52495", "bar"}));
    else
      EXPECT_EQ(trail, (std::vector<std::string>{"bar", "bar"}));
  }
}

// A GS1-128 field with an SSCC (AI 00): the field tells the job it carries the serial, and
// the job gives every label the next serial, each with its check digit.
TEST(BarcodePrint, Gs1SerialMovesLabelByLabel) {
  BarPrintLabel fx;
  fx.label->Ean128().SetSettingsFile(W((fx.folder.path() / "Ovn.ini").string()));
  CFldBarcode* f = fx.Add(u"Sscc", kAiEan128, u"\u00aa00000000000000000000");
  EXPECT_EQ(f->CheckIfBarcodeIsAiSerial(), 1);
  EXPECT_EQ(fx.Pass(3), 1);
  EXPECT_EQ(fx.label->Data().job.gs1SerialFieldPtr, f);
  const std::vector<std::string> symbols = BarPrintLabel::Symbols();
  ASSERT_EQ(symbols.size(), 3u);
  for (std::size_t i = 0; i < symbols.size(); ++i) {
    SCOPED_TRACE(symbols[i]);
    const std::size_t at = symbols[i].find("00");
    ASSERT_NE(at, std::string::npos);
    const std::string sscc = symbols[i].substr(at + 2, 18);
    ASSERT_EQ(sscc.size(), 18u);
    EXPECT_EQ(std::stoll(sscc.substr(8, 9)), static_cast<long long>(i));
    // the 18th digit: GS1 modulo 10, weights 3 and 1 from the right
    int sum = 0;
    for (int d = 16, weight = 3; d >= 0; --d, weight = 4 - weight) sum += (sscc[std::size_t(d)] - '0') * weight;
    EXPECT_EQ(sscc[17], char('0' + (10 - sum % 10) % 10));
  }
  std::ifstream in(fx.folder.path() / "Ovn.ini");
  std::string line, stored;
  while (std::getline(in, line))
    if (line.rfind("SERIAL=", 0) == 0) stored = line.substr(7);
  EXPECT_EQ(std::stoll(stored), 3) << "the serial after the last label is kept";
}

// A counter and an SSCC printed as pictures change from label to label: a driver that
// repeats the pictures of a job's first label is still given each label's own, and each
// decodes to its label's value.
TEST(BarcodePrint, ChangingPicturesGoToTheDriverOnEveryLabel) {
  struct Case {
    const char* what;
    bool counter;
  } cases[] = {{"counter", true}, {"SSCC", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BarPrintLabel fx;
    fx.label->Ean128().SetSettingsFile(W((fx.folder.path() / "Ovn.ini").string()));
    CFldBarcode* f = c.counter ? fx.Add<CFldAutonumBarcode>(u"Serial", kCode128, u"SN-001", u"SN-^^^")
                               : fx.Add(u"Sscc", kAiEan128, u"\u00aa00000000000000000000");
    f->Bar().printAsBitmap = 1;
    ASSERT_EQ(f->ResizeModifiedBarField(1, nullptr), 1);
    BoundLabel::sink().Answer(subcode::RepeatsBitmaps, 1);  // the driver repeats the first label's pictures
    BoundLabel::sink().AnswerCode(PRNIO_pBitBlt, 1);
    std::vector<std::string> decoded;
    BoundLabel::sink().OnCall([&](const testsupport::DriverCall& call, PrnWord* args) -> std::optional<PrnWord> {
      if (call.code != PRNIO_pBitBlt) return std::nullopt;
      auto picture = static_cast<HBITMAP>(FromPrnWord<void>(args[2]));
      if (!picture) {
        decoded.push_back("(repeated)");
        return std::nullopt;
      }
      testsupport::ZxingOptions o;
      o.formats = "Code128";
      const testsupport::Decoded d = testsupport::ReadWithZxing(PictureGrey(picture), o);
      decoded.push_back(d.ok ? d.text : "(unread) " + d.error);
      return std::nullopt;
    });
    EXPECT_EQ(fx.Pass(3), 1);
    ASSERT_EQ(decoded.size(), 3u);
    for (int i = 0; i < 3; ++i) {
      SCOPED_TRACE(i);
      const std::string& d = decoded[std::size_t(i)];
      if (c.counter) {
        EXPECT_EQ(d, "SN-00" + std::to_string(1 + i));
        continue;
      }
      // the SSCC's serial digits: label i has serial i
      const std::size_t at = d.find("00");
      ASSERT_NE(at, std::string::npos) << d;
      ASSERT_GE(d.size(), at + 2 + 18) << d;
      EXPECT_EQ(std::stoll(d.substr(at + 2 + 8, 9)), i) << d;
    }
  }
}

// The date escapes of a counter's text, on their own: the engine expands them for a printer
// that does not fill them and for a picture, and leaves them to a printer that does; a
// Code 39 check character is that of the expanded text.
TEST(BarcodePrint, DateEscapesOfACounterText) {
  plat::ScopedClock clock(testsupport::LocalTimePoint(2026, 12, 17, 9, 30));
  struct Case {
    const char* what;
    int type;
    const char16_t* content;
    const char16_t* mask;
    bool printerFillsDates, picture;
    std::string expected;  // the data of the barcode command, or the picture's
  } cases[] = {
      {"expanded for the printer", kCode128, u"L<<dYYMMDD>>-0001", u"L<<dYYMMDD>>-^^^^", false, false, "L261217-0003"},
      {"left to the printer", kCode128, u"L<<dYYMMDD>>-0001", u"L<<dYYMMDD>>-^^^^", true, false, "L<<dYYMMDD>>-0003"},
      {"expanded in a picture", kCode128, u"L<<dYYMMDD>>-0001", u"L<<dYYMMDD>>-^^^^", true, true, "L261217-0003"},
      {"check character", kCode39, u"L<<dYYMMDD>>-00010", u"L<<dYYMMDD>>-^^^^0", false, true,
       WithMod43("L261217-0003")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BarPrintLabel fx;
    // the driver host asks the label whether a text holds date escapes
    fx.host.expand = [&fx](char16_t* text, int capacity, tagLABEL_PRINTER&) {
      return fx.label->ExpandSpecialFields(text, capacity);
    };
    auto* f = fx.Add<CFldAutonumBarcode>(u"Lot", c.type, c.content, c.mask);
    f->Bar().printAsBitmap = std::uint8_t(c.picture);
    f->Bar().includeCheckDigit = c.type == kCode39 ? 1 : 0;
    ASSERT_EQ(f->ResizeModifiedBarField(1, nullptr), 1);
    // a printer fills date escapes when it has the capability (read as the driver loads)
    // and does not refuse the text
    BoundLabel::sink().Answer(subcode::Capabilities,
                              prncap::kPrinterSerial | (c.printerFillsDates ? prncap::kBarcodeDateFields : 0));
    fx.host.printer.FreeLabelDriver(nullptr);
    ASSERT_EQ(fx.host.printer.LoadLabelDriver(u"BARS", nullptr), 1);
    BoundLabel::sink().AnswerCode(PRNIO_pBitBlt, 1);
    std::string picture;
    BoundLabel::sink().OnCall([&](const testsupport::DriverCall& call, PrnWord* args) -> std::optional<PrnWord> {
      if (call.code != PRNIO_pBitBlt || !args[2]) return std::nullopt;
      testsupport::ZxingOptions o;
      o.formats = c.type == kCode39 ? "Code39" : "Code128";
      const testsupport::Decoded d =
          testsupport::ReadWithZxing(PictureGrey(static_cast<HBITMAP>(FromPrnWord<void>(args[2]))), o);
      picture = d.ok ? d.text : "(unread) " + d.error;
      return std::nullopt;
    });
    f->SetAutoIndex(2);
    RECT box{};
    fx.label->GetDriver()->ActualToPrinter(&f->Record().box, &box);
    EXPECT_EQ(f->Print(nullptr, &box, 0), 1);
    if (c.picture)
      EXPECT_EQ(picture, c.expected);
    else
      EXPECT_EQ(BarPrintLabel::Symbols(), std::vector<std::string>{c.expected});
    EXPECT_EQ(std::u16string(fixedtext::View(f->Bar().content)), c.content) << "the stored content keeps its escapes";
  }
}

// Whether the printer numbers a job of a barcode with date escapes by itself: it is asked
// with the field's text, and a refusal or a printer without the capability says no.
TEST(BarcodePrint, SerialCheckAsksThePrinterAboutDateEscapes) {
  struct Case {
    const char* what;
    PrnWord caps, dateAnswer;
    int answer;
    bool asked;
  } cases[] = {
      {"the printer fills them", prncap::kPrinterSerial | prncap::kBarcodeDateFields, 2, 1, true},
      {"the printer refuses them", prncap::kPrinterSerial | prncap::kBarcodeDateFields, -1, 0, true},
      {"the printer cannot fill dates", prncap::kPrinterSerial, 2, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BarPrintLabel fx;
    fx.host.expand = [&fx](char16_t* text, int capacity, tagLABEL_PRINTER&) {
      return fx.label->ExpandSpecialFields(text, capacity);
    };
    CFldBarcode* f = fx.Add(u"Lot", kCode128, u"L<<dYYMMDD>>-7");
    BoundLabel::sink().Answer(subcode::Capabilities, c.caps);
    fx.host.printer.FreeLabelDriver(nullptr);
    ASSERT_EQ(fx.host.printer.LoadLabelDriver(u"BARS", nullptr), 1);
    BoundLabel::sink().Answer(subcode::DateField, c.dateAnswer);
    BoundLabel::sink().ClearLog();
    tagPRINT_JOB& job = fx.label->Data().job;
    job.serialFlags = 0;
    EXPECT_EQ(f->pCheckSerial(&fx.label->Data().rec, 1), c.answer);
    EXPECT_EQ((job.serialFlags & countingreason::NoDateTimeFields) != 0, c.answer == 0);
    std::vector<std::string> asked;
    for (const testsupport::DriverCall& call : BoundLabel::sink().Calls())
      if (call.subCode == subcode::DateField) asked.push_back(call.text);
    EXPECT_EQ(asked, c.asked ? std::vector<std::string>{"L<<dYYMMDD>>-7"} : std::vector<std::string>{});
  }
}

namespace {

// A 1000 x 600 label of the fields `add` makes, printed band by band through the ZPL driver
// to a loopback printer: the stream it got; allPrinted: every field's print succeeded.
std::string PrintThroughZpl(const std::function<void(CLabel&, std::vector<CField*>&)>& add, bool* allPrinted) {
  testsupport::TestPrinterLabel host;
  host.printer.SetDriverFolder(testsupport::BinDir());
  EXPECT_EQ(host.printer.LoadLabelDriver(u"DrvZpl", nullptr), 1);
  CPrinterBinding binding(host.printer);
  CLabel label(nullptr, nullptr, nullptr, nullptr);
  // the driver host has the label expand a text's date escapes
  host.expand = [&label](char16_t* text, int capacity, tagLABEL_PRINTER&) {
    return label.ExpandSpecialFields(text, capacity);
  };
  label.SetDriver(&binding);
  label.Data().formatDefined = 1;
  label.Record().width = 1000;
  label.Record().height = 600;
  std::vector<CField*> fields;
  add(label, fields);
  RECT whole{0, 0, 1000, 600}, dots{};
  binding.ActualToPrinter(&whole, &dots);
  host.printer.IO_GetPrinterName(PrnWord(dots.bottom) | (PrnWord(dots.right) << 16), subcode::PaperSize, 0);
  testsupport::LoopbackCapture printer;
  const std::string port = "IP:127.0.0.1:" + std::to_string(printer.Port());
  EXPECT_EQ(
      host.printer.IO_StartPrintLabel(std::u16string(port.begin(), port.end()).c_str(), nullptr, 1, 0, 0, 99, 0, 0, 0),
      1);
  *allPrinted = true;
  while (host.printer.IO_GetPrinterName(0, subcode::NextBand, 0) == 1)
    for (CField* f : fields) {
      RECT box{};
      binding.ActualToPrinter(&f->Record().box, &box);
      if (!f->Print(nullptr, &box, 0)) *allPrinted = false;
    }
  host.printer.IO_EndPrintLabel(0);
  std::string stream;
  for (int waited = 0; waited < 5000 && stream.find("^PQ") == std::string::npos; waited += 20) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    stream = printer.Received();
  }
  return stream;
}

}  // namespace

// A prompted barcode whose data the symbol refuses fails, and the ZPL printer gets nothing
// of it: printed through the ZPL driver to a loopback printer, the label with the refused
// barcode before a printer-font text gives the stream of the label with the text alone (no
// variable-field mark turns the text's ^FD into ^FV), and the printer's model refuses
// nothing of it.
TEST(BarcodePrint, RefusedBarcodeLeavesTheZplPrinterNothing) {
  auto print = [](bool withRefused, bool* allPrinted) {
    return PrintThroughZpl(
        [withRefused](CLabel& label, std::vector<CField*>& fields) {
          if (withRefused) {
            auto* bar = new CFldBarcode(&label);
            bar->SetBarType(WORD(kEan13));
            bar->Bar().moduleWidth = 302;
            bar->Bar().barHeight = 100;
            bar->Bar().dataSource = '!';
            EXPECT_EQ(bar->SetFieldContent(u"5901234123457", u""), 1);
            std::char_traits<char16_t>::copy(bar->Bar().content, u"59012ABC23457", 14);
            bar->Record().box = RECT{100, 300, 500, 450};
            label.AddFieldEx(bar, 0, 0);
            fields.push_back(bar);
          }
          auto* text = new CFldText(&label);
          text->SetFieldContent(u"BATCH 42", nullptr);
          text->Record().box = RECT{100, 80, 700, 180};
          text->Text().fontId = 102;
          text->Text().sizeWidth = 303;
          text->Text().sizeHeight = 354;
          label.AddFieldEx(text, 0, 0);
          fields.push_back(text);
        },
        allPrinted);
  };
  bool refusedPrinted = true, alonePrinted = false;
  const std::string withRefused = print(true, &refusedPrinted), alone = print(false, &alonePrinted);
  EXPECT_FALSE(refusedPrinted) << "the refused barcode fails its label";
  EXPECT_TRUE(alonePrinted);
  ASSERT_NE(alone.find("^FDBATCH 42"), std::string::npos) << alone;
  EXPECT_EQ(withRefused, alone);
  testsupport::ZplPrinterModel model;
  model.Parse(withRefused);
  EXPECT_TRUE(model.refusals.empty()) << model.refusals.front();
  ASSERT_EQ(model.printed.size(), 1u);
  EXPECT_EQ(model.printed[0].fieldData, std::vector<std::string>{"BATCH 42"});
}

// Fixed linear symbols printed band by band through the ZPL driver: Code 128 and Code 39
// with a date escape, as the printer's command and as a picture, GS1-128, and an EAN-13 with
// an add-on. The streams hash to the ones recorded from the engine and driver as they were,
// so a change of how a field's print is worked out cannot change a byte of them.
TEST(BarcodePrint, FixedSymbolsWriteTheBytesTheyAlwaysWrote) {
  plat::ScopedClock clock(testsupport::LocalTimePoint(2026, 12, 17, 9, 30));
  struct Symbol {
    const char16_t* name;
    int type;
    const char16_t* content;
    bool picture;
  };
  struct Case {
    const char* what;
    std::vector<Symbol> symbols;
    const char* sent;  // a part of the stream: a field's data or a picture's recall
    std::uint64_t hash;
  };
  const Case cases[] = {
      {"dates, native", {{u"Lot", kCode128, u"L<<dYYMMDD>>-42", false}}, ">5261217>6-42", 0x5d5c5c7d9031b4baull},
      {"dates, pictures", {{u"Lot", kCode128, u"L<<dYYMMDD>>-42", true}, {u"Part", kCode39, u"P<<dYYMMDD>>", true}},
       "^XGBTMAP002", 0x26b28d0daf435ac0ull},
      {"plain", {{u"Order", kCode128, u"ORV-77-A1b2", false}, {u"Article", kEan13, u"5901234123457", true}},
       ">:ORV-77-A1b2", 0xa4ff8ceb6aef47f2ull},
      {"GS1-128", {{u"Gtin", kAiEan128, u"\u00aa0109501101530003", false}}, ">;>80109501101530003", 0xd22f6e7d0d0540e7ull},
      {"add-on", {{u"Article", kEan13, u"5901234123457", false}, {u">Article", kAddOn5, u"52495", false}},
       "^FD52495", 0x275d66c6679e1330ull},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    bool allPrinted = false;
    const std::string stream = PrintThroughZpl(
        [&c](CLabel& label, std::vector<CField*>& fields) {
          LONG top = 60;
          for (const Symbol& sym : c.symbols) {
            auto* f = new CFldBarcode(&label);
            f->SetFieldName(sym.name);
            f->SetBarType(WORD(sym.type));
            f->Bar().moduleWidth = 302;
            f->Bar().ratio = kRatio3to1;
            f->Bar().barHeight = 100;
            f->Bar().printAsBitmap = sym.picture ? 1 : 0;
            EXPECT_EQ(f->SetFieldContent(sym.content, u""), 1);
            f->Record().box = RECT{100, top, 110, top + 10};
            EXPECT_EQ(f->ResizeModifiedBarField(1, nullptr), 1);
            label.AddFieldEx(f, 0, 0);
            fields.push_back(f);
            top += 150;
          }
        },
        &allPrinted);
    EXPECT_TRUE(allPrinted);
    EXPECT_NE(stream.find(c.sent), std::string::npos) << stream;
    EXPECT_EQ(testsupport::StreamHash(stream), c.hash) << std::hex << "0x" << testsupport::StreamHash(stream) << "ull\n"
                                                       << stream;
  }
}

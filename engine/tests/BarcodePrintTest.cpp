// Barcode and counter barcode fields printed through the recording fake driver: data from a
// database and from other fields, counters that start from another field, add-ons sent
// with their mother, and a GS1 serial numbered label by label by the print job.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "engine/barcodefields/BarTypes.h"
#include "engine/barcodefields/Ean128.h"
#include "engine/barcodefields/FixedText.h"
#include "engine/barcodefields/FldAutonumBarcode.h"
#include "engine/barcodefields/FldBarcode.h"
#include "engine/barcodefields/tests/FakeDatabase.h"
#include "engine/label/FieldList.h"
#include "engine/label/LabelDbValues.h"
#include "engine/label/tests/BoundLabel.h"
#include "engine/printing/job/PrintLabel.h"
#include "testsupport/TextConvert.h"
#include "testsupport/label/TestFields.h"

using namespace bartypes;
using barcodetest::FakeDatabase;
using labeltest::BoundLabel;
using testsupport::text::W;

namespace {

constexpr int kCapCounters = 0x40;

// A 1 x 1 label bound to the fake driver, its barcode fields printed natively.
struct BarPrintLabel : BoundLabel {
  BarPrintLabel() {
    RegisterLinearBarcodeFields();
    Install("BARS.d32");
    EXPECT_EQ(host.printer.LoadLabelDriver(u"BARS", nullptr), 1);
    sink().Answer(1, kCapCounters);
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
      if (c.code == PRNIO_GetPrinterName && c.subCode == 13 && c.args[0]) {
        const auto* words = FromPrnWord<const std::intptr_t>(c.args[0]);
        out.assign(words, words + 10);
      }
    return out;
  }
};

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
    BoundLabel::sink().Answer(80, 1);
    BoundLabel::sink().Answer(81, c.answer81);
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

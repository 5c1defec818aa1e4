// What a text field tells the printer driver about where its data comes from while it
// prints: formats merged with a counter's or a typed source's, the counter record and the
// composed text, and number fields without leading zeros. Printed through the driver host
// to a copy of the recording fake driver.
#include <gtest/gtest.h>

#include <optional>

#include "engine/core/util/FixedText.h"
#include "engine/fields/FldText.h"
#include "engine/label/content/LabelDbValues.h"
#include "engine/label/tests/BoundLabel.h"

using fixedtext::Store;
using fixedtext::View;

namespace {

// A label bound to a fake driver installed as TXS, which has to be installed before it can be
// loaded. The fixture keeps the printed texts in `printed`, while the sink logs all calls for
// Texts and Words to search.
struct SourcePrintLabel : labeltest::BoundLabel {
  SourcePrintLabel() {
    Install("TXS.d32");
    EXPECT_EQ(host.printer.LoadLabelDriver(u"TXS", nullptr), 1);
    label->Record().width = 1000;
    label->Record().height = 600;
    RegisterTextFieldTypes();
    // The callback captures `this`, so the fixture must stay where it was built. Returning nullopt
    // gives no answer of its own to the other calls.
    sink().OnCall([this](const testsupport::DriverCall& call, PrnWord*) -> std::optional<PrnWord> {
      if (call.code == PRNIO_pText) printed.push_back(call.text);
      // the printer takes every text and bitmap
      if (call.code == PRNIO_pText || call.code == PRNIO_pBitBlt) return PrnWord(1);
      return std::nullopt;
    });
  }
  // A fontId other than 0 makes a printer-font text with an empty TrueType name; 0 makes a
  // Liberation Sans text. The two kinds take different size values, so a test that changes fontId
  // later must change the sizes as well.
  CFldText* Field(const std::u16string& name, const std::u16string& content, int fontId, int top) {
    auto* f = new CFldText(label.get());
    f->SetFieldName(name.c_str());
    f->SetFieldContent(content.c_str(), nullptr);
    f->Record().box = RECT{100, top, 500, top + 60};
    f->Text().fontId = std::uint16_t(fontId);
    if (fontId) {
      f->Text().ttFontName[0] = 0;
      f->Text().sizeWidth = 302;
      f->Text().sizeHeight = 353;
    } else {
      Store(f->Text().ttFontName, u"Liberation Sans");
      f->Text().sizeHeight = 0x4000 | 50;
    }
    label->AddFieldEx(f, 0, 0);
    return f;
  }
  // The field has no content of its own: data source '"' makes it take the text of the field, or
  // the fields joined by "+", named in `source`. Its name is fixed as "Copy", so a second one in
  // the same label should be renamed.
  CFldText* FromOther(const std::u16string& source, const std::u16string& format, int start, int fontId) {
    CFldText* f = Field(u"Copy", u"", fontId, 300);
    f->Text().dataSource = '"';
    Store(f->Text().dataName, source);
    Store(f->Text().format, format);
    f->Text().otherStartPos = std::uint8_t(start);
    return f;
  }
  int Print(CFldText* f) {
    // Both records are emptied first, so what a test reads afterwards belongs to the latest print
    // alone.
    sink().ClearLog();
    printed.clear();
    RECT rect = f->PrinterRectangle();
    return f->Print(nullptr, &rect, 0);
  }
  // The texts the driver got with a sub-code, in order.
  std::vector<std::string> Texts(int subCode) {
    std::vector<std::string> out;
    for (const auto& c : sink().Calls())
      if (c.code == PRNIO_GetPrinterName && c.subCode == subCode) out.push_back(c.text);
    return out;
  }
  // Like Texts, but gives the first argument of each call, which may be a number or an address
  // passed as a word.
  std::vector<PrnWord> Words(int subCode) {
    std::vector<PrnWord> out;
    for (const auto& c : sink().Calls())
      if (c.code == PRNIO_GetPrinterName && c.subCode == subCode) out.push_back(c.args[0]);
    return out;
  }
  std::vector<std::string> printed;
};

// Compares whole entries: "N-^^" is not found in an entry "N-^^^^".
bool Has(const std::vector<std::string>& list, const std::string& text) {
  return std::find(list.begin(), list.end(), text) != list.end();
}

}  // namespace

TEST(TextPrintSources, ACountersFormatGoesMergedAndTheDataVaries) {
  SourcePrintLabel fx;
  CFldText* counter = fx.Field(u"Count", u"0042", 2, 100);
  counter->Record().fieldType = kFieldAutonumText;  // counts as a counter text
  Store(counter->Text().format, u"^^^^");
  CFldText* copy = fx.FromOther(u"Count", u"N-**", 3, 2);
  ASSERT_EQ(fx.Print(copy), 1);
  const auto formats = fx.Texts(85);
  // "**" for the skipped start, then "N-**" over the counter's "^^^^", the start dropped again
  EXPECT_TRUE(Has(formats, "N-^^")) << ::testing::PrintToString(formats);
  EXPECT_FALSE(Has(formats, "N-**")) << "the merged format counts as handed over";
  EXPECT_FALSE(fx.Words(76).empty()) << "the data varies from label to label";
  ASSERT_EQ(fx.printed.size(), 1u);
  // Starting at position 3, the counter's "0042" gives "42", which fills the two stars of "N-**".
  EXPECT_EQ(fx.printed[0], "N-42");
}

TEST(TextPrintSources, ATypedSourceHandsItsNameAndTheMergedFormat) {
  SourcePrintLabel fx;
  CFldText* typed = fx.Field(u"Typed", u"AB", 2, 100);
  typed->Text().dataSource = '!';
  Store(typed->Text().format, u"||");
  CFldText* copy = fx.FromOther(u"Typed", u"<**>", 0, 2);
  ASSERT_EQ(fx.Print(copy), 1);
  EXPECT_TRUE(Has(fx.Texts(76), "Typed")) << "the source's name";
  // With a start of 0 nothing is skipped: the source's "||" takes the place of the two stars
  // between the brackets, just as its "AB" does in the printed text.
  EXPECT_TRUE(Has(fx.Texts(85), "<||>")) << ::testing::PrintToString(fx.Texts(85));
  ASSERT_EQ(fx.printed.size(), 1u);
  EXPECT_EQ(fx.printed[0], "<AB>");

  // Several sources: an empty format.
  CFldText* other = fx.Field(u"Other", u"CD", 2, 200);
  (void)other;
  CFldText* joined = fx.FromOther(u"Typed+Other", u"****", 0, 2);
  joined->SetFieldName(u"Joined");
  ASSERT_EQ(fx.Print(joined), 1);
  // This needs a call that handed over an empty text; no call at all would leave the list empty
  // and fail.
  EXPECT_TRUE(Has(fx.Texts(85), "")) << ::testing::PrintToString(fx.Texts(85));
  ASSERT_EQ(fx.printed.size(), 1u);
  // "AB" and "CD" are joined in the order of the source list and fill the four stars.
  EXPECT_EQ(fx.printed[0], "ABCD");
}

TEST(TextPrintSources, ATrueTypeTextComposedWithACounterHandsTheCounterRecord) {
  SourcePrintLabel fx;
  CFldText* counter = fx.Field(u"Count", u"0042", 2, 100);
  counter->Record().fieldType = kFieldAutonumText;
  CFldText* copy = fx.FromOther(u"Count", u"", 0, 0);
  fx.label->Data().job.counterSettings[0] = 5;
  ASSERT_EQ(fx.Print(copy), 1);
  const auto records = fx.Words(13);
  ASSERT_FALSE(records.empty()) << "a TrueType text takes the printer counter record";
  // The driver gets the label's own counterSettings, so this compares the word passed and not the
  // 5 stored there.
  EXPECT_EQ(records.back(), ToPrnWord(fx.label->Data().job.counterSettings));
  EXPECT_FALSE(fx.Words(176).empty()) << "and the composition";

  // A printer font without a counter definition of the label takes none.
  SourcePrintLabel printerFont;
  CFldText* c2 = printerFont.Field(u"Count", u"0042", 2, 100);
  c2->Record().fieldType = kFieldAutonumText;
  CFldText* copy2 = printerFont.FromOther(u"Count", u"", 0, 2);
  ASSERT_EQ(printerFont.Print(copy2), 1);
  EXPECT_TRUE(printerFont.Words(13).empty());
  EXPECT_TRUE(printerFont.Words(176).empty());
  // This flag is all that changes between the two prints, and Print clears the log, so a sub-code
  // 13 call found now is due to it.
  printerFont.label->Data().job.printerCounterDefined = 1;
  ASSERT_EQ(printerFont.Print(copy2), 1);
  EXPECT_FALSE(printerFont.Words(13).empty()) << "the label defines a printer counter";
}

namespace {
// Stands in for the database: it registers with the label when built and withdraws when destroyed,
// so it must go before the label does. Each request gets the same value, whichever column is asked
// for.
struct OneColumnValue : IDatabaseValues {
  explicit OneColumnValue(CLabel& l, std::u16string v) : label(l), value(std::move(v)) {
    label.DbValues().SetSource(this);
  }
  ~OneColumnValue() override { label.DbValues().SetSource(nullptr); }
  int RequestDataFromDBserver(CLabel&, int, const char16_t*, std::u16string& out) override {
    out = value;
    return 0;
  }
  void DisplayDatabaseError(CLabel&, void*, int, int, const char16_t*) override {}
  CLabel& label;
  std::u16string value;
};
}  // namespace

TEST(TextPrintSources, NumberFieldsPrintWithoutLeadingZeros) {
  struct Row {
    const char16_t* name;
    const char16_t* content;
    const char* printed;
  };
  // The "#" at the start of the name makes a field a number. Leading zeros and the separators
  // among them go, but one zero stays before a decimal point or when nothing else is left:
  // "0,000.50" prints "0.50" and "000" prints "0". "Qty" has no "#" and keeps its zeros.
  for (const Row r : {Row{u"#Qty", u"00070", "70"}, Row{u"#Amount", u"0,000.50", "0.50"}, Row{u"#Zero", u"000", "0"},
                      Row{u"Qty", u"00070", "00070"}}) {
    SourcePrintLabel fx;
    CFldText* f = fx.Field(r.name, r.content, 2, 100);
    ASSERT_EQ(fx.Print(f), 1);
    ASSERT_EQ(fx.printed.size(), 1u);
    EXPECT_EQ(fx.printed[0], r.printed) << fx.printed[0];
    EXPECT_EQ(std::u16string(View(f->Text().content)), r.content) << "the stored content keeps them";
  }
  // A database number, and a TrueType database text clears the counter record it hands over.
  SourcePrintLabel fx;
  // Declared after `fx`, so it is destroyed first and can still reach the label.
  OneColumnValue db(*fx.label, u"000123");
  CFldText* f = fx.Field(u"#Db", u"", 2, 100);
  // This '#' chooses the database as the source; the one in the field's name is what drops the
  // zeros from "000123".
  f->Text().dataSource = '#';
  Store(f->Text().dataName, u"Col");
  ASSERT_EQ(fx.Print(f), 1);
  ASSERT_EQ(fx.printed.size(), 1u);
  EXPECT_EQ(fx.printed[0], "123");
  EXPECT_TRUE(fx.Words(13).empty()) << "a printer font takes no counter record";
  CFldText* tt = fx.Field(u"DbText", u"", 0, 300);
  tt->Text().dataSource = '#';
  Store(tt->Text().dataName, u"Col");
  // Set to 9 so that the 0 found after printing shows that the print cleared it.
  fx.label->Data().job.counterSettings[0] = 9;
  ASSERT_EQ(fx.Print(tt), 1);
  ASSERT_FALSE(fx.Words(13).empty());
  EXPECT_EQ(fx.label->Data().job.counterSettings[0], 0);
}

// Stored forms: the first label sends the layout with its variables and counters, the next
// ones only their data; clock placeholders become the printer's own date fields.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PrinterDrivers/drvepl/tests/EplDriverFixture.h"

namespace eplformstest {

struct Counter {
  PrnWord repeat, increment, unused1, unused2;
};

class EplFormsTest : public EplDriverTest {
 public:
  // A job of one label a value, the variable field named LOT and a fixed text.
  void PrintValues(const std::vector<std::u16string>& values) {
    ASSERT_EQ(Start(), 1);
    for (std::size_t i = 0; i < values.size(); ++i) {
      Label([&] {
        FunctionText(subcode::FieldName, u"LOT");
        FunctionText(subcode::VariableField, u"");
        EXPECT_EQ(Text(RECT{40, 60, 300, 100}, values[i].c_str()), 1);
        EXPECT_EQ(Text(RECT{40, 160, 300, 200}, u"Fixed"), 1);
      });
      if (i + 1 < values.size()) ASSERT_EQ(label.printer.IO_NextLabel(), 1);
    }
    ASSERT_EQ(label.printer.IO_EndPrintLabel(0), 1);
  }
  // The bytes of each label: from after the previous print command to its own.
  std::vector<std::string> Labels() {
    std::vector<std::string> labels;
    const std::string s = Stream();
    std::size_t from = 0;
    for (std::size_t at = s.find("\r\nP1", 0); at != std::string::npos; at = s.find("\r\nP1", from)) {
      const std::size_t end = s.find("\r\n", at + 2) + 2;
      labels.push_back(s.substr(from, end - from));
      from = end;
    }
    return labels;
  }
};

TEST_F(EplFormsTest, LaterLabelsSendOnlyTheirData) {
  Params(u"TLP-2642");
  PrintValues({u"A-100", u"B-200", u"C-300"});
  const std::vector<std::string> labels = Labels();
  ASSERT_EQ(labels.size(), 3u) << Stream();
  const std::string& first = labels[0];
  for (const char* part : {"\r\nFK\"Sample\"\r\nFS\"Sample\"\r\nV00,29,N,\"LOT\"\r\n", "\r\nA40,60,0,3,1,1,N,V00\r\n",
                           "\r\nA40,160,0,3,1,1,N,\"Fixed\"\r\n", "\r\nFE\r\n\r\nFR\"Sample\"\r\nO\r\n?\r\nA-100\r\nP1\r\n"})
    EXPECT_NE(first.find(part), std::string::npos) << part << "\n" << first;
  EXPECT_EQ(labels[1], "\r\nFR\"Sample\"\r\nO\r\n?\r\nB-200\r\nP1\r\n");
  EXPECT_EQ(labels[2], "\r\nFR\"Sample\"\r\nO\r\n?\r\nC-300\r\nP1\r\n");
  const testsupport::EplPrinterModel printer = Printer();
  EXPECT_EQ(Refused(printer), "");
  ASSERT_EQ(printer.printed.size(), 3u);
  const char* values[] = {"A-100", "B-200", "C-300"};
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(printer.printed[std::size_t(i)].fields.size(), 2u);
    EXPECT_EQ(printer.printed[std::size_t(i)].fields[0].data, values[i]);
    EXPECT_EQ(printer.printed[std::size_t(i)].fields[1].data, "Fixed");
  }
}

TEST_F(EplFormsTest, AVariableTooLongForThePrinterSendsTheFormatAgain) {
  Params(u"TLP-2642");
  PrintValues({u"123456789012345678901234567890", u"short", u"next"});
  const std::vector<std::string> labels = Labels();
  ASSERT_EQ(labels.size(), 3u) << Stream();
  EXPECT_EQ(labels[0].find("\r\nV00"), std::string::npos) << labels[0];
  EXPECT_NE(labels[0].find("N,\"123456789012345678901234567890\""), std::string::npos) << labels[0];
  // the next label is a first label again: its variable fits
  EXPECT_NE(labels[1].find("\r\nFS\"Sample\"\r\nV00,29,N,\"LOT\"\r\n"), std::string::npos) << labels[1];
  EXPECT_EQ(labels[2], "\r\nFR\"Sample\"\r\nO\r\n?\r\nnext\r\nP1\r\n");
  const testsupport::EplPrinterModel printer = Printer();
  EXPECT_EQ(Refused(printer), "");
  ASSERT_EQ(printer.printed.size(), 3u);
  EXPECT_EQ(printer.printed[0].fields[0].data, "123456789012345678901234567890");
  EXPECT_EQ(printer.printed[1].fields[0].data, "short");
  EXPECT_EQ(printer.printed[2].fields[0].data, "next");
}

TEST_F(EplFormsTest, CountersAreThePrintersOwn) {
  Params(u"TLP-2642");
  ASSERT_EQ(Start(), 1);
  Counter one{1, 1, 0, 0}, down{1, -5, 0, 0};
  Label([&] {
    Function(subcode::CounterRecord, reinterpret_cast<PrnWord>(&one));
    Text(RECT{40, 60, 300, 100}, u"001");
    Function(subcode::CounterRecord, reinterpret_cast<PrnWord>(&down));
    Text(RECT{40, 160, 300, 200}, u"900");
  });
  ASSERT_EQ(label.printer.IO_NextLabel(), 1);
  Label([&] {
    Function(subcode::CounterRecord, reinterpret_cast<PrnWord>(&one));
    Text(RECT{40, 60, 300, 100}, u"002");
    Function(subcode::CounterRecord, reinterpret_cast<PrnWord>(&down));
    Text(RECT{40, 160, 300, 200}, u"895");
  });
  ASSERT_EQ(label.printer.IO_EndPrintLabel(0), 1);
  const std::string s = Stream();
  for (const char* part : {"\r\nC0,3,L,+1,\" \"\r\nC1,3,L,-5,\" \"\r\n", "\r\nA40,60,0,3,1,1,N,C0\r\n",
                           "\r\nA40,160,0,3,1,1,N,C1\r\n", "\r\n?\r\n001\r\n900\r\nP1,1\r\n", "\r\n?\r\n002\r\n895\r\nP1,1\r\n"})
    EXPECT_NE(s.find(part), std::string::npos) << part << "\n" << s;
  const testsupport::EplPrinterModel printer = Printer();
  EXPECT_EQ(Refused(printer), "");
  ASSERT_EQ(printer.printed.size(), 2u);
  EXPECT_EQ(printer.printed[1].fields[0].data, "002");
  EXPECT_EQ(printer.printed[1].fields[1].data, "895");
}

TEST_F(EplFormsTest, ClockPlaceholdersBecomeThePrintersDate) {
  Params(u"TLP-2642 nf");
  ASSERT_EQ(Start(), 1);
  Label([&] {
    Text(RECT{40, 60, 300, 100}, u"Best before <<dDD.MM.YY>>");
    Text(RECT{40, 160, 300, 200}, u"<<dYY/MM/DD>>");  // another date format: kept as text
    Text(RECT{40, 260, 300, 300}, u"<<x>>abc");
  });
  ASSERT_EQ(label.printer.IO_EndPrintLabel(0), 1);
  const std::string s = Stream();
  for (const char* part : {"\r\nTDdd.mn.y2\r\n", "\r\nA40,60,0,3,1,1,N,\"Best before \"TD\r\n",
                           "\r\nA40,160,0,3,1,1,N,\"<<dYY/MM/DD>>\"\r\n", "\r\nA40,260,0,3,1,1,N,\"abc\"\r\n"})
    EXPECT_NE(s.find(part), std::string::npos) << part << "\n" << s;
  testsupport::EplPrinterModel printer = Printer();
  EXPECT_EQ(Refused(printer), "");
  ASSERT_EQ(printer.printed.size(), 1u);
  EXPECT_EQ(printer.printed[0].fields[0].data, "Best before 29.12.26");
}

// In a stored form a clock text is fixed; one with a day offset stays a variable whose data
// the engine fills in.
TEST_F(EplFormsTest, ClockTextsInAStoredForm) {
  Params(u"TLP-2642");
  label.expand = [](char16_t* text, int capacity, tagLABEL_PRINTER&) {
    std::u16string t(text);
    const std::u16string placeholder = u"<<dDD+30.MM.YY>>";
    if (const std::size_t at = t.find(placeholder); at != std::u16string::npos) t.replace(at, placeholder.size(), u"28.01.27");
    if (int(t.size()) >= capacity) return 0;
    std::copy(t.begin(), t.end(), text);
    text[t.size()] = 0;
    return 1;
  };
  ASSERT_EQ(Start(), 1);
  Label([&] {
    FunctionText(subcode::FieldName, u"BB");
    FunctionText(subcode::VariableField, u"");
    Text(RECT{40, 60, 300, 100}, u"Best before <<dDD.MM.YY>>");
    FunctionText(subcode::FieldName, u"LATER");
    FunctionText(subcode::VariableField, u"");
    Text(RECT{40, 160, 300, 200}, u"Use by <<dDD+30.MM.YY>>");
  });
  ASSERT_EQ(label.printer.IO_EndPrintLabel(0), 1);
  const std::string s = Stream();
  for (const char* part : {"\r\nV00,29,N,\"LATER\"\r\n", "\r\nTDdd.mn.y2\r\n", "\r\nA40,60,0,3,1,1,N,\"Best before \"TD\r\n",
                           "\r\nA40,160,0,3,1,1,N,V00\r\n", "\r\n?\r\nUse by 28.01.27\r\nP1\r\n"})
    EXPECT_NE(s.find(part), std::string::npos) << part << "\n" << s;
  EXPECT_EQ(s.find("\"BB\""), std::string::npos) << s;
  const testsupport::EplPrinterModel printer = Printer();
  EXPECT_EQ(Refused(printer), "");
  ASSERT_EQ(printer.printed.size(), 1u);
  ASSERT_EQ(printer.printed[0].fields.size(), 2u);
  EXPECT_EQ(printer.printed[0].fields[0].data, "Best before 29.12.26");
  EXPECT_EQ(printer.printed[0].fields[1].data, "Use by 28.01.27");
}

}  // namespace eplformstest

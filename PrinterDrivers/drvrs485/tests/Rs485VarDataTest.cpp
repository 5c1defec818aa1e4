// "Optimize Variable Data" (VV) through the engine's driver host to the tests' labeller on
// COM1: the first label sends the whole format with the variable fields as markers, later
// labels only the data lines; the labeller keeps the format and fills it, so each label
// must print its own data.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "PrinterDrivers/drvrs485/tests/Rs485DriverFixture.h"
#include "PrinterDrivers/framework/DriverRecords.h"
#include "PrinterDrivers/framework/codes/BarCodes.h"
#include "platform/gdi/Gdi.h"
#include "testsupport/TempFolder.h"

namespace rs485vardatatest {

struct Field {
  std::u16string data;
  std::u16string variable = {};  // none: a fixed field
  int barcode = 0;                // a bar type; 0 a text
};

class Rs485VarDataTest : public Rs485DriverTest {
 public:
  void Print(const Field& f, int at) {
    if (!f.variable.empty()) Text(subcode::VariableField, f.variable);
    RECT box{100, 20 + 30 * at, 300, 45 + 30 * at};
    if (f.barcode)
      label.printer.IO_pBarCode(&box, f.barcode, 0, 2, 100, 0, 0, f.data.c_str(), 0);
    else
      label.printer.IO_pText(&box, f.data.c_str(), 0, 0, 301, 351, 100, 0, 0, 0);
  }
  // A job of one label a list of fields; 1 when it started.
  int Job(const std::vector<std::vector<Field>>& labels, int height = 2000) {
    Function(subcode::PaperSize, PrnWord(height));
    if (!label.printer.IO_StartPrintLabel(u"COM1", u"/labels/Data.lbl", 1, height, 400, 0, 0, 0, 0)) return 0;
    for (std::size_t l = 0; l < labels.size(); ++l) {
      if (l) label.printer.IO_NextLabel();
      for (std::size_t i = 0; i < labels[l].size(); ++i) Print(labels[l][i], int(i));
    }
    label.printer.IO_EndPrintLabel(0);
    return 1;
  }
  // The command lines of the label'th label on the line (the bytes up to its ETX).
  std::vector<std::string> LinesOf(std::size_t which) {
    const std::string all = peer.Received();
    std::size_t from = 0;
    for (std::size_t i = 0; i < which && from != std::string::npos; ++i) {
      from = all.find('\x03', from);
      if (from != std::string::npos) ++from;
    }
    std::vector<std::string> lines;
    if (from == std::string::npos) return lines;
    const std::size_t to = all.find('\x03', from);
    for (std::size_t at = all.find('\x1b', from); at != std::string::npos && at < to; at = all.find('\x1b', at + 1)) {
      const std::size_t end = all.find("\r\n", at);
      if (end == std::string::npos || end > to) break;
      lines.push_back(all.substr(at + 1, end - at - 1));
    }
    return lines;
  }
  static bool Has(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
  static std::string Join(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += l + "|";
    return out;
  }
};

TEST_F(Rs485VarDataTest, TheSecondLabelSendsOnlyItsDataLines) {
  Setup(u"nd F VV");
  ASSERT_EQ(Job({{{u"FIXED"}, {u"ONE", u"lot"}, {u"5901234123457", u"ean", bartype::Ean13}},
                 {{u"FIXED"}, {u"TWO", u"lot"}, {u"4006381333931", u"ean", bartype::Ean13}}}),
            1);
  ASSERT_TRUE(peer.WaitForPrinted(2));
  const std::vector<std::string> first = LinesOf(0), second = LinesOf(1);
  SCOPED_TRACE(Join(first) + "\n" + Join(second));
  // the whole format, the variable fields as their letters' markers, then their data; the
  // EAN-13 data without its check digit
  EXPECT_TRUE(Has(first, "^6"));
  EXPECT_TRUE(Has(first, "/00,42,730,0,0,0101,0;FIXED"));
  EXPECT_TRUE(Has(first, "/00,72,730,0,0,0101,9;{=A}"));
  EXPECT_TRUE(Has(first, "/01,95,730,1002,1,M10,9;{=B}"));
  EXPECT_TRUE(Has(first, "=A,ONE"));
  EXPECT_TRUE(Has(first, "=B,590123412345"));
  EXPECT_EQ(second, (std::vector<std::string>{"^10", "=A,TWO", "=B,400638133393", "^11", "(1)"}));
  const testsupport::LabellerModel m = peer.Model();
  EXPECT_EQ(Refused(m), "");
  ASSERT_EQ(m.printed.size(), 2u);
  const testsupport::LabellerLabel& l = m.printed[1];
  ASSERT_EQ(l.fields.size(), 3u);
  EXPECT_EQ(l.Data(l.fields[0]), "FIXED");
  EXPECT_EQ(l.Data(l.fields[1]), "TWO");
  EXPECT_EQ(l.Data(l.fields[2]), "400638133393");
}

TEST_F(Rs485VarDataTest, AVariableNamedWithItsLetterTakesItWhateverTheOrder) {
  struct Case {
    std::vector<Field> fields;
    std::vector<std::string> dataLines;
  } cases[] = {
      {{{u"P", u"plain"}, {u"L", u"b:lot"}}, {"=A,P", "=B,L"}},
      {{{u"L", u"b:lot"}, {u"P", u"plain"}}, {"=B,L", "=A,P"}},
      {{{u"L", u"B:lot"}, {u"M", u"b:more"}, {u"P", u"plain"}}, {"=B,L", "=A,M", "=C,P"}},
      // a date the labeller fills itself stays in the format
      {{{u"<<dDD.MM.YY>>", u"date"}, {u"P", u"plain"}}, {"=A,P"}},
  };
  Setup(u"nd F VV");
  std::size_t labels = 0;
  for (const Case& c : cases) {
    ASSERT_EQ(Job({c.fields}), 1);
    ASSERT_TRUE(peer.WaitForPrinted(++labels));
    const std::vector<std::string> lines = LinesOf(labels - 1);
    SCOPED_TRACE(Join(lines));
    std::vector<std::string> data;
    for (const std::string& l : lines)
      if (l.size() > 2 && l[0] == '=' && l[1] >= 'A' && l[1] <= 'Z') data.push_back(l);
    EXPECT_EQ(data, c.dataLines);
  }
  EXPECT_EQ(Refused(peer.Model()), "");
}

TEST_F(Rs485VarDataTest, MoreVariableFieldsThanLettersSendTheFormatWithEveryLabel) {
  constexpr int kFields = 30, kLabels = 3;
  auto dataOf = [](int l, int f) { return "L" + std::to_string(l) + "F" + std::to_string(f); };
  std::vector<std::vector<Field>> labels(kLabels);
  for (int l = 0; l < kLabels; ++l)
    for (int f = 0; f < kFields; ++f) {
      const std::string d = dataOf(l, f);
      labels[std::size_t(l)].push_back({std::u16string(d.begin(), d.end()), u"v"});
    }
  Setup(u"nd F VV");
  ASSERT_EQ(Job(labels), 1);
  ASSERT_TRUE(peer.WaitForPrinted(kLabels));
  const testsupport::LabellerModel m = peer.Model();
  EXPECT_EQ(Refused(m), "");
  for (int l = 0; l < kLabels; ++l) {
    SCOPED_TRACE(l);
    EXPECT_TRUE(Has(LinesOf(std::size_t(l)), "^6"));
    const testsupport::LabellerLabel& printed = m.printed[std::size_t(l)];
    ASSERT_EQ(printed.fields.size(), std::size_t(kFields));
    for (int f = 0; f < kFields; ++f) EXPECT_EQ(printed.Data(printed.fields[std::size_t(f)]), dataOf(l, f));
  }
}

TEST_F(Rs485VarDataTest, AFullItemTableFailsTheJobWithAnError) {
  Setup(u"nd F VV");
  std::vector<Field> fields(1001, Field{u"X"});
  ASSERT_EQ(Job({fields}, 9000), 1);
  EXPECT_EQ(label.stopMark, 1);
  // a job after it prints; the one before sent no print command
  label.stopMark = 0;
  ASSERT_EQ(Job({{{u"NEXT"}}}), 1);
  ASSERT_TRUE(peer.WaitForPrinted(1));
  const testsupport::LabellerModel m = peer.Model();
  ASSERT_EQ(m.printed.size(), 1u);
  ASSERT_EQ(m.printed[0].fields.size(), 1u);
  EXPECT_EQ(m.printed[0].fields[0].data, "NEXT");
}

TEST_F(Rs485VarDataTest, TwoDimensionalDataAndPicturesInTheKeptFormat) {
  Setup(u"nd F VV MM");
  Function(subcode::PaperSize, PrnWord(500));
  ASSERT_TRUE(label.printer.IO_StartPrintLabel(u"COM1", u"/labels/Data.lbl", 1, 500, 400, 0, 0, 0, 0));
  std::vector<unsigned char> bits(2 * 4, 0x00);  // 16 x 4, all black
  HBITMAP picture = CreateBitmap(16, 4, 1, 1, bits.data());
  for (int l = 0; l < 2; ++l) {
    if (l) label.printer.IO_NextLabel();
    EXPECT_EQ(label.printer.IO_pBitBlt(24, 300, picture), 1);
    Text(subcode::VariableField, u"code");
    RECT box{100, 100, 200, 200};
    const std::u16string data = l ? u"SECOND" : u"FIRST";
    EXPECT_EQ(label.printer.IO_pBarCode(&box, 11, 0, 4, 0, 0, 0, data.c_str(), 0), 1);
  }
  label.printer.IO_EndPrintLabel(0);
  DeleteObject(picture);
  ASSERT_TRUE(peer.WaitForPrinted(2));
  const testsupport::LabellerModel m = peer.Model();
  EXPECT_EQ(Refused(m), "");
  const std::string all = peer.Received();
  // the fixed picture went with the first label only, and the second still holds it
  EXPECT_EQ(all.find("\x1b%", all.find('\x03') + 1), std::string::npos);
  const testsupport::LabellerLabel& second = m.printed[1];
  EXPECT_TRUE(second.Black(24, 300, m.headDots));
  EXPECT_TRUE(second.Black(39, 303, m.headDots));
  ASSERT_EQ(second.fields.size(), 1u);
  EXPECT_EQ(second.Data(second.fields[0]), "SECOND");
}

TEST_F(Rs485VarDataTest, EachLabelOfAKeptFormatEncodesItsOwnTag) {
  Setup(u"nd F VV rf");
  Function(subcode::PaperSize, PrnWord(500));
  ASSERT_TRUE(label.printer.IO_StartPrintLabel(u"COM1", u"/labels/Data.lbl", 1, 500, 400, 0, 0, 0, 0));
  const std::string tags[] = {"ABCD", "EFGH"};
  for (int l = 0; l < 2; ++l) {
    if (l) label.printer.IO_NextLabel();
    PRNIO_RFIDENCODE request{};
    request.tagType = 2;
    request.data = reinterpret_cast<PrnWord>(tags[l].c_str());
    Function(subcode::RfidEncode, reinterpret_cast<PrnWord>(&request));
    Print({l ? u"TWO" : u"ONE", u"lot"}, 0);
  }
  label.printer.IO_EndPrintLabel(0);
  ASSERT_TRUE(peer.WaitForPrinted(2));
  const testsupport::LabellerModel m = peer.Model();
  EXPECT_EQ(Refused(m), "");
  for (int l = 0; l < 2; ++l) {
    SCOPED_TRACE(l);
    const testsupport::LabellerLabel& printed = m.printed[std::size_t(l)];
    EXPECT_EQ(printed.rfid, std::vector<std::string>{"2,0,1,0,0,1;" + tags[l]});
    EXPECT_EQ(printed.Data(printed.fields[0]), l ? "TWO" : "ONE");
  }
  EXPECT_TRUE(Has(LinesOf(1), "^10"));
}

TEST_F(Rs485VarDataTest, AVariablePictureClearsItsOldPlaceFirst) {
  Setup(u"nd F VV");
  Function(subcode::PaperSize, PrnWord(500));
  ASSERT_TRUE(label.printer.IO_StartPrintLabel(u"COM1", u"/labels/Data.lbl", 1, 500, 400, 0, 0, 0, 0));
  std::vector<unsigned char> black(2 * 4, 0x00), firstColumn(2 * 4, 0xFF);  // 16 x 4, set bits white
  for (int r = 0; r < 4; ++r) firstColumn[std::size_t(2 * r)] = 0x7F;
  HBITMAP pictures[2] = {CreateBitmap(16, 4, 1, 1, black.data()), CreateBitmap(16, 4, 1, 1, firstColumn.data())};
  for (int l = 0; l < 2; ++l) {
    if (l) label.printer.IO_NextLabel();
    Text(subcode::VariableField, u"logo");
    EXPECT_EQ(label.printer.IO_pBitBlt(24, 300, pictures[l]), 1);
    Print({u"TEXT"}, 0);
  }
  label.printer.IO_EndPrintLabel(0);
  for (HBITMAP p : pictures) DeleteObject(p);
  ASSERT_TRUE(peer.WaitForPrinted(2));
  const testsupport::LabellerModel m = peer.Model();
  EXPECT_EQ(Refused(m), "");
  // the second label: its own picture alone, the first one's dots cleared
  const testsupport::LabellerLabel& second = m.printed[1];
  for (int y = 300; y < 304; ++y)
    for (int x = 24; x < 40; ++x) EXPECT_EQ(second.Black(x, y, m.headDots), x == 24) << x << "," << y;
  EXPECT_TRUE(Has(LinesOf(1), "$2,300,806,303,790,2;"));
  EXPECT_TRUE(m.printed[0].Black(39, 303, m.headDots));
}

}  // namespace rs485vardatatest

namespace rs485vardatatest {

// Counter fields: the labeller keeps the format and counts each print of it from the start
// value of its counter's definition, so every label defines its counters again from its own
// values; GS1 check digits the labeller computes beside a counter follow it.

// python-stdnum's check digits of GS1 keys (mod 10, weights 3 and 1 from the right).
std::vector<char> StdnumCheckDigits(const std::vector<std::string>& keys) {
  std::string list;
  for (const std::string& k : keys) list += " " + k;
  int status = -1;
  const std::string out = testsupport::RunCommand(
      "/usr/bin/python3 -c " +
          testsupport::ShellQuote("import sys\nfrom stdnum import ean\n"
                                  "print(''.join(ean.calc_check_digit(k) for k in sys.argv[1:]))") +
          list + " 2>&1",
      &status);
  EXPECT_EQ(status, 0) << out;
  std::vector<char> digits(out.begin(), out.end());
  if (!digits.empty() && digits.back() == '\n') digits.pop_back();
  EXPECT_EQ(digits.size(), keys.size()) << out;
  digits.resize(keys.size(), '?');
  return digits;
}

std::u16string U(const std::string& s) { return {s.begin(), s.end()}; }

void CountedText(Rs485VarDataTest& t, int row, const std::u16string& data) {
  RECT box{100, 20 + 30 * row, 500, 45 + 30 * row};
  EXPECT_EQ(t.label.printer.IO_pText(&box, data.c_str(), 0, 0, 301, 351, 100, 0, 0, 0), 1);
}

// The next field counts: step 1, with the digits of the mask's "^"; marked variable first,
// as the engine's counting fields mark themselves.
void CountNext(Rs485VarDataTest& t, const std::u16string& mask) {
  t.Function(subcode::VariableField, 0);
  const std::int32_t counter[4] = {0, 1, 0, 0};
  t.Function(subcode::CounterRecord, reinterpret_cast<PrnWord>(counter));
  t.Text(subcode::FieldMask, mask);
}

// Four labels of one job, their numbers counted by the engine: a counter text, a readable
// SSCC and its GS1-128 symbol whose serial digits the labeller counts (and whose check digit
// it computes), and a variable text beside them.
TEST_F(Rs485VarDataTest, EachLabelShowsItsOwnCounterValue) {
  constexpr int kLabels = 4;
  const std::string names[kLabels] = {"ANNA", "BEN", "CARL", "DORA"};
  std::vector<std::string> keys;  // the 17 digits before each label's SSCC check digit
  for (int l = 0; l < kLabels; ++l) keys.push_back("12345678901234" + std::to_string(567 + l));
  const std::vector<char> check = StdnumCheckDigits(keys);
  Setup(u"nd F VV MM");
  Function(subcode::PaperSize, PrnWord(500));
  ASSERT_TRUE(label.printer.IO_StartPrintLabel(u"COM1", u"/labels/Counted.lbl", 1, 500, 400, 0, 0, 0, 0));
  for (int l = 0; l < kLabels; ++l) {
    if (l) ASSERT_EQ(label.printer.IO_NextLabel(), 1);
    const std::string sscc = "00" + keys[std::size_t(l)] + check[std::size_t(l)];
    CountedText(*this, 0, u"LOT 7");
    CountNext(*this, u"XXX^^^^");
    CountedText(*this, 1, U("No.00" + std::to_string(41 + l)));
    Text(subcode::VariableField, u"who");
    CountedText(*this, 2, U(names[l]));
    CountNext(*this, u"XXXXXXXXXXXXXXXXXX^^^X");
    Function(subcode::DateFieldValues, PrnWord(-1));
    CountedText(*this, 3, U("(00)" + sscc.substr(2)));
    CountNext(*this, u"XXXXXXXXXXXXXXXX^^^X");
    RECT bars{100, 200, 600, 400};
    EXPECT_EQ(label.printer.IO_pBarCode(&bars, bartype::Ean128, 0, 2, 100, 0, 0, U(sscc).c_str(), 0), 1);
  }
  label.printer.IO_EndPrintLabel(0);
  ASSERT_TRUE(peer.WaitForPrinted(kLabels));
  const testsupport::LabellerModel m = peer.Model();
  EXPECT_EQ(Refused(m), "");
  ASSERT_EQ(m.printed.size(), std::size_t(kLabels));
  for (int l = 0; l < kLabels; ++l) {
    SCOPED_TRACE(l);
    const testsupport::LabellerLabel& printed = m.printed[std::size_t(l)];
    ASSERT_EQ(printed.fields.size(), 5u);
    const std::string sscc = keys[std::size_t(l)] + check[std::size_t(l)];
    EXPECT_EQ(printed.Shown(printed.fields[0]), "LOT 7");
    EXPECT_EQ(printed.Shown(printed.fields[1]), "No.00" + std::to_string(41 + l));
    EXPECT_EQ(printed.Shown(printed.fields[2]), names[l]);
    EXPECT_EQ(printed.Shown(printed.fields[3]), "(00)" + sscc);
    EXPECT_EQ(printed.Shown(printed.fields[4]), "00" + sscc);
    // the labeller counts the serial digits and computes the check digit itself
    EXPECT_EQ(printed.fields[4].data, "0012345678901234{N1}{#D}");
    const std::vector<std::string> lines = LinesOf(std::size_t(l));
    const bool kept = l > 0;
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "^10"), kept ? 1 : 0);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "^6"), kept ? 0 : 1);
    // one definition a counter, though two fields show the serial's
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "\\0,00" + std::to_string(41 + l) + ",+1,4,0,0,10,1"), 1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "\\1," + std::to_string(567 + l) + ",+1,3,0,0,10,1"), 1);
  }
}

// The labeller holds ten counters: an eleventh field's number stays in the format as plain
// data, so the whole format goes with every label and each prints its own numbers.
TEST_F(Rs485VarDataTest, AnEleventhCounterSendsTheFormatWithEveryLabel) {
  constexpr int kCounters = 11, kLabels = 3;
  auto dataOf = [](int field, int l) { return "F" + std::string(1, char('A' + field)) + std::to_string(100 + 10 * field + l); };
  Setup(u"nd F VV");
  Function(subcode::PaperSize, PrnWord(500));
  ASSERT_TRUE(label.printer.IO_StartPrintLabel(u"COM1", u"/labels/Counted.lbl", 1, 500, 400, 0, 0, 0, 0));
  for (int l = 0; l < kLabels; ++l) {
    if (l) ASSERT_EQ(label.printer.IO_NextLabel(), 1);
    for (int f = 0; f < kCounters; ++f) {
      CountNext(*this, u"");
      CountedText(*this, f, U(dataOf(f, l)));
    }
  }
  label.printer.IO_EndPrintLabel(0);
  ASSERT_TRUE(peer.WaitForPrinted(kLabels));
  const testsupport::LabellerModel m = peer.Model();
  EXPECT_EQ(Refused(m), "");
  ASSERT_EQ(m.printed.size(), std::size_t(kLabels));
  for (int l = 0; l < kLabels; ++l) {
    SCOPED_TRACE(l);
    EXPECT_TRUE(Has(LinesOf(std::size_t(l)), "^6"));
    const testsupport::LabellerLabel& printed = m.printed[std::size_t(l)];
    ASSERT_EQ(printed.fields.size(), std::size_t(kCounters));
    EXPECT_EQ(printed.counters.size(), 10u);
    for (int f = 0; f < kCounters; ++f) EXPECT_EQ(printed.Shown(printed.fields[std::size_t(f)]), dataOf(f, l));
  }
}

}  // namespace rs485vardatatest

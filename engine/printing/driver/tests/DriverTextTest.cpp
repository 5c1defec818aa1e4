#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>

#include "PrinterDrivers/framework/PrnIO.h"
#include "PrinterDrivers/framework/codes/DriverCodes.h"
#include "engine/printing/driver/DriverText.h"
#include "engine/printing/driver/tests/DriverHostFixture.h"
#include "platform/text/Codepage.h"

namespace {

const char16_t kGreeting[] = u"Gr\u00FC\u00DFe \u20AC";
const std::string kCp1252 =
    "Gr\xFC\xDF"
    "e \x80";
const std::string kUtf8 =
    "Gr\xC3\xBC\xC3\x9F"
    "e \xE2\x82\xAC";

class DriverTextTest : public DriverHostTest {
 protected:
  void SetUp() override {
    DriverHostTest::SetUp();
    Install("XYZ.d32");
  }
  // Loads the driver with its answers to 225 (UTF-8 for font 7) and 227.
  void Start(bool utf8, unsigned codePage) {
    sink().Answer(subcode::CodePage, codePage);
    sink().OnCall([utf8](const testsupport::DriverCall& c, PrnWord*) -> std::optional<PrnWord> {
      if (c.subCode == subcode::Utf8Font) return utf8 && c.args[0] == 7 ? 1 : 0;
      return std::nullopt;
    });
    ASSERT_EQ(Load(u"xyz"), 1);
    sink().ClearLog();
  }
  // The last call the driver got with that code (and sub-code).
  testsupport::DriverCall Last(int code, int subCode = -1) {
    auto calls = sink().Calls();
    for (auto it = calls.rbegin(); it != calls.rend(); ++it)
      if (it->code == code && it->subCode == subCode) return *it;
    return {};
  }
};

struct TextCase {
  int subCode;
  char encoding;  // 'A' ANSI, 'U' UTF-8, 'F' UTF-8 when 225 answers non-zero for the font
};

TEST_F(DriverTextTest, ParametersReachTheDriverInTheirClassesEncoding) {
  const TextCase cases[] = {
      {subcode::DriverParameters, 'A'}, {subcode::PortText, 'A'},          {subcode::TrackText, 'A'},
      {subcode::FieldText1, 'A'},       {subcode::FieldText2, 'A'},        {subcode::JobDriverText, 'F'},
      {subcode::ConvertUpcE, 'F'},      {subcode::AddonData, 'F'},         {subcode::FieldMask, 'F'},
      {subcode::PrinterFontName, 'F'},  {subcode::VariableName, 'F'},      {subcode::TextQuery250, 'F'},
      {subcode::VariableField, 'U'},    {subcode::FieldName, 'U'},         {subcode::DateField, 'U'},
      {subcode::BitmapName, 'U'},       {subcode::CannotCountFormat, 'U'}, {subcode::HumanReadable, 'U'},
  };
  for (bool utf8 : {false, true}) {
    sink().Reset();
    label.printer.FreeLabelDriver(nullptr);
    Start(utf8, 0);
    for (const auto& c : cases) {
      char16_t text[16];
      std::memcpy(text, kGreeting, sizeof kGreeting);
      label.printer.IO_GetPrinterName(ToPrnWord(text), c.subCode, 7);
      const bool asUtf8 = c.encoding == 'U' || (c.encoding == 'F' && utf8);
      EXPECT_EQ(Last(PRNIO_GetPrinterName, c.subCode).text, asUtf8 ? kUtf8 : kCp1252) << c.subCode << " utf8 " << utf8;
      EXPECT_EQ(std::u16string(text), kGreeting) << c.subCode;
    }
  }
}

// The bytes in the driver's room, its text and the four after it: plain texts as they are,
// cut to the room, with the values of a font question after the terminator.
TEST_F(DriverTextTest, PlainTextsArriveByteForByteCutToTheRoom) {
  std::string seen;
  int watched = -1;
  sink().OnCall([&](const testsupport::DriverCall& c, PrnWord* args) -> std::optional<PrnWord> {
    if (c.code != PRNIO_GetPrinterName || c.subCode != watched) return std::nullopt;
    const char* room = FromPrnWord<const char>(args[0]);
    seen.assign(room, std::strlen(room) + 4);
    return std::nullopt;
  });
  ASSERT_EQ(Load(u"xyz"), 1);
  const std::u16string longText(1200, u'7');
  struct Case {
    int subCode;
    std::u16string text;
    std::string bytes;
  };
  const Case cases[] = {
      {subcode::FieldName, u"Price 12", std::string("Price 12\0\0\0\0", 12)},
      {subcode::PortText, u"FILE:x", std::string("FILE:x\0\0\0\0", 10)},
      {subcode::FieldMask, u"^^^", std::string("^^^\0\0\0\0", 7)},
      {subcode::FieldName, longText, std::string(999, '7') + std::string(4, '\0')},
      {subcode::FieldText1, longText, std::string(999, '7') + std::string(4, '\0')},
      {subcode::TrueTypeFont, std::u16string(u"Arial\0\x01\x41\x142", 9), std::string("Arial\0\x01\x41\x42", 9)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.subCode);
    std::u16string text = c.text + u'\0';
    seen.clear();
    watched = c.subCode;
    label.printer.IO_GetPrinterName(ToPrnWord(text.data()), c.subCode, int(text.size()));
    EXPECT_EQ(seen, c.bytes);
  }
}

TEST_F(DriverTextTest, NullTextStaysNull) {
  Start(false, 0);
  label.printer.IO_GetPrinterName(0, subcode::VariableField, 0);
  EXPECT_EQ(Last(PRNIO_GetPrinterName, subcode::VariableField).args[0], 0);
}

TEST_F(DriverTextTest, OutBuffersComeBackAsTheSameWideText) {
  Start(false, 0);
  sink().OnCall([](const testsupport::DriverCall& c, PrnWord* args) -> std::optional<PrnWord> {
    if (c.subCode != subcode::PrinterName && c.subCode != subcode::TextQuery252) return std::nullopt;
    std::strcpy(FromPrnWord<char>(args[0]), kCp1252.c_str());
    return PrnWord(kCp1252.size());
  });
  char16_t out[32] = {};
  EXPECT_EQ(label.printer.IO_GetPrinterName(ToPrnWord(out), subcode::PrinterName, 32), PrnWord(kCp1252.size()));
  EXPECT_EQ(std::u16string(out), kGreeting);
  char16_t small[4] = {u'x', u'x', u'x', u'x'};
  label.printer.IO_GetPrinterName(ToPrnWord(small), subcode::TextQuery252, 4);
  EXPECT_EQ(std::u16string(small), u"Gr\u00FC");
}

TEST_F(DriverTextTest, SpecialCharactersCarryTheirValuesAndComeBack) {
  Start(false, 0);
  sink().OnCall([](const testsupport::DriverCall& c, PrnWord* args) -> std::optional<PrnWord> {
    if (c.subCode != subcode::ConvertSpecialChars) return std::nullopt;
    std::strcpy(FromPrnWord<char>(args[0]), "GR\xDCSSE \x80");
    return 1;
  });
  char16_t text[16] = {};
  std::memcpy(text, kGreeting, sizeof kGreeting);
  text[8] = 1;
  text[9] = 2;
  text[10] = 0x1FF;
  label.printer.ConvertSpecialCharacters(text, 16);
  EXPECT_EQ(Last(PRNIO_GetPrinterName, subcode::ConvertSpecialChars).text, kCp1252 + std::string("\0\x01\x02\xFF", 4));
  EXPECT_EQ(std::u16string(text), u"GR\u00DCSSE \u20AC");
}

TEST_F(DriverTextTest, TextRecordsFollowTheFontAndThePrinterCodePage) {
  struct Case {
    bool utf8;
    unsigned codePage;
    int font;
    std::string expected;
  };
  const Case cases[] = {{false, 1252, 7, kCp1252},
                        {true, 1252, 7, kUtf8},
                        {true, 1252, 3, kCp1252},
                        {false, 0, 7, kCp1252},
                        {false, 1250, 7, kCp1252}};
  for (const auto& c : cases) {
    sink().Reset();
    label.printer.FreeLabelDriver(nullptr);
    Start(c.utf8, c.codePage);
    sink().OnCall([](const testsupport::DriverCall& call, PrnWord* args) -> std::optional<PrnWord> {
      if (call.subCode != subcode::TextRecord) return std::nullopt;
      char* t = FromPrnWord<char>(FromPrnWord<PRNIO_TEXTRECORD>(args[0])->word[5]);
      for (char* p = t; *p; ++p)
        if (*p == 'e') *p = 'E';
      return 1;
    });
    char16_t text[16];
    std::memcpy(text, kGreeting, sizeof kGreeting);
    PRNIO_TEXTRECORD record;
    record.word[0] = c.font;
    record.word[5] = ToPrnWord(text);
    label.printer.IO_GetPrinterName(ToPrnWord(&record), subcode::TextRecord, 0);
    EXPECT_EQ(Last(PRNIO_GetPrinterName, subcode::TextRecord).text, c.expected)
        << c.codePage << " " << c.utf8 << " " << c.font;
    EXPECT_EQ(std::u16string(text), u"Gr\u00FC\u00DFE \u20AC");
    EXPECT_EQ(record.word[5], ToPrnWord(text));  // the caller's record is not changed
  }
}

TEST_F(DriverTextTest, LowByteRecordsRefuseWhatTheyCannotCarry) {
  Start(false, 0);
  char16_t text[] = u"Gr\u00FC\u00DFe \u00AA";
  PRNIO_TEXTRECORD record;
  record.word[5] = ToPrnWord(text);
  label.printer.IO_GetPrinterName(ToPrnWord(&record), subcode::VisibleData, 0);
  EXPECT_EQ(Last(PRNIO_GetPrinterName, subcode::VisibleData).text,
            "Gr\xFC\xDF"
            "e \xAA");
  sink().ClearLog();
  char16_t euro[] = u"\u20AC";
  record.word[5] = ToPrnWord(euro);
  EXPECT_EQ(label.printer.IO_GetPrinterName(ToPrnWord(&record), subcode::VisibleData, 0), 0);
  EXPECT_TRUE(sink().Calls().empty());
  EXPECT_NE(label.printer.LastError().find("U+00FF"), std::string::npos);
}

TEST_F(DriverTextTest, FieldTextsFollowSubCodes225And227) {
  struct Case {
    bool utf8;
    unsigned codePage;
    std::string expected;  // empty: refused
  };
  const Case cases[] = {{false, 0, kCp1252}, {false, 1252, kCp1252}, {true, 1252, kUtf8}, {false, 1251, ""}};
  for (const auto& c : cases) {
    sink().Reset();
    label.printer.FreeLabelDriver(nullptr);
    Start(c.utf8, c.codePage);
    RECT box{0, 0, 100, 20};
    int sent = label.printer.IO_pText(&box, kGreeting, 0, 0, 1, 1, 7, 0, 0, 0);
    auto text = Last(PRNIO_pText);
    if (c.expected.empty()) {
      EXPECT_EQ(sent, 0);
      EXPECT_EQ(text.code, 0) << "nothing reaches the driver";
      EXPECT_NE(label.printer.LastError().find("1251"), std::string::npos);
    } else {
      EXPECT_EQ(text.text, c.expected) << c.codePage << " " << c.utf8;
    }
  }
}

TEST_F(DriverTextTest, BarcodeDataIsConvertedNotCut) {
  Start(false, 0);
  RECT box{0, 0, 100, 20};
  label.printer.IO_pBarCode(&box, 'q', 1, 2, 3, 4, 0, u"0109501101530003\u00AA10AB", 0);
  EXPECT_EQ(Last(PRNIO_pBarCode).text,
            "0109501101530003\xAA"
            "10AB");
  sink().ClearLog();
  // U+0141 would arrive as the byte 0x41 ("A") if cut to its low byte
  EXPECT_EQ(label.printer.IO_pBarCode(&box, 'l', 1, 2, 3, 4, 0, u"\u0141ODZ", 0), 0);
  EXPECT_TRUE(sink().Calls().empty());
  EXPECT_EQ(label.printer.IO_GetBarCodeWidth('l', 201, 302, 0, u"\u0141ODZ"), 0);
  EXPECT_TRUE(sink().Calls().empty());
}

TEST_F(DriverTextTest, PortStarBecomesTheLabelName) {
  Start(false, 0);
  label.printer.IO_StartPrintLabel(u"FILE:*.prn", u"C:\\L\\shop.v2.lbl", 1, 100, 200, 0, 3, 4, 0);
  EXPECT_EQ(Last(PRNIO_StartPrintLabel).text, "FILE:shop.prn|C:\\L\\shop.v2.lbl");
}

// Job after job on one host: each start hands the driver its own port and label path, in
// the ANSI page as it stands at that start, also after a refused text and after a driver
// wrote into the bytes it was handed.
TEST_F(DriverTextTest, EveryJobStartHandsTheDriverItsOwnPortAndPath) {
  Start(false, 0);
  struct Job {
    const char16_t* port;
    const char16_t* path;
    unsigned ansi;
    const char* expected;  // null: refused, the driver starts no job
  };
  const Job jobs[] = {
      {u"FILE:a.prn", u"/l/a.lbl", 1252, "FILE:a.prn|/l/a.lbl"},
      {u"FILE:a.prn", u"/l/a.lbl", 1252, "FILE:a.prn|/l/a.lbl"},
      {u"FILE:b.prn", u"/l/a.lbl", 1252, "FILE:b.prn|/l/a.lbl"},
      {u"FILE:b.prn", u"/l/c.lbl", 1252, "FILE:b.prn|/l/c.lbl"},
      {u"FILE:b.prnx", u"/l/c.lb", 1252, "FILE:b.prnx|/l/c.lb"},
      {u"FILE:*.prn", u"/l/c.lbl", 1252, "FILE:c.prn|/l/c.lbl"},
      {u"FILE:*.prn", u"/l/d.lbl", 1252, "FILE:d.prn|/l/d.lbl"},
      {u"FILE:*x*.prn", u"/l/e.lbl", 1252, "FILE:ex*.prn|/l/e.lbl"},  // the first "*" only
      {u"FILE:*.prn", nullptr, 1252, "FILE:*.prn|"},
      {u"FILE:b*", u"/l/d.lbl", 1252, "FILE:bd|/l/d.lbl"},
      {u"FILE:b.prn", nullptr, 1252, "FILE:b.prn|"},
      {u"FILE:b.prn", u"/l/d.lbl", 1252, "FILE:b.prn|/l/d.lbl"},
      {u"FILE:Gr\u00FC\u00DFe.prn", u"/l/\u00FC.lbl", 1252, "FILE:Gr\xFC\xDF" "e.prn|/l/\xFC.lbl"},
      {u"FILE:Gr\u00FC\u00DFe.prn", u"/l/\u00FC.lbl", 850, "FILE:Gr\x81\xE1" "e.prn|/l/\x81.lbl"},
      {u"FILE:Gr\u00FC\u00DFe.prn", u"/l/\u00FC.lbl", 1252, "FILE:Gr\xFC\xDF" "e.prn|/l/\xFC.lbl"},
      {u"FILE:\u0416.prn", u"/l/d.lbl", 1252, nullptr},
      {u"FILE:b.prn", u"/l/\u0416.lbl", 1252, nullptr},
      {u"FILE:b.prn", u"/l/d.lbl", 1252, "FILE:b.prn|/l/d.lbl"},
      {u"FILE:b.prn", u"/l/d.lbl", 1252, "FILE:b.prn|/l/d.lbl"},
  };
  // the driver scribbles over the texts it was handed
  sink().OnCall([](const testsupport::DriverCall& c, PrnWord* args) -> std::optional<PrnWord> {
    if (c.code != PRNIO_StartPrintLabel) return std::nullopt;
    for (int k = 0; k < 2; ++k)
      if (char* text = FromPrnWord<char>(args[k])) std::memset(text, 'X', std::strlen(text));
    return PrnWord(1);
  });
  for (const Job& job : jobs) {
    SCOPED_TRACE(job.expected ? job.expected : "refused");
    plat::SetAnsiCodePage(job.ansi);
    sink().ClearLog();
    const int started = label.printer.IO_StartPrintLabel(job.port, job.path, 1, 100, 200, 0, 3, 4, 0);
    if (!job.expected) {
      EXPECT_EQ(started, 0);
      EXPECT_EQ(Last(PRNIO_StartPrintLabel).code, 0);
      continue;
    }
    EXPECT_EQ(started, 1);
    EXPECT_EQ(Last(PRNIO_StartPrintLabel).text, job.expected);
  }
  plat::SetAnsiCodePage(1252);
}

TEST_F(DriverTextTest, ARefusedParameterTextNamesItsSubCode) {
  Start(false, 0);
  char16_t text[] = u"\u0416ar";  // Cyrillic, which Windows-1252 lacks
  EXPECT_EQ(label.printer.IO_GetPrinterName(ToPrnWord(text), subcode::FieldText1, 16), 0);
  EXPECT_TRUE(sink().Calls().empty());
  EXPECT_NE(label.printer.LastError().find("printer function " + std::to_string(subcode::FieldText1) + ":"),
            std::string::npos)
      << label.printer.LastError();
  EXPECT_NE(label.printer.LastError().find("1252"), std::string::npos);
}

// A text question the driver says it leaves alone answers 0 unheard, yet a text its page
// cannot carry is refused as it would be when heard, and the font's page is still asked.
TEST_F(DriverTextTest, TextsTheDriverLeavesAloneAreRefusedAsHeardOnes) {
  char16_t plain[] = u"Price";
  char16_t cyrillic[] = u"\u0416ar";
  char16_t euro[] = u"\u20AC";
  struct Case {
    int subCode;
    char16_t* text;
    int font;     // of the record, else the call's extra value
    bool record;  // the text goes in a text record
    std::string refusal;  // empty: nothing refused
    std::vector<std::string> heard;  // what the driver hears
  };
  const Case cases[] = {
      {subcode::FieldText1, plain, 0, false, "", {}},
      {subcode::FieldText1, cyrillic, 0, false, "printer function 247: the text holds a character that code page 1252", {}},
      {subcode::FieldName, cyrillic, 0, false, "", {}},
      {subcode::FieldMask, cyrillic, 7, false, "", {"225"}},
      {subcode::FieldMask, cyrillic, 3, false, "printer function 85:", {"225"}},
      {subcode::FieldMask, nullptr, 3, false, "", {}},
      {subcode::TrueTypeFont, cyrillic, 0, false, "printer function 108:", {}},
      {subcode::TextRecord, cyrillic, 7, true, "", {"225"}},
      {subcode::TextRecord, cyrillic, 3, true, "printer function 51:", {"225"}},
      {subcode::TextRecord, nullptr, 3, true, "", {"225"}},
      {subcode::VisibleData, euro, 0, true, "printer function 101: the text holds a character above U+00FF", {}},
      {subcode::VisibleData, plain, 0, true, "", {}},
      {subcode::VariableField, nullptr, 0, false, "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.subCode);
    sink().Reset();
    label.printer.FreeLabelDriver(nullptr);
    sink().SayAnswered({subcode::Utf8Font, subcode::CodePage});
    Start(true, 0);
    PRNIO_TEXTRECORD record{};
    record.word[PRNIO_TEXTRECORD::kTextWord] = ToPrnWord(c.text);
    record.word[PRNIO_TEXTRECORD::kFontWord] = PrnWord(c.font);
    const PrnWord parameter = c.record ? ToPrnWord(&record) : ToPrnWord(c.text);
    EXPECT_EQ(label.printer.IO_GetPrinterName(parameter, c.subCode, c.font), 0);
    EXPECT_EQ(sink().Trail(), c.heard);
    if (c.refusal.empty())
      EXPECT_EQ(label.printer.LastError(), "");
    else
      EXPECT_EQ(label.printer.LastError().rfind(c.refusal, 0), 0u) << label.printer.LastError();
  }
}

TEST(DriverText, PlainAsciiKeepsItsBytesWhereThePageWritesItSo) {
  struct Case {
    std::u16string text;
    unsigned codePage;
    std::size_t maxBytes;
    std::optional<std::string> bytes;
  };
  const Case cases[] = {
      {u"ORV-4711 {x}~", 1252, 100, "ORV-4711 {x}~"},
      {u"ORV-4711", 65001, 100, "ORV-4711"},
      {u"ORV-4711", 850, 100, "ORV-4711"},
      {u"ORV-4711", 0, 100, "ORV-4711"},  // the ANSI page
      {u"ORV-4711", 1252, 3, "ORV"},      // cut to the room
      {u"", 1252, 10, ""},
      // two bytes a character: never the narrow bytes
      {u"AB", 1200, 10, std::string("A\0B\0", 4)},
      // Johab writes the won sign at 0x5C: a backslash cannot be carried
      {u"a\\b", 1361, 10, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.codePage) + " " + std::string(c.text.begin(), c.text.end()));
    EXPECT_EQ(drvhost::ToDriverText(c.text, c.codePage, c.maxBytes), c.bytes);
  }
}

TEST(DriverText, Fnc1StaysOneByte) {
  char out[16];
  drvhost::ConvertFromUnicodeToUTF8CheckForFNC1EAN128character(out, u"01\u00AA\u00E9", sizeof out);
  EXPECT_STREQ(out, "01\xAA\xC3\xA9");
  // a character that does not fit is dropped, a later one that fits is kept
  drvhost::ConvertFromUnicodeToUTF8CheckForFNC1EAN128character(out, u"ab\u20ACc", 5);
  EXPECT_STREQ(out, "abc");
}

}  // namespace

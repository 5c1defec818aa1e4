// The small helpers of the label-printer drivers over the worked examples.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "PrinterDrivers/framework/DriverRecords.h"
#include "PrinterDrivers/shared/FieldTexts.h"
#include "PrinterDrivers/shared/HostCallback.h"
#include "PrinterDrivers/shared/PortNameTests.h"
#include "PrinterDrivers/framework/SockHubEntries.h"
#include "PrinterDrivers/framework/dialogs/HostUi.h"
#include "PrinterDrivers/shared/SharedOperations.h"
#include "testsupport/TempFolder.h"
#include "testsupport/TestPaths.h"

namespace {

// A given name is kept to its first eight characters and the number is ignored, as LOGO with 9
// shows. An empty or null name becomes BM and the number padded to at least three digits, so 5
// gives BM005 while 1234 keeps its four digits.
TEST(MakeGraphicName, CutsANameOrNumbersAnEmptyOne) {
  struct Case {
    const char* name;
    int number;
    const char* expected;
  } cases[] = {{"LOGOFILE01", 0, "LOGOFILE"}, {"", 5, "BM005"}, {nullptr, 7, "BM007"}, {"", 1234, "BM1234"},
               {"LOGO", 9, "LOGO"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(MakeGraphicName(c.name, c.number), c.expected);
  }
}

// The number handed back counts from zero, so com12 gives 11 and COM1 gives 0. A zero, a leading
// zero as in COM05, a third digit or trailing text is refused.
TEST(ParseComPortNumber, AcceptsCom1ToCom99InAnyCase) {
  struct Case {
    const char* name;
    int result, number;
  } cases[] = {{"com12", 1, 11}, {"COM1", 1, 0}, {"COM99", 1, 98}, {"COM0", 0, -5},  {"COM100", 0, -5},
               {"COM1A", 0, -5}, {"LPT1", 0, -5}, {"COM", 0, -5},  {"COM05", 0, -5}, {"", 0, -5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // No accepted name yields -5, so finding it afterwards shows that a refused name left the
    // caller's variable alone.
    int number = -5;
    EXPECT_EQ(ParseComPortNumber(c.name, &number), c.result);
    EXPECT_EQ(number, c.number);
  }
}

// The columns differ in small ways. Lower-case com3 fails the case-sensitive first test yet is no
// other port, and an IP: name differs from USB001 only in the third column.
TEST(PortNameTests, FirstFourComAndLptPorts) {
  struct Case {
    const char* name;
    int nonComLpt, other, nonComLptIp, nonDevice;
  } cases[] = {
      {"COM3", 0, 0, 0, 0},   {"LPT4", 0, 0, 0, 0},     {"com3", 1, 0, 1, 0},         {"com1", 1, 0, 1, 0},
      {"COM5", 1, 1, 1, 0},   {"COM10", 1, 1, 1, 0},    {"LPT", 1, 1, 1, 0},          {"USB001", 1, 1, 1, 0},
      {"LPT5", 1, 1, 1, 0},   {"FILE:", 1, 1, 1, 1},    {"IP:10.0.0.1:9100", 1, 1, 0, 0}, {"Zebra", 1, 1, 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(IsNonComLptPortName(c.name), c.nonComLpt);
    EXPECT_EQ(IsOtherPortName(c.name), c.other);
    EXPECT_EQ(IsNonComLptIpPortName(c.name), c.nonComLptIp);
    // This answer is compared as zero or non-zero only, while the three above must be exactly 0 or
    // 1.
    EXPECT_EQ(IsNonDevicePortName(c.name) != 0, c.nonDevice != 0);
  }
}

// A start or stop letter from A to D that is already there is kept, and a missing one becomes A.
// Empty text ends as a single A, not as two.
TEST(EnsureCodabarStartStop, AddsMissingStartAndStopCharacters) {
  struct Case {
    std::string in, out;
  } cases[] = {{"123", "A123A"}, {"B123", "B123A"}, {"C123D", "C123D"}, {"", "A"}, {"12D", "A12D"}};
  // Each case is copied because the helper changes its string in place.
  for (auto c : cases) {
    SCOPED_TRACE(c.in);
    EnsureCodabarStartStop(c.in);
    EXPECT_EQ(c.in, c.out);
  }
}

// The marks in the pattern select the same positions of the data. The underscores at 2 to 4 pick
// 123 out of XY12345, and the result is the length of the run.
TEST(ExtractMarkedRun, FindsTheMarkedPartOfTheData) {
  MarkedRun run;
  EXPECT_EQ(ExtractMarkedRun('_', &run, "XY12345", "AB___CD"), 3);
  EXPECT_EQ(run.first, 2);
  EXPECT_EQ(run.last, 4);
  EXPECT_EQ(run.text, "123");

  // Without a mark the record is still rewritten, to -1, -1 and empty text, so nothing of the run
  // found before survives.
  EXPECT_EQ(ExtractMarkedRun('_', &run, "XY12345", "ABCD"), 0);
  EXPECT_EQ(run.first, -1);
  EXPECT_EQ(run.last, -1);
  EXPECT_EQ(run.text, "");

  // Empty data is treated differently from a missing mark: the record is not touched, which the
  // planted 9 shows.
  run.first = 9;
  EXPECT_EQ(ExtractMarkedRun('_', &run, "", "AB__"), 0);
  EXPECT_EQ(run.first, 9);  // unchanged

  // a run past the data's end gives what there is; a run longer than 27 keeps its last 27
  EXPECT_EQ(ExtractMarkedRun('^', &run, "AB1", "AB^^^^"), 4);
  // The run covers positions 2 to 5 and counts 4, but the data has a character only at position 2.
  EXPECT_EQ(run.text, "1");
  // Thirty marks span 0 to 29. Keeping the last 27 moves the start to 3, and 29 - 3 + 1 is 27
  // again.
  const std::string pattern(30, '_');
  EXPECT_EQ(ExtractMarkedRun('_', &run, std::string(30, '9').c_str(), pattern.c_str()), 27);
  EXPECT_EQ(run.first, 3);
  EXPECT_EQ(run.last, 29);
}

// Rotations 0 to 3 pick left-top, right-top, right-bottom and left-bottom in turn. A value outside
// that range, such as 4 or -1, is taken as 0.
TEST(GetPrintOrigin, CornerByRotation) {
  const PrnRect rect{10, 20, 110, 70};
  struct Case {
    int rotation, x, y;
  } cases[] = {{0, 10, 20}, {1, 110, 20}, {2, 110, 70}, {3, 10, 70}, {4, 10, 20}, {-1, 10, 20}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rotation);
    int x = 0, y = 0;
    // The operation gets its arguments as words: the rotation in slot 1, the rectangle in slot 2
    // and the addresses of the two results in slots 3 and 4.
    const PrnWord args[5] = {0, c.rotation, ToPrnWord(&rect), ToPrnWord(&x), ToPrnWord(&y)};
    EXPECT_EQ(SharedGetPrintOrigin(nullptr, args), 1);
    EXPECT_EQ(x, c.x);
    EXPECT_EQ(y, c.y);
  }
}

// Line feeds vanish without splitting, so A\nB is one line. Each carriage return adds a line, even
// an empty one at either end, and null or empty text still gives one empty line.
TEST(SplitFieldLines, CarriageReturnEndsALineAndLineFeedsGo) {
  using Lines = std::vector<std::string>;
  const std::pair<const char*, Lines> cases[] = {
      {nullptr, {""}},          {"", {""}},
      {"ABC", {"ABC"}},         {"AB\r\nCD", {"AB", "CD"}},
      {"A\nB", {"AB"}},         {"\rX\r", {"", "X", ""}},
  };
  for (const auto& [text, lines] : cases) EXPECT_EQ(SplitFieldLines(text), lines) << (text ? text : "null");
}

// The blank goes in front of the added word, and only when the text already holds something.
TEST(AppendWordWithSpace, OneBlankBetweenWords) {
  std::string text;
  AppendWordWithSpace(text, "nd");
  EXPECT_EQ(text, "nd");
  AppendWordWithSpace(text, "ed");
  EXPECT_EQ(text, "nd ed");
}

TEST(DotsForResolutionType, WideElementByRatioType) {
  struct Case {
    int type, number, scaled;
  } cases[] = {{1, 3, 8}, {2, 3, 6}, {7, 3, 9}, {1, 4, 10}};
  for (const auto& c : cases) {
    int number = 0, scaled = 0;
    DotsForResolutionType(c.type, c.number, &number, &scaled);
    EXPECT_EQ(number, c.number);
    EXPECT_EQ(scaled, c.scaled) << c.type;
  }
}

TEST(MapNordicLetterToPrinterCode, MapsTheSixLettersOnly) {
  const std::pair<unsigned char, unsigned char> map[] = {{197, 155}, {198, 146}, {216, 145},
                                                         {229, 143}, {230, 157}, {248, 134}};
  for (auto [from, to] : map) EXPECT_EQ(MapNordicLetterToPrinterCode(from), to);
  // Codes without an entry in the map come back unchanged, among them 196 and 214, which are
  // letters too.
  for (int b : {0, int('A'), 196, 214, 255}) EXPECT_EQ(MapNordicLetterToPrinterCode(static_cast<unsigned char>(b)), b);
}

// The engine's side of the requests the helpers make.
struct Engine {
  // Serve is passed as a plain function pointer and has no object of its own, so what it sees is
  // kept in statics, which last from one test to the next.
  static inline std::vector<std::string> names;
  static inline tagBCLENGTH length{};
  static int Serve(int code, PrnWord parameter, PrnWord object) {
    // An answer of -1 exposes a helper that does not pass on the session's serverObject.
    if (object != 77) return -1;
    if (code == SRV_PrinterPorts) {
      char* buffer = FromPrnWord<char>(parameter);
      names.clear();
      // The driver names arrive as zero-ended texts in a row, closed by an empty one. They must be
      // read before the reply is copied over the same buffer.
      for (const char* p = buffer; *p; p += std::strlen(p) + 1) names.emplace_back(p);
      static const char ports[] = "COM1\0IP:10.0.0.2:9100\0";
      // The size includes the literal's own closing zero, which supplies the empty text that ends
      // the port list.
      std::memcpy(buffer, ports, sizeof ports);
      return 2;
    }
    if (code == SRV_BarcodeLength) {
      length = *FromPrnWord<tagBCLENGTH>(parameter);
      return 160;
    }
    return 0;
  }
};

TEST(BuildMultiString, AsksTheEngineForThePortsOfTheNamedDrivers) {
  PRNIO_SESSION s{};
  s.pServerEx = &Engine::Serve;
  s.serverObject = 77;
  const char* names[5] = {"DrvEpl", nullptr, "", "?DrvZpl", nullptr};
  std::vector<std::string> ports;
  EXPECT_EQ(BuildMultiString(&ports, names, &s), 2);
  EXPECT_EQ(Engine::names, (std::vector<std::string>{"DrvEpl"}));  // the empty text ends the list
  EXPECT_EQ(ports, (std::vector<std::string>{"COM1", "IP:10.0.0.2:9100"}));
  PRNIO_SESSION none{};
  // Without a callback the count is 0 and the two ports left from the call before are cleared.
  EXPECT_EQ(BuildMultiString(&ports, names, &none), 0);
  EXPECT_TRUE(ports.empty());
}

TEST(SharedGetBarCodeWidth, SendsTheRatioAndNarrowBarAndConvertsTheDots) {
  PRNIO_SESSION s{};
  s.pServerEx = &Engine::Serve;
  s.serverObject = 77;
  s.factor = 80;
  // The factor of 80 is dots per 100 label units, so 160 * 100 / 80 gives 200. Ratio code 201
  // reaches the engine as 25 and narrow bar 303 as 3.
  EXPECT_EQ(SharedGetBarCodeWidth(&s, 101, 201, 303, "12345"), 200);  // 160 dots at 8 dots a mm
  EXPECT_EQ(Engine::length.type, 101);
  EXPECT_EQ(Engine::length.value, 25);
  EXPECT_EQ(Engine::length.moduleWidth, 3);
  EXPECT_STREQ(Engine::length.data, "12345");
  SharedGetBarCodeWidth(&s, 101, 202, 302, "1");
  EXPECT_EQ(Engine::length.value, 20);
  SharedGetBarCodeWidth(&s, 101, 200, 302, "1");
  EXPECT_EQ(Engine::length.value, 30);
}

TEST(CallDriverHostCallback, PrefersTheEntryWithTheEngineObject) {
  PRNIO_SESSION s{};
  EXPECT_EQ(CallDriverHostCallback(SRV_ExpandText, 0, &s), 0);
  // Adding 1000 marks the older entry's answers, so the result tells which of the two entries was
  // called.
  s.pServer = [](int code, PrnWord) { return code + 1000; };
  EXPECT_EQ(CallDriverHostCallback(SRV_ExpandText, 0, &s), SRV_ExpandText + 1000);
  s.pServerEx = &Engine::Serve;
  // an extended entry without its engine object is none: the older entry answers
  EXPECT_EQ(CallDriverHostCallback(SRV_ExpandText, 0, &s), SRV_ExpandText + 1000);
  s.serverObject = 77;
  // Serve answers 0 to this code when the object is 77, so 0 instead of the marked value proves
  // that the extended entry took over.
  EXPECT_EQ(CallDriverHostCallback(SRV_ExpandText, 0, &s), 0);
  EXPECT_TRUE(HasDriverHostCallback(&s));
  EXPECT_EQ(CallDriverHostCallback(SRV_ExpandText, 0, nullptr), 0);
  PRNIO_SESSION objectless{};
  objectless.pServerEx = &Engine::Serve;
  EXPECT_FALSE(HasDriverHostCallback(&objectless));
  EXPECT_FALSE(HasDriverHostCallback(nullptr));
}

// The size role below is a lambda without captures, so it leaves its arguments here for the test
// to read.
struct Seen {
  static inline int font, width, height;
};

// Font 7 is replaced by 100 and both sizes by 0x4000 + 30, whereas font 104 passes through with
// its width of 305 untouched.
TEST(SharedFieldFont, AFontOutsideTheRangeBecomesTheDefaultAtADirectSize) {
  FieldFontRoles roles{};
  roles.size = [](PRNIO_SESSION*, int font, int* w, int* h, int) {
    Seen::font = font;
    Seen::width = *w;
    Seen::height = *h;
  };
  SharedFieldFont(nullptr, nullptr, 7, 305, 355, 0, 0, 0, roles);
  EXPECT_EQ(Seen::font, 100);
  EXPECT_EQ(Seen::width, 0x4000 + 30);
  EXPECT_EQ(Seen::height, 0x4000 + 30);
  SharedFieldFont(nullptr, nullptr, 104, 305, 355, 0, 0, 0, roles);
  EXPECT_EQ(Seen::font, 104);
  EXPECT_EQ(Seen::width, 305);
}

}  // namespace

namespace {

TEST(LoadSockHubEx, BindsAllTenEntriesOrNone) {
  testsupport::TempFolder empty;
  EXPECT_FALSE(LoadSockHubEx(empty.path()));
  EXPECT_FALSE(SockHubBound());
  // The entries are called up through the bound table next, so a failed load has to stop the test
  // here.
  ASSERT_TRUE(LoadSockHubEx(testsupport::BinDir()));
  EXPECT_NE(BoundSockHub().exitClientEx, nullptr);
  EXPECT_NE(BoundSockHub().sendData, nullptr);
  // The binding outlives the test body, so it is undone for the tests that follow.
  ResetSockHubEntries();
}

}  // namespace

namespace {

TEST(ShowTimedMessage, OkClearsTheResultAndAnythingElseIsCancel) {
  // The two answers are used up in order: 1 for the first message, 0 for the second.
  HostAnswerTable answers({{"Printing", 1}, {"Printing", 0}});
  int result = 5;
  EXPECT_EQ(ShowTimedMessage("Printing", "Printer", "Waiting for the printer", &result), 1);
  EXPECT_EQ(result, 0);
  // The result is set again because the first call cleared it; only then can the second call show
  // that it leaves the value alone.
  result = 5;
  EXPECT_EQ(ShowTimedMessage("Printing", "Printer", "Waiting for the printer", &result), 2);
  EXPECT_EQ(result, 5);
  // The size is asserted before the list is indexed.
  ASSERT_EQ(answers.AskedSoFar().size(), 2u);
  EXPECT_EQ(answers.AskedSoFar()[0].text, "Waiting for the printer");
}

}  // namespace

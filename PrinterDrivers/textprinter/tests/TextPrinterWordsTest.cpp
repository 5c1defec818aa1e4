// The printer parameter words and the printer-function table of the text-printer layer,
// through the test driver's keyword table and table of generic handlers.
#include <gtest/gtest.h>

#include "PrinterDrivers/shared/ParameterWords.h"
#include "PrinterDrivers/textprinter/tests/TextPrinterHarness.h"

namespace {

using Words = std::vector<std::pair<int, std::string>>;

TEST(TextPrinterWords, OneTableOfWordsAndWhatReachesTheHook) {
  // keywords: 0 mc, 1 mc1000, 2 12, 3 12d, 4 __nd, 5 box, 6 speed
  struct Case {
    const char* text;
    Words words;
  } cases[] = {
      {"mc1500", {{0, "1500"}}},
      {"mc1000", {{0, "1000"}}},  // "mc" comes first: its later entry never matches
      {"MC7", {{0, "7"}}},
      {"12d", {{3, "12d"}}},  // only the entry equal to it
      {"12x", {{2, "x"}}},
      {"12", {{2, "12"}}},
      {"nd ND5", {{4, "nd"}, {4, "5"}}},
      {"__nd", {{-1, "__nd"}}},
      {"xyz", {{-1, "xyz"}}},
      {"model \"a b\" box", {{-1, "model"}, {-1, "a b"}, {5, "box"}}},
      {"  box   mc3  ", {{5, "box"}, {0, "3"}}},
      {"speed=5 box", {{6, "speed"}}},  // "=" ends the word, and the empty word after it the text
      {"", {}},
      {"     ", {}},
  };
  TextPrinterHarness h;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const int starts = h.Driver().starts, ends = h.Driver().ends;
    h.Function(subcode::DriverParameters, ToPrnWord(c.text));
    EXPECT_EQ(h.Driver().words, c.words);
    EXPECT_EQ(h.Driver().starts, starts + 1);
    EXPECT_EQ(h.Driver().ends, ends + 1);
    EXPECT_EQ(h.State().parameterString, c.text);
  }
}

TEST(ParameterWordPolicy, EachQuirkIsData) {
  const char* const table[] = {"ab", "abc", "__x", ""};
  std::string argument;
  ParameterWordPolicy exact;
  exact.leadingPartMatch = false;
  EXPECT_EQ(MatchParameterWord(table, "abc", exact, &argument), 1);
  EXPECT_EQ(MatchParameterWord(table, "abd", exact, &argument), -1);
  ParameterWordPolicy caseMatters;
  caseMatters.ignoreCase = false;
  EXPECT_EQ(MatchParameterWord(table, "AB", caseMatters, &argument), -1);
  ParameterWordPolicy keepUnderscores;
  keepUnderscores.stripDoubleUnderscore = false;
  EXPECT_EQ(MatchParameterWord(table, "x", keepUnderscores, &argument), -1);
  EXPECT_EQ(MatchParameterWord(table, "__x", keepUnderscores, &argument), 2);
  ParameterWordPolicy noExceptions;
  noExceptions.exactOnly = {};
  const char* const twelve[] = {"12", "12d", ""};
  EXPECT_EQ(MatchParameterWord(twelve, "12d", noExceptions, &argument), 0);
  EXPECT_EQ(argument, "d");
  EXPECT_EQ(MatchParameterWord(twelve, "12D", ParameterWordPolicy{}, &argument), 1);
}

TEST(ParameterWordPolicy, UnquotedWordsKeepTheirQuotes) {
  std::vector<std::string> seen;
  static std::vector<std::string>* sink;
  sink = &seen;
  ParameterWordHooks hooks;
  hooks.word = [](int, const std::string& argument, PRNIO_SESSION*) { sink->push_back(argument); };
  ParameterWordPolicy plain;
  plain.quotedWords = false;
  const char* const none[] = {""};
  RunParameterWords("\"a b\" c", none, plain, hooks, nullptr);
  EXPECT_EQ(seen, (std::vector<std::string>{"\"a", "b\"", "c"}));
  seen.clear();
  RunParameterWords("\"a\\tb\" c", none, ParameterWordPolicy{}, hooks, nullptr);
  EXPECT_EQ(seen, (std::vector<std::string>{"a\tb", "c"}));
}

TEST(ParameterWordHooks, TheSyntaxHookConsumesDriverTextBeforeEachWord) {
  static std::vector<std::string>* sink;
  std::vector<std::string> seen;
  sink = &seen;
  ParameterWordHooks hooks;
  // "<...>" is the driver's own syntax
  hooks.syntax = [](const char** at, PRNIO_SESSION*) {
    if (**at != '<') return 0;
    const char* close = std::strchr(*at, '>');
    sink->push_back(std::string(*at, close ? close + 1 : *at + std::strlen(*at)));
    *at = close ? close + 1 : *at + std::strlen(*at);
    return 1;
  };
  hooks.word = [](int, const std::string& argument, PRNIO_SESSION*) { sink->push_back(argument); };
  const char* const none[] = {""};
  RunParameterWords("<a> <b>w1 <c>", none, ParameterWordPolicy{}, hooks, nullptr);
  EXPECT_EQ(seen, (std::vector<std::string>{"<a>", "<b>", "w1", "<c>"}));
}

int ServerOld(int code, PrnWord) { return code; }
int ServerNew(int code, PrnWord, PrnWord object) { return code + int(object); }

TEST(TextPrinterFunctions, TheGenericHandlersStoreHandOutAndCopy) {
  TextPrinterHarness h;
  EXPECT_EQ(h.Function(256, 0), 0);
  EXPECT_EQ(h.Function(-1, 0), 0);
  EXPECT_EQ(h.Function(subcode::Capabilities, 0), 0);  // no handler
  EXPECT_EQ(h.Function(subcode::RotationCorrection, 0), 0);

  EXPECT_EQ(h.Function(subcode::ServerFunction, reinterpret_cast<PrnWord>(&ServerOld)), 0);
  EXPECT_EQ(h.Session()->pServer, &ServerOld);
  const PrnWord withUser[2] = {reinterpret_cast<PrnWord>(&ServerNew), 40};
  EXPECT_EQ(h.Function(subcode::ServerEntry, ToPrnWord(withUser)), 1);
  EXPECT_EQ(h.Session()->pServerEx, &ServerNew);
  EXPECT_EQ(h.Session()->serverObject, 40);

  std::uint8_t info[92];
  for (int i = 0; i < 92; ++i) info[i] = std::uint8_t(i * 3);
  EXPECT_EQ(h.Function(subcode::SetupPrinterInfo, ToPrnWord(info)), 0);
  EXPECT_EQ(0, std::memcmp(h.State().printerInfo.data(), info, sizeof info));

  PrnWord keywords = 0;
  EXPECT_EQ(h.Function(subcode::ParameterWords, ToPrnWord(&keywords)), 1);
  ASSERT_NE(keywords, 0);
  EXPECT_STREQ(FromPrnWord<const char* const>(keywords)[0], "mc");
  // the built-in session of the module export hands it out too
  keywords = 0;
  const PrnWord args[2] = {ToPrnWord(&keywords), subcode::ParameterWords};
  EXPECT_EQ(h.Ops().operation[PRNIO_GetPrinterName](h.Ops().builtinSession, args), 1);
  EXPECT_NE(keywords, 0);
  // ... but a function that needs the driver state answers 0 there and stores nothing
  const PrnWord byte[2] = {0x1234, subcode::Query38};
  EXPECT_EQ(h.Ops().operation[PRNIO_GetPrinterName](h.Ops().builtinSession, byte), 0);
  EXPECT_EQ(h.Function(subcode::Query38, 0x1234), 0);
  EXPECT_EQ(h.State().driverWords[0], 0x34);

  EXPECT_EQ(h.Function(subcode::PaperSize, (800 << 16) | 1200), 0);
  EXPECT_EQ(h.State().labelHeight, 1200);
  EXPECT_EQ(h.State().labelWidth, 800);
  EXPECT_EQ(h.Function(subcode::BarcodeRecord, 0x5151), 0);
  EXPECT_EQ(h.State().fieldRecord, 0x5151);

  const std::int32_t noCounter[4] = {1, 0, 0, 2};
  EXPECT_EQ(h.Function(subcode::CounterRecord, ToPrnWord(noCounter)), 1);
  EXPECT_EQ(h.State().nextSerial, 0);
  const std::int32_t counter[4] = {1, 1, 0, 2};
  EXPECT_EQ(h.Function(subcode::CounterRecord, ToPrnWord(counter)), 1);
  EXPECT_EQ(h.State().nextSerial, 1);
  EXPECT_EQ(h.Function(subcode::VariableField, ToPrnWord("Article")), 1);
  EXPECT_EQ(h.State().nextVariable, 1);
  EXPECT_EQ(h.State().variableName, "Article");
  EXPECT_EQ(h.Function(subcode::FieldMask, ToPrnWord("^^^")), 1);
  EXPECT_EQ(h.State().formatMask, "^^^");
}

TEST(TextPrinterFunctions, JobModeAndPreFileStartANewJob) {
  TextPrinterHarness h;
  h.State().formatMode = 0;
  h.State().items.emplace_back();
  AsTextPrinter(h.Session())->out.writeError = 1;
  EXPECT_EQ(h.Function(subcode::FirstPass, 1), 0);
  EXPECT_EQ(h.State().formatMode, 1);
  EXPECT_TRUE(h.State().items.empty());
  EXPECT_FALSE(OutputFailed(&AsTextPrinter(h.Session())->out));
  // the format lock keeps the items
  h.State().formatMode = 0;
  h.State().formatLock = 1;
  h.State().items.emplace_back();
  h.Function(subcode::FirstPass, 1);
  EXPECT_EQ(h.State().formatMode, 0);
  EXPECT_EQ(h.State().items.size(), 1u);
  // the pre-file takes the job mode as the format mode
  h.Function(subcode::FirstPass, 0);
  AsTextPrinter(h.Session())->out.cancelled = 1;
  EXPECT_EQ(h.Function(subcode::JobDriverText, ToPrnWord("/tmp/pre")), 0);
  EXPECT_EQ(h.State().preFile, "/tmp/pre");
  EXPECT_EQ(h.State().formatMode, 0);
  EXPECT_FALSE(OutputFailed(&AsTextPrinter(h.Session())->out));
}

}  // namespace

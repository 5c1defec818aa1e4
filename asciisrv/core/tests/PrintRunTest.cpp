// The print run's rules, with the designer's side recorded call by call: what each record
// sends, what it skips, and whether the run counts as complete.
#include <gtest/gtest.h>

#include <fstream>

#include "asciisrv/core/PrintRun.h"
#include "asciisrv/core/tests/AsciiTestSupport.h"

using namespace asciisrv;
using asciitest::U8;
using asciitest::W;

namespace {

class RecordingLink : public DesignerLink {
 public:
  bool Connect(const std::u16string& label, const std::u16string& printer) override {
    calls.push_back("connect " + U8(label) + " | " + U8(printer));
    return connectWorks;
  }
  bool WaitUntilIdle() override { return idle; }
  void BeginRecord() override { calls.push_back("begin"); }
  void SendValue(const std::string& name, const std::string& value) override {
    calls.push_back(name + "=" + value + " (" + std::to_string(value.size()) + ")");
  }
  void EndRecord() override { calls.push_back("end"); }
  void SetState(int) override {}
  int PrintCounter() override { return counter; }
  void ResetResult() override {}
  void Print(int quantity, int cut, bool quiet) override {
    calls.push_back("print " + std::to_string(quantity) + " cut " + std::to_string(cut) + (quiet ? " quiet" : ""));
    if (!cancelScreen || quiet) ++counter;
  }
  void EndRun() override { calls.push_back("end run"); }

  std::vector<std::string> calls;
  bool connectWorks = true, idle = true, cancelScreen = false;
  int counter = 0;
};

FieldSetup Field(const char16_t* name, FieldKind kind = FieldKind::Data) { return FieldSetup{name, kind}; }

struct Fixture {
  testsupport::TempFolder tmp;
  DataFileSetup setup;
  Fixture() {
    std::filesystem::create_directories(tmp / "labels");
    std::ofstream(tmp / "labels" / "Box.lblu") << "label";
    setup.labelDir = W(tmp / "labels");
    setup.labelName = u"Box.lblu";
    setup.separator = u';';
    setup.fields = {Field(u"Item  "), Field(u"Code"), Field(u"Count", FieldKind::NoLabels),
                    Field(u"Label", FieldKind::LabelName), Field(u"Printer", FieldKind::PrinterName)};
    setup.dataFieldCount = 5;
  }
  std::string Box() const { return (tmp / "labels" / "Box.lblu").string(); }
};

std::vector<std::string> Prints(const std::vector<std::string>& calls) {
  std::vector<std::string> out;
  for (const auto& c : calls)
    if (c.rfind("print", 0) == 0) out.push_back(c);
  return out;
}

TEST(AsciiPrintRun, RecordsSendTheirValuesAndQuantities) {
  Fixture f;
  RecordingLink link;
  PrintRun run(f.setup, 8, link);
  const std::vector<std::u16string> lines = {u"Bolt;4001;3 x;Box;Zebra 1", u"Nut;4002", u"Washer;4003;3x;Box",
                                             u"Pin;4004;0;Box"};
  EXPECT_EQ(run.PrintAll(lines, 2, true), RunEnd::Complete);
  const std::vector<std::string> want = {
      "connect " + f.Box() + " | __Zebra 1", "begin", "Item=Bolt (4)", "Code=4001 (4)", "Count=3 x (3)", "Label=Box (3)",
      "Printer=Zebra 1 (7)", "end", "print 6 cut 0 quiet",
      // fewer values: fewer names, none empty; the set-up's label
      "connect " + f.Box() + " | ", "begin", "Item=Nut (3)", "Code=4002 (4)", "end", "print 2 cut 0 quiet",
      // "3x" is no number: the base quantity
      "connect " + f.Box() + " | ", "begin", "Item=Washer (6)", "Code=4003 (4)", "Count=3x (2)", "Label=Box (3)", "end",
      "print 2 cut 0 quiet",
      // quantity 0: nothing sent
      "end run"};
  EXPECT_EQ(link.calls, want);
}

TEST(AsciiPrintRun, ValuesGoAsUtf8WithTheirByteLength) {
  Fixture f;
  RecordingLink link;
  PrintRun run(f.setup, 8, link);
  EXPECT_EQ(run.PrintAll({u"Stra\u00dfe \u20ac;1"}, 1, true), RunEnd::Complete);
  EXPECT_EQ(link.calls[2], "Item=Stra\xc3\x9f" "e \xe2\x82\xac (11)");
}

TEST(AsciiPrintRun, LabelNames) {
  Fixture f;
  std::ofstream(f.tmp / "labels" / "Old.lbl") << "label";
  std::ofstream(f.tmp / "outside.lblu") << "label";
  const std::string dir = (f.tmp / "labels").string();
  struct Case {
    const char16_t* value;
    int major;
    std::string label;  // empty: refused
    bool missing;
  } cases[] = {
      {u"Box", 8, dir + "/Box.lblu", false},
      {u"Box.lblu", 8, dir + "/Box.lblu", false},
      {u"Old", 7, dir + "/Old.lbl", false},
      {u"Old", 8, dir + "/Old.lblu", true},
      {u"Crate", 8, dir + "/Crate.lblu", true},
      {u"Crate.lbl", 7, dir + "/Crate.lbl", true},
      {u"../outside", 8, "", false},
      {u"/etc/passwd", 8, "", false},
  };
  for (const Case& c : cases) {
    RecordingLink link;
    PrintRun run(f.setup, c.major, link);
    bool missing = false;
    EXPECT_EQ(U8(run.LabelOf(c.value, &missing)), c.label) << U8(c.value);
    EXPECT_EQ(missing, c.missing) << U8(c.value);
  }
  // A whole path inside the label folder is taken.
  RecordingLink link;
  PrintRun run(f.setup, 8, link);
  bool missing = true;
  EXPECT_EQ(U8(run.LabelOf(W(f.tmp / "labels" / "Box"), &missing)), dir + "/Box.lblu");
  EXPECT_FALSE(missing);
}

TEST(AsciiPrintRun, RecordsThatMustNotPrint) {
  struct Case {
    const char* what;
    std::vector<std::u16string> lines;
    int stopWhenNoLabel;
    bool connectWorks, idle, cancelScreen;
    RunEnd end;
    std::vector<std::string> prints;
    std::vector<RecordProblem> problems;
  };
  const Case cases[] = {
      {"missing label goes on", {u"a;1;1;Crate", u"b;2;1;Box"}, 0, true, true, false, RunEnd::Incomplete,
       {"print 1 cut 0 quiet"}, {RecordProblem::LabelMissing}},
      {"missing label stops", {u"a;1;1;Crate", u"b;2;1;Box"}, 1, true, true, false, RunEnd::Incomplete, {},
       {RecordProblem::LabelMissing}},
      {"label outside refused", {u"a;1;1;../x/Box"}, 0, true, true, false, RunEnd::Incomplete, {},
       {RecordProblem::LabelRefused}},
      {"data link not open", {u"a;1;1;Box", u"b;2;1;Box"}, 0, false, true, false, RunEnd::Incomplete, {},
       {RecordProblem::LinkNotOpen}},
      {"designer gone", {u"a;1;1;Box"}, 0, true, false, false, RunEnd::Incomplete, {}, {RecordProblem::DesignerGone}},
  };
  for (const Case& c : cases) {
    Fixture f;
    f.setup.stopPrintWhenNoLabel = c.stopWhenNoLabel;
    RecordingLink link;
    link.connectWorks = c.connectWorks;
    link.idle = c.idle;
    std::vector<RecordProblem> problems;
    RunHooks hooks;
    hooks.problem = [&](const RecordReport& r) { problems.push_back(r.problem); };
    PrintRun run(f.setup, 8, link, hooks);
    EXPECT_EQ(run.PrintAll(c.lines, 1, true), c.end) << c.what;
    EXPECT_EQ(Prints(link.calls), c.prints) << c.what;
    EXPECT_EQ(problems, c.problems) << c.what;
    EXPECT_EQ(link.calls.back(), "end run") << c.what;
  }
}

TEST(AsciiPrintRun, CancelledPrintScreenKeepsTheFile) {
  Fixture f;
  f.setup.showOvPrintScreen = 1;
  RecordingLink link;
  link.cancelScreen = true;
  PrintRun run(f.setup, 8, link);
  EXPECT_EQ(run.PrintAll({u"a;1;1;Box", u"b;2;1;Box"}, 1, true), RunEnd::Incomplete);
  EXPECT_EQ(Prints(link.calls), std::vector<std::string>{"print 1 cut 0"});
  // A first record with nothing to print shows no print screen.
  RecordingLink quiet;
  PrintRun second(f.setup, 8, quiet);
  EXPECT_EQ(second.PrintAll({u"a;1;0;Box", u"b;2;2;Box"}, 1, true), RunEnd::Complete);
  EXPECT_EQ(Prints(quiet.calls), std::vector<std::string>{"print 2 cut 0 quiet"});
}

TEST(AsciiPrintRun, SelectedRecordsSkipQuantityZeroAndStoppingKeepsTheFile) {
  Fixture f;
  RecordingLink link;
  PrintRun run(f.setup, 8, link);
  EXPECT_EQ(run.PrintSelected({u"a;1", u"b;2", u"c;3"}, {{2, 4}, {0, 0}, {7, 1}, {1, 1}}), RunEnd::Complete);
  EXPECT_EQ(Prints(link.calls), (std::vector<std::string>{"print 4 cut 0 quiet", "print 1 cut 0 quiet"}));

  int asked = 0;
  RunHooks hooks;
  hooks.serverStopped = [&] { return ++asked > 2; };  // stopped after the first record
  RecordingLink stopped;
  PrintRun server(f.setup, 8, stopped, hooks);
  EXPECT_EQ(server.PrintAll({u"a;1", u"b;2"}, 1, true), RunEnd::Stopped);
  EXPECT_EQ(Prints(stopped.calls).size(), 1u);
}

}  // namespace

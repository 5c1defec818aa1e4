// The 2-D label through the running print server: OvnPrintServer started as a user starts
// it (the installation of ServerPrintBench: slot 1 the ZPL driver on a loopback TCP sink),
// a label of ten fields made by a client with the server's requests (three texts in a
// printer font, a Code 128, three Data Matrix and three QR Code symbols, the symbols as the
// printer's own commands). Each label is a job of its own with a new serial number in
// every symbol: the client sets the seven symbols' data and sends "PRINT 1", and a label
// ends when the answer has come and the sink holds it. The anchor, in alternating rounds,
// is the template floor: the same labels' bytes, captured from the sink, written label by
// label over a new loopback connection to the same sink. Before timing, every captured
// label is checked to hold its symbols with its own serial number.
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "bench/common/FormatSink.h"
#include "bench/common/Interleaved.h"
#include "bench/common/ServerInstallation.h"
#include "testsupport/PropLines.h"

namespace {

using benchutil::FormatSink;
using printservertest::FramedClient;

int kLabels = 200;  // labels of one timed round (the first argument names another number)
constexpr int kRounds = 7;

std::string Serial(int n) {
  char s[16];
  std::snprintf(s, sizeof s, "%06d", n % 1000000);
  return s;
}

// The data of each symbol of the label numbered n (no blanks: a request's texts end at one).
std::string Code128Data(int n) { return "ORV-" + Serial(n); }
std::string MatrixData(int i, int n) { return "LOT-A1" + std::to_string(i) + "-EXP-2027-12-SN-" + Serial(n); }
std::string QrData(int i, int n) { return "https://orvane.example/p/471" + std::to_string(i) + "/sn/" + Serial(n); }

std::string Box(int left, int top, int right, int bottom) {
  return std::to_string(left) + " " + std::to_string(top) + " " + std::to_string(right) + " " + std::to_string(bottom);
}

bool Answered(FramedClient& c, const std::string& request, bool field) {
  const std::optional<std::string> answer = c.Request(request);
  const bool ok = answer && (field ? !answer->empty() && *answer != "-1" : *answer == "1");
  if (!ok) std::fprintf(stderr, "ServerTwoDLabelBench: \"%s\" answered \"%s\"\n", request.c_str(),
                        answer ? answer->c_str() : "nothing");
  return ok;
}

// The label's fields, made as a client makes them; false when a request was refused.
bool MakeLabel(FramedClient& c) {
  if (!Answered(c, "CREATELABEL twod.lblu 1 DrvZpl 1 1000 700 1 1 0 0 0 0", false)) return false;
  for (int i = 0; i < 3; ++i) {
    const std::string name = "T" + std::to_string(i + 1);
    if (!Answered(c, "ADDNEWFIELD 1 " + Box(30, 20 + 60 * i, 430, 70 + 60 * i) + " " + name + " 1 x", true) ||
        !Answered(c, "SETFIELDCONTENT " + name + " Article-line-" + std::to_string(i + 1) + " x", false))
      return false;
    // the printer's first font instead of the new text's TrueType one
    const std::string block = c.Request("STRINGGETLABELFIELD " + name).value_or("");
    if (block.substr(0, 1) != "1" ||
        !Answered(c, "STRINGSETFIELDPROPS " + testsupport::WithPropLines(block.substr(1), {{"TEXTFONTID", "101"}}),
                  false))
      return false;
  }
  if (!Answered(c, "ADDNEWFIELD 2 " + Box(500, 20, 950, 160) + " B 1 - " + Code128Data(0), true) ||
      !Answered(c, "DEFINE1DBARCODE B 9 80 2 1 0 0 0 0", false))
    return false;
  for (int i = 0; i < 3; ++i) {
    const std::string dm = "DM" + std::to_string(i), qr = "QR" + std::to_string(i);
    if (!Answered(c, "ADDNEWFIELD 11 " + Box(30 + 320 * i, 220, 230 + 320 * i, 420) + " " + dm + " 1 x", true) ||
        !Answered(c, "ADDNEWFIELD 14 " + Box(30 + 320 * i, 450, 250 + 320 * i, 670) + " " + qr + " 1 x", true))
      return false;
  }
  return Answered(c, "GETNOFIELDS", true);
}

// One label: the symbols' new data, then a job of one label; false when a request failed.
bool PrintLabel(FramedClient& c, int n) {
  if (!Answered(c, "SETFIELDCONTENT B " + Code128Data(n) + " -", false)) return false;
  for (int i = 0; i < 3; ++i)
    if (!Answered(c, "SETFIELDCONTENT DM" + std::to_string(i) + " " + MatrixData(i, n) + " x", false) ||
        !Answered(c, "SETFIELDCONTENT QR" + std::to_string(i) + " " + QrData(i, n) + " x", false))
      return false;
  const std::optional<std::string> printed = c.Execute("PRINT 1");
  return printed && *printed == "1";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) kLabels = std::max(2, std::atoi(argv[1]));
  signal(SIGPIPE, SIG_IGN);
  FormatSink sink;
  benchutil::ServerInstallation inst(sink.Port());
  benchutil::ServerProcess server(inst);
  auto client = benchutil::FirstAnswer(inst.port);
  if (!client) {
    std::fprintf(stderr, "ServerTwoDLabelBench: the print server did not answer\n");
    return 1;
  }
  if (!MakeLabel(*client)) return 1;
  int number = 0;
  // a round of labels, each waited for at the sink; the sink keeps their bytes when asked
  auto print = [&](bool keep) {
    sink.Reset(keep);
    for (int i = 1; i <= kLabels; ++i)
      if (!PrintLabel(*client, ++number) || !sink.WaitFor(i)) {
        std::fprintf(stderr, "ServerTwoDLabelBench: label %d did not reach the sink\n", number);
        std::exit(1);
      }
  };

  // the bytes of one round, kept for the floor and checked label by label
  const int first = number + 1;
  print(true);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));  // the last label's last bytes
  const std::vector<std::string> labels = benchutil::LabelsOf(sink.Kept());
  std::string missing;
  if (labels.size() != std::size_t(kLabels)) missing = std::to_string(labels.size()) + " labels";
  for (std::size_t i = 0; missing.empty() && i < labels.size(); ++i) {
    const int n = first + int(i);
    std::vector<std::string> wanted = {"^BC", "^BX", "^BQ", "ARTICLE-LINE-3", ">:ORV->5" + Serial(n) + "^FS"};
    for (int s = 0; s < 3; ++s) {
      wanted.push_back(MatrixData(s, n));
      wanted.push_back(QrData(s, n));
    }
    for (const std::string& w : wanted)
      if (labels[i].find(w) == std::string::npos) missing = "label " + std::to_string(i + 1) + ": " + w;
  }
  if (!missing.empty()) {
    std::fprintf(stderr, "ServerTwoDLabelBench: the labels lack fields (%s)\n%.3000s\n", missing.c_str(),
                 labels.empty() ? "" : labels.front().c_str());
    return 1;
  }
  std::size_t bytes = 0;
  for (const std::string& l : labels) bytes += l.size();

  const benchutil::Interleaved m =
      benchutil::MeasureInterleaved([&] { sink.Replay(labels, kLabels); }, [&] { print(false); }, 1, kRounds);
  const double serverRate = kLabels * 1e9 / m.bNanos, floorRate = kLabels * 1e9 / m.aNanos;
  std::printf("ServerTwoDLabelBench: %.0f labels/s through the print server (a job of one label each, the symbols' "
              "data set by 7 requests before its PRINT 1, over loopback TCP to a sink; 10 fields: 3 printer-font "
              "texts, Code 128, 3 Data Matrix, 3 QR Code as printer commands; %zu bytes a label; anchor the template floor, "
              "below); goal 2000 labels/s: %s\n",
              serverRate, bytes / labels.size(), serverRate >= 2000 ? "met" : "NOT met");
  std::printf("  template floor (the same bytes written label by label to the sink) %.0f labels/s; "
              "server/floor time ratio %.2f\n",
              floorRate, m.ratio);
  return 0;
}

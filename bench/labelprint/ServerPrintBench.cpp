// The print road through the running print server: OvnPrintServer started as a user starts
// it, over a temporary installation whose printer slot 1 is the ZPL driver on a loopback
// TCP sink (a printer that takes every byte). A client sends "PRINT N" for a label of a
// text, a counter text, a Code 128 and an EAN-13; a round ends when the answer has come and
// the sink holds all N labels. The reference, in alternating rounds, is the template floor:
// the same labels' bytes, captured from the sink, written label by label over a new
// loopback connection to the same sink. Before timing, the captured job is checked to hold
// every field of every label, numbered.
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "bench/common/FormatSink.h"
#include "bench/common/Interleaved.h"
#include "bench/common/ServerInstallation.h"

namespace {

using benchutil::FirstAnswer;
using benchutil::FormatSink;
using printservertest::FramedClient;

int kLabels = 1000;  // labels of one timed job (the first argument names another number)
constexpr int kRounds = 7;

bool Ok(const std::optional<std::string>& answer, const char* wanted = nullptr) {
  return answer && (wanted ? *answer == wanted : *answer != "-1");  // a field number, or -1
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) kLabels = std::max(2, std::atoi(argv[1]));
  signal(SIGPIPE, SIG_IGN);
  FormatSink sink;
  benchutil::ServerInstallation inst(sink.Port());

  benchutil::ServerProcess server(inst);
  auto client = FirstAnswer(inst.port);
  if (!client) {
    std::fprintf(stderr, "ServerPrintBench: the print server did not answer\n");
    return 1;
  }
  // Barcode data goes in the second data text (the first is "-"); DEFINE1DBARCODE numbers
  // the symbologies 9 Code 128 and 4 EAN-13; a counter text counts where its format has "^".
  const char* const kLabel[][2] = {
      {"CREATELABEL bench.lblu 1 DrvZpl 1 800 500 1 1 0 0 0 0", "1"},
      {"GETLABELCONFIGINDEX", "1"},
      {"ADDNEWFIELD 1 20 20 500 70 T 1 Article-4711", nullptr},
      {"ADDNEWFIELD 3 20 80 500 130 C 1 N000001", nullptr},
      {"SETFIELDCONTENT C N000001 N^^^^^^", "1"},  // the counting positions
      {"ADDNEWFIELD 2 20 150 500 250 B 1 - ORV4711", nullptr},
      {"DEFINE1DBARCODE B 9 80 2 1 0 0 0 0", "1"},
      {"ADDNEWFIELD 2 20 270 500 380 E 1 - 4006381333931", nullptr},
      {"DEFINE1DBARCODE E 4 80 2 1 0 0 0 0", "1"},
      {"GETNOFIELDS", "4"},
  };
  for (const auto& [request, wanted] : kLabel) {
    const std::optional<std::string> answer = client->Request(request);
    if (!Ok(answer, wanted)) {
      std::fprintf(stderr, "ServerPrintBench: \"%s\" answered \"%s\"\n", request, answer ? answer->c_str() : "nothing");
      return 1;
    }
  }
  auto print = [&](int labels) {
    sink.Reset(false);
    if (!Ok(client->Execute("PRINT " + std::to_string(labels)), "1") || !sink.WaitFor(labels)) {
      std::fprintf(stderr, "ServerPrintBench: a job did not reach the sink\n");
      std::exit(1);
    }
  };
  // the bytes of one job, kept for the floor
  sink.Reset(true);
  const std::optional<std::string> printed = client->Execute("PRINT " + std::to_string(kLabels));
  if (!Ok(printed, "1") || !sink.WaitFor(kLabels)) {
    std::fprintf(stderr, "ServerPrintBench: the first job did not reach the sink (PRINT answered \"%s\", %ld labels)\n",
                 printed ? printed->c_str() : "nothing", sink.Formats());
    return 1;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(100));  // the job's last bytes
  const std::string job = sink.Kept();
  const std::vector<std::string> labels = benchutil::LabelsOf(job);
  // Every label holds its fields: both symbols with their data, and the text and the counter
  // text (TrueType, so each a picture recalled): the text's picture, the same on every label,
  // is downloaded with the first label only; the counter's changes from one label to the next
  // and is downloaded with each.
  auto picture = [](const std::string& label, const std::string& name) {
    const std::size_t at = label.find("~DG" + name + ",");
    if (at == std::string::npos) return std::string();
    return label.substr(at, label.find_first_of("~^", at + 3) - at);
  };
  std::string missing;
  if (labels.size() != std::size_t(kLabels)) missing = std::to_string(labels.size()) + " labels";
  for (std::size_t i = 0; missing.empty() && i < labels.size(); ++i) {
    const std::string& l = labels[i];
    for (const char* wanted : {"^BC", "ORV", "4711^FS", "^BE", "^FD400638133393^FS", "^XGBTMAP001", "^XGBTMAP002"})
      if (l.find(wanted) == std::string::npos) missing = "label " + std::to_string(i + 1) + ": " + wanted;
    const std::string text = picture(l, "BTMAP001"), counter = picture(l, "BTMAP002");
    if (missing.empty() && ((i == 0 && text.size() < 40) || counter.size() < 40))
      missing = "label " + std::to_string(i + 1) + ": a picture";
    if (missing.empty() && i > 0 && !text.empty())
      missing = "label " + std::to_string(i + 1) + ": the text was downloaded again";
    if (missing.empty() && i > 0 && counter == picture(labels[i - 1], "BTMAP002"))
      missing = "label " + std::to_string(i + 1) + ": the counter did not move";
  }
  if (!missing.empty()) {
    std::fprintf(stderr, "ServerPrintBench: the job lacks fields (%s)\n%s\n", missing.c_str(),
                 job.substr(0, 3000).c_str());
    return 1;
  }
  auto floor = [&] { sink.Replay(labels, kLabels); };
  const benchutil::Interleaved m = benchutil::MeasureInterleaved(floor, [&] { print(kLabels); }, 1, kRounds);
  const double serverRate = kLabels * 1e9 / m.bNanos, floorRate = kLabels * 1e9 / m.aNanos;
  // what a label costs on the wire once the job's fixed pictures are on the printer
  const std::size_t later = (job.size() - labels.front().size()) / (labels.size() - 1);
  const std::size_t changing = picture(labels[1], "BTMAP002").size();  // the counter's download
  std::printf("ServerPrintBench: %.0f labels/s through the print server (PRINT %d over loopback TCP to a sink; "
              "text, counter text, Code 128, EAN-13; %zu bytes the first label, %zu bytes a label after it, "
              "%zu of them the counter's picture); goal 2000 labels/s: %s; goal 20000 labels/s: %s\n",
              serverRate, kLabels, labels.front().size(), later, changing, serverRate >= 2000 ? "met" : "NOT met",
              serverRate >= 20000 ? "met" : "NOT met");
  std::printf("  template floor (the same bytes written label by label to the sink) %.0f labels/s; "
              "server/floor time ratio %.2f\n",
              floorRate, m.ratio);
  return 0;
}

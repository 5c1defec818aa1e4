// Labels of 1,000 and of 10,000 text fields through the running print server, as a client
// builds and opens them: made field by field with ADDNEWFIELD, saved in each file form the
// server writes (binary, and SQLite with SQLiteLabelFiles on), opened again with LABEL, and
// built from property text with STRINGSETFIELDPROPS. The 10,000-field work is measured
// against the 1,000-field work in alternating rounds, so that the load of the machine weighs
// on both alike; a label's cost must grow with its fields, not faster: the goal is a ratio
// under 10. The first argument names the number of rounds (5).
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "bench/common/Interleaved.h"
#include "bench/common/ServerInstallation.h"
#include "bench/common/TextFieldBlocks.h"

namespace {

using printservertest::FramedClient;

constexpr int kSmall = 1000, kLarge = 10000;
constexpr double kGoal = 10;

[[noreturn]] void Fail(const std::string& request, const std::optional<std::string>& answer) {
  std::fprintf(stderr, "LabelScaleBench: \"%s\" answered \"%s\"\n", request.substr(0, 80).c_str(),
               answer ? answer->c_str() : "nothing");
  std::exit(1);
}

void Expect(FramedClient& client, const std::string& request, const std::string& wanted) {
  const std::optional<std::string> answer = client.Request(request, std::chrono::minutes(10));
  if (!answer || *answer != wanted) Fail(request, answer);
}

std::string Create(const std::string& file) { return "CREATELABEL " + file + " 1 DrvZpl 1 800 500 1 1 0 0 0 0"; }

// A new label of `fields` text fields, each answered with its number.
void Build(FramedClient& client, const std::string& file, int fields) {
  Expect(client, Create(file), "1");
  for (int i = 0; i < fields; ++i) {
    const int x = 10 + i % 50 * 10, y = 10 + i / 50 % 40 * 10;
    Expect(client,
           "ADDNEWFIELD 1 " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(x + 200) + " " +
               std::to_string(y + 40) + " F" + std::to_string(i) + " 1 Text" + std::to_string(i),
           std::to_string(i));
  }
}

void Report(const char* what, const benchutil::Interleaved& m) {
  std::printf("label scale, %s: %d fields %.1f ms, %d fields %.1f ms, ratio %.2f; goal under %.0f: %s\n", what, kSmall,
              m.aNanos / 1e6, kLarge, m.bNanos / 1e6, m.ratio, kGoal, m.ratio < kGoal ? "met" : "NOT met");
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  signal(SIGPIPE, SIG_IGN);
  const struct {
    const char* name;
    const char* rootSettings;
  } forms[] = {{"binary", ""}, {"SQLite", "SQLiteLabelFiles=1\r\n"}};
  for (const auto& form : forms) {
    // no label is printed: the printer's port is one nobody listens on
    benchutil::ServerInstallation inst(benchutil::FreePort(), form.rootSettings);
    benchutil::ServerProcess server(inst);
    auto client = benchutil::FirstAnswer(inst.port);
    if (!client) {
      std::fprintf(stderr, "LabelScaleBench: the print server did not answer\n");
      return 1;
    }
    const auto file = [](int fields) { return "scale-" + std::to_string(fields) + ".lbl"; };
    for (int fields : {kSmall, kLarge}) {
      Build(*client, file(fields), fields);
      Expect(*client, "SAVELABELWAIT 0 " + file(fields), "1");
    }
    const std::string saved = std::string(form.name) + " file";
    Report(("ADDNEWFIELD, " + std::string(form.name) + " server").c_str(),
           benchutil::MeasureInterleaved([&] { Build(*client, "add-small.lbl", kSmall); },
                                         [&] { Build(*client, "add-large.lbl", kLarge); }, 1, rounds));
    // alternating files: a file already open would not be read again
    auto open = [&](int fields) {
      Expect(*client, "LABEL " + file(fields), "1");
      Expect(*client, "GETNOFIELDS", std::to_string(fields));
    };
    Report(("LABEL, " + saved).c_str(),
           benchutil::MeasureInterleaved([&] { open(kSmall); }, [&] { open(kLarge); }, 1, rounds));
    if (&form != &forms[0]) continue;
    const std::string small = "STRINGSETFIELDPROPS " + benchutil::TextFieldBlocks(kSmall),
                      large = "STRINGSETFIELDPROPS " + benchutil::TextFieldBlocks(kLarge);
    auto fromText = [&](const std::string& request, int fields) {
      Expect(*client, Create("text.lbl"), "1");
      Expect(*client, request, "1");
      Expect(*client, "GETNOFIELDS", std::to_string(fields));
    };
    Report("STRINGSETFIELDPROPS, property text",
           benchutil::MeasureInterleaved([&] { fromText(small, kSmall); }, [&] { fromText(large, kLarge); }, 1,
                                         rounds));
  }
  return 0;
}

// The server program: one per user, the system's folders from its root file, the designer
// reached through CmdLink beside the program, and with "-A" the data folder served every
// 500 ms ("-X": until the first file is done and the designer is idle).
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "asciisrv/core/AsciiLanguage.h"
#include "asciisrv/core/AsciiTexts.h"
#include "asciisrv/core/DataReader.h"
#include "asciisrv/core/DesignerChannel.h"
#include "asciisrv/core/ServerRun.h"
#include "asciisrv/core/SetupFile.h"
#include "asciisrv/core/Startup.h"
#include "platform/file/FileIO.h"
#include "platform/text/Codepage.h"

namespace {

namespace fs = std::filesystem;
using namespace asciisrv;
using namespace asciitext;

volatile std::sig_atomic_t gStop = 0;
void OnStop(int) { gStop = 1; }

// Without a display a message box is a line on the standard error.
void Show(const std::u16string& text) { std::fprintf(stderr, "%s\n", plat::Utf16ToUtf8(text).c_str()); }

std::u16string Text(AsciiLanguage& language, int id, const char16_t* fallback = u"") {
  std::u16string t = language.Text(id);
  return t.empty() ? std::u16string(fallback) : t;
}

// The arguments as one command line, each that needs it in double quotes.
std::u16string CommandLineOf(int argc, char** argv) {
  std::string line;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (!line.empty()) line += ' ';
    if (arg.find_first_of(" \t\"=\\") == std::string::npos && !arg.empty()) {
      line += arg;
      continue;
    }
    line += '"';
    for (char c : arg) {
      if (c == '"' || c == '\\') line += '\\';
      line += c;
    }
    line += '"';
  }
  return plat::Utf8ToUtf16(line);
}

const char* RunEndWord(RunEnd end) {
  switch (end) {
    case RunEnd::Complete:
      return "complete";
    case RunEnd::Stopped:
      return "stopped";
    default:
      return "incomplete";
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::signal(SIGTERM, OnStop);
  std::signal(SIGINT, OnStop);
  SingleInstance instance;

  std::error_code ec;
  const fs::path program = fs::read_symlink("/proc/self/exe", ec);
  const fs::path programDir = ec ? fs::current_path() : program.parent_path();
  const StartFolders folders = FindStartFolders(plat::WideFromPath(programDir));

  AsciiLanguage language;
  if (!language.Load({plat::PathFromWide(folders.setupDir), programDir})) {
    Show(u"Cannot Load Language Module\n\"" + language.CurrentFile() + u"\"\nAscii Server Program cannot run");
    return 1;
  }
  if (!instance.Acquired()) {
    Show(Text(language, IDS_ALREADYRUNNING, u"Ascii Server aleady running"));
    return 1;
  }

  ServerSetup setup;
  ReadProgramSettings(setup, folders.programSettingsFile);

  DesignerChannel channel(programDir / "CmdLink.so");
  ChannelSettings link;
  if (setup.useIpCommunication) {
    link.address = setup.ipAddress;
    link.port = setup.ipPort;
  }
  link.designerPath = folders.designerPath;
  link.doNotStart = setup.doNotStartOvn != 0;
  link.idleTimeoutSeconds = setup.designerWaitSeconds;
  if (!channel.Open(link)) {
    const std::u16string why = setup.useIpCommunication ? Text(language, IDS_CANNOTCONNECTTOOVN) + u"\n" +
                                                              Text(language, IDS_TRYCHANGEIPSETTINGS)
                                                        : Text(language, IDS_CANNOTSTARTORVANE);
    Show(why + u"\n" + Text(language, IDS_PROGRAMCANNOTRUN));
    return 1;
  }

  const CommandLine line = ParseCommandLine(CommandLineOf(argc, argv));
  const std::u16string setupFile = StartSetupFile(setup, line);
  ReadSetupFile(setup, setupFile);
  if (setup.file.labelDir.empty()) setup.file.labelDir = folders.defaultLabelDir;
  if (!line.dataFile.empty()) {
    const fs::path data = plat::PathFromWide(line.dataFile);
    setup.file.dataDir = plat::WideFromPath(data.parent_path());
    setup.file.dataFile = plat::WideFromPath(data.filename());
  }

  RunHooks hooks;
  hooks.serverStopped = [] { return gStop != 0; };
  hooks.problem = [&](const RecordReport& r) {
    const bool labelProblem = r.problem == RecordProblem::LabelMissing || r.problem == RecordProblem::LabelRefused;
    if (labelProblem && !setup.file.showErrorWhenNoLabel) return;
    std::fprintf(stderr, "record %d: problem %d with label %s\n", r.line + 1, static_cast<int>(r.problem),
                 plat::Utf16ToUtf8(r.label).c_str());
  };
  int status = 0;
  if (line.automatic || line.printAndEnd) {
    FileSettle settle;  // a file still being written waits for a later tick
    while (!gStop) {
      const ServedFile served = ServeDataFile(setup, channel, channel.Version().major, hooks, &settle);
      if (!served.file.empty()) {
        std::fprintf(stderr, "data file %s: run %s, file now %s\n", served.file.string().c_str(),
                     RunEndWord(served.end), served.disposal.where.string().c_str());
        if (served.end != RunEnd::Complete) status = 3;
        if (line.endAfterFirst || line.printAndEnd) {
          if (!channel.WaitUntilIdle()) status = 3;
          break;
        }
      } else if (line.printAndEnd && !served.settling) {
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
  } else {
    // The window program would show its main dialog here; without one it waits to be ended.
    while (!gStop) std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  channel.Close();
  return status;
}

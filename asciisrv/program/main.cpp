// The server program: one per user, the system's folders from its root file, the designer
// reached through CmdLink beside the program, and with "-A" the data folder served every
// 500 ms ("-X": until the first file is done and the designer is idle). It runs Qt's event
// loop, which also turns while it waits on the designer; with a display it works in its
// main window, its messages are windows as well, and a TCP link that fails at the start
// opens the options dialog.
#include <QApplication>
#include <QCoreApplication>
#include <QEventLoop>
#include <QMessageBox>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "asciisrv/core/AsciiLanguage.h"
#include "asciisrv/core/AsciiTexts.h"
#include "asciisrv/core/DataReader.h"
#include "asciisrv/core/DesignerChannel.h"
#include "asciisrv/core/ServerRun.h"
#include "asciisrv/core/SetupFile.h"
#include "asciisrv/core/Startup.h"
#include "asciisrv/dialogs/DataFileSetupDialog.h"
#include "asciisrv/dialogs/FieldSetupDialog.h"
#include "asciisrv/dialogs/LabelCommand.h"
#include "asciisrv/dialogs/NewSetupCommand.h"
#include "asciisrv/dialogs/LabelSetupDialog.h"
#include "asciisrv/dialogs/MainWindow.h"
#include "asciisrv/dialogs/OptionsDialog.h"
#include "asciisrv/dialogs/PrintCommand.h"
#include "asciisrv/dialogs/StartFailure.h"
#include "platform/file/FileIO.h"
#include "platform/text/Codepage.h"

namespace {

namespace fs = std::filesystem;
using namespace asciisrv;
using namespace asciitext;

volatile std::sig_atomic_t gStop = 0;
void OnStop(int) { gStop = 1; }

bool HasDisplay() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
    const char* value = std::getenv(name);
    if (value && *value) return true;
  }
  return false;
}

// Every message is a line on the standard error; with a display it is a message box too.
void Show(const std::u16string& text, const std::u16string& caption = {}) {
  std::fprintf(stderr, "%s\n", plat::Utf16ToUtf8(text).c_str());
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
  QMessageBox box(QMessageBox::Critical, QString::fromStdU16String(caption), QString::fromStdU16String(text),
                  QMessageBox::Ok);
  box.setWindowFlag(Qt::WindowStaysOnTopHint);
  box.exec();
}

// A wait on the designer keeps the event loop turning.
void PumpFor(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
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
  std::unique_ptr<QCoreApplication> app;
  if (HasDisplay())
    app = std::make_unique<QApplication>(argc, argv);
  else
    app = std::make_unique<QCoreApplication>(argc, argv);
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
  const TextSource text = [&](int id) { return language.Text(id); };
  if (!instance.Acquired()) {
    Show(text(IDS_ALREADYRUNNING), text(IDS_ERROR));
    return 1;
  }

  ServerSetup setup;
  ReadProgramSettings(setup, folders.programSettingsFile);

  DesignerChannel channel(programDir / "CmdLink.so", PumpFor);
  ChannelSettings link;
  if (setup.useIpCommunication) {
    link.address = setup.ipAddress;
    link.port = setup.ipPort;
  }
  link.designerPath = folders.designerPath;
  link.doNotStart = setup.doNotStartOvn != 0;
  link.idleTimeoutSeconds = setup.designerWaitSeconds;
  if (!channel.Open(link)) {
    const std::u16string why =
        (setup.useIpCommunication ? text(IDS_CANNOTCONNECTTOOVN) + u"\n" + text(IDS_TRYCHANGEIPSETTINGS)
                                  : text(IDS_CANNOTSTARTORVANE)) +
        u"\n" + text(IDS_PROGRAMCANNOTRUN);
    std::fprintf(stderr, "%s\n", plat::Utf16ToUtf8(why).c_str());
    // with a display: the message in a window, and for a TCP link the options to put it right
    if (qobject_cast<QApplication*>(app.get())) ShowDesignerUnreachable(setup, why, folders.programSettingsFile, text);
    return 1;
  }

  const CommandLine line = ParseCommandLine(CommandLineOf(argc, argv));
  std::u16string setupFile = StartSetupFile(setup, line);  // File > New names another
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
  if (qobject_cast<QApplication*>(app.get())) {
    MainWindow::Options options;
    options.line = line;
    options.programSettingsFile = folders.programSettingsFile;
    MainWindow window(setup, channel, text, options);
    window.SetSetupCommand(FrameCommand::Options, [&] {
      // a new set-up file folder counts from now on, without a restart
      OptionsDialog dialog(
          setup, folders.programSettingsFile, text, [&](const std::u16string& folder) { setup.dataFileDir = folder; },
          &window);
      if (dialog.exec() == QDialog::Accepted) window.SetupChanged();
    });
    window.SetSetupCommand(FrameCommand::Print,
                           [&] { RunPrintSetup(window, setup, channel, folders.programSettingsFile, text); });
    window.SetHelp([&] { ShowHelp(programDir, language.LanguageCode(), -1); });
    auto labelSetup = [&] {
      RunLabelSetup(window, setup, setupFile, channel, text, [&] {
        bool changed = false;
        language.Load({plat::PathFromWide(folders.setupDir), programDir}, &changed);
        return changed;
      });
    };
    auto fieldStep = [&] {
      FieldSetupDialog dialog(setup, setupFile, text, &window);
      if (dialog.exec() != QDialog::Accepted) return false;
      window.SetupChanged();
      return true;
    };
    auto dataFileStep = [&] {
      DataFileSetupDialog dialog(setup, setupFile, text, &window);
      if (dialog.exec() != QDialog::Accepted) return false;
      window.SetupChanged();
      return true;
    };
    // accepted fields go on to the label, a data file to its fields first
    auto fieldSetup = [&] {
      if (fieldStep()) labelSetup();
    };
    window.SetSetupCommand(FrameCommand::DataFields, fieldSetup);
    window.SetSetupCommand(FrameCommand::DataFile, [&] {
      if (dataFileStep()) fieldSetup();
    });
    window.SetSetupCommand(FrameCommand::Label, labelSetup);
    window.SetSetupCommand(FrameCommand::New, [&] {
      if (!ChooseNewSetupFile(setup, setupFile, folders.programSettingsFile, text, &window)) return;
      RunNewSetup(setup, {.dataFile = dataFileStep,
                          .fields = fieldStep,
                          .label = labelSetup,
                          .restored = [&] { window.SetupChanged(); }});
    });
    QTimer stopped;  // a stop signal takes the window's exit path
    QObject::connect(&stopped, &QTimer::timeout, &window, [&] {
      if (gStop) window.Exit();
    });
    stopped.start(100);
    if (line.hidden)
      window.hide();
    else if (line.minimised)
      window.showMinimized();
    else
      window.show();
    app->exec();
    return status;
  }
  QTimer stopped;  // a stop signal ends the event loop
  QObject::connect(&stopped, &QTimer::timeout, app.get(), [&] {
    if (gStop) app->quit();
  });
  stopped.start(100);
  FileSettle settle;  // a file still being written waits for a later tick
  QTimer tick;
  bool serving = false;  // a tick that comes while a wait turns the loop is left out
  QObject::connect(&tick, &QTimer::timeout, app.get(), [&] {
    if (serving || gStop) return;
    serving = true;
    const ServedFile served = ServeDataFile(setup, channel, channel.Version().major, hooks, &settle);
    serving = false;
    if (!served.file.empty()) {
      std::fprintf(stderr, "data file %s: run %s, file now %s\n", served.file.string().c_str(), RunEndWord(served.end),
                   served.disposal.where.string().c_str());
      if (served.end != RunEnd::Complete) status = 3;
      if (line.endAfterFirst || line.printAndEnd) {
        tick.stop();
        if (!channel.WaitUntilIdle()) status = 3;
        app->quit();
      }
    } else if (line.printAndEnd && !served.settling) {
      tick.stop();
      app->quit();
    }
  });
  // Without a display there is no window: the folder is served from the command line.
  if (line.automatic || line.printAndEnd) tick.start(500);
  app->exec();
  channel.Close();
  return status;
}

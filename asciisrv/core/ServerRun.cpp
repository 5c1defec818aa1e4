#include "asciisrv/core/ServerRun.h"

namespace asciisrv {

namespace fs = std::filesystem;

ServedFile ServeDataFile(const ServerSetup& setup, DesignerLink& link, int designerMajor, RunHooks hooks) {
  ServedFile served;
  DataFileLines read = ReadSetupDataFile(setup.file, &served.file, ReadLimitsOf(setup));
  if (served.file.empty()) return served;
  served.readFault = read.fault;
  if (!read.ok()) {
    served.end = RunEnd::Incomplete;
    served.disposal = MoveAside(served.file, kNotPrintedFolder);
    return served;
  }
  if (setup.file.skipFirstLine && read.lines.size() > 1) read.lines.erase(read.lines.begin());
  PrintRun run(setup.file, designerMajor, link, std::move(hooks));
  served.end = run.PrintAll(read.lines, setup.file.labelCopies, true);
  if (served.end == RunEnd::Complete)
    served.disposal = DisposeDataFile(setup, served.file);
  else if (served.end == RunEnd::Incomplete)
    served.disposal = MoveAside(served.file, kNotPrintedFolder);
  else
    served.disposal = {Disposal::Failed, served.file};
  return served;
}

}  // namespace asciisrv

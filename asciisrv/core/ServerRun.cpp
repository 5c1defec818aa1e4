#include "asciisrv/core/ServerRun.h"

namespace asciisrv {

namespace fs = std::filesystem;

ServedFile ServeDataFile(const ServerSetup& setup, DesignerLink& link, int designerMajor, RunHooks hooks,
                         FileSettle* settle) {
  ServedFile served;
  const fs::path waiting = FindDataFile(setup.file);
  if (waiting.empty()) return served;
  if (settle && !settle->Settled(waiting)) {
    served.settling = true;
    return served;
  }
  if (settle) settle->Forget(waiting);
  DataFileLines read = ReadDataFile(waiting, static_cast<CharEncoding>(setup.file.charEncoding),
                                    static_cast<unsigned>(setup.file.codePage), ReadLimitsOf(setup));
  // gone, or not ours to read: nothing was served
  if (read.fault == ReadFault::CannotOpen || read.fault == ReadFault::NotFound) return served;
  served.file = waiting;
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

// One tick of the server: the first waiting data file is printed and disposed of. A file
// that could not be read or printed completely is moved aside, never printed twice and
// never deleted; a run stopped by stopping the server leaves the file where it is.
#pragma once
#include <filesystem>

#include "asciisrv/core/DataFileDisposal.h"
#include "asciisrv/core/DataReader.h"
#include "asciisrv/core/FileSettle.h"
#include "asciisrv/core/PrintRun.h"

namespace asciisrv {

// The folder beside the data files where a file not completely printed is kept.
inline constexpr char kNotPrintedFolder[] = "NotPrinted";

struct ServedFile {
  std::filesystem::path file;  // empty when no data file was waiting
  bool settling = false;       // one waits, still being written
  ReadFault readFault = ReadFault::None;
  RunEnd end = RunEnd::Complete;
  DisposalResult disposal;  // where the file went
};

// With `settle`, a file still being written is left for a later tick (nothing is served).
ServedFile ServeDataFile(const ServerSetup& setup, DesignerLink& link, int designerMajor, RunHooks hooks = {},
                         FileSettle* settle = nullptr);

}  // namespace asciisrv

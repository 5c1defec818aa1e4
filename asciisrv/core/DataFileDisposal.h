// What becomes of a data file once all its records are printed: deleted, or kept under a
// new name (an extension of the settings, a time stamp) in its folder or the backup
// folder. The file goes only once its copy holds the same bytes; a file whose copy fails
// is moved aside, so that the server does not print it again.
#pragma once
#include <filesystem>
#include <string>

#include "asciisrv/core/SetupBlock.h"
#include "platform/trace/Clock.h"

namespace asciisrv {

// The folder beside the data files where a printed file whose copy failed is kept.
inline constexpr char kNotBackedUpFolder[] = "NotBackedUp";

// The kept name of a file name under the settings, at the given local time.
std::u16string KeptFileName(const std::u16string& fileName, const ServerSetup& setup, const plat::LocalTime& at);

enum class Disposal {
  Deleted,      // nothing was to be kept
  Kept,         // copied, the copy verified, the data file deleted
  SetAside,     // the copy failed: the file was moved into kNotBackedUpFolder
  Failed,       // the file could neither be disposed of nor moved aside; it stays
};

struct DisposalResult {
  Disposal outcome = Disposal::Failed;
  std::filesystem::path where;  // the copy, or the file set aside
};

// Moves the file into the folder of that name beside it, replacing a file of its name there.
DisposalResult MoveAside(const std::filesystem::path& dataFile, const char* folderName);

// The time stamp comes from the platform clock.
DisposalResult DisposeDataFile(const ServerSetup& setup, const std::filesystem::path& dataFile);

}  // namespace asciisrv

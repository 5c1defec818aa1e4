// Reading a data file into its records: each non-empty line is one. Lines end at LF, at
// CR LF or at a CR alone; the file's bytes are decoded by the set-up's encoding (ANSI code
// page, UTF-8, UTF-16 little-endian or a code page by number), one byte-order mark of a
// UTF-8 or UTF-16 file dropped. A file larger than the configured maximum or a line longer
// than the line limit fails the whole file (nothing of it is printed), with the line named.
#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "asciisrv/core/SetupBlock.h"

namespace asciisrv {

struct ReadLimits {
  std::uint64_t maxFileBytes = std::uint64_t{256} << 20;
  std::size_t maxLineChars = 32767;
};

// The limits the program settings give.
ReadLimits ReadLimitsOf(const ServerSetup& settings);

enum class ReadFault { None, NotFound, CannotOpen, Empty, TooLarge, LineTooLong, ReadFailed, UnknownCodePage };

struct DataFileLines {
  std::vector<std::u16string> lines;
  ReadFault fault = ReadFault::None;
  // The line (from 1, counting every line of the file) that a LineTooLong fault names.
  std::uint64_t faultLine = 0;
  std::uint64_t fileBytes = 0;

  bool ok() const { return fault == ReadFault::None; }
};

// The records of a file's bytes.
DataFileLines ReadDataLines(std::string_view bytes, CharEncoding encoding, unsigned codePage,
                            const ReadLimits& limits = {});
// The records of a file; a file of size 0 is not opened.
DataFileLines ReadDataFile(const std::filesystem::path& path, CharEncoding encoding, unsigned codePage,
                           const ReadLimits& limits = {});
// The first file of the set-up's data folder that matches its name or pattern (wildcards
// "*" and "?", without regard to case), in name order; empty when none.
std::filesystem::path FindDataFile(const DataFileSetup& setup);
// FindDataFile, then ReadDataFile with the set-up's encoding.
DataFileLines ReadSetupDataFile(const DataFileSetup& setup, std::filesystem::path* path, const ReadLimits& limits = {});

// A message for the log: what failed and where.
std::string DescribeReadFault(const DataFileLines& result, const std::filesystem::path& path);

}  // namespace asciisrv

// A customer's configuration: the list file naming the firmware, boot firmware, fonts,
// parameter file, extra commands and serial-number step, the check that every file is
// there, and the load that runs them into the printer, waiting for its progress lines.
#pragma once
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tools/mzr/core/TicketLink.h"

namespace mzr {

enum class CustomerStep { Skip, FirstFirmware, SecondFirmware, Font, Parameters, Commands, SerialNumbers, Other };
// What line `index` (from 0) of a list does: the first two load firmware, later ones by name.
CustomerStep StepOf(std::size_t index, const std::string& line);

// The list's lines, without line ends; empty when it cannot be read.
std::vector<std::string> ReadCustomerList(const std::filesystem::path& file);

// The folders the files are looked for in: ".HEX" files in the second, ".TPF" in the third,
// the others in the first.
struct CustomerFolders {
  std::filesystem::path files, hex, fonts;
  static CustomerFolders AllIn(const std::filesystem::path& folder) { return {folder, folder, folder}; }
};
std::filesystem::path CheckedPath(const CustomerFolders& folders, const std::string& line);
// Each missing file goes to `missing` (false stops the check); true when all are there.
bool CheckCustomerFiles(const std::vector<std::string>& lines, const CustomerFolders& folders,
                        const std::function<bool(const std::string& line)>& missing);

// The progress lines the load waits for; a wait watches the last line the printer sent.
class PrinterLineWatch {
 public:
  void Add(const std::string& bytes);
  // The last complete line ends with "Erased", "Program stored", or "MZR Boot ver" and
  // four characters.
  bool Ended(const std::string& awaited) const;
  void Clear() { recent_.clear(); }

 private:
  std::string recent_;
};

struct CustomerLoadHooks {
  std::function<void(int position, int maximum)> progress;
  std::function<void(std::size_t line)> highlight;
  // The serial-number window, shown modally.
  std::function<void()> serialNumbers;
  // The parameter file's set went to the printer (the parameters window shows it).
  std::function<void(const std::filesystem::path& file)> parametersSent;
  const std::atomic<bool>* cancel = nullptr;
  // How long the printer may take to send an awaited line.
  std::chrono::milliseconds lineDeadline{std::chrono::minutes(5)};
};

struct CustomerLoadResult {
  bool done = false;
  std::string failure;  // the words shown when not done
};
// The whole sequence: erase, then every line in order; each file from `folder`.
CustomerLoadResult LoadCustomer(TicketLink& link, const std::filesystem::path& folder,
                                const std::vector<std::string>& lines, const CustomerLoadHooks& hooks);

}  // namespace mzr

// The panel's setup file "ETIPANEL.INI": the link timings and the configuration program
// in [CONFIG], the user password's salted hash, and one section for each of the first
// twelve printers documenting its settings at the time of saving.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "tools/etipackutil/core/LabellerLink.h"
#include "tools/etipackutil/core/PrinterRecord.h"

namespace etipack {

inline constexpr int kSavedPrinters = 12;

struct PanelConfig {
  LinkTimings timings;
  std::string runConfig = "*";  // "*": the panel's own window; empty: none; else an allowed program
  bool BuiltInConfiguration() const { return runConfig == "*"; }
};

// [CONFIG] of the file; missing keys keep their defaults.
PanelConfig ReadPanelConfig(const std::filesystem::path& file);

// The user password's hash kept in [CONFIG] "PASSWORD"; empty when none is set.
std::string ReadUserPasswordHash(const std::filesystem::path& file);

// Restores the number and the name of printer `index` (0-11); false when its number is not
// all digits (the file's later records are then not loaded either).
bool LoadSetupRecord(const std::filesystem::path& file, int index, PrinterRecord& r);

// The whole file in one replace: [CONFIG] "PASSWORD" and the twelve printer sections, also
// for records not in use. False when it could not be written (then nothing was).
bool SaveSetupFile(const std::filesystem::path& file, const std::vector<PrinterRecord>& records,
                   const std::string& userPasswordHash);

// The key names of a printer section, in the order they are written.
const std::vector<std::string>& PrinterSectionKeys();

}  // namespace etipack

// The set-up file (".dqz"): the key table, "NoFields" and the field records of [Fields].
// Files are written in UTF-8 with a byte-order mark, so every path and name survives. A file
// without the mark (keys in the ANSI code page, field records in UTF-8) reads as it is and
// takes the mark when it is next written.
#pragma once
#include <string>
#include <vector>

#include "asciisrv/core/KeyTable.h"
#include "asciisrv/core/SetupBlock.h"

namespace asciisrv {

struct SetupReadReport {
  std::vector<RefusedKey> refused;
  // Field records whose name or command could not have been written by us (a "|" was cut).
  std::vector<int> damagedRecords;
};

// Reads the set-up file into the data-file set-up of the block (a missing file gives the
// defaults and no field records).
void ReadSetupFile(ServerSetup& block, const std::u16string& file, SetupReadReport* report = nullptr);
// Writes the key table (only `section` when given) and, with no section or "FieldSetup",
// NoFields and the field records. False when the file could not be written or a record
// holds a text the form cannot store (the file is then left as it was).
bool WriteSetupFile(ServerSetup& block, const char16_t* section, const std::u16string& file);

// The program settings file ("asciisrv.ini"), in the same form.
void ReadProgramSettings(ServerSetup& block, const std::u16string& file, std::vector<RefusedKey>* refused = nullptr);
bool WriteProgramSettings(ServerSetup& block, const char16_t* section, const std::u16string& file);

// One "Field%d" entry, index from 0.
FieldSetup ReadFieldRecord(int index, const std::u16string& file);

}  // namespace asciisrv

// Set-up files of the older program generation (".ini" with sections LABELS, ADBSERVER and
// GROUP%d), and the system's own settings files that File Open refuses as set-up files.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "asciisrv/core/SetupBlock.h"

namespace asciisrv {

// The file name's extension in `extension` (with its dot); true when it is ".ini" (any
// case) and the name is one of the system's own settings files.
bool IsReservedIniFile(std::u16string_view fileName, std::u16string* extension = nullptr);

// An old set-up file holds in ADBSERVER: NOSAME and NONAMES as numbers, FILE not empty and
// SCREENONTOP "YES" or "NO".
bool IsOldSetupFile(const std::u16string& file);

struct ImportPlaces {
  std::u16string defaultLabelFolder;  // the designer's label folder
  std::u16string setupFolder;         // where a data file named without a folder lies
};

// The old file's set-up: data fields, then composites from NAME entries, then those of the
// groups. A label named without a folder is copied from LABELDIRECTORY into the default
// label folder unless it is there already.
DataFileSetup ImportOldSetupFile(const std::u16string& file, const ImportPlaces& places);

// The old group text as a command string: "%%" gives "%", "%" and a run of letters,
// digits, "_", "," and "." gives "%[run]" when the run is a number and "%{run}" otherwise.
std::u16string BuildCompositeFromOldGroup(std::u16string_view old);

}  // namespace asciisrv

// What File Open does with a chosen file before anything of the current set-up changes: a
// set-up file is read, an old set-up file imported, and the system's own settings files and
// other ".ini" files are refused with a message.
#pragma once
#include <string>

#include "asciisrv/core/DialogServices.h"

namespace asciisrv {

enum class ChosenFileKind { SetupFile, OldSetupFile, Refused };

struct ChosenFile {
  ChosenFileKind kind = ChosenFileKind::SetupFile;
  int messageText = 0;  // the refusal's text number
};

ChosenFile ClassifyChosenFile(const std::u16string& path);

// The refusal as shown: the text, a line break and the file name in double quotes.
std::u16string RefusalMessage(int messageText, const std::u16string& path, const TextSource& text);

// The name offered for an imported file: the old name with the extension ".dqz".
std::u16string ConvertedSetupFileName(const std::u16string& oldPath);

}  // namespace asciisrv

// File > New: the user names a new set-up file, the set-up is written there whole and
// becomes the current one; then a new set-up walks through the data file, its fields and
// the label, and a step the user cancels puts the set-up back as it was before the walk.
#pragma once
#include <functional>
#include <string>

#include "asciisrv/core/DialogServices.h"
#include "asciisrv/core/SetupBlock.h"

class QWidget;

namespace asciisrv {

// The save dialog in the set-up file folder; false when cancelled. The chosen file is
// written, made `setupFile` and kept as the last used one in the program settings.
bool ChooseNewSetupFile(ServerSetup& setup, std::u16string& setupFile, const std::u16string& programSettingsFile,
                        const TextSource& text, QWidget* parent);

struct NewSetupSteps {
  std::function<bool()> dataFile, fields;  // true when the user accepted the step
  std::function<void()> label;
  std::function<void()> restored;  // after a cancelled step put the set-up back
};

// The walk, starting without field records.
void RunNewSetup(ServerSetup& setup, const NewSetupSteps& steps);

}  // namespace asciisrv

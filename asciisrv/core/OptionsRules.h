// The rules of the options dialog, without its widgets: the after-print actions (delete
// excludes rename and copy, one of them is always set), the controls each choice shows, and
// when the settings are complete enough for OK. The dialog implements IOptionsControls.
#pragma once
#include "asciisrv/core/DialogServices.h"
#include "asciisrv/core/KeyControls.h"

namespace asciisrv {

// The controls of the options dialog.
namespace optionctl {
enum : int {
  kBrowseBackup = 1004,
  kDelete = 1009,
  kRename = 1010,
  kFileTypeLabel = 1011,
  kFileType = 1012,
  kCopy = 1013,
  kBackupLabel = 1014,
  kBackupDir = 1015,
  kFileHandling = 1016,
  kTimeStamp = 1017,
  kShowData = 1018,
  kDataDir = 1019,
  kBrowseDataDir = 1031,
  kToTray = 1068,
  kPort = 1082,
  kDataDirLabel = 1098,
  kAddress = 1100,
  kUseTcp = 1103,
  kAddressLabel = 1104,
  kPortLabel = 1105,
  kDoNotStart = 1106,
};
}  // namespace optionctl

class IOptionsControls : public ISetupControls {
 public:
  virtual void SetShown(int control, bool shown) = 0;
  virtual void EnableOk(bool enabled) = 0;
};

// The dialog's texts: the caption and every control that has one.
const DialogText* OptionsDialogTexts();

// Applies the rules once; true when the settings are complete (OK enabled).
bool ApplyOptionsRules(IOptionsControls& c);
// A click on one of the three actions: rename or copy first unchecks delete; then the rules.
bool ClickOptionsAction(IOptionsControls& c, int control);

}  // namespace asciisrv

#include "asciisrv/core/OptionsRules.h"

#include "asciisrv/core/AsciiTexts.h"

namespace asciisrv {

using namespace optionctl;

const DialogText* OptionsDialogTexts() {
  using namespace asciitext;
  static const DialogText kTexts[] = {
      {0, IDS_OPTIONS},
      {kFileHandling, IDS_GRPFILEHANDLING},
      {kDelete, IDS_CHKDELETEDATAFILES},
      {kRename, IDS_CHKRENAMEDATAFILE},
      {kFileTypeLabel, IDS_TXNEWFILETYPE},
      {kTimeStamp, IDS_CHKADDTIMESTAMP},
      {kCopy, IDS_CHKCOPYTOBACKUPDIR},
      {kBackupLabel, IDS_DIRECTORY},
      {kDataDirLabel, IDS_TXDATAFILEDIR},
      {kShowData, IDS_CHKDISPLAYDATAINMAINSCREEN},
      {kToTray, IDS_CHKMINIMIZETOSYSTEMTRAY},
      {kUseTcp, IDS_CHKUSEIPCOMMUNICATION},
      {kAddressLabel, IDS_TXIPADDRESS},
      {kPortLabel, IDS_TXIPPORT},
      {kDoNotStart, IDS_CHKDONOTSTARTOVN},
      {1, IDS_OK},
      {2, IDS_CANCEL},
      {0, 0},
  };
  return kTexts;
}

bool ApplyOptionsRules(IOptionsControls& c) {
  if (c.Checked(kDelete)) {
    c.SetChecked(kRename, false);
    c.SetChecked(kCopy, false);
  }
  bool complete = true;
  const bool rename = c.Checked(kRename);
  for (int id : {kFileTypeLabel, kFileType, kTimeStamp}) c.SetShown(id, rename);
  if (rename && c.Text(kFileType).empty()) complete = false;
  const bool copy = c.Checked(kCopy);
  for (int id : {kBackupLabel, kBrowseBackup, kBackupDir}) c.SetShown(id, copy);
  if (copy && c.Text(kBackupDir).empty()) complete = false;
  if (!c.Checked(kDelete) && !rename && !copy) c.SetChecked(kDelete, true);
  const bool tcp = c.Checked(kUseTcp);
  for (int id : {kAddressLabel, kAddress, kPortLabel, kPort}) c.SetShown(id, tcp);
  if (tcp && c.Text(kAddress).empty()) complete = false;
  c.SetShown(kDoNotStart, true);
  c.EnableOk(complete);
  return complete;
}

bool ClickOptionsAction(IOptionsControls& c, int control) {
  if ((control == kRename && c.Checked(kRename)) || (control == kCopy && c.Checked(kCopy)))
    c.SetChecked(kDelete, false);
  return ApplyOptionsRules(c);
}

}  // namespace asciisrv

// The main window's program set-up and label version commands on the dialogs of this folder.
#pragma once

namespace designer {

class CMainFrame;
class DialogHost;
class LabelDocuments;

namespace print {

// Program set-up: the sheet; after OK the active label's view follows the new settings.
// Label versions: the dialog on the active label's file; after OK a deleted version the
// label showed leaves the label modified.
void InstallSetupCommands(CMainFrame& frame, LabelDocuments& documents, const DialogHost& host);

}  // namespace print
}  // namespace designer

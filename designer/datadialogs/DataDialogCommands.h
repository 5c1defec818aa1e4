// The main window's commands of the data dialogs: the formula variables and the data
// formatting rules; after OK the active label takes its data again.
#pragma once

namespace designer {

class CMainFrame;
class DialogHost;
class LabelDocuments;

void InstallDataDialogCommands(CMainFrame& window, LabelDocuments& documents, const DialogHost& host);

}  // namespace designer

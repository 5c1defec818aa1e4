// Why the counters of a label are made by the program instead of the printer: the main
// window's auto-number information and the answer to a failed counter check.
#pragma once
#include <QDialog>

#include <vector>

class CLabel;
class QCheckBox;

namespace designer {

class CMainFrame;
class DialogHost;
class LabelDocuments;

// The boxes to check: "No auto field on label" (3100), "Printer can autonumber" (3101), or
// "The software will do the autonumbering, because:" (3102) with the boxes of the reasons
// the print job's counter check gives.
std::vector<int> AutoNumberingBoxes(CLabel& label);

// Template 413. The boxes only show: a click puts them back as the check gives them.
class CDlgInfoAutoNum : public QDialog {
 public:
  CDlgInfoAutoNum(CLabel& label, const DialogHost& host, QWidget* parent = nullptr);
  QCheckBox* Box(int id) const;
  void Refresh();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  CLabel& label_;
  std::vector<QCheckBox*> boxes_;
  bool centred_ = false;
};

// Command 23054 of the main window opens the dialog on the active label.
void InstallAutoNumInfoCommand(CMainFrame& window, LabelDocuments& documents, const DialogHost& host);

}  // namespace designer

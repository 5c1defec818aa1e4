// The label set-up: the label folder and the label of the set-up, copies and cut
// interval, a new label made by the designer, and a preview of the chosen label as the
// designer draws it, which the designer also edits on request. OK writes section
// "LabelSetup" of the set-up file.
#pragma once
#include <QDialog>

#include <functional>
#include <string>

#include "asciisrv/core/DesignerChannel.h"
#include "asciisrv/core/DialogServices.h"
#include "asciisrv/core/SetupBlock.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace asciisrv {

class LabelSetupDialog : public QDialog {
 public:
  // `channel` may be null or closed: no preview, and no designer to make a label. With
  // `editAndEnd` ("-be") the dialog closes with OK once the designer has edited the label,
  // and over a TCP/IP link to a designer that does not see this machine's files the edit
  // starts at once.
  LabelSetupDialog(ServerSetup& setup, std::u16string setupFile, DesignerChannel* channel, const TextSource& text,
                   QWidget* parent = nullptr, bool editAndEnd = false);

  QLineEdit* Folder() const { return folder_; }
  QPushButton* Browse() const { return browse_; }
  QComboBox* Labels() const { return labels_; }
  QSpinBox* Copies() const { return copies_; }
  QSpinBox* CutInterval() const { return cut_; }
  QPushButton* NewLabel() const { return newLabel_; }
  QPushButton* EditLabel() const { return editLabel_; }
  QPushButton* OkButton() const { return ok_; }
  QLabel* Preview() const { return preview_; }
  // Not shown; their keys are loaded into them and stored from them all the same.
  QCheckBox* ShowPrintScreen() const { return showPrint_; }
  QCheckBox* ShowErrorWhenNoLabel() const { return showError_; }
  QCheckBox* StopPrintWhenNoLabel() const { return stopPrint_; }

  // Run once the designer has handed back an edited label: the main window takes up the
  // stored look, the language and its caption again; true when the language changed.
  std::function<bool()> afterEdit;
  bool LanguageChanged() const { return languageChanged_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool OverTcp() const { return setup_.useIpCommunication != 0; }
  void Fill();
  void Rules();
  void ShowPreview();
  void ChooseFolder();
  void MakeLabel();
  void Edit();
  void SetTexts();
  void Store();

  ServerSetup& setup_;
  std::u16string setupFile_;
  DesignerChannel* channel_;
  TextSource text_;
  QLineEdit* folder_ = nullptr;
  QPushButton *browse_ = nullptr, *newLabel_ = nullptr, *editLabel_ = nullptr, *ok_ = nullptr, *cancel_ = nullptr;
  QLabel *folderCaption_ = nullptr, *labelCaption_ = nullptr, *copiesCaption_ = nullptr, *cutCaption_ = nullptr;
  QComboBox* labels_ = nullptr;
  QSpinBox *copies_ = nullptr, *cut_ = nullptr;
  QLabel* preview_ = nullptr;
  QCheckBox *showPrint_ = nullptr, *showError_ = nullptr, *stopPrint_ = nullptr;
  bool initialising_ = false, languageChanged_ = false, editAndEnd_ = false;
};

}  // namespace asciisrv

// The field set-up: the data fields' names and kinds typed in place, the composite fields
// made and changed in their own dialog, names taken from a header line, and, for one record
// of the data file, the values every field would hand to the label. A rename of a data
// field follows into the composite commands that name it exactly. OK and Save store the
// fields in the set-up and write section "FieldSetup"; until then only the dialog changed.
#pragma once
#include <QDialog>

#include <string>
#include <vector>

#include "asciisrv/core/DialogServices.h"
#include "asciisrv/core/SetupBlock.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace ui {
class CListCtrlAuto;
}

namespace asciisrv {

class EnterMovesOn;

class FieldSetupDialog : public QDialog {
 public:
  FieldSetupDialog(ServerSetup& setup, std::u16string setupFile, const TextSource& text, QWidget* parent = nullptr);

  ui::CListCtrlAuto* Fields() const { return grid_; }
  ui::CListCtrlAuto* Composites() const { return composites_; }
  ui::CListCtrlAuto* FileData() const { return fileData_; }
  QLineEdit* NameEditor() const { return nameEditor_; }
  QComboBox* KindEditor() const { return kindEditor_; }
  QCheckBox* SkipFirstLine() const { return skip_; }
  QPushButton* NamesFromFirstLine() const { return names_; }
  QPushButton* NewComposite() const { return new_; }
  QPushButton* ChangeComposite() const { return change_; }
  QPushButton* DeleteComposite() const { return delete_; }
  QPushButton* ShowLabelData() const { return show_; }
  QPushButton* SaveButton() const { return save_; }
  QPushButton* OkButton() const { return ok_; }

  // The data values and the composites' sample, as the composite dialog gets them.
  std::vector<std::u16string> Sample() const;

 protected:
  // a click that ends over the dialog itself ends an open edit, as leaving its row does
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  std::vector<std::u16string> DataNames() const;
  std::vector<std::u16string> CompositeNames(int except) const;
  FieldSetup CompositeAt(int row) const;
  void PutComposite(int row, const FieldSetup& f);
  void EditComposite(int row);
  void Renamed(int row);
  void UpdateButtons();
  void ShowData();
  bool Store();
  void EndEdits();
  // The selected composite's row after any edit ended; -1, with a beep, when none is.
  int ChosenComposite();

  ServerSetup& setup_;
  std::u16string setupFile_;
  TextSource text_;
  std::vector<std::u16string> lines_, known_;
  bool fixed_ = false;
  int editRow_ = -1, editColumn_ = -1;
  ui::CListCtrlAuto *grid_ = nullptr, *composites_ = nullptr, *fileData_ = nullptr;
  QLineEdit* nameEditor_ = nullptr;
  QComboBox* kindEditor_ = nullptr;
  EnterMovesOn *nameEnter_ = nullptr, *kindEnter_ = nullptr;
  QCheckBox* skip_ = nullptr;
  QPushButton *names_ = nullptr, *new_ = nullptr, *change_ = nullptr, *delete_ = nullptr, *show_ = nullptr,
              *save_ = nullptr, *ok_ = nullptr;
};

// The values a label would receive for one record, name by name.
class LabelDataView : public QDialog {
 public:
  LabelDataView(const std::vector<std::u16string>& names, const std::vector<std::u16string>& values,
                const TextSource& text, QWidget* parent);
  ui::CListCtrlAuto* List() const { return list_; }

 private:
  ui::CListCtrlAuto* list_;
};

}  // namespace asciisrv

// The formula variables of the program's formulas: the list with its formulas
// (`CDlgFormulaSetup`) and the entry of a new variable (`CDlgFormulaNewVar`). Each list
// entry keeps its name and its formula apart, so a name is never split out of a text.
#pragma once
#include <QDialog>

#include <functional>
#include <string>

class CFormula;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace ui {
class CEditFieldName;
}

namespace designer {

class DialogHost;

class CDlgFormulaSetup;

class CDlgFormulaNewVar : public QDialog {
 public:
  static constexpr int kDialogId = 412;
  CDlgFormulaNewVar(CDlgFormulaSetup& setup, const DialogHost& host);
  ui::CEditFieldName* Name() const { return name_; }
  QLineEdit* Formula() const { return formula_; }
  QPushButton* Ok() const { return ok_; }
  void accept() override;

 private:
  bool Valid() const;
  CDlgFormulaSetup& setup_;
  ui::CEditFieldName* name_;
  QLineEdit* formula_;
  QPushButton* ok_;
};

class CDlgFormulaSetup : public QDialog {
 public:
  static constexpr int kDialogId = 411;
  // `folder`: the formula folder the formulas were loaded from; `newVariable` runs the
  // new-variable dialog (a test answers it).
  CDlgFormulaSetup(CFormula& formula, std::u16string folder, const DialogHost& host, QWidget* parent = nullptr,
                   std::function<int(CDlgFormulaNewVar&)> newVariable = {});

  QListWidget* List() const { return list_; }
  QLineEdit* FormulaEdit() const { return edit_; }
  QPushButton* DeleteButton() const { return delete_; }
  QLabel* Note() const { return note_; }
  // Adds an entry at its sorted place and selects it.
  void AddEntry(const std::u16string& name, const std::u16string& formula);
  bool HasName(const std::u16string& name) const;  // letter case ignored
  void NewVariable();
  void DeleteSelected();
  void accept() override;

 private:
  void Selected();
  void FormulaTyped();

  CFormula& formula_;
  std::u16string folder_;
  const DialogHost& host_;
  std::function<int(CDlgFormulaNewVar&)> newVariable_;
  QListWidget* list_;
  QLineEdit* edit_;
  QPushButton* delete_;
  QLabel* note_;
  bool filling_ = false;
};

// The main window's formula command: the set-up dialog over the program's formulas; 1 after
// OK (the opener refreshes the active label), 0 after Cancel or without formulas.
int RunFormulaSetup(const DialogHost& host, QWidget* parent);

}  // namespace designer

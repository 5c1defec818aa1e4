// The second page of the connection wizard: the table or view and its columns (table
// mode), or a typed SELECT (query mode), written into the connection's settings when the
// page is committed.
#pragma once
#include <QListWidget>
#include <QWizardPage>
#include <functional>
#include <string>

#include "modules/dblink/services/DbLinkTexts.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace ui {
class CMyListCtrl;
}

namespace dblink {

class CDbLink_Wizard;

// A list box with a picture beside each entry (asked of its owner) and a right-click
// callback.
class CIconListBox : public QListWidget {
 public:
  using PictureFn = std::function<QIcon(bool selected, QListWidgetItem* item)>;
  using RightClickFn = std::function<void(int index, QListWidgetItem* item)>;
  explicit CIconListBox(QWidget* parent = nullptr);
  PictureFn drawCallback;
  RightClickFn rightClickCallback;
  // Asks the owner for every entry's picture again.
  void RefreshPictures();

 protected:
  void mousePressEvent(QMouseEvent* e) override;
};

class CDlg_DbTableColumns : public QWizardPage {
 public:
  explicit CDlg_DbTableColumns(CDbLink_Wizard& wizard);

  void Prepare();
  void OnSetActive();
  // Writes the page's choice into the settings; false when there was nothing to write.
  bool CommitPage();
  bool isComplete() const override;
  // Finish: the page is committed first.
  bool validatePage() override;

  void OnTableSelChange();
  void OnColumnSelChange();
  void OnSelectAll();
  void OnAdvancedQuery();
  void OnTableTypeChange();
  void OnSettingsAndBrowse();
  void ShowFieldProperties(int index);

  bool QueryMode() const;
  CIconListBox* TableList() const { return tables_; }
  CIconListBox* ColumnList() const { return columns_; }
  QCheckBox* SelectAllBox() const { return selectAll_; }
  QCheckBox* QueryModeBox() const { return queryMode_; }
  QPlainTextEdit* QueryEdit() const { return query_; }
  QComboBox* TableTypeChoice() const { return type_; }
  QPushButton* SettingsButton() const { return settings_; }
  ui::CMyListCtrl* PropertyList() const { return properties_; }
  QLabel* ColumnsLabel() const { return columnsLabel_; }

 private:
  void FillTableList();
  void FillFieldList();
  void UpdatePageState();
  void SelectStoredColumns(bool all);
  void StoreChosenColumns();
  QString T(dblinktext::Id number, const QString& fallback = {}) const;

  CDbLink_Wizard& wizard_;
  int chosenRow_ = -1;
  std::u16string chosenName_;
  QLabel* tableLabel_;
  CIconListBox* tables_;
  QLabel* columnsLabel_;
  QCheckBox* selectAll_;
  CIconListBox* columns_;
  QLabel* queryLabel_;
  QPlainTextEdit* query_;
  QPushButton* settings_;
  QLabel* typeLabel_;
  QComboBox* type_;
  QLabel* propertyLabel_;
  ui::CMyListCtrl* properties_;
  QCheckBox* queryMode_;
  QLabel* noTable_;
  bool complete_ = false;
  bool busy_ = false;
};

}  // namespace dblink

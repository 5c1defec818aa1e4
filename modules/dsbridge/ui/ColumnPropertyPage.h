// The column property page: each chosen column with a sample value from the source, its
// format (edited in the shared format cell editor), its alias and, when the caller enabled
// them, its custom setting. Edits live in the sheet's parallel lists.
#pragma once
#include <string>
#include <vector>

#include "modules/dsbridge/ui/DsWizard.h"

class QComboBox;
class QLineEdit;

namespace ui {
class CMyListCtrl;
class FormatCellEditor;
}  // namespace ui

namespace dsbridge {

class CUIPP_ColumnProperty : public CUIWizardPage {
 public:
  enum Column : int { kField = 0, kSample, kFormatted, kFormat, kAlias, kSetting };

  explicit CUIPP_ColumnProperty(CUIDSPropSheet& sheet);

  void OnInitDialog() override;
  void OnSetActive() override;
  bool OnWizardNext() override { return FinishEdit(); }
  bool OnWizardBack() override { return FinishEdit(); }

  ui::CMyListCtrl* List() const { return list_; }
  ui::FormatCellEditor* FormatEditor() const { return formatEditor_; }
  QLineEdit* AliasEditor() const { return aliasEdit_; }
  QComboBox* SettingEditor() const { return settingCombo_; }
  int ColumnCount() const { return columnCount_; }
  // The list as a user sees and edits it (callers need not include the list control).
  int RowCount() const;
  int ListColumnCount() const;
  QString Cell(int row, int column) const;
  bool StartEdit(int row, int column);
  void StopEdit(int accept);

 private:
  int BeginEdit(int row, int column, QString* text);
  int EndEdit(int row, int column, QString* text, int accept);
  // Ends a running edit before the page is left: false when the value was refused.
  bool FinishEdit();
  void ShowFormatted(int row, const std::u16string& format);
  void Refuse(const char* key);

  ui::CMyListCtrl* list_;
  ui::FormatCellEditor* formatEditor_;
  QLineEdit* aliasEdit_;
  QComboBox* settingCombo_ = nullptr;
  std::vector<std::u16string> samples_;
  int columnCount_ = 5;
  bool editing_ = false;
  bool refused_ = false;
};

}  // namespace dsbridge

// The columns page: the columns of the chosen tables and the ordered select list, with a
// number of decimals per chosen column (item data: the top bit marks decimals that were
// set or loaded, the low byte holds them, 255 meaning none).
#pragma once
#include <cstdint>
#include <string>

#include "modules/dsbridge/ui/DsWizard.h"

class QCheckBox;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace dsbridge {

class CUIPP_Columns : public CUIWizardPage {
 public:
  static constexpr std::uint32_t kDecimalsSet = 0x80000000u;
  static constexpr int kDecimalsRole = Qt::UserRole + 1;

  explicit CUIPP_Columns(CUIDSPropSheet& sheet);

  void OnInitDialog() override;
  void OnSetActive() override;
  bool OnWizardNext() override;
  int nextId() const override;

  // 1 when the filter page is to be shown.
  int AdvancedFiltering() const { return advancedFilter_; }

  QListWidget* Available() const { return available_; }
  QListWidget* Chosen() const { return chosen_; }
  QPushButton* MoveRight() const { return right_; }
  QPushButton* MoveLeft() const { return left_; }
  QPushButton* Up() const { return up_; }
  QPushButton* Down() const { return down_; }
  QCheckBox* AdvancedFilterBox() const { return advanced_; }
  QCheckBox* DecimalsBox() const { return decimalsBox_; }
  QLineEdit* DecimalsEdit() const { return decimalsEdit_; }

 private:
  void MoveRightSelected();
  void MoveLeft(bool currentOnly);
  void MoveUpDown(int delta);
  void AfterListChange();
  void UpdateButtons();
  void ShowDecimals();
  void DecimalsClicked();
  void DecimalsEdited();
  QListWidgetItem* SingleChosen() const;

  QListWidget* available_;
  QListWidget* chosen_;
  QPushButton* right_;
  QPushButton* left_;
  QPushButton* selectAll_;
  QPushButton* unselectAll_;
  QPushButton* selectAllTo_;
  QPushButton* unselectAllTo_;
  QPushButton* up_;
  QPushButton* down_;
  QCheckBox* advanced_;
  QCheckBox* unicode_;
  QCheckBox* decimalsBox_;
  QLineEdit* decimalsEdit_;
  std::u16string shownAlias_;
  std::u16string shownSource_;
  int advancedFilter_ = 0;
  bool updating_ = false;
};

}  // namespace dsbridge

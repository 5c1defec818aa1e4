// The tables page: the tables the source offers and those chosen, in the order chosen.
// Entries carry the table's bracketed name as item data; only those names reach the
// definition. In the alias wizard it is the first page and opens the named alias.
#pragma once
#include <string>
#include <vector>

#include "modules/dsbridge/ui/DsWizard.h"

class QListWidget;
class QPushButton;

namespace dsbridge {

class CUIPP_Tables : public CUIWizardPage {
 public:
  explicit CUIPP_Tables(CUIDSPropSheet& sheet);

  void OnInitDialog() override;
  void OnSetActive() override;
  bool OnWizardNext() override;

  // The bracketed names of the chosen tables, in list order.
  std::vector<std::u16string> ChosenTables() const;

  QListWidget* Available() const { return available_; }
  QListWidget* Chosen() const { return chosen_; }
  QPushButton* MoveRight() const { return right_; }
  QPushButton* MoveLeft() const { return left_; }

 private:
  void Move(QListWidget* from, QListWidget* to, bool currentOnly);
  void AfterMove();
  void UpdateButtons();
  void SelectAll(bool select);
  void FillAvailable();

  QListWidget* available_;
  QListWidget* chosen_;
  QPushButton* right_;
  QPushButton* left_;
  QPushButton* selectAll_;
  QPushButton* unselectAll_;
  QPushButton* selectAllTo_;
  QPushButton* unselectAllTo_;
  std::u16string shownAlias_;
  std::u16string shownSource_;
};

}  // namespace dsbridge

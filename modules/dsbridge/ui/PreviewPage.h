// The preview page: up to 100 rows of the chosen columns with the filter applied, numbered
// from 1. The row picked (or the last listed) becomes the column property page's sample.
#pragma once
#include "modules/dsbridge/ui/DsWizard.h"

class QComboBox;
class QLabel;
class QPushButton;
class QTreeWidget;

namespace dsbridge {

class CUIPP_PreView : public CUIWizardPage {
 public:
  static constexpr int kFillLimit = 100;

  explicit CUIPP_PreView(CUIDSPropSheet& sheet);

  void OnInitDialog() override;
  void OnSetActive() override;
  bool OnWizardNext() override;
  bool OnWizardBack() override;

  QTreeWidget* Rows() const { return list_; }
  QLabel* RowCount() const { return rowCount_; }
  QLabel* FilterActive() const { return filterActive_; }

 private:
  void Rebuild();
  void Fill(int start);

  QTreeWidget* list_;
  QLabel* rowCount_;
  QLabel* filterActive_;
  QPushButton* tools_[5];
  QLabel* tableCaption_;
  QComboBox* tableChoice_;
  QPushButton* paging_[4];
  QString rowCountCaption_;
};

}  // namespace dsbridge

// The table viewer of the label's database: browsing (the user searches the records and
// moves the label to one) and choosing records to print (checks, a number of labels per
// record, and a look at the labels first in the label preview). The first 600 records show
// at once; the rest fill in steps while the dialog stays responsive, and closing it stops
// the fill. Records are read only through the label's database functions.
#pragma once
#include <QDialog>
#include <QImage>

#include <functional>

#include <string>
#include <vector>

#include "designer/datadialogs/database/RecordTable.h"
#include "engine/printing/job/PrintLabel.h"

class CLabel;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace designer {

class DialogHost;

class CDlgViewDbData : public QDialog {
 public:
  static constexpr int kDialogId = 465;
  static constexpr int kSearchText = 1109, kSearch = 1110, kTableName = 1107, kList = 1104, kCount = 1105,
                       kFilteredLabel = 1111, kFiltered = 1112, kCheckAll = 1116, kUncheckAll = 1118, kPreview = 1115,
                       kMove = 1188;
  static constexpr int kFirstFill = 600;

  CDlgViewDbData(const DialogHost& host, CLabel& label, QWidget* parent = nullptr);

  // Set by the opener. Browsing: the current record on entry, the chosen one on exit.
  int recordIndex = 0;
  int selection = 0;      // 0 browsing, 1 choosing records to print
  int quantityMode = 0;   // 2 typed per record, 3 the job's quantity, else the number-of-labels column
  int jobQuantity = 1;
  std::vector<tagDBRECORD> result;
  // Runs the label preview over the chosen records; true goes on (OK), false stays.
  std::function<bool(const std::vector<tagDBRECORD>&)> preview;

  int exec() override;
  void done(int result) override;
  // Sets the dialog up for the label and fills its first rows (exec does it first).
  void Prepare();

  RecordTableModel& Model() { return model_; }
  RecordFilter& Filter() { return filter_; }
  QTableView* List() const { return list_; }
  bool Busy() const { return busy_; }
  int Total() const { return total_; }
  int RowsRead() const { return int(model_.Rows().size()); }
  // Runs a search for the text (as the Search button does).
  void Search(const QString& text);
  // Checks or clears the selected rows, else every shown row.
  void SetChecks(bool on);
  // The number of labels a row stands for.
  int LabelsOf(const RecordRow& row) const;
  void UpdateControls();
  void OnMoveToSelected();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void FillList();
  void ContinueFilling();
  bool ReadRows(int limit);
  void UpdateFilteredCount();
  void SavePlacement();
  // The search button's caption follows the search text.
  void UpdateSearchCaption();
  // The check buttons' captions follow the selection.
  void UpdateCheckCaptions();
  // The total over every shown row, and what each row adds to it.
  void RecountTotal();
  // Rows first to last of the model changed: the total changes by what they add now.
  void AdjustTotal(int first, int last);
  void ShowTotal();

  const DialogHost& host_;
  CLabel& label_;
  RecordTableModel model_;
  RecordFilter filter_;
  QTableView* list_;
  QLineEdit* searchText_;
  QPushButton* search_;
  QPushButton* move_;
  QPushButton* quit_;
  QPushButton* checkAll_;
  QPushButton* uncheckAll_;
  QCheckBox* previewBox_;
  QLabel* count_;
  QLabel* filtered_;
  QLabel* filteredLabel_;
  QLabel* tableName_;
  QLabel* tableNameLabel_;
  int noLabelsColumn_ = -1;  // among the label's columns
  int noLabelsShown_ = -1;   // among the shown columns
  std::vector<int> shownColumns_;
  int defaultQuantity_ = 1;
  int total_ = 0;
  std::vector<int> counted_;  // labels each model row adds to the total (0: unchecked or not shown)
  bool quantityColumn_ = false;
  bool moreToFill_ = false;
  bool busy_ = false;
  bool stopped_ = false;
  bool pendingSearch_ = false;
  QString pendingText_;
  bool readOk_ = false;
  bool initialised_ = false;
};

// The label preview: steps through the chosen records and draws the label for each.
class CDlgDbLabelPreview : public QDialog {
 public:
  static constexpr int kDialogId = 637, kPicture = 1213;
  CDlgDbLabelPreview(const DialogHost& host, CLabel& label, const std::vector<tagDBRECORD>& chosen,
                     QWidget* parent = nullptr);
  int Position() const { return position_; }
  void Step(int control);  // 1070 first, 1072 previous, 1071 next, 1073 last
  const QImage& Picture() const { return picture_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void ShowCurrentRecord();
  CLabel& label_;
  const std::vector<tagDBRECORD>& chosen_;
  QWidget* frame_;
  QImage picture_;
  int position_ = 0;
  bool loaded_ = false;
};

}  // namespace designer

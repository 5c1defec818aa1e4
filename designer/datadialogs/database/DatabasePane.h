// The database pane of the main window: a tree of the names the label's database server
// program offers (heading text IDS_EXTERNAL) and of the columns of the label's own database (heading
// text IDSR_CONNECTIONS), dragged onto the label as "::" + source digit + name, and the record bar
// under it that steps through the records and shows "current / count". It works on the
// label that is active at each action and keeps none of its own.
#pragma once
#include <QTreeWidget>
#include <QWidget>

#include <functional>
#include <string>

class CExternProg;
class CLabel;
class QLineEdit;
class QMimeData;
class QToolButton;

namespace designer {

// What the pane asks of the main window.
struct DatabasePaneHost {
  std::function<CLabel*()> activeLabel;   // null: no active label window
  std::function<CExternProg*()> remote;   // the external-program interface; null: none
  std::function<bool()> connectionSetup;  // the database command on the active view; false: no view
  std::function<int(int current)> showTable;  // the table viewer: the record chosen, -1 cancelled
  std::function<std::u16string(int)> text;
};

class CDlgDbRecordButtons : public QWidget {
 public:
  static constexpr int kFirst = 1070, kNext = 1071, kPrevious = 1072, kLast = 1073, kText = 1075, kTable = 1076;
  explicit CDlgDbRecordButtons(std::function<void(int)> command, std::function<std::u16string(int)> text,
                               QWidget* parent = nullptr);
  // arrange: place the controls for the width; visibility 1 show, 0 hide, -1 leave.
  void LayoutButtons(bool arrange, int visibility);
  void SetRecordText(int current, int count);
  int MeasureRecordText() const;
  int CurrentIndex() const { return currentIndex_; }
  int ShownCount() const { return shownCount_; }
  int TextWidth() const { return textWidth_; }
  QToolButton* Button(int id) const;
  QLineEdit* RecordText() const { return text_; }
  void RefreshTexts(const std::function<std::u16string(int)>& text);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  QToolButton* buttons_[5] = {};
  QLineEdit* text_;
  int currentIndex_ = 0;
  int shownCount_ = -1;
  int textWidth_ = 0;
};

class CDatabaseView : public QWidget {
 public:
  static constexpr int kTree = 1019;
  static constexpr int kGotoRecord = 9770;

  explicit CDatabaseView(DatabasePaneHost host, QWidget* parent = nullptr);

  void ResetTree(bool keepEmpty);
  // 0: the names of the database server program; 1: the columns of the label's database.
  int FillTree(int source);
  void UpdateRecordText();
  void OnFirstRecord() { Move(CDlgDbRecordButtons::kFirst); }
  void OnNextRecord() { Move(CDlgDbRecordButtons::kNext); }
  void OnPreviousRecord() { Move(CDlgDbRecordButtons::kPrevious); }
  void OnLastRecord() { Move(CDlgDbRecordButtons::kLast); }
  void OnGotoRecord() { Move(kGotoRecord); }
  // The command of a record button or of the main window.
  void Command(int id);

  // The drag payload of a name in the tree ("::", the source digit, the name); null for a
  // heading.
  QMimeData* DragData(QTreeWidgetItem* item) const;
  QTreeWidget* Tree() const;
  CDlgDbRecordButtons* RecordBar() const { return bar_; }
  QTreeWidgetItem* ServerHeading() const { return serverFields_ > 0 ? first_ : nullptr; }
  QTreeWidgetItem* DatabaseHeading() const;
  bool RecordBarShown() const { return barShown_; }
  int recordToGo = 0;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  class FieldTree;
  void Move(int command);
  void EnsureSourcesOpen(CLabel& label, CExternProg* remote);
  void AdjustLayout();
  void DoubleClicked(QTreeWidgetItem* item);

  DatabasePaneHost host_;
  FieldTree* tree_;
  CDlgDbRecordButtons* bar_;
  bool barShown_ = false;
  QTreeWidgetItem* first_ = nullptr;
  int dbColumns_ = 0;
  int serverFields_ = 0;
};

// Whether the label's own database is open: conversation 2 of the remote link, else the
// label's record set.
bool LabelDatabaseOpen(CLabel& label, CExternProg* remote);

}  // namespace designer

/*
 * Shows the names a label can take from its databases and steps through the records. FillTree
 * builds one tree branch per source, and the record bar sends its button ids to Command, which
 * ends in Move; Move reads the record, redraws the label and updates the bar. The tree's shape is
 * kept in first_ and serverFields_, from which DatabaseHeading finds its item, while dbColumns_
 * decides whether the bar is shown. ResetTree clears these together with the items and has to run
 * before a fresh fill.
 */
#include "designer/datadialogs/database/DatabasePane.h"

#include <QApplication>
#include <QDrag>
#include <QHeaderView>
#include <QLineEdit>
#include <QMimeData>
#include <QResizeEvent>
#include <QToolButton>

#include "designer/datadialogs/database/InternalDB.h"
#include "engine/core/language/EngineTextIds.h"
#include "engine/label/model/Label.h"
#include "engine/remote/DbConversations.h"
#include "engine/remote/ExternProg.h"
#include "ui/sheet/ControlIds.h"

namespace designer {
namespace {

// FillTree adds one to this for the terminating zero of the name buffer.
constexpr int kDatabasePaneNameChars = 200;
constexpr int kButtonWidth = 26, kButtonHeight = 24;

struct ButtonRow {
  int id;
  int tip;
  const char* label;
};
// The order counts: LayoutButtons places by index, the first two left of the record text and the
// last three right of it.
constexpr ButtonRow kButtons[] = {{CDlgDbRecordButtons::kFirst, engtext::IDSR_FIRSTRECORD, "|<"},
                                  {CDlgDbRecordButtons::kPrevious, engtext::IDSR_PREVRECORD, "<"},
                                  {CDlgDbRecordButtons::kNext, engtext::IDSR_NEXTRECORD, ">"},
                                  {CDlgDbRecordButtons::kLast, engtext::IDSR_LASTRECORD, ">|"},
                                  {CDlgDbRecordButtons::kTable, engtext::IDSR_SEARCHRECORDS, "..."}};

// the guard of the fill against its own re-entry through the messages it causes
int fillNesting = 0;

}  // namespace

// With a remote link only conversation 2 counts; the label's own record set is not asked, even
// when that conversation is closed.
bool LabelDatabaseOpen(CLabel& label, CExternProg* remote) {
  return remote ? remote->IsOpenDBconnection(2) != 0 : label.Db_OkConnected() != 0;
}

// ---- the record bar ----

CDlgDbRecordButtons::CDlgDbRecordButtons(std::function<void(int)> command, std::function<std::u16string(int)> text,
                                         QWidget* parent)
    : QWidget(parent) {
  ui::Named(this, 395);
  for (int i = 0; i < 5; ++i) {
    auto* b = ui::Named(new QToolButton(this), kButtons[i].id);
    b->setText(kButtons[i].label);
    b->resize(kButtonWidth, kButtonHeight);
    const int id = kButtons[i].id;
    connect(b, &QToolButton::clicked, this, [command, id] { command(id); });
    buttons_[i] = b;
  }
  text_ = ui::Named(new QLineEdit(this), kText);
  text_->setReadOnly(true);
  text_->setAlignment(Qt::AlignCenter);
  text_->setFrame(false);
  text_->setStyleSheet("QLineEdit { background: transparent; color: rgb(0, 128, 0); }");
  // The text starts 5 below the top and is as high as a button, so 5 + 24 = 29. AdjustLayout takes
  // this minimum as the height of the bar.
  setMinimumHeight(kButtonHeight + 5);
  RefreshTexts(text);
  LayoutButtons(false, 0);
  // No count is known yet (shownCount_ is -1), so this measures "0 / 0"; SetRecordText measures
  // again when a count arrives.
  textWidth_ = MeasureRecordText();
}

void CDlgDbRecordButtons::RefreshTexts(const std::function<std::u16string(int)>& text) {
  if (!text) return;
  for (int i = 0; i < 5; ++i) buttons_[i]->setToolTip(QString::fromStdU16String(text(kButtons[i].tip)));
}

// Null for an id that is not a button, such as kText.
QToolButton* CDlgDbRecordButtons::Button(int id) const {
  for (QToolButton* b : buttons_)
    if (b->objectName() == ui::ControlName(id)) return b;
  return nullptr;
}

int CDlgDbRecordButtons::MeasureRecordText() const {
  // the widest text for that count: the count on both sides
  const QString count = QString::number(std::max(0, shownCount_));
  return text_->fontMetrics().horizontalAdvance(count + " / " + count);
}

void CDlgDbRecordButtons::LayoutButtons(bool arrange, int visibility) {
  // A negative visibility leaves each control as it is, and 0 hides it even where the layout has
  // room.
  auto show = [visibility](QWidget* w, bool on) {
    if (visibility >= 0) w->setVisible(on && visibility != 0);
  };
  // Without arranging, only the visibility changes and the positions stay.
  if (!arrange) {
    for (QToolButton* b : buttons_) show(b, true);
    show(text_, true);
    return;
  }
  const int w = buttons_[0]->width(), h = buttons_[0]->height(), c = width(), t = textWidth_;
  // The 21 is seven gaps of 3 around five buttons and the text. With buttons 26 wide and a text of
  // 60, the full bar needs 60 + 130 + 21 = 211. At a width of 300 the buttons stand at 3, 32, 213,
  // 242 and 271, and the text runs from 61 to 210.
  if (t + 5 * w + 21 <= c) {
    const int x[5] = {3, w + 6, c - 3 * w - 9, c - 2 * w - 6, c - w - 3};
    for (int i = 0; i < 5; ++i) {
      buttons_[i]->move(x[i], 0);
      show(buttons_[i], true);
    }
    text_->setGeometry(2 * w + 9, 5, c - 5 * w - 21, h);
    show(text_, true);
    return;
  }
  // Too narrow for everything: the buttons go first and the text takes the whole width, until it
  // does not fit either. In the example above that is the text alone from 60 to 210, and nothing
  // below 60.
  for (QToolButton* b : buttons_) show(b, false);
  if (c >= t) {
    text_->setGeometry(0, 5, c, h);
    show(text_, true);
  } else {
    show(text_, false);
  }
}

// The current record comes in counted from 1 and is kept counted from 0. Zero or less blanks the
// text and leaves the index negative.
void CDlgDbRecordButtons::SetRecordText(int current, int count) {
  text_->setText(current > 0 ? QString("%1 / %2").arg(current).arg(count) : QString());
  currentIndex_ = current - 1;
  // The measured width depends on the count alone, so stepping through records needs no new
  // layout.
  if (count != shownCount_) {
    shownCount_ = count;
    textWidth_ = MeasureRecordText();
    LayoutButtons(true, 1);
  }
}

void CDlgDbRecordButtons::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  LayoutButtons(true, 1);
}

// ---- the tree ----

class CDatabaseView::FieldTree : public QTreeWidget {
 public:
  FieldTree(CDatabaseView& pane, QWidget* parent) : QTreeWidget(parent), pane_(pane) {}

 protected:
  // Replaces Qt's own drag so that the drop receives the pane's text payload. Headings give no
  // data and cannot be dragged. The QDrag takes ownership of the data, and Qt disposes of the
  // QDrag.
  void startDrag(Qt::DropActions) override {
    QTreeWidgetItem* item = currentItem();
    QMimeData* data = item ? pane_.DragData(item) : nullptr;
    if (!data) return;
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    drag->exec(Qt::CopyAction);
  }

 private:
  CDatabaseView& pane_;
};

CDatabaseView::CDatabaseView(DatabasePaneHost host, QWidget* parent) : QWidget(parent), host_(std::move(host)) {
  ui::Named(this, 133);
  tree_ = ui::Named(new FieldTree(*this, this), kTree);
  tree_->setHeaderHidden(true);
  tree_->setIndentation(12);
  tree_->setDragEnabled(true);
  tree_->setDragDropMode(QAbstractItemView::DragOnly);
  tree_->setSelectionMode(QAbstractItemView::SingleSelection);
  connect(tree_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) { DoubleClicked(item); });
  // Uses host_.text, because the parameter host has already been moved from.
  bar_ = new CDlgDbRecordButtons([this](int id) { Command(id); }, host_.text, this);
  bar_->hide();
  AdjustLayout();
}

QTreeWidget* CDatabaseView::Tree() const { return tree_; }

// A server heading is inserted at the front and takes over first_, so the database heading is then
// the item after it; without server names first_ is the database heading itself. Null when the
// tree was reset without a heading.
QTreeWidgetItem* CDatabaseView::DatabaseHeading() const {
  if (!first_) return nullptr;
  if (serverFields_ <= 0) return first_;
  const int at = tree_->indexOfTopLevelItem(first_);
  return tree_->topLevelItem(at + 1);
}

void CDatabaseView::AdjustLayout() {
  const QRect r = rect();
  if (bar_ && barShown_) {
    const int barHeight = bar_->minimumHeight();
    bar_->show();
    // With a height of 200 and a bar of 29 the tree gets 169 and the bar starts at 171. A pane
    // lower than the bar gives the tree no height instead of a negative one.
    const int treeHeight = std::max(0, r.height() - barHeight - 2);
    tree_->setGeometry(r.left() + 1, r.top(), r.width() - 2, treeHeight);
    bar_->setGeometry(r.left() + 1, r.top() + treeHeight + 2, r.width() - 2, barHeight);
  } else {
    if (bar_) bar_->hide();
    tree_->setGeometry(r);
  }
}

void CDatabaseView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  AdjustLayout();
  update();
}

void CDatabaseView::ResetTree(bool keepEmpty) {
  bar_->LayoutButtons(false, 0);
  tree_->clear();
  // The clear has deleted the item this pointed to, so it must not outlive that call.
  first_ = nullptr;
  dbColumns_ = 0;
  serverFields_ = 0;
  // With keepEmpty there is no connections heading, and a later FillTree(1) then has nowhere to
  // put the columns.
  if (!keepEmpty) {
    first_ = new QTreeWidgetItem(tree_, {QString::fromStdU16String(host_.text ? host_.text(engtext::IDSR_CONNECTIONS)
                                                                              : std::u16string())});
  }
  barShown_ = false;
  AdjustLayout();
}

int CDatabaseView::FillTree(int source) {
  if (fillNesting > 0) return 1;
  // Every way out below this must reach the decrement at the end, or all later fills would be
  // refused. The counter is shared by all panes.
  ++fillNesting;
  barShown_ = false;
  CLabel* label = host_.activeLabel ? host_.activeLabel() : nullptr;
  CExternProg* remote = host_.remote ? host_.remote() : nullptr;
  if (source == 1) {
    QTreeWidgetItem* parent = DatabaseHeading();
    dbColumns_ = label ? label->Db_GetNoFields() : 0;
    if (dbColumns_ > 0 && parent) {
      char16_t name[kDatabasePaneNameChars + 1] = {};
      int index = 0;
      // Stops at the field count or when the label has no further name, whichever comes first.
      for (int n = 0; n < dbColumns_ && label->Db_EnumDbFields(&index, name); ++n) {
        new QTreeWidgetItem(parent, {QString::fromStdU16String(name)});
        barShown_ = true;
      }
      parent->setExpanded(true);
    }
    UpdateRecordText();
  } else if (remote) {
    serverFields_ = 0;
    remote->ConnectToActiveLabel();
    CDbConversations& talk = remote->Conversations();
    if (!remote->IsOpenDBconnection(1)) talk.localOpenDBconnection(1);
    QTreeWidgetItem* heading = nullptr;
    // Asked again because the attempt to open may have failed; the branch is then left out.
    if (remote->IsOpenDBconnection(1)) {
      // The first request is made once and the second repeated until it fails, or gives an empty
      // or already listed name. Answers A, then B, C and an empty name give three entries. If the
      // first request yields nothing, the second is not tried.
      for (const char16_t* request : {u"__1Name", u"__2Name"}) {
        for (;;) {
          std::u16string name;
          if (talk.RequestDataFromDBserverEx(1, request, name, 100, 1) < 0 || name.empty()) break;
          // a server that keeps answering the same name would never end the list
          bool listed = false;
          for (int i = 0; heading && i < heading->childCount(); ++i)
            listed = listed || heading->child(i)->text(0).toStdU16String() == name;
          if (listed) break;
          // Made only with the first name, so a server offering none leaves no empty heading and
          // first_ stays with the database heading.
          if (!heading) {
            heading = new QTreeWidgetItem({QString::fromStdU16String(host_.text ? host_.text(engtext::IDS_EXTERNAL)
                                                                                : std::u16string())});
            tree_->insertTopLevelItem(0, heading);
            first_ = heading;
          }
          new QTreeWidgetItem(heading, {QString::fromStdU16String(name)});
          ++serverFields_;
          if (std::u16string(request) == u"__1Name") break;
        }
        if (!heading) break;
      }
      if (heading) heading->setExpanded(true);
    }
  }
  AdjustLayout();
  // Filling the server names cleared barShown_ above, so it is restored here if columns are
  // already listed. The bar gets its geometry before LayoutButtons, which works from its width and
  // shows the buttons that ResetTree hid.
  if (barShown_ || (source == 0 && dbColumns_ > 0)) {
    barShown_ = dbColumns_ > 0;
    AdjustLayout();
    if (barShown_) bar_->LayoutButtons(true, 1);
  }
  --fillNesting;
  return 1;
}

// The digit is 1 for a column of the label's database and 0 for a server name, so a column City
// becomes "::1City". The caller owns the result.
QMimeData* CDatabaseView::DragData(QTreeWidgetItem* item) const {
  QTreeWidgetItem* parent = item ? item->parent() : nullptr;
  if (!parent) return nullptr;
  const QString digit = parent == DatabaseHeading() ? "1" : "0";
  auto* data = new QMimeData;
  data->setText("::" + digit + item->text(0));
  return data;
}

// Only the database heading opens the set-up; a beep tells that none could be run.
void CDatabaseView::DoubleClicked(QTreeWidgetItem* item) {
  if (!item || item != DatabaseHeading()) return;
  if (!host_.connectionSetup || !host_.connectionSetup()) QApplication::beep();
}

// Reopens only sources that the tree lists names for. Each is tested again after
// ConnectToActiveLabel, so it is opened here only if that call did not already do so.
void CDatabaseView::EnsureSourcesOpen(CLabel& label, CExternProg* remote) {
  if (!remote) return;
  if (!remote->IsOpenDBconnection(1) && serverFields_ > 0) {
    remote->ConnectToActiveLabel();
    if (!remote->IsOpenDBconnection(1)) remote->Conversations().localOpenDBconnection(1);
  }
  if (!remote->IsOpenDBconnection(2) && dbColumns_ > 0) {
    remote->ConnectToActiveLabel();
    if (!remote->IsOpenDBconnection(2)) remote->OpenLabelConnection(label);
  }
}

void CDatabaseView::Command(int id) {
  if (id == CDlgDbRecordButtons::kTable) {
    if (!host_.showTable) return;
    const int chosen = host_.showTable(bar_->CurrentIndex());
    // A cancelled viewer returns to the record the bar shows: at index 4, a result of -1 makes
    // this 4. It must be set before Move, which reads it.
    recordToGo = chosen >= 0 ? chosen : bar_->CurrentIndex();
    Move(kGotoRecord);
    return;
  }
  Move(id);
}

// The server program is sent only the first and next commands; previous, last and go-to move the
// label's own database alone. An unknown command moves nothing but still refreshes.
void CDatabaseView::Move(int command) {
  CLabel* label = host_.activeLabel ? host_.activeLabel() : nullptr;
  if (!label) return;
  CExternProg* remote = host_.remote ? host_.remote() : nullptr;
  EnsureSourcesOpen(*label, remote);
  // Tested after EnsureSourcesOpen, so a source just reopened takes part in this move.
  const bool server = remote && remote->IsOpenDBconnection(1);
  const bool own = LabelDatabaseOpen(*label, remote);
  // Qt stacks override cursors, so the same flag must guard both the setting and the restoring.
  const bool wait = command != CDlgDbRecordButtons::kFirst && command != CDlgDbRecordButtons::kNext;
  if (wait) QApplication::setOverrideCursor(Qt::WaitCursor);
  switch (command) {
    case CDlgDbRecordButtons::kFirst:
      if (server) remote->Conversations().SendCommandToDBserver(1, "GOTO TOP");
      if (own) label->Db_ReadFirstRecord();
      break;
    case CDlgDbRecordButtons::kNext:
      if (server) remote->Conversations().SendCommandToDBserver(1, "SKIP");
      if (own) label->Db_ReadNextRecord();
      break;
    case CDlgDbRecordButtons::kPrevious:
      if (own) label->Db_ReadPreviousRecord();
      break;
    case CDlgDbRecordButtons::kLast:
      if (own) label->Db_ReadLastRecord();
      break;
    case kGotoRecord:
      if (own) label->Db_ReadGivenRecord(recordToGo);
      break;
    default:
      break;
  }
  RefreshLabelForRecord(*label);
  if (wait) QApplication::restoreOverrideCursor();
  UpdateRecordText();
}

// The label counts records from 0 and the bar from 1: record 0 of 12 shows "1 / 12". A closed
// database shows "1 / 0", which keeps the bar's index at 0. Without a label the old text stays.
void CDatabaseView::UpdateRecordText() {
  CLabel* label = host_.activeLabel ? host_.activeLabel() : nullptr;
  if (!label) return;
  CExternProg* remote = host_.remote ? host_.remote() : nullptr;
  if (LabelDatabaseOpen(*label, remote))
    bar_->SetRecordText(label->Db_GetCurRecord() + 1, label->Db_GetNoRecords());
  else
    bar_->SetRecordText(1, 0);
}

}  // namespace designer

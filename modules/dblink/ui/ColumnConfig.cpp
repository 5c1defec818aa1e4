/*
 * Keeps an editable grid in step with the connection's column list: row i of the list stands for
 * settings_.columns[i], and row numbers are used directly as indexes. The constructor first finds
 * out whether the fields come from several tables, then sets up columns and editors and fills the
 * rows; ShowSampleValues adds the sample texts later. A cell edit runs through OnStartCellEdit and
 * OnEndCellEdit, which share the editing_ flag, and the second one writes the result to the
 * settings. A move goes from OnMove to MoveRow, which reorders list, settings and stored samples
 * together. Format, alias and order changes then reach the owner through its callbacks.
 */
#include "modules/dblink/ui/ColumnConfig.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "engine/core/dbtext/ColumnFormat.h"
#include "modules/dblink/services/DbLinkTexts.h"
#include "modules/dblink/settings/ConnectionSettings.h"
#include "modules/dblink/ui/DbDialog.h"
#include "modules/dblink/ui/FormatConvert.h"
#include "ui/format/FormatCellEditor.h"
#include "ui/list/MyListCtrl.h"
#include "ui/QtText.h"

namespace dblink {

namespace {

COLORREF Ref(const QColor& c) { return RGB(c.red(), c.green(), c.blue()); }

using ui::Q;

void ShowErrorBox(DbConSession& session, QWidget* parent, dblinktext::Id textNumber) {
  QMessageBox box(QMessageBox::Critical, SessionText(session, dblinktext::IDS_ERROR, QStringLiteral("Error")),
                  SessionText(session, textNumber), QMessageBox::Ok, parent);
  box.exec();
}

// Column 2 from column 1 and the format: the value itself without format, formatted for a
// number or text format, empty for any other.
QString Formatted(const QString& sample, const std::u16string& format) {
  if (format.empty()) return sample;
  if (format[0] == u'N' || format[0] == u'T')
    return Q(ovn::dbtext::ApplyColumnFormat(sample.toStdU16String(), format));
  return {};
}

}  // namespace

ColumnConfig::ColumnConfig(DbConSession& session, ConnectionSettings& settings, std::vector<FieldTable> fields,
                           QWidget* parent)
    : QWidget(parent), session_(session), settings_(settings), fields_(std::move(fields)) {
  hint_ = new QLabel(
      SessionText(session, dblinktext::IDS_CLICKINFO, QStringLiteral("Click with the mouse in a cell to change it")),
      this);
  QPalette hp = hint_->palette();
  hp.setColor(QPalette::WindowText, QColor(0, 128, 0));
  hint_->setPalette(hp);
  list_ = new ui::CMyListCtrl(this);
  // Row numbers index settings_.columns directly, so the rows may change their order only through
  // MoveRow; a sort of the list alone would make edits hit the wrong definition.
  list_->noSortByClick = true;
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  // Arrows and tips share one order, and the index i goes on to OnMove as which. UpdateMoveButtons
  // relies on the same order, so the three must be changed together.
  const char* arrows[4] = {"\u2912", "\u2191", "\u2193", "\u2913"};
  const dblinktext::Id tips[4] = {dblinktext::IDS_MOVETOTOP, dblinktext::IDS_MOVEUP, dblinktext::IDS_MOVEDOWN,
                                  dblinktext::IDS_MOVETOBOTTOM};
  auto* buttons = new QVBoxLayout;
  for (int i = 0; i < 4; ++i) {
    move_[i] = new QPushButton(QString::fromUtf8(arrows[i]), this);
    move_[i]->setToolTip(SessionText(session, tips[i]));
    move_[i]->setFixedWidth(32);
    buttons->addWidget(move_[i]);
    QObject::connect(move_[i], &QPushButton::clicked, this, [this, i] { OnMove(i); });
  }
  buttons->addStretch();
  auto* layout = new QGridLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(hint_, 0, 0, Qt::AlignRight);
  layout->addWidget(list_, 1, 0);
  layout->addLayout(buttons, 1, 1);

  // Columns from more than one table show their table with their name.
  std::u16string first;
  // Fields without a table are skipped, and names are compared with the first one found without
  // regard to case: "Orders", "" and "ORDERS" count as one table. This must be settled before the
  // header text below and before FillColumnList, as both read severalTables_.
  for (const FieldTable& f : fields_) {
    if (f.table.empty()) continue;
    if (first.empty())
      first = f.table;
    else if (QString::compare(Q(first), Q(f.table), Qt::CaseInsensitive) != 0)
      severalTables_ = true;
  }
  QString nameHeader = SessionText(session, dblinktext::IDS_DBFIELD, QStringLiteral("[Table].[Column]"));
  // With a single table only the column part of the header is kept. For "[Table].[Column]" the
  // separator is found at 6 and the closing bracket at 15, so mid(9, 6) gives "Column". Without a
  // closing bracket the rest of the text is taken, and without a separator the header stays whole.
  if (!severalTables_) {
    const int at = nameHeader.indexOf(QStringLiteral("].["));
    if (at >= 0) {
      const int end = nameHeader.indexOf(u']', at + 3);
      nameHeader = nameHeader.mid(at + 3, end < 0 ? -1 : end - at - 3);
    }
  }
  list_->InsertColumn(kName, nameHeader, Qt::AlignLeft, 200);
  list_->InsertColumn(kSample, SessionText(session, dblinktext::IDS_SAMPLE), Qt::AlignLeft, 150);
  list_->InsertColumn(kFormatted, SessionText(session, dblinktext::IDS_FORMATTEDDATA), Qt::AlignLeft, 150);
  list_->InsertColumn(kFormat, SessionText(session, dblinktext::IDS_FORMAT), Qt::AlignLeft, 90);
  list_->InsertColumn(kAlias, SessionText(session, dblinktext::IDS_ALIASNAME), Qt::AlignLeft, 90);

  // The editors are created once as hidden children and shared by all rows; OnStartCellEdit loads
  // them with the value of the cell at hand.
  formatEditor_ = new ui::FormatCellEditor(FormatTextsOf(session), this);
  formatEditor_->hide();
  aliasEdit_ = new QLineEdit(this);
  aliasEdit_->hide();
  // One pair of handlers serves every editable column. They drop the arguments that are not needed
  // here, and the column number tells the member functions which editor is meant.
  auto begin = [this](QWidget** editor, int row, int column, QString* text, std::intptr_t, ui::EditGrid*, int) {
    return OnStartCellEdit(editor, row, column, text);
  };
  auto end = [this](QWidget** editor, int row, int column, QString* text, std::intptr_t, ui::EditGrid*, int accept) {
    return OnEndCellEdit(editor, row, column, text, accept);
  };
  list_->SetValueColumnEditHandlers(kFormat, begin, end, formatEditor_);
  list_->SetValueColumnEditHandlers(kAlias, begin, end, aliasEdit_);
  // Without custom settings in the session the column does not exist and customCombo_ stays null.
  // The other methods test that pointer before they touch kCustom.
  if (!SessionCustomSettings(session).empty()) {
    list_->InsertColumn(kCustom, SessionText(session, dblinktext::IDS_OTHERPROPERTIES), Qt::AlignLeft, 130);
    customCombo_ = new QComboBox(this);
    // Entry 0 is the empty choice, meaning no custom setting; OnStartCellEdit falls back to it
    // when the cell text matches no entry.
    customCombo_->addItem(QString());
    for (const CustomColumnSetting& c : SessionCustomSettings(session)) customCombo_->addItem(Q(c.display));
    customCombo_->hide();
    list_->SetValueColumnEditHandlers(kCustom, begin, end, customCombo_);
  }
  // Columns up to kFormatted cannot be edited and get the tooltip colours, the editable ones after
  // them the normal text colours. A selected row looks the same in both groups. The palette is
  // read at each call, so a changed palette is picked up.
  list_->SetColorCallback(
      [this](std::intptr_t, int, int subItem, int selected, COLORREF* text, COLORREF* background) {
        const QPalette p = palette();
        if (selected) {
          *text = Ref(p.color(QPalette::HighlightedText));
          *background = Ref(p.color(QPalette::Highlight));
        } else if (subItem <= kFormatted) {
          *text = Ref(p.color(QPalette::ToolTipText));
          *background = Ref(p.color(QPalette::ToolTipBase));
        } else {
          *text = Ref(p.color(QPalette::Text));
          *background = Ref(p.color(QPalette::Base));
        }
      },
      0);
  QObject::connect(list_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                   [this] { UpdateMoveButtons(); });
  FillColumnList();
  LayoutHint();
  UpdateMoveButtons();
}

bool ColumnConfig::QueryMode() const { return !settings_.SelectQuery.empty(); }

// The first field with this name decides, compared without regard to case. The result is empty
// when no field matches or the matching field has no table, and FillColumnList then shows the bare
// column name.
std::u16string ColumnConfig::TableOfColumn(const std::u16string& column) const {
  for (const FieldTable& f : fields_)
    if (QString::compare(Q(f.column), Q(column), Qt::CaseInsensitive) == 0) return f.table;
  return {};
}

// Rebuilds all rows from the settings. Each row is appended at the end, which makes row i match
// settings_.columns[i]. The two sample columns are not filled here, so ShowSampleValues has to be
// called again after a refill.
void ColumnConfig::FillColumnList() {
  list_->DeleteAllItems();
  for (const auto& def : settings_.columns) {
    QString name = Q(def->Name);
    const std::u16string table = TableOfColumn(def->Name);
    if (severalTables_ && !table.empty()) name = QStringLiteral("[%1].[%2]").arg(Q(table), Q(def->Name));
    const int row = list_->InsertItem(list_->GetItemCount(), name);
    list_->SetItemText(row, kAlias, Q(def->Alias));
    if (customCombo_) {
      // The settings store the key while the cell shows the display text. A key that no longer
      // belongs to any custom setting leaves the cell empty, but the stored key is not changed by
      // that.
      QString shown;
      for (const CustomColumnSetting& c : SessionCustomSettings(session_))
        if (QString::compare(Q(c.key), Q(def->Custom), Qt::CaseInsensitive) == 0) shown = Q(c.display);
      list_->SetItemText(row, kCustom, shown);
    }
    // The cell shows only the kind of the format; the full format stays in the definition, which
    // is why an edit starts from def.Format and not just from the cell text.
    list_->SetItemText(row, kFormat, Q(FormatKindName(session_, def->Format)));
  }
}

// Values belong to rows by position. Surplus values are ignored, and rows beyond the last value
// keep their texts.
void ColumnConfig::ShowSampleValues(const std::vector<std::u16string>& values) {
  sampleValues_ = values;
  for (std::size_t i = 0; i < values.size() && int(i) < list_->GetItemCount(); ++i) {
    // The value is cut to kSampleLength characters before it is formatted, so the formatted column
    // works on the same shortened text that the sample column shows.
    const QString cut = Q(values[i]).left(kSampleLength);
    list_->SetItemText(int(i), kSample, cut);
    const std::u16string& format = i < settings_.columns.size() ? settings_.columns[i]->Format : std::u16string();
    list_->SetItemText(int(i), kFormatted, Q(ovn::dbtext::ApplyColumnFormat(cut.toStdU16String(), format)));
  }
  LayoutHint();
}

void ColumnConfig::LayoutHint() { list_->AutoSizeColumns(3); }

int ColumnConfig::OnStartCellEdit(QWidget** editor, int row, int column, QString* text) {
  // Only one cell may be edited at a time, and the row must have a definition behind it. A refused
  // start leaves editing_ as it was, so an edit that is already running can still end normally.
  if (editing_ || row < 0 || std::size_t(row) >= settings_.columns.size()) {
    QApplication::beep();
    return 0;
  }
  const Cls_ColumnDef& def = *settings_.columns[std::size_t(row)];
  if (column == kFormat) {
    formatEditor_->Begin(FormatToRecord(def.Format), *text, list_);
  } else if (column == kAlias) {
    aliasEdit_->setText(*text);
    aliasEdit_->selectAll();
  } else if (column == kCustom && customCombo_) {
    const int entry = customCombo_->findText(*text, Qt::MatchExactly);
    customCombo_->setCurrentIndex(entry < 0 ? 0 : entry);
  }
  (void)editor;
  editing_ = true;
  return 1;
}

int ColumnConfig::OnEndCellEdit(QWidget**, int row, int column, QString* text, int accept) {
  if (!editing_) {
    QApplication::beep();
    return 0;
  }
  // This test has to come before editing_ is cleared: the edit is still running, and the next end
  // call must get past the check above.
  if (column == kFormat && formatEditor_->Busy()) {
    // The popup is open: the edit goes on.
    QApplication::beep();
    return ui::kEditKeepOpen;
  }
  // Cleared before the accept test, so that a cancelled edit also makes way for the next one.
  editing_ = false;
  if (!accept || row < 0 || std::size_t(row) >= settings_.columns.size()) return 0;
  Cls_ColumnDef& def = *settings_.columns[std::size_t(row)];
  if (column == kFormat) {
    *text = formatEditor_->KindName();
    def.Format = RecordToFormat(formatEditor_->Record());
    list_->SetItemText(row, kFormatted, Formatted(list_->GetItemText(row, kSample), def.Format));
    // The owner is called from the event loop, after this handler has returned, because its
    // refresh should not run in the middle of ending the edit. With this as context the call is
    // dropped if the widget is destroyed first.
    QTimer::singleShot(0, this, [this] {
      if (onUpdateDisplay) onUpdateDisplay();
    });
  } else if (column == kAlias) {
    QString alias = aliasEdit_->text();
    // An alias already used in another row is reported and gets an underscore: a second "Total" is
    // stored as "Total_". The edit is still accepted, with the changed text in both cell and
    // settings.
    if (IsValueInOtherRow(row, kAlias, alias)) {
      ShowErrorBox(session_, this, dblinktext::IDS_ALIASALREADYEXISTS);
      alias += u'_';
    }
    *text = alias;
    def.Alias = alias.toStdU16String();
    QTimer::singleShot(0, this, [this, row, alias] {
      if (onChangeColumnName) onChangeColumnName(row, alias);
    });
  } else if (column == kCustom && customCombo_) {
    QString chosen = customCombo_->currentIndex() < 0 ? QString() : customCombo_->currentText();
    // A setting allowed for one column only is refused if another row shows it. The choice then
    // becomes empty, so this row ends up without a custom setting, and its former one is not
    // restored.
    for (const CustomColumnSetting& c : SessionCustomSettings(session_)) {
      if (c.oneColumnOnly && QString::compare(Q(c.display), chosen, Qt::CaseInsensitive) == 0 &&
          IsValueInOtherRow(row, kCustom, chosen)) {
        ShowErrorBox(session_, this, dblinktext::IDS_OPTIONALREADYDEFINED);
        chosen.clear();
        break;
      }
    }
    *text = chosen;
    // The display text is translated back to its key, the reverse of the lookup in FillColumnList.
    // An empty choice leaves the key cleared.
    def.Custom.clear();
    if (!chosen.isEmpty())
      for (const CustomColumnSetting& c : SessionCustomSettings(session_))
        if (QString::compare(Q(c.display), chosen, Qt::CaseInsensitive) == 0) def.Custom = c.key;
  }
  return 1;
}

// Compares the texts shown in the list, not the settings. Empty values never count as duplicates,
// so many rows can go without an alias or custom setting.
bool ColumnConfig::IsValueInOtherRow(int row, int column, const QString& value) const {
  if (value.isEmpty()) return false;
  for (int r = 0; r < list_->GetItemCount(); ++r)
    if (r != row && QString::compare(list_->GetItemText(r, column), value, Qt::CaseInsensitive) == 0) return true;
  return false;
}

void ColumnConfig::UpdateMoveButtons() {
  if (QueryMode()) {
    for (QPushButton* b : move_) b->hide();
    return;
  }
  const QModelIndexList rows = list_->selectionModel() ? list_->selectionModel()->selectedRows() : QModelIndexList();
  // Without a selection row is -1, which disables all four buttons. In a list of three, row 0 can
  // only go down and row 2 only up; a single row cannot move at all.
  const int row = rows.isEmpty() ? -1 : rows.first().row();
  const int last = list_->GetItemCount() - 1;
  move_[0]->setEnabled(row > 0);
  move_[1]->setEnabled(row > 0);
  move_[2]->setEnabled(row >= 0 && row < last);
  move_[3]->setEnabled(row >= 0 && row < last);
}

void ColumnConfig::OnMove(int which) {
  const QModelIndexList rows = list_->selectionModel()->selectedRows();
  const int row = rows.isEmpty() ? -1 : rows.first().row();
  const int last = list_->GetItemCount() - 1;
  if (row < 0 || ((which == 0 || which == 1) && row == 0) || ((which == 2 || which == 3) && row == last)) {
    QApplication::beep();
    return;
  }
  // For row 2 of five rows the four targets are 0, 1, 3 and 4. The test above has already ruled
  // out a target outside the list.
  const int to = which == 0 ? 0 : which == 1 ? row - 1 : which == 2 ? row + 1 : last;
  MoveRow(row, to);
  if (onUpdateDisplay) onUpdateDisplay();
}

// Both positions must be valid indexes of settings_.columns; they are not checked here. The target
// is the final position, counted after the removal: moving row 1 to 3 in A, B, C, D first leaves
// A, C, D and then gives A, C, D, B. The owner is not told here; OnMove does that.
void ColumnConfig::MoveRow(int row, int to) {
  const int columns = list_->GetColumnCount();
  std::vector<QString> texts;
  // All texts and the item value are saved first, since deleting the row loses them.
  for (int c = 0; c < columns; ++c) texts.push_back(list_->GetItemText(row, c));
  const std::intptr_t value = list_->GetItemValue(row);
  list_->DeleteItem(row);
  const int at = list_->InsertItem(to, texts[0]);
  for (int c = 1; c < columns; ++c) list_->SetItemText(at, c, texts[std::size_t(c)]);
  list_->SetItemValue(at, value);
  // The definitions repeat the list's remove and insert with the same two indexes, which keeps row
  // and definition paired.
  auto def = std::move(settings_.columns[std::size_t(row)]);
  settings_.columns.erase(settings_.columns.begin() + row);
  settings_.columns.insert(settings_.columns.begin() + to, std::move(def));
  if (std::size_t(row) < sampleValues_.size() && std::size_t(to) < sampleValues_.size()) {
    std::u16string v = std::move(sampleValues_[std::size_t(row)]);
    sampleValues_.erase(sampleValues_.begin() + row);
    sampleValues_.insert(sampleValues_.begin() + to, std::move(v));
  }
  list_->SelectRow(at);
  UpdateMoveButtons();
}

}  // namespace dblink

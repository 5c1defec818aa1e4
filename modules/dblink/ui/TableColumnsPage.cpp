/*
 * Lets the user pick a table and its columns, or type a query, and writes the choice into the
 * connection's settings. OnSetActive fills the lists from the settings; the handlers then change
 * the widgets, and UpdatePageState derives from them what is visible and whether the page is
 * complete. CommitPage carries the choice back, also before the format dialog opens. While busy_
 * is set, selection signals from the two lists are ignored, so code can fill and select without
 * starting the handlers. Prepare reads the settings as well, so the connection has to be loaded
 * before it.
 */
#include "modules/dblink/ui/TableColumnsPage.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>

#include "modules/dblink/services/DbLinkTexts.h"
#include "modules/dblink/ui/ConnectionWizard.h"
#include "modules/dblink/ui/DbDialog.h"
#include "modules/dblink/ui/DialogHelpers.h"
#include "modules/dblink/ui/FormatViewDialog.h"
#include "modules/dblink/ui/WizardConnection.h"
#include "ui/list/MyListCtrl.h"

namespace dblink {

namespace {

// The numbers are both the stored TableType and the row in the type_ box, so Prepare must add its
// entries in this order.
enum TableType { kTablesAndViews = 0, kTablesOnly = 1, kViewsOnly = 2, kAllTypes = 3 };

// The default branch covers kAllTypes and also a stored number outside the enum, which then lists
// everything instead of nothing.
bool Admits(int type, const TableEntry& t) {
  switch (type) {
    case kTablesAndViews: return !t.isOther;
    case kTablesOnly: return !t.isOther && !t.isView;
    case kViewsOnly: return t.isView;
    default: return true;
  }
}

// Pictures of the lists (left to the implementer): standard pictures of the style.
QIcon Picture(QStyle::StandardPixmap which) { return QApplication::style()->standardIcon(which); }

// The list boxes sort their entries, so a row number says nothing about the place in the wizard's
// lists; each item carries that index itself. Fields read as "b", "a" show "a" in row 0 with index
// 1.
constexpr int kTableRole = Qt::UserRole;      // index into the wizard's table list
constexpr int kFieldRole = Qt::UserRole + 1;  // index into the wizard's field list

}  // namespace

CIconListBox::CIconListBox(QWidget* parent) : QListWidget(parent) {
  setSortingEnabled(true);
  // This connection does not look at busy_, so pictures follow the selection even while the page's
  // own handlers are held back.
  QObject::connect(this, &QListWidget::itemSelectionChanged, this, [this] { RefreshPictures(); });
}

void CIconListBox::RefreshPictures() {
  if (!drawCallback) return;
  for (int i = 0; i < count(); ++i) item(i)->setIcon(drawCallback(item(i)->isSelected(), item(i)));
}

// A right click never reaches the base class, so it reports the entry under the mouse without
// changing which entries are selected. Clicks on empty space are swallowed too.
void CIconListBox::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::RightButton) {
    if (QListWidgetItem* hit = itemAt(e->position().toPoint()); hit && rightClickCallback)
      rightClickCallback(row(hit), hit);
    e->accept();
    return;
  }
  QListWidget::mousePressEvent(e);
}

CDlg_DbTableColumns::CDlg_DbTableColumns(CDbLink_Wizard& wizard) : QWizardPage(nullptr), wizard_(wizard) {
  tableLabel_ = new QLabel(QStringLiteral("Tables"), this);
  tables_ = new CIconListBox(this);
  tables_->setSelectionMode(QAbstractItemView::SingleSelection);
  columnsLabel_ = new QLabel(this);
  selectAll_ = new QCheckBox(QStringLiteral("Select all"), this);
  columns_ = new CIconListBox(this);
  columns_->setSelectionMode(QAbstractItemView::MultiSelection);
  queryLabel_ = new QLabel(QStringLiteral("SQL query"), this);
  query_ = new QPlainTextEdit(this);
  settings_ = new QPushButton(QStringLiteral("Format / view data"), this);
  typeLabel_ = new QLabel(QStringLiteral("Objects to list"), this);
  type_ = new QComboBox(this);
  propertyLabel_ = new QLabel(QStringLiteral("Information"), this);
  properties_ = new ui::CMyListCtrl(this);
  queryMode_ = new QCheckBox(QStringLiteral("Advanced SQL query"), this);
  noTable_ = new QLabel(this);
  noTable_->setAlignment(Qt::AlignCenter);

  // Several widgets share grid cells: the query editor lies over both lists, and the "no table"
  // notice over the columns. UpdatePageState has to keep only one set visible at a time.
  auto* grid = new QGridLayout(this);
  grid->addWidget(tableLabel_, 0, 0);
  grid->addWidget(queryLabel_, 0, 0);
  grid->addWidget(columnsLabel_, 0, 1);
  grid->addWidget(selectAll_, 0, 2, Qt::AlignRight);
  grid->addWidget(tables_, 1, 0);
  grid->addWidget(columns_, 1, 1, 1, 2);
  grid->addWidget(noTable_, 1, 1, 1, 2);
  grid->addWidget(query_, 1, 0, 1, 3);
  grid->addWidget(typeLabel_, 2, 0);
  grid->addWidget(settings_, 2, 2);
  grid->addWidget(type_, 3, 0);
  grid->addWidget(propertyLabel_, 2, 1);
  grid->addWidget(properties_, 3, 1, 2, 1);
  grid->addWidget(queryMode_, 4, 0);
  grid->setColumnStretch(0, 2);
  grid->setColumnStretch(1, 3);
  grid->setRowStretch(1, 1);
  queryLabel_->hide();
  query_->hide();
  propertyLabel_->hide();
  properties_->hide();
  noTable_->hide();

  tables_->drawCallback = [this](bool, QListWidgetItem* item) {
    const auto& list = wizard_.Connection().Tables();
    // The index is checked against the current table list, so an item with an index beyond it gets
    // the plain table picture instead of reading past the end.
    const std::size_t i = item->data(kTableRole).toULongLong();
    if (i < list.size() && list[i].isOther) return Picture(QStyle::SP_FileLinkIcon);
    if (i < list.size() && list[i].isView) return Picture(QStyle::SP_FileDialogContentsView);
    return Picture(QStyle::SP_FileDialogDetailedView);
  };
  columns_->drawCallback = [](bool selected, QListWidgetItem*) {
    return Picture(selected ? QStyle::SP_DialogApplyButton : QStyle::SP_DialogCancelButton);
  };
  columns_->rightClickCallback = [this](int index, QListWidgetItem*) { ShowFieldProperties(index); };

  QObject::connect(tables_, &QListWidget::itemSelectionChanged, this, [this] {
    if (!busy_) OnTableSelChange();
  });
  QObject::connect(columns_, &QListWidget::itemSelectionChanged, this, [this] {
    if (!busy_) OnColumnSelChange();
  });
  // The check boxes are connected through clicked and the type box through activated, which Qt
  // sends for user actions only. That is why setChecked and setCurrentIndex can be called freely
  // in this code without starting these handlers.
  QObject::connect(selectAll_, &QCheckBox::clicked, this, [this] { OnSelectAll(); });
  QObject::connect(queryMode_, &QCheckBox::clicked, this, [this] { OnAdvancedQuery(); });
  QObject::connect(settings_, &QPushButton::clicked, this, [this] { OnSettingsAndBrowse(); });
  QObject::connect(query_, &QPlainTextEdit::textChanged, this, [this] { UpdatePageState(); });
  QObject::connect(type_, &QComboBox::activated, this, [this] { OnTableTypeChange(); });
}

QString CDlg_DbTableColumns::T(dblinktext::Id number, const QString& fallback) const {
  return SessionText(wizard_.Session(), number, fallback);
}

bool CDlg_DbTableColumns::QueryMode() const { return queryMode_->isChecked(); }

// Sets the captions, with the text from the constructor as fallback for most of them. The type box
// and the property columns are emptied before they are filled, so a second call does not double
// their entries.
void CDlg_DbTableColumns::Prepare() {
  propertyLabel_->setText(T(dblinktext::IDS_INFORMATION, propertyLabel_->text()));
  settings_->setText(T(dblinktext::IDS_FORMATVIEWDATA, settings_->text()));
  tableLabel_->setText(T(dblinktext::IDS_TABLESANDVIEW, tableLabel_->text()));
  if (!T(dblinktext::IDS_NOTABLESELECTED).isEmpty()) noTable_->setText(T(dblinktext::IDS_NOTABLESELECTED));
  queryMode_->setText(T(dblinktext::IDS_ADVANCEDSQLQUERY, queryMode_->text()));
  selectAll_->setText(T(dblinktext::IDC_BUTTON_SELECT_ALL_FROM, selectAll_->text()));
  queryLabel_->setText(T(dblinktext::IDS_SQLQUERY, queryLabel_->text()));
  if (!T(dblinktext::IDS_TXTABLETYPESTODISPLAY).isEmpty())
    typeLabel_->setText(T(dblinktext::IDS_TXTABLETYPESTODISPLAY));
  type_->clear();
  type_->addItem(T(dblinktext::IDS_TABLESANDVIEW, QStringLiteral("Tables & Views")));
  type_->addItem(T(dblinktext::IDS_TABLESONLY, QStringLiteral("Tables Only")));
  type_->addItem(T(dblinktext::IDS_VIEWSONLY, QStringLiteral("Views Only")));
  type_->addItem(T(dblinktext::IDS_ALLTYPES, QStringLiteral("All Types")));
  type_->setCurrentIndex(wizard_.Connection().Settings().TableType);
  properties_->DeleteAllColumns();
  properties_->InsertColumn(0, T(dblinktext::IDS_PROPERTY, QStringLiteral("Property")));
  properties_->InsertColumn(1, T(dblinktext::IDS_VALUE, QStringLiteral("Value")));
  UpdatePageState();
}

// Rebuilds the page from the settings. A stored query opens it in query mode; otherwise the stored
// table is looked up without regard to case and its stored columns are selected. If that table is
// not listed, the first one is taken with all its columns.
void CDlg_DbTableColumns::OnSetActive() {
  WizardConnection& conn = wizard_.Connection();
  ConnectionSettings& s = conn.Settings();
  wizard_.setWindowTitle(wizard_.Title());
  // Without the guard, setCurrentRow below would run OnTableSelChange, which selects all columns
  // and so loses the stored choice.
  busy_ = true;
  FillTableList();
  query_->clear();
  queryMode_->setChecked(false);
  const std::u16string stored = conn.DisplayTableName(s.Tables);
  bool all = false;
  if (!s.SelectQuery.empty()) {
    query_->setPlainText(QString::fromStdU16String(s.SelectQuery));
    queryMode_->setChecked(true);
  } else {
    const QString wanted = QString::fromStdU16String(stored);
    int found = -1;
    for (int i = 0; i < tables_->count(); ++i)
      if (tables_->item(i)->text().compare(wanted, Qt::CaseInsensitive) == 0) found = i;
    if (found < 0 && tables_->count() > 0) {
      found = 0;
      all = true;
    }
    if (found >= 0) {
      tables_->setCurrentRow(found);
      // OnTableSelChange is held back here, so the row and name it would have recorded are set by
      // hand. FillFieldList reads chosenName_ and must come after them.
      chosenRow_ = found;
      chosenName_ = tables_->item(found)->text().toStdU16String();
      FillFieldList();
      SelectStoredColumns(all);
    }
  }
  // The guard ends before OnSelectAll, which sets busy_ itself and leaves it false.
  busy_ = false;
  if (all) {
    selectAll_->setChecked(true);
    OnSelectAll();
  } else if (columns_->count() > 0 && columns_->selectedItems().size() == columns_->count()) {
    selectAll_->setChecked(true);
  } else {
    selectAll_->setChecked(false);
  }
  columns_->RefreshPictures();
  tables_->RefreshPictures();
  UpdatePageState();
}

void CDlg_DbTableColumns::SelectStoredColumns(bool all) {
  // Nothing to do for a table taken by default: OnSetActive calls OnSelectAll for it afterwards.
  if (all) return;
  const ColumnDefList& defs = wizard_.Connection().Settings().columns;
  for (int i = 0; i < columns_->count(); ++i) {
    const QString name = columns_->item(i)->text();
    // A stored column that the table does not list simply matches no item here; it is dropped from
    // the settings when the page is committed.
    for (const auto& d : defs)
      if (name.compare(QString::fromStdU16String(d->Name), Qt::CaseInsensitive) == 0) columns_->item(i)->setSelected(true);
  }
}

void CDlg_DbTableColumns::FillTableList() {
  tables_->clear();
  // Row numbers of the old list mean nothing in the new one. With -1 the next OnTableSelChange
  // takes any row as a new choice. chosenName_ is kept, so that OnTableTypeChange can look for the
  // same table again.
  chosenRow_ = -1;
  const auto& list = wizard_.Connection().Tables();
  const int type = wizard_.Connection().Settings().TableType;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (!Admits(type, list[i])) continue;
    auto* item = new QListWidgetItem(QString::fromStdU16String(list[i].name));
    item->setData(kTableRole, static_cast<qulonglong>(i));
    tables_->addItem(item);
  }
  tables_->RefreshPictures();
}

void CDlg_DbTableColumns::FillFieldList() {
  // ReadFields replaces the wizard's field list, to which the indexes in the items refer. The
  // items must therefore be rebuilt after each call, as is done below.
  const auto& fields = wizard_.Connection().ReadFields(chosenName_);
  // The earlier value is put back instead of false, because OnSetActive calls this inside its own
  // guarded stretch.
  const bool was = busy_;
  busy_ = true;
  columns_->clear();
  for (std::size_t i = 0; i < fields.size(); ++i) {
    auto* item = new QListWidgetItem(QString::fromStdU16String(fields[i].name));
    item->setData(kFieldRole, static_cast<qulonglong>(i));
    columns_->addItem(item);
  }
  busy_ = was;
  columns_->RefreshPictures();
}

void CDlg_DbTableColumns::OnTableSelChange() {
  const auto selected = tables_->selectedItems();
  if (!selected.isEmpty()) {
    const int row = tables_->row(selected.front());
    // Only a different row reads the fields again and selects all columns; a signal for the row
    // already chosen leaves the user's column choice alone.
    if (row != chosenRow_) {
      chosenRow_ = row;
      chosenName_ = selected.front()->text().toStdU16String();
      FillFieldList();
      selectAll_->setChecked(true);
      OnSelectAll();
    }
    chosenName_ = selected.front()->text().toStdU16String();
    propertyLabel_->hide();
    properties_->hide();
  }
  UpdatePageState();
}

void CDlg_DbTableColumns::OnTableTypeChange() {
  ConnectionSettings& s = wizard_.Connection().Settings();
  s.SetNumber(s.TableType, type_->currentIndex());
  busy_ = true;
  FillTableList();
  busy_ = false;
  // The chosen table is selected again if the new type still lists it. With "Orders" chosen, a
  // change to views only finds no match and the page shows the "no table" notice; a change back to
  // tables only finds "Orders" again, since chosenName_ was not cleared.
  const QString wanted = QString::fromStdU16String(chosenName_);
  for (int i = 0; i < tables_->count(); ++i) {
    if (tables_->item(i)->text().compare(wanted, Qt::CaseInsensitive) != 0) continue;
    busy_ = true;
    tables_->setCurrentRow(i);
    busy_ = false;
    // The position was reset: the columns are listed again and all of them chosen.
    OnTableSelChange();
    break;
  }
  UpdatePageState();
}

void CDlg_DbTableColumns::OnSelectAll() {
  // Each setSelected sends a selection signal. Unguarded, OnColumnSelChange would run after every
  // item and reset the box from a half-finished selection.
  busy_ = true;
  const bool all = selectAll_->isChecked();
  for (int i = 0; i < columns_->count(); ++i) columns_->item(i)->setSelected(all);
  busy_ = false;
  columns_->RefreshPictures();
  UpdatePageState();
}

void CDlg_DbTableColumns::OnColumnSelChange() {
  // The box follows the list: with 3 of 4 columns selected it is cleared, with 4 of 4 it is
  // ticked. An empty list never counts as all selected.
  selectAll_->setChecked(columns_->count() > 0 && columns_->selectedItems().size() == columns_->count());
  UpdatePageState();
}

// Shows the field behind a column row. The row leads to the item, and the item's stored index to
// the field; a row without an item or an index beyond the field list shows nothing.
void CDlg_DbTableColumns::ShowFieldProperties(int index) {
  QListWidgetItem* item = columns_->item(index);
  if (!item) return;
  const auto& fields = wizard_.Connection().FieldList();
  const std::size_t i = item->data(kFieldRole).toULongLong();
  if (i >= fields.size()) return;
  const FieldEntry& f = fields[i];
  propertyLabel_->show();
  // Must be read before show(), since the columns are sized only on the click that brings the list
  // up.
  const bool wasHidden = properties_->isHidden();
  properties_->show();
  properties_->DeleteAllItems();
  const struct {
    dblinktext::Id text;
    QString value;
  } rows[] = {
      {dblinktext::IDS_NAME, QString::fromStdU16String(f.name)},
      {dblinktext::IDS_CATALOG, QString::fromStdU16String(f.catalog)},
      {dblinktext::IDS_SCHEMA, QString::fromStdU16String(f.schema)},
      {dblinktext::IDS_TYPE, QString::fromStdU16String(f.typeName)},
      {dblinktext::IDS_SQLDATATYPE, QString::number(f.sqlType)},
      {dblinktext::IDS_SIZE, QString::number(f.columnSize)},
      {dblinktext::IDS_REMARK, QString::fromStdU16String(f.remarks)},
      {dblinktext::IDS_DEFAULTDATA, QString::fromStdU16String(f.defaultValue)},
      {dblinktext::IDS_HASNULL, QString::fromStdU16String(f.isNullable)},
  };
  for (const auto& r : rows) {
    // Empty texts get no row. The type and size numbers do, even when they are 0, because "0" is
    // not an empty text.
    if (r.value.isEmpty()) continue;
    int row = properties_->InsertItem(properties_->GetItemCount(), T(r.text));
    properties_->SetItemText(row, 1, r.value);
  }
  if (wasHidden) properties_->AutoSizeColumns(5);
}

// Runs after the box has changed, so an unchecked box means the user is leaving query mode. The
// typed query would be lost, hence the question with No as default; any answer but Yes ticks the
// box again and keeps the text.
void CDlg_DbTableColumns::OnAdvancedQuery() {
  if (!queryMode_->isChecked()) {
    QMessageBox box(QMessageBox::Warning, T(dblinktext::IDS_WARNING, QStringLiteral("Warning")),
                    T(dblinktext::IDS_SQLCANCELWARNING) + QStringLiteral("\n\n") + T(dblinktext::IDS_CONTINUE),
                    QMessageBox::Yes | QMessageBox::No, this);
    box.setDefaultButton(QMessageBox::No);
    if (box.exec() != QMessageBox::Yes) {
      queryMode_->setChecked(true);
      return;
    }
  }
  UpdatePageState();
  query_->clear();
  // Entering query mode starts with a SELECT built from the table choice. With "id" and "name"
  // selected out of three columns of "orders", and a double quote as the driver's quote character,
  // it reads SELECT "id", "name" FROM "orders". With all or none selected it uses *.
  if (queryMode_->isChecked() && !chosenName_.empty()) {
    WizardConnection& conn = wizard_.Connection();
    std::u16string sql = u"SELECT ";
    const auto selected = columns_->selectedItems();
    if (selected.isEmpty() || selectAll_->isChecked()) {
      sql += u"*";
    } else {
      // In list order, each with the driver's own quote character.
      bool first = true;
      for (int i = 0; i < columns_->count(); ++i) {
        if (!columns_->item(i)->isSelected()) continue;
        if (!first) sql += u", ";
        first = false;
        sql += conn.QuoteColumnName(columns_->item(i)->text().toStdU16String());
      }
    }
    sql += u" FROM " + conn.QuoteTableName(chosenName_);
    // The two Quote calls open the database to learn its quote character and leave it open, so it
    // is closed here once the text is complete.
    conn.CloseDatabase();
    query_->setPlainText(QString::fromStdU16String(sql));
  }
  UpdatePageState();
}

// Derives the whole look of the page from two facts, query mode and a selected table, so handlers
// call it last instead of switching widgets themselves. With neither, only the table list, the
// type choice and the notice remain; the query box returns when a table is selected.
void CDlg_DbTableColumns::UpdatePageState() {
  const bool query = QueryMode();
  const bool chosen = !tables_->selectedItems().isEmpty();
  const bool tableMode = !query && chosen;
  const int selectedColumns = static_cast<int>(columns_->selectedItems().size());
  if (query) {
    propertyLabel_->hide();
    properties_->hide();
  }
  queryLabel_->setVisible(query);
  query_->setVisible(query);
  for (QWidget* w : {static_cast<QWidget*>(tableLabel_), static_cast<QWidget*>(tables_), static_cast<QWidget*>(typeLabel_),
                     static_cast<QWidget*>(type_)})
    w->setVisible(!query);
  columns_->setVisible(tableMode);
  selectAll_->setVisible(tableMode);
  columnsLabel_->setVisible(tableMode);
  queryMode_->setVisible(query || tableMode);
  settings_->setVisible(query || tableMode);
  noTable_->setVisible(!query && !chosen);
  columnsLabel_->setText((chosen ? QString::fromStdU16String(chosenName_) : QStringLiteral("?")) +
                         QStringLiteral(": ") + T(dblinktext::IDS_COLUMNS, QStringLiteral("Columns")));
  settings_->setEnabled(selectedColumns > 0 || query);
  // A query only has to be non-empty, its SQL is not checked here; table mode needs a table and at
  // least one column.
  const bool complete = query ? !query_->toPlainText().isEmpty() : (chosen && selectedColumns > 0);
  // completeChanged makes the wizard ask isComplete again, so complete_ must be updated before the
  // signal is sent.
  if (complete != complete_) {
    complete_ = complete;
    emit completeChanged();
  }
}

bool CDlg_DbTableColumns::isComplete() const { return complete_; }

bool CDlg_DbTableColumns::validatePage() {
  CommitPage();
  return true;
}

bool CDlg_DbTableColumns::CommitPage() {
  WizardConnection& conn = wizard_.Connection();
  ConnectionSettings& s = conn.Settings();
  if (QueryMode()) {
    const std::u16string text = query_->toPlainText().toStdU16String();
    if (text.empty()) return false;
    // Table and query exclude each other: each mode empties the other's setting. OnSetActive
    // relies on this, since a non-empty SelectQuery makes it open in query mode.
    s.SetText(s.Tables, u"");
    s.SetText(s.SelectQuery, text, true);
    std::vector<std::pair<std::u16string, int>> result;
    // QueryColumns is not given the SQL, so the settings above must be written first. If the query
    // cannot be opened, the stored column definitions stay as they were and the text is kept all
    // the same.
    if (conn.QueryColumns(result)) {
      ColumnDefList fresh;
      for (const auto& column : result) {
        const std::u16string& name = column.first;
        const int type = column.second;
        auto def = std::make_unique<Cls_ColumnDef>();
        def->Name = name;
        // A column known by name, whatever its case, keeps its alias, custom text, format and
        // decimals setting; a new one gets the default format for its type. The result has the
        // order of the query, and old columns it does not return disappear.
        auto old = std::find_if(s.columns.begin(), s.columns.end(), [&](const auto& d) {
          return QString::fromStdU16String(d->Name).compare(QString::fromStdU16String(name), Qt::CaseInsensitive) == 0;
        });
        if (old != s.columns.end()) {
          def->Alias = (*old)->Alias;
          def->Custom = (*old)->Custom;
          def->Format = (*old)->Format;
          def->NoDecimals = (*old)->NoDecimals;
        } else {
          def->Format = conn.DefaultFormat(type);
        }
        fresh.push_back(std::move(def));
      }
      // Replaced only after the loop, because the search for old definitions still reads
      // s.columns.
      s.columns = std::move(fresh);
      s.changed = 1;
    }
    return true;
  }
  const auto selected = tables_->selectedItems();
  if (selected.isEmpty()) return false;
  s.SetText(s.Tables, StoredTableName(selected.front()->text().toStdU16String()));
  s.SetText(s.SelectQuery, u"");
  StoreChosenColumns();
  return true;
}

// Passes every listed column on, selected or not, so that the free function can tell a column the
// user cleared from one the table no longer has.
void CDlg_DbTableColumns::StoreChosenColumns() {
  WizardConnection& conn = wizard_.Connection();
  const auto& fields = conn.FieldList();
  std::vector<ListedColumn> listed;
  for (int i = 0; i < columns_->count(); ++i) {
    QListWidgetItem* item = columns_->item(i);
    const std::size_t f = item->data(kFieldRole).toULongLong();
    // The SQL type serves to choose the default format of newly added columns; an index outside
    // the field list gives type 0.
    listed.push_back({item->text().toStdU16String(), item->isSelected(), f < fields.size() ? fields[f].sqlType : 0});
  }
  ConnectionSettings& s = conn.Settings();
  // The namespace is needed: the plain name would find this member function. The result counts
  // stored columns that the table no longer lists, and each one gives a beep.
  int missing = dblink::StoreChosenColumns(s.columns, listed, [&conn](int type) { return conn.DefaultFormat(type); });
  for (int i = 0; i < missing; ++i) DbBeep();
  s.changed = 1;
}

void CDlg_DbTableColumns::OnSettingsAndBrowse() {
  // The dialog works on the same connection, so the page's current choice must be in its settings
  // before it opens.
  CommitPage();
  WizardConnection& conn = wizard_.Connection();
  std::vector<FieldTable> fields;
  for (const FieldEntry& f : conn.FieldList()) fields.push_back({f.name, conn.ChosenTable()});
  FormatViewDialog dialog(wizard_.Session(), conn.Connection(), std::move(fields), this);
  dialog.Run();
}

}  // namespace dblink

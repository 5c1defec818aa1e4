#include "modules/dblink/ui/DbSelectPage.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QVBoxLayout>
#include <filesystem>

#include "modules/dblink/services/DbLinkTexts.h"
#include "modules/dblink/ui/ConnectionWizard.h"
#include "modules/dblink/ui/DataSources.h"
#include "modules/dblink/ui/DbDialog.h"
#include "modules/dblink/ui/DialogHelpers.h"
#include "platform/WinMath.h"
#include "platform/file/FileIO.h"
#include "ui/list/MyListCtrl.h"

namespace dblink {

namespace {

constexpr int kKindsInView = 6;

COLORREF DbSelectPageRef(const QColor& c) { return RGB(c.red(), c.green(), c.blue()); }

// The picture of a kind (left to the implementer): a standard picture of the style.
QPixmap KindPicture(int picture, int size) {
  QStyle::StandardPixmap which = QStyle::SP_DriveHDIcon;
  switch (picture) {
    case 120: which = QStyle::SP_FileIcon; break;
    case 121: which = QStyle::SP_FileDialogListView; break;
    case 123: which = QStyle::SP_DriveNetIcon; break;
    case 124: which = QStyle::SP_DirIcon; break;
    default: which = QStyle::SP_ComputerIcon; break;
  }
  return QApplication::style()->standardIcon(which).pixmap(size, size);
}

// Draws a kind entry: picture, name in bold, and below it the description, or the note of
// a kind without a driver in grey.
class KindDelegate : public QStyledItemDelegate {
 public:
  KindDelegate(QListWidget* list, QString unavailable) : QStyledItemDelegate(list), list_(list), unavailable_(std::move(unavailable)) {}

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
    return QSize(option.rect.width(), std::max(1, list_->viewport()->height() / kKindsInView));
  }

  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const QStringList parts = CDlg_DbSelect::EntryParts(index.data(Qt::DisplayRole).toString());
    if (parts.size() < 4) return;
    const QRect r = option.rect;
    const bool selected = option.state & QStyle::State_Selected;
    const QPalette& pal = option.palette;
    p->save();
    p->fillRect(r, selected ? pal.highlight() : pal.base());
    QColor text = selected ? pal.color(QPalette::HighlightedText)
                           : (parts[3].isEmpty() ? pal.color(QPalette::Disabled, QPalette::Text) : pal.color(QPalette::Text));
    const int h = r.height();
    const int square = h;
    p->drawPixmap(QRect(r.left(), r.top(), square, plat::MulDiv(h, 90, 100)), KindPicture(parts[0].toInt(), square));
    QFont bold(QStringLiteral("Tahoma"));
    bold.setWeight(QFont::Bold);
    bold.setPixelSize(std::max(1, plat::MulDiv(plat::MulDiv(h, 60, 100), 80, 100)));
    QFont normal(QStringLiteral("Tahoma"));
    normal.setPixelSize(std::max(1, plat::MulDiv(h, 30, 100)));
    p->setPen(text);
    p->setFont(bold);
    p->drawText(QRect(r.left() + square, r.top(), r.width() - square, plat::MulDiv(h, 60, 100)),
                Qt::AlignLeft | Qt::AlignTop, parts[1]);
    p->setFont(normal);
    p->drawText(QRect(r.left() + square, r.top() + plat::MulDiv(h, 60, 100), r.width() - square, h - plat::MulDiv(h, 60, 100)),
                Qt::AlignLeft | Qt::AlignTop, parts[3].isEmpty() ? unavailable_ : parts[2]);
    p->restore();
  }

 private:
  QListWidget* list_;
  QString unavailable_;
};

void SetLineText(QLineEdit* edit, const std::u16string& text) { edit->setText(QString::fromStdU16String(text)); }

}  // namespace

QStringList CDlg_DbSelect::EntryParts(const QString& entryText) { return entryText.split(QLatin1Char('|')); }

CDlg_DbSelect::CDlg_DbSelect(CDbLink_Wizard& wizard) : QWizardPage(nullptr), wizard_(wizard) {
  kinds_ = new QListWidget(this);
  kinds_->setSelectionMode(QAbstractItemView::SingleSelection);
  kinds_->setUniformItemSizes(true);
  kinds_->setMinimumHeight(240);
  sources_ = new ui::CMyListCtrl(this);
  sources_->setSelectionBehavior(QAbstractItemView::SelectRows);
  sources_->setSelectionMode(QAbstractItemView::SingleSelection);
  fileLabel_ = new QLabel(QStringLiteral("File"), this);
  fileEdit_ = new QLineEdit(this);
  browse_ = new QPushButton(QStringLiteral("..."), this);
  browse_->setProperty(kControlIdProperty, 4015);
  serverLabel_ = new QLabel(QStringLiteral("Server"), this);
  serverEdit_ = new QLineEdit(this);
  databaseLabel_ = new QLabel(QStringLiteral("Database"), this);
  databaseEdit_ = new QLineEdit(this);
  windowsAuth_ = new QCheckBox(QStringLiteral("Windows authentication"), this);
  userLabel_ = new QLabel(QStringLiteral("User name"), this);
  userEdit_ = new QLineEdit(this);
  passwordLabel_ = new QLabel(QStringLiteral("Password"), this);
  passwordEdit_ = new QLineEdit(this);
  passwordEdit_->setEchoMode(QLineEdit::Password);
  link_ = new QLabel(this);
  link_->setTextFormat(Qt::RichText);
  link_->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
  note_ = new QLabel(this);
  note_->setAutoFillBackground(true);
  QPalette notePalette = note_->palette();
  notePalette.setColor(QPalette::Window, notePalette.color(QPalette::ToolTipBase));
  notePalette.setColor(QPalette::WindowText, notePalette.color(QPalette::ToolTipText));
  note_->setPalette(notePalette);

  auto* fields = new QGridLayout;
  fields->addWidget(fileLabel_, 0, 0);
  fields->addWidget(fileEdit_, 1, 0, 1, 2);
  fields->addWidget(browse_, 1, 2);
  fields->addWidget(serverLabel_, 2, 0);
  fields->addWidget(serverEdit_, 3, 0);
  fields->addWidget(databaseLabel_, 4, 0);
  fields->addWidget(databaseEdit_, 5, 0);
  fields->addWidget(windowsAuth_, 6, 0);
  fields->addWidget(userLabel_, 7, 0);
  fields->addWidget(userEdit_, 8, 0);
  fields->addWidget(passwordLabel_, 9, 0);
  fields->addWidget(passwordEdit_, 10, 0);
  fields->setColumnStretch(1, 1);
  auto* linkRow = new QHBoxLayout;
  linkRow->addWidget(link_);
  linkRow->addWidget(note_, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(kinds_, 1);
  layout->addWidget(sources_, 1);
  layout->addLayout(linkRow);
  layout->addLayout(fields);
  layout->addStretch();

  for (QLineEdit* e : {fileEdit_, serverEdit_, databaseEdit_, userEdit_})
    QObject::connect(e, &QLineEdit::textChanged, this, [this] { UpdateNextButton(); });
  QObject::connect(browse_, &QPushButton::clicked, this, [this] { OnBrowseFile(); });
  QObject::connect(windowsAuth_, &QCheckBox::clicked, this, [this] { OnWindowsAuthentication(); });
  QObject::connect(kinds_, &QListWidget::itemSelectionChanged, this, [this] {
    if (!filling_) OnKindSelChange();
  });
  QObject::connect(sources_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                   [this] { OnDataSourceChanged(); });
  QObject::connect(link_, &QLabel::linkActivated, this, [this] { OnOdbcLinkClick(); });
}

QString CDlg_DbSelect::T(dblinktext::Id number, const QString& fallback) const {
  return SessionText(wizard_.Session(), number, fallback);
}

void CDlg_DbSelect::Prepare() {
  const ToolTipEntry tips[] = {{4015, dblinktext::IDS_BROWSEFORFILE}, {0, 0}};
  CreateDialogToolTips(this, tips, [this](int n) { return T(dblinktext::Id(n)).toStdU16String(); });
  const QString unavailable = T(dblinktext::IDS_WARNING) + QStringLiteral(": ") + T(dblinktext::IDS_MISSINGDRIVER);
  kinds_->setItemDelegate(new KindDelegate(kinds_, unavailable));

  WizardConnection& conn = wizard_.Connection();
  filling_ = true;
  kinds_->clear();
  int selectRow = -1;
  for (const KindEntry& e : BuildKindEntries(wizard_.Session())) {
    QString text = QString::number(e.picture) + QLatin1Char('|') + QString::fromStdU16String(e.name) + QLatin1Char('|') +
                   QString::fromStdU16String(e.description) + QLatin1Char('|') + QString::fromStdU16String(e.driver);
    auto* item = new QListWidgetItem(text, kinds_);
    item->setData(Qt::UserRole, e.code);
    if (e.driver.empty()) item->setForeground(palette().color(QPalette::Disabled, QPalette::Text));
    if (e.code == conn.KindCode()) selectRow = kinds_->count() - 1;
  }
  if (selectRow >= 0) kinds_->setCurrentRow(selectRow);
  filling_ = false;
  conn.SetKind(conn.KindCode());
  ShowKindControls();

  sources_->DeleteAllColumns();
  sources_->InsertColumn(0, T(dblinktext::IDS_DSNNAME, QStringLiteral("Name")), Qt::AlignLeft, 200);
  sources_->InsertColumn(1, T(dblinktext::IDS_DSNTYPE, QStringLiteral("Type")), Qt::AlignLeft, 200);
  sources_->InsertColumn(2, T(dblinktext::IDS_DRIVER, QStringLiteral("Driver")), Qt::AlignLeft, 150);
  sources_->SetColorCallback(
      [this](std::intptr_t, int, int column, int selected, COLORREF* text, COLORREF* background) {
        const QPalette p = palette();
        if (selected) {
          *text = DbSelectPageRef(p.color(QPalette::HighlightedText));
          *background = DbSelectPageRef(p.color(QPalette::Highlight));
        } else if (column >= 1) {
          *text = DbSelectPageRef(p.color(QPalette::ButtonText));
          *background = DbSelectPageRef(p.color(QPalette::Button));
        } else {
          *text = DbSelectPageRef(p.color(QPalette::ToolTipText));
          *background = DbSelectPageRef(p.color(QPalette::ToolTipBase));
        }
      },
      0);
  link_->setText(QStringLiteral("<a href=\"odbc\">") +
                 T(dblinktext::IDS_ODBCSETUP, QStringLiteral("ODBC set-up")).toHtmlEscaped() + QStringLiteral("</a>"));
  FillDataSourceList();

  fileLabel_->setText(T(dblinktext::IDS_FILENAME, fileLabel_->text()));
  serverLabel_->setText(T(dblinktext::IDS_SOURCE, serverLabel_->text()));
  userLabel_->setText(T(dblinktext::IDS_USERNAME, userLabel_->text()));
  passwordLabel_->setText(T(dblinktext::IDS_PASSWORD, passwordLabel_->text()));
  databaseLabel_->setText(T(dblinktext::IDS_DATABASE, databaseLabel_->text()));
  windowsAuth_->setText(T(dblinktext::IDS_WINDOWSAUTHENTICATION, windowsAuth_->text()));
  note_->setText(T(dblinktext::IDS_ONLYFORCURRENTUSER, note_->text()));
}

void CDlg_DbSelect::OnSetActive() { UpdateNextButton(); }

void CDlg_DbSelect::OnKindSelChange() {
  WizardConnection& conn = wizard_.Connection();
  if (QListWidgetItem* item = kinds_->currentItem(); item && item->isSelected()) {
    const QStringList parts = EntryParts(item->text());
    if (parts.size() < 4 || parts[3].isEmpty()) {
      // A kind without a driver on this computer cannot be chosen.
      DbBeep();
      return;
    }
    conn.SetKind(item->data(Qt::UserRole).toInt());
    ShowKindControls();
  }
  UpdateNextButton();
  const KindFields f = conn.AskedFields();
  if (!f.file) return;
  const std::u16string file = fileEdit_->text().toStdU16String();
  if (!file.empty() && FileFitsKind(file, f.filePatterns)) return;
  fileEdit_->clear();
  // The file dialog opens at once, once this selection has been handled.
  QTimer::singleShot(0, this, [this] { OnBrowseFile(); });
}

void CDlg_DbSelect::ShowKindControls() {
  const KindFields f = wizard_.Connection().AskedFields();
  for (QWidget* w : {static_cast<QWidget*>(fileLabel_), static_cast<QWidget*>(fileEdit_), static_cast<QWidget*>(browse_)})
    w->setVisible(f.file);
  serverLabel_->setVisible(f.server);
  serverEdit_->setVisible(f.server);
  databaseLabel_->setVisible(f.database);
  databaseEdit_->setVisible(f.database);
  windowsAuth_->setVisible(f.windowsAuthentication);
  userLabel_->setVisible(f.username);
  userEdit_->setVisible(f.username);
  passwordLabel_->setVisible(f.password);
  passwordEdit_->setVisible(f.password);
  sources_->setVisible(f.dataSource);
  link_->setVisible(f.dataSource);
  note_->setVisible(f.dataSource);
  LoadPageFromSettings();
}

void CDlg_DbSelect::LoadPageFromSettings() {
  const KindFields f = wizard_.Connection().AskedFields();
  const ConnectionSettings& s = wizard_.Connection().Settings();
  SetLineText(fileEdit_, f.file ? s.Filename : u"");
  SetLineText(serverEdit_, f.server ? s.Server : u"");
  SetLineText(databaseEdit_, f.database ? s.DatabaseName : u"");
  SetLineText(userEdit_, f.username ? s.Username : u"");
  SetLineText(passwordEdit_, f.password ? s.Password : u"");
  if (f.windowsAuthentication) windowsAuth_->setChecked(s.WindowsAuthentication != 0);
  UpdateCredentialFields();
}

void CDlg_DbSelect::SavePageToSettings() {
  const KindFields f = wizard_.Connection().AskedFields();
  ConnectionSettings& s = wizard_.Connection().Settings();
  auto value = [](bool asked, QLineEdit* e) { return asked ? e->text().toStdU16String() : std::u16string(); };
  s.SetText(s.Filename, value(f.file, fileEdit_), true);
  s.SetText(s.Server, value(f.server, serverEdit_));
  s.SetText(s.DatabaseName, value(f.database, databaseEdit_));
  s.SetText(s.Username, value(f.username, userEdit_));
  s.SetText(s.Password, value(f.password, passwordEdit_), true);
  s.SetNumber(s.WindowsAuthentication, f.windowsAuthentication && windowsAuth_->isChecked() ? 1 : 0);
}

void CDlg_DbSelect::UpdateCredentialFields() {
  const bool system = windowsAuth_->isChecked() && wizard_.Connection().AskedFields().windowsAuthentication;
  if (system) {
    userEdit_->clear();
    passwordEdit_->clear();
  }
  userEdit_->setEnabled(!system);
  passwordEdit_->setEnabled(!system);
}

void CDlg_DbSelect::OnWindowsAuthentication() {
  UpdateCredentialFields();
  UpdateNextButton();
}

void CDlg_DbSelect::UpdateNextButton() {
  bool complete = false;
  if (QListWidgetItem* item = kinds_->currentItem(); item && item->isSelected()) {
    const KindFields f = wizard_.Connection().AskedFields();
    complete = true;
    if (f.file) {
      std::error_code ec;
      const QString file = fileEdit_->text();
      complete = !file.isEmpty() && std::filesystem::exists(plat::PathFromWide(file.toStdU16String()), ec);
    }
    if (f.server && serverEdit_->text().isEmpty()) complete = false;
    if (f.database && databaseEdit_->text().isEmpty()) complete = false;
    // The password is never required; a user name only where the system account could
    // stand in for it.
    if (f.username && f.windowsAuthentication && !windowsAuth_->isChecked() && userEdit_->text().isEmpty())
      complete = false;
    if (f.dataSource && sources_->selectionModel()->selectedRows().isEmpty()) complete = false;
  }
  complete_ = complete;
  emit completeChanged();
}

bool CDlg_DbSelect::isComplete() const { return complete_; }

void CDlg_DbSelect::OnBrowseFile() {
  const KindFields f = wizard_.Connection().AskedFields();
  if (f.file) {
    QFileDialog dialog(this, T(dblinktext::IDS_BROWSEFORFILE, QStringLiteral("Browse for file")));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setNameFilter(QString::fromStdU16String(wizard_.Connection().FileFilter()));
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
      fileEdit_->setText(dialog.selectedFiles().front());
  }
  UpdateNextButton();
}

void CDlg_DbSelect::FillDataSourceList() {
  const bool wasFilling = filling_;
  filling_ = true;
  sources_->DeleteAllItems();
  const std::u16string dsn = wizard_.Connection().Settings().DSN;
  int remembered = -1;
  for (const DataSourceEntry& e : EnumerateDataSources()) {
    int row = sources_->InsertItem(sources_->GetItemCount(), QString::fromStdU16String(e.name));
    sources_->SetItemText(row, 1,
                          e.system ? T(dblinktext::IDS_SYSTEM, QStringLiteral("System"))
                                   : T(dblinktext::IDS_USER, QStringLiteral("User")));
    sources_->SetItemValue(row, e.system ? 1 : 0);
    sources_->SetItemText(row, 2, QString::fromStdU16String(e.description));
    if (QString::fromStdU16String(e.name).compare(QString::fromStdU16String(dsn), Qt::CaseInsensitive) == 0)
      remembered = row;
  }
  sources_->AutoSizeColumns(5);
  filling_ = wasFilling;
  if (remembered >= 0) {
    sources_->SelectRow(remembered);
    sources_->scrollTo(sources_->model()->index(remembered, 0));
  }
  UpdateNextButton();
}

void CDlg_DbSelect::OnDataSourceChanged() {
  if (filling_) return;
  const QModelIndexList rows = sources_->selectionModel()->selectedRows();
  if (!rows.isEmpty()) {
    const std::u16string name = sources_->GetItemText(rows.front().row(), 0).toStdU16String();
    WizardConnection& conn = wizard_.Connection();
    conn.CloseDatabase();
    ConnectionSettings& s = conn.Settings();
    s.SetText(s.DSN, name);
    // The next connection test builds the string anew for this data source.
    s.SetOdbcConnectionString(u"");
  }
  UpdateNextButton();
}

void CDlg_DbSelect::OnOdbcLinkClick() {
  if (!OpenUserOdbcIni()) {
    DbBeep();
    return;
  }
  administratorOpened_ = true;
}

void CDlg_DbSelect::OnWizardActivated() {
  if (administratorOpened_) FillDataSourceList();
}

bool CDlg_DbSelect::validatePage() {
  SavePageToSettings();
  WizardConnection& conn = wizard_.Connection();
  if (conn.TestConnection() != 0) {
    QMessageBox box(QMessageBox::Critical, T(dblinktext::IDS_ERROR, QStringLiteral("Error")),
                    T(dblinktext::IDS_CANNOTCONNECT), QMessageBox::Ok, this);
    box.exec();
    return false;
  }
  conn.ReadTables();
  return true;
}

}  // namespace dblink

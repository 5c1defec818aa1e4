#include "designer/labeldialogs/print/LabelVersionDialog.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "designer/datadialogs/DialogHost.h"
#include "designer/datadialogs/DialogTexts.h"
#include "designer/labeldialogs/LabelBitmapWindow.h"
#include "designer/shell/DesignerStartup.h"
#include "engine/core/language/EngineTextIds.h"
#include "engine/core/workspace/Workspace.h"
#include "engine/fields/FldRfid.h"
#include "engine/label/files/DbFileIO.h"
#include "engine/label/model/Label.h"
#include "platform/file/FileIO.h"
#include "ui/sheet/ControlIds.h"
#include "ui/sheet/OvnSheet.h"
#include "ui/sheet/Refusal.h"

namespace designer::print {
namespace {
constexpr int kReleaseChars = 50;
constexpr tagDIALOGTEXT kTexts[] = {{ui::kIdOk, engtext::IDS_OK}, {ui::kIdCancel, engtext::IDS_CANCEL}, {0, 0}};

// "<name> - (<version>)<ext>" beside the label file, ext its own or the given one.
QString VersionName(const QString& path, int version, const QString& ext) {
  const QFileInfo info(path);
  return info.dir().filePath(QString("%1 - (%2)%3").arg(info.completeBaseName()).arg(version).arg(ext));
}
}  // namespace

CDlgLabelHandling::CDlgLabelHandling(CLabel& label, const std::u16string& path, const DialogHost& host, QWidget* parent)
    : QDialog(parent), label_(label), path_(path), host_(host), manual_(host.State().setup.Data().ManualLabelVersions != 0) {
  setObjectName("labelversions");
  setWindowTitle(host.QText(engtext::IDSR_LABELVERSIONHANDLING));
  auto* layout = new QVBoxLayout(this);
  auto* file = ui::Named(new QLineEdit(QString::fromStdU16String(path), this), 1105);
  file->setReadOnly(true);
  layout->addWidget(new QLabel(host_.QText(engtext::IDS_DLG_LABELFILE), this));
  layout->addWidget(file);
  layout->addWidget(new QLabel(host_.QText(engtext::IDS_DLG_LABELVERSIONSINFILE), this));
  list_ = ui::Named(new QTreeWidget(this), 1264);
  list_->setRootIsDecorated(false);
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  QStringList headers{host.QText(engtext::IDS_VERSION), host.QText(engtext::IDS_CREATIONTIME), host.QText(engtext::IDS_USER)};
  if (manual_) headers << host.QText(engtext::IDS_RELEASETIME) << host.QText(engtext::IDS_LABELVER_TXRELEASEINFO);
  list_->setHeaderLabels(headers);
  list_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  layout->addWidget(list_);
  releaseCaption_ = ui::Named(new QLabel(host_.QText(engtext::IDS_DLG_RELEASEINFORMATIONMANDATORY), this), 1267);
  release_ = ui::Named(new QLineEdit(this), 1176);
  release_->setMaxLength(kReleaseChars);
  layout->addWidget(releaseCaption_);
  layout->addWidget(release_);
  auto* row = new QHBoxLayout;
  const struct {
    int id;
    int text;
    void (CDlgLabelHandling::*act)();
  } buttons[] = {{1116, engtext::IDS_DLG_MAKENEWRELEASEVERSION, &CDlgLabelHandling::MakeRelease},
                 {1117, engtext::IDS_DLG_DELETEUNRELEASEDVERSION, &CDlgLabelHandling::DeleteUnreleased},
                 {1118, engtext::IDS_DLG_VIEWLABEL, &CDlgLabelHandling::ViewLabel},
                 {1119, engtext::IDS_DLG_EXPORTLABELTOTEXTFORMAT, &CDlgLabelHandling::ExportLabel}};
  for (const auto& b : buttons) {
    auto* button = ui::Named(new QPushButton(host_.QText(b.text), this), b.id);
    connect(button, &QPushButton::clicked, this, b.act);
    row->addWidget(button);
  }
  layout->addLayout(row);
  layout->addWidget(ui::OkCancelButtons(this));
  SetDialogItemTexts(this, kTexts, host);
  InstallDialogHelp(this, kDialogId, host);
  connect(list_, &QTreeWidget::itemSelectionChanged, this, [this] { Refresh(); });
  connect(release_, &QLineEdit::textChanged, this, [this] { Refresh(); });
  chooseExportFile = [this](const QString& suggested) {
    return QFileDialog::getSaveFileName(this, QString("%1 (%2)").arg(host_.QText(engtext::IDS_LABELFILE),
                                                                      host_.QText(engtext::IDSR_TEXT_GROUP)),
                                        suggested, "*.txt", nullptr, QFileDialog::DontUseNativeDialog);
  };

  // the backup: a private folder of its own (mode 0700), not a guessable name in /tmp
  backupDir_ = std::make_unique<QTemporaryDir>();
  const QString original = QString::fromStdU16String(path_);
  if (backupDir_->isValid()) {
    backup_ = backupDir_->filePath(QFileInfo(original).fileName());
    if (!QFile::copy(original, backup_)) backup_.clear();
  }
  if (backup_.isEmpty()) host_.Error(host_.Text(engtext::IDS_LABELVER_NOBACKUP), this);
  Fill();
}

CDlgLabelHandling::~CDlgLabelHandling() {
  CloseAll();
  RemoveBackup();
}

QPushButton* CDlgLabelHandling::Button(int id) const { return ui::Control<QPushButton>(this, id); }

QString CDlgLabelHandling::BackupFolder() const { return backupDir_ ? backupDir_->path() : QString(); }

std::unique_ptr<CDbFileIO> CDlgLabelHandling::Reader() const {
  CWorkspace& ws = host_.State().workspace;
  auto io = std::make_unique<CDbFileIO>(nullptr, &ws.SqlEngine(), CDbFileIO::kFileVersion, u"",
                                        ws.Get_SQLite_LabelPassword(), ws.sqliteLabelFilesWithoutKey);
  if (!io->OpenLabelFile(path_.c_str(), 0, 0)) return nullptr;
  return io;
}

void CDlgLabelHandling::Fill() {
  list_->clear();
  versions_ = 0;
  if (auto io = Reader()) {
    std::vector<std::u16string> rows;
    versions_ = io->GetLabelVersions(rows, -1);
    for (const std::u16string& row : rows) {
      const QStringList columns = QString::fromStdU16String(row).split('\t');
      new QTreeWidgetItem(list_, columns.mid(0, list_->columnCount()));
    }
    if (manual_) highestReleased_ = io->GetHighestReleaseVersion();
    io->CloseLabelFile();
  }
  Refresh();
}

void CDlgLabelHandling::Refresh() {
  const bool unreleased = versions_ - 1 > highestReleased_;
  for (QWidget* w : std::initializer_list<QWidget*>{releaseCaption_, release_, Button(1116), Button(1117)})
    w->setVisible(manual_);
  releaseCaption_->setEnabled(unreleased);
  release_->setEnabled(unreleased);
  Button(1117)->setEnabled(unreleased && pictures_.empty());
  Button(1116)->setEnabled(unreleased && !release_->text().trimmed().isEmpty());
  if (auto* ok = ui::Control<QPushButton>(this, ui::kIdOk)) ok->setEnabled(changed_);
  const int selected = SelectedVersion();
  Button(1119)->setEnabled(selected >= 0);
  bool open = false;
  for (const Picture& p : pictures_) open = open || p.version == selected;
  Button(1118)->setEnabled(selected >= 0 && Pictures() < kMaxPictures && !open);
}

int CDlgLabelHandling::SelectedVersion() const {
  const auto items = list_->selectedItems();
  return items.isEmpty() ? -1 : list_->indexOfTopLevelItem(items.front());
}

void CDlgLabelHandling::MakeRelease() {
  if (!(versions_ - 1 > highestReleased_) || release_->text().trimmed().isEmpty()) return;
  auto io = Reader();
  if (!io) return ui::ShowRefusal({host_.QText(engtext::IDS_LABELVER_CANNOTOPEN), release_});
  if (io->MakeNewRelease(release_->text().toStdU16String().c_str())) {
    std::vector<std::u16string> row;
    io->GetLabelVersions(row, versions_ - 1);
    if (!row.empty())
      if (QTreeWidgetItem* item = list_->topLevelItem(versions_ - 1)) {
        const QStringList columns = QString::fromStdU16String(row.front()).split('\t');
        for (int c = 0; c < columns.size() && c < list_->columnCount(); ++c) item->setText(c, columns[c]);
      }
    changed_ = true;
    highestReleased_ = versions_ - 1;
  }
  io->CloseLabelFile();
  Refresh();
}

void CDlgLabelHandling::DeleteUnreleased() {
  if (!(versions_ - 1 > highestReleased_) || !pictures_.empty()) return;
  auto io = Reader();
  if (!io) return;
  if (io->DeleteLabelVersion(versions_ - 1)) {
    --versions_;
    delete list_->takeTopLevelItem(versions_);
    changed_ = true;
    if (label_.GetOpenedVersion() == versions_) currentDeleted_ = true;
  }
  io->CloseLabelFile();
  Refresh();
}

bool CDlgLabelHandling::VersionText(int version, int textForm, std::string& out) {
  if (version < 0) return false;
  auto io = Reader();
  if (!io) return false;
  const bool ok = io->GetNoFileVersions() > 0 && io->IsOkLabelFile(version) && io->GetTextLabelImage(version, textForm, out);
  io->CloseLabelFile();
  return ok;
}

void CDlgLabelHandling::ExportLabel() {
  const int version = SelectedVersion();
  std::string text;
  if (!VersionText(version, 1, text)) return ui::ShowRefusal({host_.QText(engtext::IDS_LABELVER_CANNOTREAD), list_});
  // tag passwords never leave the label file: the text gets the mask, and the user hears of it first
  if (rfid::MaskPasswords(text) > 0 &&
      host_.Message({host_.QText(engtext::IDS_LABELVER_PASSWORDSMASKED)
                         .arg(QString::fromLatin1(rfid::kPasswordMask))
                         .toStdU16String(),
                     host_.Text(engtext::IDS_WARNING), kIconWarning, kButtonsOkCancel},
                    this) != kResultOk)
    return;
  const int number = list_->topLevelItem(version)->text(0).toInt();
  const QString file = chooseExportFile(VersionName(QString::fromStdU16String(path_), number, ".txt"));
  if (file.isEmpty()) return;
  if (QFileInfo::exists(file) &&
      host_.Message({host_.Text(engtext::IDS_FILEALREADYEXISTS),
                     host_.Text(engtext::IDS_WARNING), kIconWarning, kButtonsOkCancel},
                    this) != kResultOk)
    return;
  if (!plat::WriteFileAtomic(plat::PathFromWide(file.toStdU16String()), text))
    host_.Error(host_.Text(engtext::IDS_COULDNOTCREATEFILE), this);
  list_->setFocus();
  Refresh();
}

void CDlgLabelHandling::ViewLabel() {
  const int version = SelectedVersion();
  for (const Picture& p : pictures_)
    if (p.version == version) return;
  if (Pictures() >= kMaxPictures) return;
  std::string text;
  if (!VersionText(version, 0, text)) return ui::ShowRefusal({host_.QText(engtext::IDS_LABELVER_CANNOTREAD), list_});
  CWorkspace& ws = host_.State().workspace;
  auto picture = std::make_unique<CLabel>(nullptr, nullptr, &ws, &host_.State().setup);
  picture->Data().formatDefined = 1;
  picture->StringToLabelFormat(text.c_str(), -1, 0, 0, nullptr);
  picture->StringToLabelFields(text.c_str());
  const QSize size = pictures_.empty() ? this->size() : pictures_.front().window->BitmapSize();
  HBITMAP bitmap = picture->MakeLabelBitmapOfGivenSize(size.width(), size.height(), 0);
  if (!bitmap) return ui::ShowRefusal({host_.QText(engtext::IDS_LABELVER_CANNOTDRAW), list_});
  const int number = list_->topLevelItem(version)->text(0).toInt();
  const QString title =
      QFileInfo(VersionName(QString::fromStdU16String(path_), number, "." + QFileInfo(QString::fromStdU16String(path_)).suffix()))
          .fileName();
  std::optional<QPoint> at;
  if (!pictures_.empty()) at = pictures_.front().window->frameGeometry().topRight();
  auto* window = new CDlgViewLabelBitmap(title, *picture, bitmap, at, this);
  window->onCloseRequested = [this](CDlgViewLabelBitmap* w) { ClosePicture(w); };
  window->show();
  pictures_.push_back({window, version, std::move(picture)});
  Refresh();
}

void CDlgLabelHandling::ClosePicture(CDlgViewLabelBitmap* window) {
  for (auto it = pictures_.begin(); it != pictures_.end(); ++it)
    if (it->window == window) {
      delete it->window;
      pictures_.erase(it);
      break;
    }
  Refresh();
}

void CDlgLabelHandling::CloseAll() {
  for (Picture& p : pictures_) delete p.window;
  pictures_.clear();
}

void CDlgLabelHandling::RemoveBackup() {
  backupDir_.reset();  // removes the folder with the copy
  backup_.clear();
}

void CDlgLabelHandling::accept() {
  CloseAll();
  RemoveBackup();
  QDialog::accept();
}

void CDlgLabelHandling::reject() {
  CloseAll();
  if (changed_ && !backup_.isEmpty()) {
    // the backup takes the file's place whole, never half written
    const QString target = QString::fromStdU16String(path_);
    QFile in(backup_);
    QSaveFile out(target);
    const bool restored = in.open(QIODevice::ReadOnly) && out.open(QIODevice::WriteOnly) &&
                          out.write(in.readAll()) == in.size() && out.commit();
    if (!restored)
      host_.Error(host_.QText(engtext::IDS_LABELVER_NOTRESTORED).arg(out.errorString()).toStdU16String(), this);
  }
  RemoveBackup();
  QDialog::reject();
}

}  // namespace designer::print

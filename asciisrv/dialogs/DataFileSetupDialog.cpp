#include "asciisrv/dialogs/DataFileSetupDialog.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "asciisrv/core/AsciiTexts.h"
#include "asciisrv/core/DataReader.h"
#include "asciisrv/core/SetupFile.h"
#include "asciisrv/dialogs/FixedLengthsDialog.h"
#include "asciisrv/dialogs/Refusal.h"
#include "platform/file/FileIO.h"
#include "platform/text/Numbers.h"
#include "ui/QtText.h"
#include "ui/list/AutoListCtrl.h"

namespace asciisrv {

using namespace asciitext;
using ui::Q;

namespace {

// The number a count edit holds; none unless it is digits only.
std::optional<int> CountOf(const QString& text) {
  if (text.isEmpty()) return std::nullopt;
  int digits = 0;
  const std::u16string t = text.toStdU16String();
  const int n = ovn::ParseIntW(t.c_str(), &digits);
  if (digits <= 0 || n < 0) return std::nullopt;
  return n;
}

}  // namespace

DataFileSetupDialog::DataFileSetupDialog(ServerSetup& setup, std::u16string setupFile, const TextSource& text,
                                         QWidget* parent)
    : QDialog(parent), setup_(setup), setupFile_(std::move(setupFile)), text_(text) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  setWindowTitle(Q(text_(IDS_DATAFILESETUP)));
  auto* outer = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  auto browseRow = [&](int row, int caption, QLineEdit*& edit, QPushButton*& browse) {
    grid->addWidget(new QLabel(Q(text_(caption)), this), row, 0);
    edit = new QLineEdit(this);
    browse = new QPushButton(QStringLiteral("..."), this);
    grid->addWidget(edit, row, 1);
    grid->addWidget(browse, row, 2);
  };
  QPushButton *folderBrowse = nullptr, *fileBrowse = nullptr;
  browseRow(0, IDS_DIRECTORY, folder_, folderBrowse);
  browseRow(1, IDS_TXDATAFILE, file_, fileBrowse);
  grid->addWidget(new QLabel(Q(text_(IDS_TXCHARENCODING)), this), 2, 0);
  encoding_ = new QComboBox(this);
  grid->addWidget(encoding_, 2, 1, 1, 2);
  outer->addLayout(grid);

  auto* modes = new QHBoxLayout;
  separatorMode_ = new QRadioButton(Q(text_(IDS_RADUSEFIELDSEPARATOR)), this);
  fixedMode_ = new QRadioButton(Q(text_(IDS_RADUSEFIXEDLENGTH)), this);
  auto* modeGroup = new QButtonGroup(this);
  modeGroup->addButton(separatorMode_);
  modeGroup->addButton(fixedMode_);
  modes->addWidget(separatorMode_);
  modes->addWidget(fixedMode_);
  outer->addLayout(modes);

  auto* cut = new QHBoxLayout;
  separatorCaption_ = new QLabel(Q(text_(IDS_DELIMITER)), this);
  separator_ = new QComboBox(this);
  customCaption_ = new QLabel(Q(text_(IDS_TXCUSTOMFIELDSEP)), this);
  custom_ = new QLineEdit(this);
  custom_->setMaxLength(1);
  countCaption_ = new QLabel(Q(text_(IDS_TXNOFIELDS)), this);
  count_ = new QLineEdit(this);
  count_->setValidator(new QIntValidator(0, 999, count_));
  ExplainRefusedInput(count_, Q(text_(IDS_DIGITSONLY)));
  lengthsButton_ = new QPushButton(Q(text_(IDS_SETUPFIELDLENGTHS)), this);
  for (QWidget* w : std::initializer_list<QWidget*>{separatorCaption_, separator_, customCaption_, custom_,
                                                    countCaption_, count_, lengthsButton_})
    cut->addWidget(w);
  cut->addStretch(1);
  outer->addLayout(cut);
  quote_ = new QCheckBox(Q(text_(IDS_CHKQUOTEISNORNAL)), this);
  outer->addWidget(quote_);

  outer->addWidget(new QLabel(Q(text_(IDS_FILEDATA)), this));
  rawLine_ = new QLineEdit(this);
  rawLine_->setReadOnly(true);
  rawLine_->hide();
  outer->addWidget(rawLine_);
  preview_ = new ui::CListCtrlAuto(this);
  outer->addWidget(preview_, 1);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  ok_ = buttons->button(QDialogButtonBox::Ok);
  ok_->setText(Q(text_(IDS_OK)));
  buttons->button(QDialogButtonBox::Cancel)->setText(Q(text_(IDS_CANCEL)));
  outer->addWidget(buttons);

  // the controls from a copy of the set-up
  const DataFileSetup& f = setup_.file;
  encodings_ = EncodingEntries(f);
  for (const auto& e : encodings_) encoding_->addItem(Q(e));
  for (const auto& s : SeparatorEntries(text_)) separator_->addItem(Q(s));
  folder_->setText(Q(f.dataDir));
  file_->setText(Q(f.dataFile));
  custom_->setText(f.separator ? QString(QChar(f.separator)) : QString());
  quote_->setChecked(f.quoteIsNormalChar != 0);
  encoding_->setCurrentIndex(EncodingEntryOf(f, encodings_));
  separator_->setCurrentIndex(SeparatorEntryOf(f.separator));
  if (f.fixedFieldLength)
    for (int i = 0; i < f.dataFieldCount && i < static_cast<int>(f.fields.size()); ++i)
      lengths_.push_back(static_cast<std::uint16_t>(f.fields[static_cast<std::size_t>(i)].length & 0xFFFF));
  (f.fixedFieldLength ? fixedMode_ : separatorMode_)->setChecked(true);
  count_->setText(QString::number(f.dataFieldCount));

  auto reread = [this] {
    if (!initialising_ && ReadFile(false)) RebuildPreview();
  };
  connect(folder_, &QLineEdit::textChanged, this, reread);
  connect(file_, &QLineEdit::textChanged, this, reread);
  connect(encoding_, &QComboBox::currentIndexChanged, this, [this] {
    if (initialising_) return;
    // another encoding is another reading of the same file
    lastPath_.clear();
    ReadFile(false);
    RebuildPreview();
  });
  auto rebuild = [this] {
    if (!initialising_) RebuildPreview();
  };
  connect(separatorMode_, &QRadioButton::toggled, this, rebuild);
  connect(separator_, &QComboBox::currentIndexChanged, this, rebuild);
  connect(custom_, &QLineEdit::textChanged, this, rebuild);
  connect(quote_, &QCheckBox::toggled, this, rebuild);
  connect(count_, &QLineEdit::textChanged, this, [this] {
    if (initialising_) return;
    if (const std::optional<int> v = CountOf(count_->text())) {
      lengths_ = ResizeLengths(lengths_, *v);
      if (*v != 0) fields_ = *v;
    }
    RebuildPreview();
  });
  connect(folderBrowse, &QPushButton::clicked, this, [this] {
    const QString chosen = QFileDialog::getExistingDirectory(this, Q(text_(IDS_TXDATAFILEDIR)), folder_->text(),
                                                             QFileDialog::DontUseNativeDialog);
    if (!chosen.isEmpty()) folder_->setText(chosen);
    Validate();
  });
  connect(fileBrowse, &QPushButton::clicked, this, [this] {
    QFileDialog chooser(this, QString(), folder_->text(), QString());
    chooser.setFileMode(QFileDialog::ExistingFile);
    chooser.setOption(QFileDialog::DontUseNativeDialog);
    chooser.selectFile(QStringLiteral("*.*"));
    if (chooser.exec() != QDialog::Accepted || chooser.selectedFiles().isEmpty()) return;
    const std::filesystem::path chosen = plat::PathFromWide(chooser.selectedFiles().front().toStdU16String());
    if (!chosen.parent_path().empty()) folder_->setText(Q(plat::WideFromPath(chosen.parent_path())));
    file_->setText(Q(plat::WideFromPath(chosen.filename())));
    Validate();
  });
  connect(lengthsButton_, &QPushButton::clicked, this, [this] { EditLengths(); });
  connect(buttons, &QDialogButtonBox::accepted, this, [this] { Store(); });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  initialising_ = false;
  fields_ = static_cast<int>(lengths_.size());
  ReadFile(true);
  RebuildPreview();
  QApplication::restoreOverrideCursor();
}

PreviewSettings DataFileSetupDialog::Settings() const {
  PreviewSettings s;
  s.fixed = fixedMode_->isChecked();
  const int entry = separator_->currentIndex();
  s.separator = entry >= 0 && entry < kCustomSeparator ? kSeparators[entry]
                : custom_->text().isEmpty()            ? char16_t(0)
                                                       : char16_t(custom_->text().at(0).unicode());
  s.quoteIsNormal = quote_->isChecked();
  s.lengths = lengths_;
  return s;
}

bool DataFileSetupDialog::Validate() {
  bool complete =
      !file_->text().isEmpty() && !folder_->text().isEmpty() && encoding_->currentIndex() != kEncodingDivider;
  const bool fixed = fixedMode_->isChecked();
  const bool custom = separator_->currentIndex() == kCustomSeparator;
  separatorCaption_->setVisible(!fixed);
  separator_->setVisible(!fixed);
  customCaption_->setVisible(!fixed && custom);
  custom_->setVisible(!fixed && custom);
  if (!fixed && custom && custom_->text().isEmpty()) complete = false;
  countCaption_->setVisible(fixed);
  count_->setVisible(fixed);
  lengthsButton_->setVisible(fixed);
  if (fixed) {
    const std::optional<int> v = CountOf(count_->text());
    lengthsButton_->setEnabled(v && *v != 0);
    if (!v || *v <= 0) complete = false;
  }
  ok_->setEnabled(complete);
  return complete;
}

bool DataFileSetupDialog::ReadFile(bool always) {
  const std::u16string path = folder_->text().toStdU16String() + u"/" + file_->text().toStdU16String();
  // a path in another letter case is another file here: only the same path is unchanged
  if (!always && path == lastPath_) return false;
  lastPath_ = path;
  DataFileSetup probe;
  probe.dataDir = folder_->text().toStdU16String();
  probe.dataFile = file_->text().toStdU16String();
  lines_.clear();
  const std::filesystem::path found =
      probe.dataDir.empty() || probe.dataFile.empty() ? std::filesystem::path() : FindDataFile(probe);
  if (found.empty()) {
    FreshPreview();
    return false;
  }
  const asciisrv::Encoding e = EncodingOfEntry(encoding_->currentIndex(), encodings_).value_or(asciisrv::Encoding{});
  ++reads_;
  lines_ = ReadDataFile(found, static_cast<CharEncoding>(e.charEncoding), static_cast<unsigned>(e.codePage)).lines;
  return !lines_.empty();
}

// New columns: the list is made anew, as it cannot drop its columns.
void DataFileSetupDialog::FreshPreview() {
  auto* fresh = new ui::CListCtrlAuto(this);
  layout()->replaceWidget(preview_, fresh);
  delete preview_;
  preview_ = fresh;
}

void DataFileSetupDialog::RebuildPreview() {
  PreviewSettings s = Settings();
  s.complete = Validate();
  FreshPreview();
  rawLine_->setText(lines_.empty() ? QString() : Q(lines_.front()));
  if (lines_.empty()) {
    if (!s.fixed) fields_ = 0;
    return;
  }
  const Preview p = BuildPreview(lines_, s, text_);
  if (s.complete) fields_ = p.fields;
  for (std::size_t c = 0; c < p.titles.size(); ++c) preview_->InsertColumn(static_cast<int>(c), Q(p.titles[c]));
  preview_->setUpdatesEnabled(false);
  for (const auto& row : p.rows) {
    QStringList cells;
    for (const auto& v : row) cells << Q(v);
    preview_->InsertRowData(cells);
  }
  preview_->setUpdatesEnabled(true);
  preview_->AutoSizeColumns(s.complete ? 10 : 30);
}

void DataFileSetupDialog::EditLengths() {
  const std::vector<std::uint16_t> backup = lengths_;
  rawLine_->show();
  FixedLengthsDialog lengths(*this, text_);
  const bool accepted = lengths.exec() == QDialog::Accepted;
  rawLine_->hide();
  if (!accepted) {
    lengths_ = backup;
    RebuildPreview();
  }
}

void DataFileSetupDialog::Store() {
  if (!Validate()) {
    QApplication::beep();
    return;
  }
  DataFileSetup& f = setup_.file;
  const PreviewSettings s = Settings();
  f.dataDir = folder_->text().toStdU16String();
  f.dataFile = file_->text().toStdU16String();
  f.quoteIsNormalChar = quote_->isChecked() ? 1 : 0;
  f.fixedFieldLength = s.fixed ? 1 : 0;
  f.separator = s.separator;
  const int count = s.fixed ? static_cast<int>(lengths_.size()) : (lines_.empty() ? 0 : fields_);
  f.fields = RebuildDataFields(f, count, s.fixed ? lengths_ : std::vector<std::uint16_t>{}, text_);
  f.dataFieldCount = count;
  if (const std::optional<asciisrv::Encoding> e = EncodingOfEntry(encoding_->currentIndex(), encodings_)) {
    f.charEncoding = e->charEncoding;
    f.codePage = e->codePage;
  }
  WriteSetupFile(setup_, u"FileSetup", setupFile_);
  WriteSetupFile(setup_, u"FieldSetup", setupFile_);
  accept();
}

}  // namespace asciisrv

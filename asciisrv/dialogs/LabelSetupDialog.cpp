#include "asciisrv/dialogs/LabelSetupDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

#include <filesystem>
#include <functional>

#include "asciisrv/core/AsciiTexts.h"
#include "asciisrv/core/ChooserPaths.h"
#include "asciisrv/core/KeyControls.h"
#include "asciisrv/core/LabelSetupRules.h"
#include "asciisrv/core/SetupFile.h"
#include "asciisrv/dialogs/RuleSpin.h"
#include "platform/file/FileIO.h"
#include "ui/QtText.h"
#include "platform/gdi/QtBridge.h"

namespace asciisrv {

using namespace asciitext;
using ui::Q;

namespace {

// The name of a new label; OK only while one is typed.
class NewLabelDialog : public QDialog {
 public:
  NewLabelDialog(const TextSource& text, QWidget* parent) : QDialog(parent) {
    setObjectName("NewLabelDialog");
    setWindowTitle(Q(text(IDS_NEWLABEL)));
    auto* form = new QFormLayout(this);
    name_ = new QLineEdit(this);
    form->addRow(Q(text(IDS_LABELNAME)), name_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(Q(text(IDS_OK)));
    buttons->button(QDialogButtonBox::Cancel)->setText(Q(text(IDS_CANCEL)));
    form->addRow(buttons);
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    ok->setEnabled(false);
    connect(name_, &QLineEdit::textChanged, ok, [ok](const QString& t) { ok->setEnabled(!t.isEmpty()); });
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  }
  std::u16string Name() const { return name_->text().toStdU16String(); }

 private:
  QLineEdit* name_;
};

// The label section's switches moved through the key table by their control numbers.
class SwitchControls : public ISetupControls {
 public:
  SwitchControls(QCheckBox* showError, QCheckBox* stopPrint) : showError_(showError), stopPrint_(stopPrint) {}
  void SetText(int, const std::u16string&) override {}
  std::u16string Text(int) const override { return {}; }
  void SetChecked(int control, bool checked) override {
    if (QCheckBox* box = Box(control)) box->setChecked(checked);
  }
  bool Checked(int control) const override {
    QCheckBox* box = Box(control);
    return box && box->isChecked();
  }
  void SetListIndex(int, int) override {}
  int ListIndex(int) const override { return -1; }

 private:
  QCheckBox* Box(int control) const { return control == 1070 ? showError_ : control == 1071 ? stopPrint_ : nullptr; }
  QCheckBox *showError_, *stopPrint_;
};

constexpr std::u16string_view kLabelSection = u"LabelSetup";

}  // namespace

LabelSetupDialog::LabelSetupDialog(ServerSetup& setup, std::u16string setupFile, DesignerChannel* channel,
                                   const TextSource& text, QWidget* parent, bool editAndEnd)
    : QDialog(parent),
      setup_(setup),
      setupFile_(std::move(setupFile)),
      channel_(channel),
      text_(text),
      editAndEnd_(editAndEnd) {
  initialising_ = true;
  auto* outer = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  auto* folderRow = new QHBoxLayout;
  folder_ = new QLineEdit(this);
  browse_ = new QPushButton(QStringLiteral("..."), this);
  folderRow->addWidget(folder_, 1);
  folderRow->addWidget(browse_);
  folderCaption_ = new QLabel(this);
  form->addRow(folderCaption_, folderRow);
  labels_ = new QComboBox(this);
  labelCaption_ = new QLabel(this);
  form->addRow(labelCaption_, labels_);
  copies_ = new RuleSpin(&StepCopies, this);
  copiesCaption_ = new QLabel(this);
  form->addRow(copiesCaption_, copies_);
  cut_ = new RuleSpin(&StepCutInterval, this);
  cutCaption_ = new QLabel(this);
  form->addRow(cutCaption_, cut_);
  outer->addLayout(form);
  auto* labelButtons = new QHBoxLayout;
  newLabel_ = new QPushButton(this);
  editLabel_ = new QPushButton(this);
  labelButtons->addWidget(newLabel_);
  labelButtons->addWidget(editLabel_);
  outer->addLayout(labelButtons);
  preview_ = new QLabel(this);
  preview_->setMinimumSize(240, 160);
  preview_->setAlignment(Qt::AlignCenter);
  preview_->installEventFilter(this);  // a double click on the label edits it
  outer->addWidget(preview_, 1);
  showPrint_ = new QCheckBox(this);
  showError_ = new QCheckBox(this);
  stopPrint_ = new QCheckBox(this);
  for (QCheckBox* box : {showPrint_, showError_, stopPrint_}) {
    box->hide();
    outer->addWidget(box);
  }
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  ok_ = buttons->button(QDialogButtonBox::Ok);
  cancel_ = buttons->button(QDialogButtonBox::Cancel);
  outer->addWidget(buttons);
  SetTexts();

  SwitchControls switches(showError_, stopPrint_);
  TableFillControlsFromSetupData(setup_, kLabelSection, switches, SetupFileKeys());
  const std::u16string reported = OverTcp() && channel_ ? channel_->LabelFolder() : std::u16string();
  folder_->setText(Q(reported.empty() ? setup_.file.labelDir : reported));
  Fill();
  const int at = labels_->findText(Q(setup_.file.labelName), Qt::MatchFixedString);
  labels_->setCurrentIndex(at);
  copies_->setValue(setup_.file.labelCopies);
  cut_->setValue(setup_.file.cutInterval);
  showPrint_->setChecked(setup_.file.showOvPrintScreen != 0);

  connect(showError_, &QCheckBox::toggled, this, [this] { Rules(); });
  connect(folder_, &QLineEdit::textChanged, this, [this] {
    Fill();
    labels_->setCurrentIndex(-1);
  });
  connect(labels_, &QComboBox::currentIndexChanged, this, [this] {
    Rules();
    ShowPreview();
  });
  connect(copies_, &QSpinBox::textChanged, this, [this] { Rules(); });
  connect(cut_, &QSpinBox::textChanged, this, [this] { Rules(); });
  connect(browse_, &QPushButton::clicked, this, [this] { ChooseFolder(); });
  connect(newLabel_, &QPushButton::clicked, this, [this] { MakeLabel(); });
  connect(editLabel_, &QPushButton::clicked, this, [this] { Edit(); });
  connect(buttons, &QDialogButtonBox::accepted, this, [this] { Store(); });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  ShowPreview();
  initialising_ = false;
  Rules();
  // a designer without this machine's files is asked twice, as it may answer late
  if (editAndEnd_ && OverTcp() && channel_ && channel_->IsOpen() && !channel_->SharesFiles() && !channel_->SharesFiles())
    QTimer::singleShot(0, this, [this] { Edit(); });
}

void LabelSetupDialog::SetTexts() {
  setWindowTitle(Q(text_(IDS_LABELSETUP)));
  std::u16string folderText = text_(IDS_DIRECTORY);
  if (OverTcp()) folderText += u" " + text_(IDS_ONOVNSERVER);
  folderCaption_->setText(Q(folderText));
  labelCaption_->setText(Q(text_(IDS_LABEL)));
  copiesCaption_->setText(Q(text_(IDS_TXT_NOLABELS)));
  cutCaption_->setText(Q(text_(IDS_TXCUTINTERVAL)));
  newLabel_->setText(Q(text_(IDS_NEWLABEL)));
  editLabel_->setText(Q(text_(IDS_EDITLABEL)));
  preview_->setToolTip(Q(text_(IDS_LABELPREVIEW)));
  ok_->setText(Q(text_(IDS_OK)));
  cancel_->setText(Q(text_(IDS_CANCEL)));
  showPrint_->setText(Q(text_(IDS_CHKDISPLAYOVPRINTSCREEN)));
  showError_->setText(Q(text_(IDS_CHKSHOWERRORWHENNOLABEL)));
  stopPrint_->setText(Q(text_(IDS_CHKSTOPPRINTWHENMISSINGLABEL)));
}

void LabelSetupDialog::Fill() {
  const QString kept = labels_->currentText();
  QSignalBlocker quiet(labels_);
  labels_->clear();
  std::optional<std::vector<std::u16string>> names;
  if (OverTcp() && channel_) {
    names = channel_->LabelFiles();
    if (names) std::erase_if(*names, [](const std::u16string& n) { return !IsLabelFileName(n); });
  }
  if (!names && !folder_->text().isEmpty()) names = LabelFilesIn(plat::PathFromWide(folder_->text().toStdU16String()));
  if (names)
    for (const auto& n : *names) labels_->addItem(Q(n));
  labels_->setCurrentIndex(labels_->findText(kept, Qt::MatchFixedString));
}

void LabelSetupDialog::Rules() {
  // stopping at every missing label needs the question about it
  if (!showError_->isChecked()) stopPrint_->setChecked(false);
  stopPrint_->setEnabled(showError_->isChecked());
  const LabelSetupState state{folder_->text().toStdU16String(), labels_->currentText().toStdU16String(),
                              copies_->cleanText().toStdU16String(), cut_->cleanText().toStdU16String()};
  ok_->setEnabled(labels_->currentIndex() >= 0 && LabelSetupMayAccept(state));
  // over TCP/IP a designer that does not see this machine's files has its own folder
  const bool ownFolder = !(OverTcp() && channel_ && !channel_->SharesFiles());
  folder_->setEnabled(ownFolder);
  browse_->setEnabled(ownFolder);
  editLabel_->setEnabled(ownFolder && labels_->currentIndex() >= 0 && channel_ && channel_->IsOpen());
}

bool LabelSetupDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == preview_ && event->type() == QEvent::MouseButtonDblClick && !preview_->pixmap().isNull()) {
    if (editLabel_->isEnabled()) Edit();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void LabelSetupDialog::Edit() {
  if (!channel_ || !channel_->IsOpen()) return;
  // the main window stays out of the way while the designer edits; hidden before, hidden after
  QWidget* frame = parentWidget() ? parentWidget()->window() : nullptr;
  const bool frameShown = frame && frame->isVisible();
  if (frame) frame->hide();
  channel_->EditLabel(static_cast<std::intptr_t>(winId()), text_(IDS_BACKTOSERVER), [this] {
    QMessageBox ask(QMessageBox::Critical, Q(text_(IDS_WARNING)),
                    Q(text_(IDS_LABELCHANGED) + u"\n\n" + text_(IDS_SAVEIT)), QMessageBox::Yes | QMessageBox::No, this);
    ask.setWindowFlag(Qt::WindowStaysOnTopHint);
    return ask.exec() == QMessageBox::Yes;
  });
  if (frame && frameShown) frame->show();
  const std::u16string edited = channel_->EditedLabel();
  setup_.file.labelName = edited.empty() ? std::u16string() : plat::WideFromPath(plat::PathFromWide(edited).filename());
  if (!edited.empty()) {
    Fill();
    labels_->setCurrentIndex(labels_->findText(Q(setup_.file.labelName), Qt::MatchFixedString));
  }
  if (afterEdit && afterEdit()) languageChanged_ = true;
  SetTexts();
  // the label chosen before stays chosen while it is listed, else the first one
  const QString kept = labels_->currentText();
  Fill();
  const int at = labels_->findText(kept, Qt::MatchFixedString);
  labels_->setCurrentIndex(at >= 0 ? at : (labels_->count() > 0 ? 0 : -1));
  Rules();
  ShowPreview();
  if (editAndEnd_) accept();
}

void LabelSetupDialog::ShowPreview() {
  preview_->clear();
  if (labels_->currentIndex() < 0 || !channel_ || !channel_->IsOpen()) return;
  const std::u16string label = plat::WideFromPath(plat::PathFromWide(folder_->text().toStdU16String()) /
                                                  plat::PathFromWide(labels_->currentText().toStdU16String()));
  // a label the designer has just made is not saved yet: asking for its picture would close
  // it in the designer before the user edits it
  std::error_code missing;
  if (!OverTcp() && !std::filesystem::is_regular_file(plat::PathFromWide(label), missing)) return;
  if (!channel_->Connect(label, u"")) return;
  channel_->BeginRecord();
  channel_->EndRecord();
  plat::gdi::OwnedBitmap picture = channel_->GetLabelImage(preview_->minimumHeight(), preview_->minimumWidth());
  if (!picture) return;
  preview_->setPixmap(QPixmap::fromImage(plat::gdi::ImageFromBitmap(picture)));
}

void LabelSetupDialog::ChooseFolder() {
  QFileDialog dialog(this, Q(text_(IDS_DIRECTORY)), folder_->text(), QStringLiteral("*.lbl*"));
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.selectFile(QStringLiteral("*.*"));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  const std::u16string chosen = FolderOfChosenFile(dialog.selectedFiles().front().toStdU16String());
  // taken at once: cancelling the set-up afterwards keeps the folder
  setup_.file.labelDir = chosen;
  folder_->setText(Q(chosen));
  Rules();
  ShowPreview();
}

void LabelSetupDialog::MakeLabel() {
  NewLabelDialog ask(text_, this);
  std::u16string name;
  bool listed = false;
  for (;;) {
    if (ask.exec() != QDialog::Accepted) return;
    name = NewLabelFileName(ask.Name(), OverTcp());
    const int at = labels_->findText(Q(name), Qt::MatchFixedString);
    listed = at >= 0;
    if (!listed) break;
    // names here differ by letter case: the label meant is the one listed
    name = labels_->itemText(at).toStdU16String();
    const auto answer = QMessageBox::warning(this, Q(text_(IDS_WARNING)),
                                             Q(text_(IDS_LABELALREADYEXISTS) + u"\n\n" + text_(IDS_OVERWRITE)),
                                             QMessageBox::Yes | QMessageBox::No);
    if (answer == QMessageBox::Yes) break;
  }
  const std::u16string path =
      plat::WideFromPath(plat::PathFromWide(folder_->text().toStdU16String()) / plat::PathFromWide(name));
  if (channel_) channel_->NewLabel(path, listed);
  int at = labels_->findText(Q(name), Qt::MatchFixedString);
  if (at < 0) {
    labels_->addItem(Q(name));
    at = labels_->count() - 1;
  }
  labels_->setCurrentIndex(at);
  Rules();
}

void LabelSetupDialog::Store() {
  SwitchControls switches(showError_, stopPrint_);
  TableGetSetupDataFromControls(setup_, kLabelSection, switches, SetupFileKeys());
  if (labels_->currentIndex() < 0 || !ok_->isEnabled()) {
    QApplication::beep();
    return;
  }
  setup_.file.labelDir = folder_->text().toStdU16String();
  setup_.file.labelName = labels_->currentText().toStdU16String();
  setup_.file.labelCopies = copies_->value();
  setup_.file.cutInterval = cut_->value();
  setup_.file.showOvPrintScreen = showPrint_->isChecked() ? 1 : 0;
  WriteSetupFile(setup_, u"LabelSetup", setupFile_);
  accept();
}

}  // namespace asciisrv

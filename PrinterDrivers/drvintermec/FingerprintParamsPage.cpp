#include "PrinterDrivers/drvintermec/FingerprintParamsPage.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include "PrinterDrivers/drvintermec/FingerprintDriver.h"
#include "PrinterDrivers/drvintermec/FingerprintTexts.h"
#include "platform/module/Export.h"

using namespace fptext;

namespace {
constexpr int kNumberChars = 6, kNameChars = 99;
}

QLineEdit* FingerprintParamsPage::Edit(int id, int length) {
  auto* e = new QLineEdit(this);
  e->setObjectName(QString::number(id));
  e->setMaxLength(length);
  // an edit acts when it loses the focus, not at each key
  connect(e, &QLineEdit::editingFinished, this, [this, id] {
    if (!IsFilling()) OnCommand(id, 0);
  });
  return e;
}

FingerprintParamsPage::FingerprintParamsPage(const PRNIO_DRIVERPARAMS& record, FpFamily family)
    : DriverParamsPage(record), family_(family) {
  auto* grid = new QGridLayout(this);
  int left = 0, right = 0;
  const auto check = [&](int text, int id, bool rightColumn = false) {
    auto* c = Add(new QCheckBox(FpText(text), this), id);
    if (rightColumn)
      grid->addWidget(c, right++, 3, 1, 2);
    else
      grid->addWidget(c, left++, 0, 1, 2);
    return c;
  };
  const auto withEdit = [&](QCheckBox* box, int labelText, QLabel** label, QLineEdit* edit) {
    grid->addWidget(box, left, 0);
    if (label) {
      *label = new QLabel(FpText(labelText), this);
      (*label)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
      grid->addWidget(*label, left, 1);
    }
    grid->addWidget(edit, left++, 2, 1, 3);
  };
  autoLabel_ = check(IDS_FP_AUTOLABEL, kAutoLabel, true);
  autoLabel_->setEnabled(false);  // the model says it
  direct_ = check(IDS_FP_DIRECT, kDirect, true);
  protocol_ = check(IDS_FP_AUTOLABELPROTOCOL, kAutoLabelProtocol, true);
  printMode_ = check(IDS_FP_PRINTMODE, kPrintMode, true);
  optimise_ = check(IDS_FP_OPTIMIZE, kOptimize);
  clock_ = check(IDS_FP_CLOCK, kClock);
  rfid_ = check(IDS_FP_RFID, kRfid);
  functionCodes_ = check(IDS_FP_FUNCTIONCODES, kFunctionCodes);
  deleteBitmaps_ = check(IDS_FP_DELETEBITMAPS, kDeleteBitmaps);
  disk_ = check(IDS_FP_DISK, kDisk);
  skipSettings_ = check(IDS_FP_SKIPSETTINGS, kSkipSettings);
  errorDisplay_ = check(IDS_FP_ERRORDISPLAY, kErrorDisplay);
  printKey_ = check(IDS_FP_PRINTKEY, kPrintKey);
  inputOn_ = check(IDS_FP_INPUTON, kInputOn);
  sendStart_ = Add(new QCheckBox(FpText(IDS_FP_SENDSTART), this), kSendStart);
  startEdit_ = Edit(kStartEdit, kNumberChars);
  withEdit(sendStart_, IDS_FP_STARTPOSITION, &startLabel_, startEdit_);
  sendStop_ = Add(new QCheckBox(FpText(IDS_FP_SENDSTOP), this), kSendStop);
  stopEdit_ = Edit(kStopEdit, kNumberChars);
  withEdit(sendStop_, IDS_FP_STOPPOSITION, &stopLabel_, stopEdit_);
  startLabel_->setObjectName(QString::number(kStartLabel));
  stopLabel_->setObjectName(QString::number(kStopLabel));
  downloadTrueType_ = check(IDS_FP_DOWNLOADTRUETYPE, kDownloadTrueType);
  printerTrueType_ = check(IDS_FP_PRINTERTRUETYPE, kPrinterTrueType);
  program_ = Add(new QCheckBox(FpText(IDS_FP_PROGRAM), this), kProgram);
  programEdit_ = Edit(kProgramEdit, kNameChars);
  withEdit(program_, 0, nullptr, programEdit_);
  comment_ = Add(new QCheckBox(FpText(IDS_FP_COMMENT), this), kComment);
  commentEdit_ = Edit(kCommentEdit, kNameChars);
  withEdit(comment_, 0, nullptr, commentEdit_);
}

bool FingerprintParamsPage::OnInitDialog() {
  const std::string model = Model().toStdString();
  SetParameterText(QString::fromStdString(FpStartText(model, ParameterText().toStdString(), family_)));
  Show();
  SetParameterText(Compose());
  return true;
}

FpPageValues FingerprintParamsPage::Values() const {
  FpPageValues v;
  v.autoLabel = autoLabel_->isChecked();
  v.direct = direct_->isChecked();
  v.autoLabelProtocol = protocol_->isChecked();
  v.printMode = printMode_->isChecked();
  v.optimise = optimise_->isChecked();
  v.clock = clock_->isChecked();
  v.functionCodes = functionCodes_->isChecked();
  v.rfid = rfid_->isChecked();
  v.deleteBitmaps = deleteBitmaps_->isChecked();
  v.disk = disk_->isChecked();
  v.skipSettings = skipSettings_->isChecked();
  v.errorDisplay = errorDisplay_->isChecked();
  v.printKey = printKey_->isChecked();
  v.inputOn = inputOn_->isChecked();
  v.sendStart = sendStart_->isChecked();
  v.startText = startEdit_->text().toStdString();
  v.sendStop = sendStop_->isChecked();
  v.stopText = stopEdit_->text().toStdString();
  v.downloadTrueType = downloadTrueType_->isChecked();
  v.printerTrueType = printerTrueType_->isChecked();
  v.program = program_->isChecked();
  v.programName = programEdit_->text().toStdString();
  v.comment = comment_->isChecked();
  v.commentText = commentEdit_->text().toStdString();
  return v;
}

void FingerprintParamsPage::SetValues(const FpPageValues& v) {
  Filling filling(this);
  const std::pair<QCheckBox*, bool> boxes[] = {
      {autoLabel_, v.autoLabel},         {direct_, v.direct},
      {protocol_, v.autoLabelProtocol},  {printMode_, v.printMode},
      {optimise_, v.optimise},           {clock_, v.clock},
      {functionCodes_, v.functionCodes}, {rfid_, v.rfid},
      {deleteBitmaps_, v.deleteBitmaps}, {disk_, v.disk},
      {skipSettings_, v.skipSettings},   {errorDisplay_, v.errorDisplay},
      {printKey_, v.printKey},           {inputOn_, v.inputOn},
      {sendStart_, v.sendStart},         {sendStop_, v.sendStop},
      {downloadTrueType_, v.downloadTrueType}, {printerTrueType_, v.printerTrueType},
      {program_, v.program},             {comment_, v.comment},
  };
  for (const auto& [box, on] : boxes) box->setChecked(on);
  // an edit with the keyboard focus keeps what is being typed
  const auto text = [](QLineEdit* e, const std::string& t) {
    if (!e->hasFocus()) e->setText(QString::fromStdString(t));
  };
  text(startEdit_, v.startText);
  text(stopEdit_, v.stopText);
  text(programEdit_, v.programName);
  text(commentEdit_, v.commentText);
  ShowVisibility();
}

void FingerprintParamsPage::ShowVisibility() {
  const FpPageVisibility s = FpVisibility(Values());
  autoLabel_->setVisible(s.protocols);
  for (QWidget* w : {static_cast<QWidget*>(direct_), static_cast<QWidget*>(protocol_), static_cast<QWidget*>(printMode_)})
    w->setVisible(s.protocols);
  for (QWidget* w : std::initializer_list<QWidget*>{clock_, functionCodes_, rfid_, deleteBitmaps_, disk_, skipSettings_,
                                                    errorDisplay_, printKey_, inputOn_, sendStart_, sendStop_,
                                                    downloadTrueType_, program_, comment_})
    w->setVisible(s.fingerprint);
  startLabel_->setVisible(s.startEdit);
  startEdit_->setVisible(s.startEdit);
  stopLabel_->setVisible(s.stopEdit);
  stopEdit_->setVisible(s.stopEdit);
  printerTrueType_->setVisible(s.printerTrueType);
  programEdit_->setVisible(s.programEdit);
  commentEdit_->setVisible(s.commentEdit);
}

void FingerprintParamsPage::Show() {
  FpPageValues v;
  FpShowValues(Model().toStdString(), ParameterText().toStdString(), family_, v);
  SetValues(v);
}

QString FingerprintParamsPage::Compose() const { return QString::fromStdString(FpComposeValues(Values())); }

void FingerprintParamsPage::OnCommand(int id, int) {
  {
    Filling filling(this);
    // the two protocols exclude each other
    if (id == kDirect) protocol_->setChecked(!direct_->isChecked());
    if (id == kAutoLabelProtocol) direct_->setChecked(!protocol_->isChecked());
    // a downloaded face is one the printer has
    if (id == kDownloadTrueType) printerTrueType_->setChecked(downloadTrueType_->isChecked());
    if (id == kComment && comment_->isChecked() && commentEdit_->text().isEmpty())
      commentEdit_->setText(FpText(IDS_FP_AUTOCOMMENT));
  }
  ShowVisibility();
  SetParameterText(Compose());
  Show();
}

OVN_EXPORT PrnWord IntermecDialogs_ParamsRequest(FpState& z, const PRNIO_DRIVERPARAMS* record) {
  auto* holder = static_cast<DriverParamsHolder*>(z.paramsHolder);
  if (!holder) z.paramsHolder = holder = new DriverParamsHolder;
  const FpFamily family = z.family;
  return holder->Request(record, [family](const PRNIO_DRIVERPARAMS& r) -> DriverParamsPage* {
    return new FingerprintParamsPage(r, family);
  });
}

OVN_EXPORT void IntermecDialogs_DropParamsPage(FpState& z) {
  delete static_cast<DriverParamsHolder*>(z.paramsHolder);
  z.paramsHolder = nullptr;
}

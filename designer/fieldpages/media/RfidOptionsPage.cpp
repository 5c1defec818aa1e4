#include "designer/fieldpages/media/RfidOptionsPage.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>

#include <iterator>
#include <utility>

#include "designer/datadialogs/DialogHost.h"
#include "designer/datadialogs/LabelPrinter.h"
#include "designer/fieldpages/FieldEditSession.h"
#include "designer/fieldpages/PageRows.h"
#include "designer/fieldpages/content/ContentCommon.h"
#include "designer/fieldpages/media/MediaRules.h"
#include "engine/core/language/EngineTextIds.h"
#include "engine/fields/FldRfid.h"
#include "ui/sheet/ControlIds.h"

namespace designer {
namespace {

using namespace media;
using ui::Named;

constexpr int kPositionMax = 3200;
// The controls that show one property each; their captions are labels of their own. The
// counts, passwords, write option and void text are the page's rules: what the printer
// offers bounds them, and a malformed password changes nothing.
constexpr PageRow kOptionRows[] = {
    {.control = 8186, .caption = 0, .kind = ControlKind::Spin, .property = rfid::kRfidPropAntenna},
    {.control = 8189, .caption = 0, .kind = ControlKind::Spin, .property = rfid::kRfidPropChip},
    {.control = 8197, .caption = 0, .kind = ControlKind::Spin, .property = rfid::kTagAdjust},
};
constexpr int kPasswordChars = 10;
constexpr int kVoidChars = 19;
// what a field keeps for an option the printer does not offer
constexpr int kDefaultRetries = 1, kDefaultPower = 0;

constexpr int kWriteOptions[] = {engtext::IDS_RFID_WRITE_ONLY, engtext::IDS_RFID_WRITE_LOCK,
                                 engtext::IDS_RFID_UNLOCK_WRITE, engtext::IDS_RFID_UNLOCK_WRITE_LOCK};

QLineEdit* PasswordEdit(QWidget* parent, int id) {
  auto* edit = Named(new QLineEdit(parent), id);
  edit->setEchoMode(QLineEdit::Password);  // also keeps it off the clipboard
  edit->setMaxLength(kPasswordChars);
  edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,10}")), edit));
  return edit;
}

}  // namespace

CPrpFldRfIDoptionsPage::CPrpFldRfIDoptionsPage(FieldEditSession& session, const DialogHost& host)
    : OvnPage(kDialogId, ui::ApplyWhen::Always),
      session_(session),
      host_(host),
      printer_(std::make_unique<LabelPrinter>(session.Label())),
      driver_(std::make_unique<RfidDriver>(*printer_, static_cast<CFldRfID&>(session.Copy()), this)) {
  auto* grid = new QGridLayout(this);
  int row = 0;
  auto add = [&](QLabel* label, QWidget* control, QLabel* unit = nullptr) {
    grid->addWidget(label, row, 0);
    grid->addWidget(control, row, 1);
    if (unit) grid->addWidget(unit, row, 2);
    ++row;
  };
  const QString tenth = QStringLiteral("0.1 ") + host.QText(engtext::IDS_MM);
  positionLabel_ = Named(new QLabel(host_.QText(engtext::IDS_TXTRANSPONDERPOSITION0DISABLES), this), 8188);
  position_ = Named(new QSpinBox(this), 8186);
  positionUnit_ = Named(new QLabel(tenth, this), 8193);
  add(positionLabel_, position_, positionUnit_);
  chipLabel_ = Named(new QLabel(host_.QText(engtext::IDS_TXCHIPOFFSET0DISABLES), this), 8191);
  chip_ = Named(new QSpinBox(this), 8189);
  chipUnit_ = Named(new QLabel(tenth, this), 8192);
  add(chipLabel_, chip_, chipUnit_);
  for (QSpinBox* s : {position_, chip_}) s->setRange(0, kPositionMax);
  retriesLabel_ = new QLabel(host_.QText(engtext::IDS_TXNOOFREADWRITERETRIES), this);
  retries_ = Named(new IntStepper(this), 1055);
  add(retriesLabel_, retries_);
  labelRetriesLabel_ = new QLabel(host_.QText(engtext::IDS_TXNOOFLABELRETRIES), this);
  labelRetries_ = Named(new IntStepper(this), 1059);
  add(labelRetriesLabel_, labelRetries_);
  powerLabel_ = new QLabel(host_.QText(engtext::IDS_TXREADWRITEPOWER), this);
  power_ = Named(new IntStepper(this), 1057);
  add(powerLabel_, power_);
  accessLabel_ = new QLabel(host_.QText(engtext::IDS_TXACCESSPASSWORDDECIMALNUMBER), this);
  access_ = PasswordEdit(this, 1054);
  add(accessLabel_, access_);
  killLabel_ = new QLabel(host_.QText(engtext::IDS_TXKILLPASSWORDDECIMALNUMBER), this);
  kill_ = PasswordEdit(this, 1053);
  add(killLabel_, kill_);
  writeLabel_ = new QLabel(host_.QText(engtext::IDS_TXWRITEOPTION), this);
  writeOption_ = Named(new QComboBox(this), 1052);
  add(writeLabel_, writeOption_);
  voidLabel_ = Named(new QLabel(host_.QText(engtext::IDS_TXBADTAGLABELTEXT), this), 8194);
  voidText_ = Named(new QLineEdit(this), 8195);
  voidText_->setMaxLength(20);
  add(voidLabel_, voidText_);
  adjustLabel_ = Named(new QLabel(host_.QText(engtext::IDS_TXTAGADJUSTVALUE), this), 8196);
  adjust_ = Named(new QSpinBox(this), 8197);
  adjust_->setRange(-32768, 32767);
  add(adjustLabel_, adjust_);
  service_ = Named(new QPushButton(host_.QText(engtext::IDS_BTNSERVICEPANEL), this), 1066);
  grid->addWidget(service_, row++, 0);
  grid->setRowStretch(row, 1);

  connect(access_, &QLineEdit::textChanged, this, [this] { AccessRule(); });
  connect(service_, &QPushButton::clicked, this, [this] { ServicePanel(); });
}

CPrpFldRfIDoptionsPage::~CPrpFldRfIDoptionsPage() = default;

CFldRfID& CPrpFldRfIDoptionsPage::Field() { return static_cast<CFldRfID&>(session_.Copy()); }

void CPrpFldRfIDoptionsPage::Fill() {
  const RfidMembers& rf = Field().Rf();
  caps_ = RfidOptionCaps::Read(*driver_);
  for (QWidget* w : std::initializer_list<QWidget*>{position_, positionLabel_, positionUnit_}) w->setVisible(caps_.position);
  for (QWidget* w : std::initializer_list<QWidget*>{chip_, chipLabel_, chipUnit_}) w->setVisible(caps_.chipOffset);

  auto offer = [](IntStepper* spin, QLabel* label, bool offered, int min, int max, int value, int otherwise) {
    spin->setVisible(offered);
    label->setVisible(offered);
    if (offered) {
      spin->SetRange(min, std::max(min, max));
      spin->SetValue(value);
    } else {
      spin->SetRange(otherwise, otherwise);
      spin->SetValue(otherwise);
    }
  };
  offer(retries_, retriesLabel_, caps_.retries.offered, caps_.retries.min, caps_.retries.max, rf.readWriteRetries,
        kDefaultRetries);
  offer(labelRetries_, labelRetriesLabel_, caps_.labelRetriesMax != 0, 1, caps_.labelRetriesMax, rf.labelRetries,
        kDefaultRetries);
  offer(power_, powerLabel_, caps_.power.offered, caps_.power.min, caps_.power.max, rf.power, kDefaultPower);

  access_->setVisible(caps_.access);
  accessLabel_->setVisible(caps_.access);
  access_->setText(QString::number(caps_.access ? rf.accessPassword : 0u));
  kill_->setVisible(caps_.kill);
  killLabel_->setVisible(caps_.kill);
  kill_->setText(QString::number(caps_.kill ? rf.writePassword : 0u));

  writeOption_->clear();
  int options = 2;
  if (caps_.flags & rfidflag::kUnlockWrite) options = caps_.flags & rfidflag::kUnlockWriteLock ? 4 : 3;
  for (int i = 0; i < options; ++i) writeOption_->addItem(host_.QText(kWriteOptions[i]));
  writeOption_->setCurrentIndex(std::min<int>(rf.writeProtect, options - 1));

  const bool voidShown = caps_.flags & rfidflag::kVoidText;
  voidText_->setVisible(voidShown);
  voidLabel_->setVisible(voidShown);
  if (voidShown) voidText_->setText(QString::fromStdU16String(rf.voidText));
  service_->setVisible(caps_.flags & rfidflag::kServicePanel);
  position_->setEnabled(!(caps_.flags & rfidflag::kPositionFixed));
  const bool adjustShown = caps_.flags & rfidflag::kTagAdjust;
  adjust_->setVisible(adjustShown);
  adjustLabel_->setVisible(adjustShown);
  FillRows(*this, kOptionRows, session_.Copy());
}

void CPrpFldRfIDoptionsPage::AfterFill() { AccessRule(); }

void CPrpFldRfIDoptionsPage::AccessRule() {
  const auto value = ParsePassword(access_->text().toStdU16String());
  if ((!value || *value == 0) && (caps_.flags & rfidflag::kLockNeedsAccess)) {
    writeOption_->setCurrentIndex(0);
    writeOption_->setEnabled(false);
  } else {
    writeOption_->setEnabled(true);
  }
  if (caps_.flags & rfidflag::kNoWriteOption) {
    writeOption_->hide();
    writeLabel_->hide();
  }
}

void CPrpFldRfIDoptionsPage::ServicePanel() {
  RfidMembers& rf = Field().Rf();
  const RfidMembers kept = rf;
  const int changed = driver_->Ask(RfidDriver::kServicePanel);
  const std::int32_t position = rf.antennaCentre;
  rf = kept;
  if (changed) position_->setValue(position);
}

std::optional<ui::Refusal> CPrpFldRfIDoptionsPage::Apply() {
  std::optional<std::uint32_t> access = 0, kill = 0;
  if (caps_.access) access = ParsePassword(access_->text().toStdU16String());
  if (caps_.kill) kill = ParsePassword(kill_->text().toStdU16String());
  // the note never repeats the typed value
  if (!access) return ui::Refusal{host_.QText(engtext::IDS_MSG_ACCESSPASSWORDRANGE), access_};
  if (!kill) return ui::Refusal{host_.QText(engtext::IDS_MSG_KILLPASSWORDRANGE), kill_};
  // each count within its stepper's range: what the printer offers, or the one default
  // value of a count it does not offer
  const std::pair<IntStepper*, int> counts[] = {{retries_, engtext::IDS_TXNOOFREADWRITERETRIES},
                                                {labelRetries_, engtext::IDS_TXNOOFLABELRETRIES},
                                                {power_, engtext::IDS_TXREADWRITEPOWER}};
  int values[std::size(counts)];
  for (std::size_t i = 0; i < std::size(counts); ++i) {
    const auto [edit, what] = counts[i];
    const std::optional<int> v = edit->ValueInRange();
    if (!v)
      return ui::Refusal{
          host_.QText(engtext::IDS_MSG_NUMBERRANGE).arg(host_.QText(what)).arg(edit->Floor()).arg(edit->Ceiling()),
          edit};
    values[i] = *v;
  }
  RfidMembers& rf = Field().Rf();
  rf.writeProtect = static_cast<std::uint8_t>(std::max(0, writeOption_->currentIndex()));
  rf.readWriteRetries = static_cast<std::uint8_t>(values[0]);
  rf.labelRetries = static_cast<std::uint8_t>(values[1]);
  rf.power = static_cast<std::uint8_t>(values[2]);
  rf.accessPassword = *access;
  rf.writePassword = *kill;
  const std::u16string text = voidText_->text().left(kVoidChars).toStdU16String();
  std::fill(std::begin(rf.voidText), std::end(rf.voidText), u'\0');
  std::copy(text.begin(), text.end(), rf.voidText);
  ApplyRows(*this, kOptionRows, session_.Copy());
  return std::nullopt;
}

}  // namespace designer

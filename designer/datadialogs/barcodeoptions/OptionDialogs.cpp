#include "designer/datadialogs/barcodeoptions/OptionDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "designer/datadialogs/DialogHost.h"
#include "designer/datadialogs/DialogTexts.h"
#include "engine/core/language/EngineTextIds.h"
#include "engine/label/barcode/BarTypes.h"
#include "engine/label/model/Field.h"
#include "engine/label/model/FieldList.h"
#include "engine/label/model/Label.h"
#include "ui/sheet/ControlIds.h"
#include "ui/sheet/Refusal.h"

namespace designer {
namespace {

using namespace barcodeoptions;
using ui::Named;

QString Q(std::u16string_view s) { return QString::fromUtf16(s.data(), qsizetype(s.size())); }

template <class W>
W* Called(W* w, const char* name) {
  w->setObjectName(name);
  return w;
}

// The label's barcode fields an add-on may be tied to (EAN 13, EAN 8, UPC-A, UPC-E), by
// name, in the list's order.
std::vector<std::u16string> MotherCandidates(CLabel& label) {
  std::vector<std::u16string> out;
  CFieldList& list = label.FieldList();
  for (CField* f = list.FldGetFirstField(); f; f = list.FldGetNextField(f)) {
    const int kind = f->Record().fieldType;
    if (!f->IsValidField() || (kind != kFieldBarcode && kind != kFieldAutonumBarcode)) continue;
    const bartypes::BarType* type = bartypes::Find(f->GetBarType());
    const std::u16string name = f->FieldName();
    if (type && type->mother && !name.empty() && name.front() != u'>') out.push_back(name);
  }
  return out;
}

}  // namespace

CDlgAddOn::CDlgAddOn(CLabel& label, std::u16string name, const DialogHost& host, QWidget* parent)
    : QDialog(parent), name_(std::move(name)), mothers_(MotherCandidates(label)) {
  setWindowTitle(host.QText(engtext::IDS_DLG_LINKADDONFIELDTOMOTHEREANBARCO));
  auto* box = new QVBoxLayout(this);
  linked_ = Named(new QCheckBox(host.QText(engtext::IDS_ABC_CHECKLINKED), this), 1810);
  otherCaption_ = Called(new QLabel(host.QText(engtext::IDS_ADDON25_LINKED_FIELD_NAME), this), "otherFieldCaption");
  mother_ = Named(new QComboBox(this), 1163);
  for (const std::u16string& m : mothers_) mother_->addItem(Q(m));
  box->addWidget(linked_);
  box->addWidget(otherCaption_);
  box->addWidget(mother_);
  box->addWidget(AddOkCancel(this, 364, host));
  static constexpr tagDIALOGTEXT kTexts[] = {{1810, engtext::IDS_ABC_CHECKLINKED}, {0, 0}};
  SetDialogItemTexts(this, kTexts, host);

  const AddOnLink link = ReadAddOnLink(mothers_, name_);
  linked_->setEnabled(link.enabled);
  linked_->setChecked(link.linked);
  mother_->setCurrentIndex(link.selected);
  connect(linked_, &QCheckBox::clicked, this, [this] { ShowLink(); });
  ShowLink();
}

void CDlgAddOn::ShowLink() {
  const bool on = linked_->isChecked();
  otherCaption_->setVisible(on);
  mother_->setVisible(on);
}

void CDlgAddOn::accept() {
  const bool linked = linked_->isChecked() && mother_->currentIndex() >= 0;
  name_ = AddOnNameAfterOk(name_, linked, linked ? mothers_[std::size_t(mother_->currentIndex())] : u"");
  QDialog::accept();
}

CDlgAdvanced::CDlgAdvanced(const tagLABEL_BARCODE& record, const DialogHost& host, QWidget* parent)
    : QDialog(parent), out_(record) {
  setWindowTitle(host.QText(engtext::IDS_ADVANCED_HEADING));
  auto* form = new QFormLayout(this);
  numberSystem_ = Called(new QComboBox(this), "numberSystemPos");
  checkDigit_ = Called(new QComboBox(this), "checkDigitPos");
  for (QComboBox* list : {numberSystem_, checkDigit_})
    for (int i = 0; i < 3; ++i) list->addItem(host.QText(kUpcPositionTexts[i]));
  // a stored value outside the list shows no entry and stays as it is
  numberSystem_->setCurrentIndex(record.upcNumberSystemPos < 3 ? record.upcNumberSystemPos : -1);
  checkDigit_->setCurrentIndex(record.upcCheckDigitPos < 3 ? record.upcCheckDigitPos : -1);
  const bool positions = UpcTakesPositions(record.barType);
  numberSystem_->setEnabled(positions);
  checkDigit_->setEnabled(positions);
  form->addRow(host.QText(engtext::IDS_ADVANCED_NUM_SYS_POS), numberSystem_);
  form->addRow(host.QText(engtext::IDS_ADVANCED_CHK_DIG_POS), checkDigit_);
  form->addRow(AddOkCancel(this, 367, host));
  static constexpr tagDIALOGTEXT kTexts[] = {{0, engtext::IDS_ADVANCED_HEADING}, {0, 0}};
  SetDialogItemTexts(this, kTexts, host);
}

void CDlgAdvanced::Store(tagLABEL_BARCODE& record) const {
  record.barType = out_.barType;
  record.upcNumberSystemPos = out_.upcNumberSystemPos;
  record.upcCheckDigitPos = out_.upcCheckDigitPos;
  record.options = out_.options;
}

void CDlgAdvanced::accept() {
  if (!UpcTakesPositions(out_.barType)) {
    out_.options = 0;
  } else {
    if (numberSystem_->currentIndex() >= 0) out_.upcNumberSystemPos = std::uint8_t(numberSystem_->currentIndex());
    if (checkDigit_->currentIndex() >= 0) out_.upcCheckDigitPos = std::uint8_t(checkDigit_->currentIndex());
  }
  QDialog::accept();
}

CDlgCodabarAdvanced::CDlgCodabarAdvanced(std::uint8_t options, const DialogHost& host, QWidget* parent)
    : QDialog(parent), options_(options) {
  setWindowTitle(host.QText(engtext::IDS_DLG_OPTIONSFORCODABARBARCODE));
  auto* box = new QVBoxLayout(this);
  mod16_ = Named(new QRadioButton(host.QText(engtext::IDS_ABC_MODULUS16), this), 1820);
  mod10Double_ = Named(new QRadioButton(host.QText(engtext::IDS_ABC_MODULUS10DOUBLE), this), 1821);
  (ReadCodabarMod10Double(options) ? mod10Double_ : mod16_)->setChecked(true);
  box->addWidget(mod16_);
  box->addWidget(mod10Double_);
  box->addWidget(AddOkCancel(this, 365, host));
  static constexpr tagDIALOGTEXT kTexts[] = {
      {1820, engtext::IDS_ABC_MODULUS16}, {1821, engtext::IDS_ABC_MODULUS10DOUBLE}, {0, 0}};
  SetDialogItemTexts(this, kTexts, host);
}

void CDlgCodabarAdvanced::accept() {
  options_ = CodabarOptions(options_, mod10Double_->isChecked());
  QDialog::accept();
}

CDlgMsiAdvanced::CDlgMsiAdvanced(std::uint8_t options, const DialogHost& host, QWidget* parent)
    : QDialog(parent), options_(options) {
  setWindowTitle(host.QText(engtext::IDS_DLG_MSIADVANCEDBARCODESETUP));
  auto* box = new QVBoxLayout(this);
  const MsiChoice c = ReadMsi(options);
  two_ = Called(new QCheckBox(host.QText(engtext::IDS_ABC_TWOCHECKDIGITS), this), "twoCheckDigits");
  mod10_ = Named(new QRadioButton(host.QText(engtext::IDS_ABC_IBMMODULUS10), this), 1804);
  mod11_ = Named(new QRadioButton(host.QText(engtext::IDS_ABC_IBMMODULUS11), this), 1805);
  oneFor10_ = Called(new QCheckBox(host.QText(engtext::IDS_ABC_1AS10CHECKDIGIT), this), "oneFor10");
  hideMod10_ = Called(new QCheckBox(host.QText(engtext::IDS_ABC_SKIPDISPLAYMOD10), this), "hideMod10");
  two_->setChecked(c.twoCheckDigits);
  (c.mod11 ? mod11_ : mod10_)->setChecked(true);
  oneFor10_->setChecked(c.oneFor10);
  hideMod10_->setChecked(c.hideMod10);
  for (QWidget* w : std::initializer_list<QWidget*>{two_, mod10_, mod11_, oneFor10_, hideMod10_}) box->addWidget(w);
  box->addWidget(AddOkCancel(this, 476, host));
  static constexpr tagDIALOGTEXT kTexts[] = {
      {1804, engtext::IDS_ABC_IBMMODULUS10}, {1805, engtext::IDS_ABC_IBMMODULUS11}, {0, 0}};
  SetDialogItemTexts(this, kTexts, host);
}

void CDlgMsiAdvanced::accept() {
  options_ = MsiOptions(options_, {.twoCheckDigits = two_->isChecked(),
                                   .mod11 = mod11_->isChecked(),
                                   .oneFor10 = oneFor10_->isChecked(),
                                   .hideMod10 = hideMod10_->isChecked()});
  QDialog::accept();
}

CDlgRSSAdvanced::CDlgRSSAdvanced(const tagLABEL_BARCODE& record, bool humanReadable, const DialogHost& host,
                                 QWidget* parent)
    : QDialog(parent), humanReadable_(humanReadable), out_(record) {
  setWindowTitle(host.QText(engtext::IDS_DLG_GS1DATABARADVANCEDBARCODESETUP));
  pointsRefusal_ = host.QText(engtext::IDS_DATABAR_POINTSRANGE);
  auto* grid = new QGridLayout(this);
  auto* kinds = new QGroupBox(this);
  auto* kindBox = new QVBoxLayout(kinds);
  static constexpr int kKinds[kDataBarVariants] = {
      engtext::IDS_RAD_RSS14NORMAL,        engtext::IDS_RAD_RSS14TRUNCATED, engtext::IDS_RAD_RSS14STACKED,
      engtext::IDS_RAD_RSS14STACKEDOMNI,   engtext::IDS_RAD_RSSLIMITED,     engtext::IDS_RAD_RSSENHANCED,
      engtext::IDS_RAD_RSSSTACKEDENHANCED,
  };
  for (int v = 0; v < kDataBarVariants; ++v) {
    auto* radio = Named(new QRadioButton(host.QText(kKinds[v]), kinds), 9750 + v);
    connect(radio, &QRadioButton::clicked, this, [this] { UpdateStates(); });
    variants_.push_back(radio);
    kindBox->addWidget(radio);
  }
  grid->addWidget(kinds, 0, 0, 4, 1);

  twoD_ = Called(new QCheckBox(host.QText(engtext::IDS_CHK_2DCOMPONTENT), this), "twoD");
  ucc_ = Called(new QCheckBox(host.QText(engtext::IDS_CHK_UCCEAN), this), "uccEan");
  connect(ucc_, &QCheckBox::clicked, this, [this] { UpdateStates(); });
  readables_ = Called(new QGroupBox(host.QText(engtext::IDS_HUMANREADABLES), this), "humanReadables");
  auto* readBox = new QVBoxLayout(readables_);
  above_ = Called(new QCheckBox(host.QText(engtext::IDS_CHK_ABOVEBARS), readables_), "aboveBars");
  parenthesis_ = Called(new QCheckBox(host.QText(engtext::IDS_CHK_PARENTHESIS), readables_), "parenthesis");
  spaces_ = Called(new QCheckBox(host.QText(engtext::IDS_CHK_SPACES), readables_), "spaces");
  for (QCheckBox* c : {above_, parenthesis_, spaces_}) {
    readBox->addWidget(c);
    connect(c, &QCheckBox::clicked, this, [this] { UpdateStates(); });
  }
  connect(parenthesis_, &QCheckBox::toggled, this, [this](bool on) {
    if (!on) spaces_->setChecked(false);
  });
  auto* sizes = new QFormLayout;
  separatorCaption_ = new QLabel(host.QText(engtext::IDS_TXSEPARATORHEIGHT), this);
  separator_ = Called(new QComboBox(this), "separatorHeight");
  for (int i = 1; i <= kSeparatorHeights; ++i) separator_->addItem(QString("%1X").arg(i));
  segmentsCaption_ = new QLabel(host.QText(engtext::IDS_TXSEGMENTSPERROW), this);
  segments_ = Called(new QComboBox(this), "segmentsPerRow");
  for (int i = 0; i < kSegmentChoices; ++i) segments_->addItem(QString::number(2 * (i + 1)));
  points_ = Called(new QLineEdit(this), "sizeInPoints");
  points_->setMaxLength(5);
  sizes->addRow(separatorCaption_, separator_);
  sizes->addRow(segmentsCaption_, segments_);
  sizes->addRow(host.QText(engtext::IDS_SIZEINPOINTS), points_);
  grid->addWidget(twoD_, 0, 1);
  grid->addWidget(ucc_, 1, 1);
  grid->addWidget(readables_, 2, 1);
  grid->addLayout(sizes, 3, 1);
  grid->addWidget(AddOkCancel(this, 368, host), 4, 0, 1, 2);

  const DataBarChoice c = ReadDataBar(record.options);
  if (c.variant < kDataBarVariants) variants_[std::size_t(c.variant)]->setChecked(true);
  twoD_->setChecked(c.twoDComponent);
  ucc_->setChecked(c.uccEan);
  above_->setChecked(c.aboveBars);
  parenthesis_->setChecked(c.parenthesis);
  spaces_->setChecked(c.spaces);
  separator_->setCurrentIndex(record.separatorHeight < kSeparatorHeights ? record.separatorHeight : -1);
  segments_->setCurrentIndex(record.segmentsPerRow < kSegmentChoices ? record.segmentsPerRow : -1);
  points_->setText(QString::number(record.textFontSize));
  UpdateStates();
}

int CDlgRSSAdvanced::Variant() const {
  for (std::size_t v = 0; v < variants_.size(); ++v)
    if (variants_[v]->isChecked()) return int(v);
  return ReadDataBar(out_.options).variant;
}

void CDlgRSSAdvanced::UpdateStates() {
  const DataBarStates s = DataBarControlStates(Variant(), humanReadable_, parenthesis_->isChecked());
  readables_->setEnabled(s.humanReadables);
  spaces_->setEnabled(s.spaces);
  separatorCaption_->setEnabled(s.separator);
  separator_->setEnabled(s.separator);
  segmentsCaption_->setEnabled(s.segments);
  segments_->setEnabled(s.segments);
  ucc_->setEnabled(s.uccEan);
  if (!s.uccEan) ucc_->setChecked(true);
}

void CDlgRSSAdvanced::Store(tagLABEL_BARCODE& record) const {
  record.options = out_.options;
  record.separatorHeight = out_.separatorHeight;
  record.segmentsPerRow = out_.segmentsPerRow;
  record.textFontSize = out_.textFontSize;
}

void CDlgRSSAdvanced::accept() {
  const std::optional<std::uint16_t> points = DataBarTextPoints(points_->text().toStdU16String());
  if (!points) {
    ui::ShowRefusal({pointsRefusal_.arg(kMaxTextPoints).arg(kDefaultTextPoints), points_});
    return;
  }
  const DataBarChoice choice = DataBarChoiceStored({.variant = Variant(),
                                                    .twoDComponent = twoD_->isChecked(),
                                                    .uccEan = ucc_->isChecked(),
                                                    .parenthesis = parenthesis_->isChecked(),
                                                    .spaces = spaces_->isChecked(),
                                                    .aboveBars = above_->isChecked()});
  out_.options = DataBarOptions(choice);
  if (separator_->currentIndex() >= 0) out_.separatorHeight = std::uint8_t(separator_->currentIndex());
  if (segments_->currentIndex() >= 0) out_.segmentsPerRow = std::uint8_t(segments_->currentIndex());
  out_.textFontSize = *points;
  QDialog::accept();
}

}  // namespace designer

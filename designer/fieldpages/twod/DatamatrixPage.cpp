#include "designer/fieldpages/twod/DatamatrixPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>

#include <algorithm>
#include <cstring>

#include "designer/datadialogs/DialogHost.h"
#include "designer/fieldpages/FieldEditSession.h"
#include "designer/fieldpages/content/ContentCommon.h"
#include "engine/barcodefields/FldDatamatrix.h"
#include "engine/core/language/EngineTextIds.h"
#include "engine/label/barcode/SymbolModules.h"
#include "engine/label/model/Label.h"
#include "ui/sheet/ControlIds.h"
#include "ui/sheet/Refusal.h"

namespace designer {
namespace {

using ui::Named;

constexpr int kModeCount = 14;
constexpr int kAgencyChars = 3;

// A forced size as the size list keeps it: columns in the high word, rows in the low.
int SizeData(int columns, int rows) { return (columns << 16) | rows; }

}  // namespace

CPrpFldDatamatrixPage::CPrpFldDatamatrixPage(FieldEditSession& session, const DialogHost& host, QPushButton* okButton)
    : TwoDPage(session, host,
               {.dialogId = kDialogId, .nativeSymbol = &PrinterQuestions::NativeDataMatrix, .printerVariable = true}, okButton) {
  QGridLayout* grid = SettingsGrid();
  grid->addWidget(new QLabel(host.QText(engtext::IDS_TXSYMBOLMODE), this), 0, 0);
  modes_ = Named(new QComboBox(this), 1420);
  grid->addWidget(modes_, 0, 1);
  grid->addWidget(new QLabel(host.QText(engtext::IDS_TXSYMBOLSIZEXY), this), 0, 2);
  sizes_ = Named(new QComboBox(this), 1421);
  grid->addWidget(sizes_, 0, 3);
  grid->addWidget(new QLabel(host.QText(engtext::IDS_TXMODULEWIDTH), this), 1, 0);
  moduleWidth_ = Named(new IntStepper(this), 4030);
  moduleWidth_->SetRange(1, 0xFFFF);  // the arrows stop at 1
  grid->addWidget(moduleWidth_, 1, 1);
  grid->addWidget(Named(new QLabel(host.QText(engtext::IDS_TXPIXELS), this), 1489), 1, 2);
  mirror_ = Named(new QCheckBox(host.QText(engtext::IDS_MIRROR), this), 1453);
  inverse_ = Named(new QCheckBox(host.QText(engtext::IDS_INVERSE), this), 1599);
  fnc1_ = Named(new QCheckBox(host.QText(engtext::IDS_CHKUCCEANFNC1), this), 1115);
  grid->addWidget(mirror_, 2, 0);
  grid->addWidget(inverse_, 2, 1);
  grid->addWidget(fnc1_, 2, 2);
  agencyCaption_ = Named(new QLabel(host.QText(engtext::IDS_TXISSUINGAGENCYCODE), this), 1210);
  agency_ = Named(new QLineEdit(this), 1176);
  agency_->setMaxLength(kAgencyChars);
  grid->addWidget(agencyCaption_, 3, 0);
  grid->addWidget(agency_, 3, 1);
  sizeDisplay_ = Named(new QLineEdit(this), 1452);
  sizeDisplay_->setReadOnly(true);
  grid->addWidget(new QLabel(Host().QText(engtext::IDS_DATAMAT_TXSYMBOLMODE), this), 4, 0);
  grid->addWidget(sizeDisplay_, 4, 1, 1, 3);

  connect(sizes_, &QComboBox::currentIndexChanged, this, [this] {
    if (!Initialising()) SizeChosen();
  });
  connect(modes_, &QComboBox::currentIndexChanged, this, [this] {
    if (!Initialising()) ModeChosen();
  });
  for (QCheckBox* box : {fnc1_, inverse_})
    connect(box, &QCheckBox::toggled, this, [this] {
      if (!Initialising()) ShowSize();
    });
  connect(StructuredBox(), &QCheckBox::toggled, this, [this](bool on) {
    if (Initialising()) return;
    agencyCaption_->setVisible(on);
    agency_->setVisible(on);
    ShowSize();
  });
  connect(agency_, &QLineEdit::textEdited, this, [this] { ShowSize(); });
  connect(moduleWidth_->lineEdit(), &QLineEdit::textChanged, this, [this] {
    if (!Initialising()) ShowSize();
  });
}

CFldDatamatrix& CPrpFldDatamatrixPage::Dm() const { return static_cast<CFldDatamatrix&>(Copy()); }

TwoDRecord CPrpFldDatamatrixPage::Record() { return DatamatrixRecord(Dm()); }

void CPrpFldDatamatrixPage::FillPage() {
  tagLABEL_BARDATAMATRIX& dm = Dm().Dm();
  for (int i = 0; i < kModeCount; ++i) modes_->addItem(QString::fromStdString(twod::DmModeText(i)));
  sizes_->addItem(Host().QText(engtext::IDS_DATAMAT_AUTOSIZE), 0);
  for (const auto& [columns, rows] : symbols::Encoders().dataMatrix.LegalColumnsRows())
    sizes_->addItem(QStringLiteral("%1 * %2").arg(columns).arg(rows), SizeData(columns, rows));
  moduleWidth_->SetValue(dm.moduleWidth);
  mirror_->setChecked(PrintsAsBitmap() && (dm.symbolFlags & kDmMirror));
  inverse_->setChecked((dm.symbolFlags & kDmInverse) != 0);
  StructuredBox()->setChecked(dm.structured != 0);
  agency_->setText(QString::fromStdString(Dm().AgencyCode()));
  fnc1_->setChecked(dm.fnc1 == kDmFnc1Prefix);
  MirrorInverseRule();
  // a forced size the list lacks leaves it without a selection
  sizes_->setCurrentIndex(dm.autoSizeOff ? sizes_->findData(SizeData(dm.horizontalCells, dm.verticalCells)) : 0);
  modes_->setCurrentIndex(dm.symbolType < kModeCount ? dm.symbolType : kDmEcc200);
  agencyCaption_->setVisible(StructuredBox()->isChecked());
  agency_->setVisible(StructuredBox()->isChecked());
}

void CPrpFldDatamatrixPage::AfterFill() { ShowSize(); }

void CPrpFldDatamatrixPage::MirrorInverseRule() {
  if (!PictureOnly({mirror_, inverse_})) Dm().Dm().symbolFlags &= std::uint8_t(~(kDmMirror | kDmInverse));
}

void CPrpFldDatamatrixPage::PrintAsBitmapToggled() {
  MirrorInverseRule();
  ShowSize();
}

std::optional<twod::DmSymbol> CPrpFldDatamatrixPage::Symbol(int rotation) {
  const std::optional<int> width = moduleWidth_->Value();
  if (!width || *width <= 0 || (*width & 0xFFFF) == 0) return std::nullopt;
  twod::DmSymbol s;
  s.rotation = rotation;
  s.moduleWidth = s.moduleHeight = *width & 0xFFFF;
  s.symbolType = modes_->currentIndex() < 0 ? kDmEcc200 : modes_->currentIndex();
  const int forced = sizes_->currentIndex() > 0 ? sizes_->currentData().toInt() : 0;
  s.columns = forced >> 16;
  s.rows = forced & 0xFFFF;
  s.structured = StructuredBox()->isChecked();
  s.fnc1 = fnc1_->isChecked();
  s.agencyCode = agency_->text().left(kAgencyChars).toLatin1().toStdString();
  s.quietZone = inverse_->isChecked() && PrintsAsBitmap();
  return s;
}

void CPrpFldDatamatrixPage::TakeForcedSize() {
  tagLABEL_BARDATAMATRIX& dm = Dm().Dm();
  const int forced = sizes_->currentIndex() > 0 ? sizes_->currentData().toInt() : 0;
  dm.autoSizeOff = forced ? 1 : 0;
  dm.horizontalCells = std::uint16_t(forced >> 16);
  dm.verticalCells = std::uint16_t(forced & 0xFFFF);
}

std::optional<ui::Refusal> CPrpFldDatamatrixPage::Take(bool apply) {
  CFldDatamatrix& f = Dm();
  tagLABEL_BARDATAMATRIX& dm = f.Dm();
  const int rotation = Session().IsNew() ? 0 : (f.Record().rotation >= 0 ? f.Record().rotation & 3 : 0) * 90;
  const std::optional<twod::DmSymbol> symbol = Symbol(rotation);
  if (!symbol) return ui::Refusal{Host().QText(engtext::IDS_MSG_MODULEWIDTHNUMBER), moduleWidth_};
  if (TypedContent().empty()) {
    if (apply) return EmptyContent();
    return std::nullopt;
  }
  dm.fnc1 = symbol->fnc1 ? kDmFnc1Prefix : 0;
  dm.structured = symbol->structured ? 1 : 0;
  if (symbol->structured) {
    std::memset(dm.agencyCode, 0, sizeof dm.agencyCode);
    std::memcpy(dm.agencyCode, symbol->agencyCode.data(), symbol->agencyCode.size());
    dm.agencyCodeSet = symbol->agencyCode.empty() ? 0 : kDmAgencyCodeSet;
  }
  const bool bitmap = PrintsAsBitmap();
  dm.symbolFlags = std::uint8_t(mirror_->isChecked() && bitmap ? dm.symbolFlags | kDmMirror
                                                               : dm.symbolFlags & ~kDmMirror);
  f.SetInverseBar(inverse_->isChecked() && bitmap ? 1 : 0);
  dm.moduleWidth = dm.moduleHeight = std::uint16_t(symbol->moduleWidth);
  dm.symbolType = std::uint8_t(symbol->symbolType);
  TakeForcedSize();
  const std::u16string content = ContentText();
  f.SetContent(content);
  dm.lineCount = std::uint16_t(std::min<std::size_t>(content.size(), 0xFFFF));
  TakeOtherFieldsExpression();
  const twod::DmFit fit = twod::DatamatrixFit(Session().Label(), *symbol, content, [this](int n) { return Host().Text(n); });
  if (fit.problem) return ui::Refusal{QString::fromStdU16String(*fit.problem), ContentEdit()};
  if (!apply) return std::nullopt;
  // the size is already turned: the box keeps its corner and takes it, rounded up so that
  // the box in dots holds the whole symbol
  RECT& box = f.Record().box;
  if (Session().IsNew()) box = RECT{0, 0, 0, 0};
  box.right = box.left + f.TenthsFor(fit.size.x);
  box.bottom = box.top + f.TenthsFor(fit.size.y);
  TakeDataSource();
  TakePrinterVariable();
  // the label's next new Data Matrix starts from these settings
  Session().Label().LastUsed().Keep(LastUsedKind::kDatamatrix, dm);
  return std::nullopt;
}

void CPrpFldDatamatrixPage::ShowSize() {
  if (Initialising()) return;
  const QString unit = UnitCaption(Host());
  const bool metric = Host().IsMetric();
  if (TypedContent().empty()) {
    sizeDisplay_->setText(QString::fromStdU16String(twod::SymbolSizeText(0, 0, metric, unit.toStdU16String())));
    SetContentVerdict(std::nullopt);
    return;
  }
  if (std::optional<ui::Refusal> refused = Take(false)) {
    SetContentVerdict(refused);  // the size shown stays
    return;
  }
  // the symbol as it stands, unturned
  const twod::DmFit fit = twod::DatamatrixFit(Session().Label(), *Symbol(0), ContentText(), [this](int n) { return Host().Text(n); });
  SetContentVerdict(fit.problem ? std::optional<ui::Refusal>(ui::Refusal{QString::fromStdU16String(*fit.problem)})
                                : std::nullopt);
  if (!fit.problem)
    sizeDisplay_->setText(QString::fromStdU16String(
        twod::SymbolSizeText(Dm().TenthsFor(fit.size.x), Dm().TenthsFor(fit.size.y), metric, unit.toStdU16String())));
}

std::optional<std::u16string> CPrpFldDatamatrixPage::ChoiceProblem() {
  const std::optional<twod::DmSymbol> symbol = Symbol(0);
  const std::u16string content = ContentText();
  // with nothing to encode the choice stands
  if (!symbol || content.empty()) return std::nullopt;
  twod::DmSymbol plain = *symbol;
  plain.quietZone = false;
  return twod::DatamatrixFit(Session().Label(), plain, content, [this](int n) { return Host().Text(n); }).problem;
}

void CPrpFldDatamatrixPage::SizeChosen() {
  tagLABEL_BARDATAMATRIX& dm = Dm().Dm();
  dm.symbolType = std::uint8_t(modes_->currentIndex() < 0 ? kDmEcc200 : modes_->currentIndex());
  dm.structured = StructuredBox()->isChecked() ? 1 : 0;
  dm.spare = (dm.spare & 0xFFFF0000u) | kDmValidityMark;
  TakeForcedSize();
  const std::optional<std::u16string> problem = ChoiceProblem();
  if (problem) {
    // back to the automatic size in ECC 200, with the reason beside the list
    const QSignalBlocker sizes(sizes_), modes(modes_);
    sizes_->setCurrentIndex(0);
    modes_->setCurrentIndex(kDmEcc200);
    dm.symbolType = kDmEcc200;
    TakeForcedSize();
  }
  ShowSize();
  if (problem) ui::ShowNote({QString::fromStdU16String(*problem) + Host().QText(engtext::IDS_MSG_SIZEAUTOAGAIN), sizes_});
}

void CPrpFldDatamatrixPage::ModeChosen() {
  Dm().Dm().symbolType = std::uint8_t(modes_->currentIndex() < 0 ? kDmEcc200 : modes_->currentIndex());
  const std::optional<std::u16string> problem = ChoiceProblem();
  if (problem) {
    const QSignalBlocker modes(modes_);
    modes_->setCurrentIndex(kDmEcc200);
    Dm().Dm().symbolType = kDmEcc200;
  }
  ShowSize();
  if (problem) ui::ShowNote({QString::fromStdU16String(*problem) + Host().QText(engtext::IDS_MSG_MODEECC200AGAIN), modes_});
}

std::optional<ui::Refusal> CPrpFldDatamatrixPage::ApplyPage() { return Take(true); }

}  // namespace designer

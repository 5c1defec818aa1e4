#include "designer/fieldpages/twod/maxicodablock/CodablockPage.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <functional>

#include "designer/datadialogs/DialogHost.h"
#include "engine/label/model/Label.h"
#include "designer/datadialogs/Lengths.h"
#include "designer/fieldpages/FieldEditSession.h"
#include "designer/fieldpages/content/ContentCommon.h"
#include "designer/fieldpages/twod/maxicodablock/CodablockRules.h"
#include "engine/barcodefields/FldCodablock.h"
#include "engine/core/language/EngineTextIds.h"
#include "engine/label/barcode/BarRecord.h"
#include "ui/sheet/ControlIds.h"
#include "ui/sheet/Refusal.h"
#include "ui/widgets/LengthStepper.h"
#include "ui/QtText.h"

namespace designer {
namespace {

using ui::Named;

// A count whose arrows follow a rule of their own (symbols per row stop at 4 and 62 while
// any typed count stands).
class RuleStepper : public IntStepper {
 public:
  RuleStepper(std::function<int(int, int)> rule, QWidget* parent) : IntStepper(parent), rule_(std::move(rule)) {
    SetRange(0, 0xFFFF);
  }
  void stepBy(int steps) override { SetValue(rule_(Value().value_or(0), steps)); }

 private:
  std::function<int(int, int)> rule_;
};

// A length whose arrows step a millimetre, or a tenth of an inch.
class WholeUnitStepper : public ui::LengthStepper {
 public:
  using LengthStepper::LengthStepper;
  void stepBy(int steps) override { LengthStepper::stepBy(steps * codablock::kLengthStep); }
};

using ui::Q;

// The variable flags of the HIBC record's form (bit 6: the composed format is kept).
std::uint8_t& VariableMask(tagHIBC_Struct& record, bool eanForm) {
  return eanForm ? record.ean.variableMask : record.lic.variableMask;
}
constexpr std::uint8_t kKeepFormat = 0x40;

// An entry's caption without its colon, as a reason names the entry.
std::u16string EntryName(const DialogHost& host, int caption) {
  std::u16string name = host.Text(caption);
  while (!name.empty() && (name.back() == u':' || name.back() == u' ')) name.pop_back();
  return name;
}

}  // namespace

CPrpFldCodablockPage::CPrpFldCodablockPage(FieldEditSession& session, const DialogHost& host, BarcodeDialogs dialogs,
                                           QPushButton* okButton)
    : TwoDPage(session, host, {.dialogId = kDialogId, .nativeSymbol = &PrinterQuestions::NativeCodablock}, okButton),
      dialogs_(std::move(dialogs)) {
  QGridLayout* grid = SettingsGrid();
  grid->addWidget(new QLabel(host.QText(engtext::IDS_TXMODULEWIDTH2), this), 0, 0);
  moduleWidth_ = Named(new RuleStepper(codablock::StepModuleWidth, this), 4075);
  grid->addWidget(moduleWidth_, 0, 1);
  grid->addWidget(new QLabel(host.QText(engtext::IDS_TXPIXELS), this), 0, 2);
  grid->addWidget(new QLabel(host.QText(engtext::IDS_TXSYMBOLSPERROW), this), 1, 0);
  columns_ = Named(new RuleStepper(codablock::StepSymbolsPerRow, this), 4076);
  grid->addWidget(columns_, 1, 1);
  grid->addWidget(new QLabel(host.QText(engtext::IDS_CODABLOCK_HEIGHT), this), 2, 0);
  rowHeight_ = Named(new WholeUnitStepper(this), 4077);
  grid->addWidget(rowHeight_, 2, 1);
  grid->addWidget(Named(new QLabel(this), 5000), 2, 2);
  grid->addWidget(new QLabel(host.QText(engtext::IDS_TXROWSEPARATORTHICKNESS), this), 3, 0);
  separator_ = Named(new WholeUnitStepper(this), 4081);
  grid->addWidget(separator_, 3, 1);
  grid->addWidget(Named(new QLabel(this), 5001), 3, 2);
  eanUcc_ = Named(new QCheckBox(host.QText(engtext::IDS_CHKEANUCC), this), 4082);
  ignoreBreaks_ = Named(new QCheckBox(host.QText(engtext::IDS_CHKIGNORELINEBREAKS), this), 4078);
  hibc_ = Named(new QCheckBox(host.QText(engtext::IDS_CHKHIBCC), this), 4079);
  composer_ = Named(new QPushButton(host.QText(engtext::IDS_BTNHIBCC), this), 4080);
  composer_->setEnabled(static_cast<bool>(dialogs_.hibcComposer));
  grid->addWidget(eanUcc_, 4, 0);
  grid->addWidget(ignoreBreaks_, 4, 1);
  grid->addWidget(hibc_, 5, 0);
  grid->addWidget(composer_, 5, 1);
  grid->addWidget(new QLabel(Host().QText(engtext::IDS_SIZE), this), 6, 0);
  sizeDisplay_ = Named(new QLineEdit(this), 1452);
  sizeDisplay_->setReadOnly(true);
  grid->addWidget(sizeDisplay_, 6, 1, 1, 2);
  // the base's printer variable box, which this page does not show, has the same number
  info_ = Named(new QPushButton(host.QText(engtext::IDS_BTNINFO), this), 1116);
  info_->setEnabled(static_cast<bool>(dialogs_.symbolInformation));
  grid->addWidget(info_, 6, 3);

  auto resize = [this] {
    if (!Initialising()) ShowSize();
  };
  for (QLineEdit* edit :
       {moduleWidth_->lineEdit(), columns_->lineEdit(), rowHeight_->lineEdit(), separator_->lineEdit()})
    connect(edit, &QLineEdit::textChanged, this, resize);
  for (QCheckBox* box : {eanUcc_, ignoreBreaks_, StructuredBox()}) connect(box, &QCheckBox::toggled, this, resize);
  connect(hibc_, &QCheckBox::clicked, this, [this] {
    HibcState();
    ShowSize();
  });
  connect(composer_, &QPushButton::clicked, this, [this] { Compose(); });
  connect(info_, &QPushButton::clicked, this, [this] { Info(); });
}

CFldCodablock& CPrpFldCodablockPage::Cb() const { return static_cast<CFldCodablock&>(Copy()); }

TwoDRecord CPrpFldCodablockPage::Record() {
  tagLABEL_CODABLOCK& cb = Cb().Codablock();
  return {.dataSource = &cb.dataSource,
          .databaseNumber = &cb.databaseNumber,
          .optionByte = &cb.flags,
          .otherFieldNames = std::span<char16_t>(cb.sourceNames),
          .printAsBitmap = &cb.printAsBitmap};
}

void CPrpFldCodablockPage::FillPage() {
  const tagLABEL_CODABLOCK& cb = Cb().Codablock();
  const bool metric = Host().IsMetric();
  const QString unit = UnitCaption(Host());
  for (int id : {5000, 5001}) ui::Control<QLabel>(this, id)->setText(unit);
  hibc_->setChecked((cb.flags & kCbHibcData) != 0);
  eanUcc_->setChecked(cb.gs1 != 0);
  moduleWidth_->SetValue(cb.moduleWidth);
  columns_->SetValue(cb.columns);
  SetStepperLength(*rowHeight_, cb.rowHeight, metric);
  SetStepperLength(*separator_, cb.separator, metric);
  rowHeight_->SetFloor(0);
  separator_->SetFloor(0);
  // the separator is kept in 8 bits: the arrows stop at 25.5 mm
  separator_->SetCeiling(ToDisplayUnits(codablock::kMaxSeparator, metric));
  rowHeight_->SetCeiling(ToDisplayUnits(codablock::kMaxRowHeight, metric));
  ignoreBreaks_->setChecked(cb.ignoreLineBreaks != 0);
  StructuredBox()->setChecked(cb.structured != 0);
}

void CPrpFldCodablockPage::AfterFill() {
  HibcState();
  ShowSize();
}

void CPrpFldCodablockPage::HibcState() {
  const codablock::BoxStates b =
      codablock::HibcBoxes(hibc_->isChecked(), StructuredBox()->isChecked(), ignoreBreaks_->isChecked());
  composer_->setVisible(b.composerShown);
  StructuredBox()->setChecked(b.structuredChecked);
  StructuredBox()->setEnabled(b.structuredEnabled);
  ignoreBreaks_->setChecked(b.ignoreChecked);
  ignoreBreaks_->setEnabled(b.ignoreEnabled);
  ContentEdit()->setReadOnly(b.contentReadOnly);
  tagLABEL_CODABLOCK& cb = Cb().Codablock();
  cb.structured = b.structuredChecked ? 1 : 0;
  cb.ignoreLineBreaks = b.ignoreChecked ? 1 : 0;
}

std::optional<ui::Refusal> CPrpFldCodablockPage::Read() {
  const bool metric = Host().IsMetric();
  int width = 0, columns = 0, height = 0, separator = 0;
  const auto text = [](QAbstractSpinBox* box) { return box->text().trimmed().toStdU16String(); };
  const DialogHost& host = Host();
  const TextOf words = [&host](int n) { return host.Text(n); };
  if (std::u16string r =
          codablock::ReadCount(text(moduleWidth_), EntryName(host, engtext::IDS_TXMODULEWIDTH2), words, &width);
      !r.empty())
    return ui::Refusal{Q(r), moduleWidth_};
  if (std::u16string r =
          codablock::ReadCount(text(columns_), EntryName(host, engtext::IDS_TXSYMBOLSPERROW), words, &columns);
      !r.empty())
    return ui::Refusal{Q(r), columns_};
  if (std::u16string r = codablock::ReadLength(text(rowHeight_), metric, EntryName(host, engtext::IDS_CODABLOCK_HEIGHT),
                                               words, codablock::kMaxRowHeight, &height);
      !r.empty())
    return ui::Refusal{Q(r), rowHeight_};
  if (std::u16string r =
          codablock::ReadLength(text(separator_), metric, EntryName(host, engtext::IDS_TXROWSEPARATORTHICKNESS), words,
                                codablock::kMaxSeparator, &separator);
      !r.empty())
    return ui::Refusal{Q(r), separator_};
  tagLABEL_CODABLOCK& cb = Cb().Codablock();
  cb.flags = codablock::WithHibcBit(cb.flags, hibc_->isChecked());
  cb.gs1 = eanUcc_->isChecked() ? 1 : 0;
  cb.moduleWidth = static_cast<std::uint16_t>(width);
  cb.columns = static_cast<std::uint16_t>(columns);
  cb.rowHeight = static_cast<std::uint16_t>(height);
  cb.separator = static_cast<std::uint8_t>(separator);
  cb.ignoreLineBreaks = ignoreBreaks_->isChecked() ? 1 : 0;
  cb.structured = StructuredBox()->isChecked() ? 1 : 0;
  return std::nullopt;
}

std::optional<ui::Refusal> CPrpFldCodablockPage::ShowSize() {
  std::optional<ui::Refusal> reason = Read();
  const std::u16string content = codablock::StoredContent(TypedContent());
  SIZE size{0, 0};
  if (!reason && !content.empty() && (!Cb().MeasureText(content, &size) || size.cx <= 0 || size.cy <= 0))
    reason = ui::Refusal{Host().QText(engtext::IDS_MSG_CODABLOCKCANNOTHOLD), ContentEdit()};
  if (!reason && size.cx > 0 && size.cy > 0) {
    shownWidth_ = size.cx - 1;
    shownHeight_ = size.cy - 1;
    sizeDisplay_->setText(Q(codablock::SizeText(size.cx, size.cy, Host().IsMetric(), UnitCaption(Host()).toStdU16String())));
  }
  SetContentVerdict(reason);
  return reason;
}

std::optional<ui::Refusal> CPrpFldCodablockPage::ApplyPage() {
  if (std::optional<ui::Refusal> reason = Read()) return reason;
  TakeDataSource();
  const std::u16string content = codablock::StoredContent(TypedContent());
  if (content.empty()) return EmptyContent();
  CFldCodablock& f = Cb();
  SIZE size{0, 0};
  if (!f.MeasureText(content, &size) || size.cx <= 0 || size.cy <= 0)
    return ui::Refusal{Host().QText(engtext::IDS_MSG_CODABLOCKCANNOTHOLD), ContentEdit()};
  f.SetContent(content);
  f.UpdateFieldSizeAfterRefresh();
  TakeOtherFieldsExpression();
  Session().Label().LastUsed().Keep(LastUsedKind::kCodablock, f.Codablock());
  return std::nullopt;
}

void CPrpFldCodablockPage::Compose() {
  if (!dialogs_.hibcComposer) return;
  CFldCodablock& f = Cb();
  // the composer takes the form from the EAN/UCC box of the page it opens over
  const bool eanForm = eanUcc_->isChecked();
  HibcComposition c;
  c.codablock = true;
  c.newField = Session().IsNew();
  c.fieldName = f.FieldName();
  c.structureFlags = eanForm ? 0 : kHibcLicForm;
  c.record = f.HibcRecord();
  c.keepFormat = (VariableMask(c.record, eanForm) & kKeepFormat) != 0;
  c.data = codablock::StoredContent(TypedContent());
  if (!dialogs_.hibcComposer(this, Session().Label(), c)) return;
  // the composed structure decides the form: LIC or UCC/EAN
  const bool composedEan = !(c.structureFlags & kHibcLicForm);
  f.HibcRecord() = c.record;
  std::uint8_t& mask = VariableMask(f.HibcRecord(), composedEan);
  mask = static_cast<std::uint8_t>(c.keepFormat ? mask | kKeepFormat : mask & ~kKeepFormat);
  eanUcc_->setChecked(composedEan);
  // a concatenation shows its primary and its secondary on lines of their own; the line
  // break is ignored in the symbol, and the stored-text check reads either form
  ShowContent(c.twoRows.empty() ? c.data : c.twoRows);
  ShowSize();
}

void CPrpFldCodablockPage::Info() {
  ShowSize();
  if (!dialogs_.symbolInformation) return;
  SymbolInformation s;
  s.kind = SymbolInformation::Kind::kCodablock;
  s.widthMm10 = shownWidth_;
  s.heightMm10 = shownHeight_;
  s.data = codablock::StoredContent(TypedContent());
  s.structured = StructuredBox()->isChecked();
  dialogs_.symbolInformation(this, s);
}

}  // namespace designer

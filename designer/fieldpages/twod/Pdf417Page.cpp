#include "designer/fieldpages/twod/Pdf417Page.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "designer/datadialogs/DialogHost.h"
#include "engine/core/language/EngineTextIds.h"
#include "designer/fieldpages/FieldEditSession.h"
#include "designer/fieldpages/content/ContentCommon.h"
#include "designer/fieldpages/twod/TwoDRules.h"
#include "engine/barcodefields/FldPDF417.h"
#include "engine/label/barcode/SymbolModules.h"
#include "engine/label/model/Label.h"
#include "platform/WinMath.h"
#include "ui/sheet/ControlIds.h"
#include "ui/sheet/Refusal.h"

namespace designer {
namespace {

using ui::Named;

constexpr int kLayoutChars = 2000;  // what the layout while typing looks at
constexpr int kMinColumns = 6, kMinRows = 3, kMaxRowsColumns = 90, kMaxLevel = 8;

IntStepper* Stepper(QWidget* page, int id, int floor, int ceiling) {
  auto* s = Named(new IntStepper(page), id);
  s->SetRange(floor, ceiling);
  return s;
}

std::optional<unsigned> Unsigned(const IntStepper* s) {
  const std::optional<int> v = s->Value();
  return v && *v >= 0 ? std::optional<unsigned>(unsigned(*v)) : std::nullopt;
}

}  // namespace

CPrpFldPDF417Page::CPrpFldPDF417Page(FieldEditSession& session, const DialogHost& host, BarcodeDialogs dialogs,
                                     QPushButton* okButton)
    : TwoDPage(session, host, {.dialogId = kDialogId, .nativeSymbol = &PrinterQuestions::NativePdf417}, okButton),
      dialogs_(std::move(dialogs)) {
  QGridLayout* grid = SettingsGrid();
  moduleWidth_ = Stepper(this, 4002, 1, 0x7FFF);  // kept in 16 signed bits
  moduleHeight_ = Stepper(this, 4003, 0, 0x7FFF);
  rows_ = Stepper(this, 4004, kMinRows, kMaxRowsColumns);
  level_ = Stepper(this, 4005, 0, kMaxLevel);
  columns_ = Stepper(this, 4009, kMinColumns, kMaxRowsColumns);
  grid->addWidget(new QLabel(host.QText(engtext::IDS_TXWIDTH), this), 0, 0);
  grid->addWidget(moduleWidth_, 0, 1);
  grid->addWidget(new QLabel(host.QText(engtext::IDS_TXHEIGHT), this), 0, 2);
  grid->addWidget(moduleHeight_, 0, 3);
  rowsCaption_ = Named(new QLabel(host.QText(engtext::IDS_TXNOROWS), this), 4001);
  columnsCaption_ = Named(new QLabel(host.QText(engtext::IDS_TXNODATASYMBOLSPERROW), this), 4010);
  grid->addWidget(rowsCaption_, 1, 0);
  grid->addWidget(rows_, 1, 1);
  grid->addWidget(columnsCaption_, 2, 0);
  grid->addWidget(columns_, 2, 1);
  fixed_ = Named(new QCheckBox(host.QText(engtext::IDS_CHKFIXEDSYMBOLSPERROW), this), 4008);
  grid->addWidget(fixed_, 1, 2, 1, 2);
  grid->addWidget(new QLabel(host.QText(engtext::IDS_TXERRORCORRECTION08), this), 3, 0);
  grid->addWidget(level_, 3, 1);
  mirror_ = Named(new QCheckBox(host.QText(engtext::IDS_MIRROR), this), 1453);
  inverse_ = Named(new QCheckBox(host.QText(engtext::IDS_INVERSE), this), 1599);
  grid->addWidget(mirror_, 4, 0);
  grid->addWidget(inverse_, 4, 1);
  info_ = Named(new QPushButton(host.QText(engtext::IDS_BTNINFO), this), 4026);
  info_->setEnabled(static_cast<bool>(dialogs_.symbolInformation));
  grid->addWidget(info_, 4, 3);

  for (IntStepper* s : {rows_, level_, columns_, moduleWidth_, moduleHeight_})
    connect(s->lineEdit(), &QLineEdit::textChanged, this, [this] { LayOut(); });
  connect(fixed_, &QCheckBox::clicked, this, [this] { FixedToggled(); });
  connect(info_, &QPushButton::clicked, this, [this] { ShowInfo(); });
}

CFldPDF417& CPrpFldPDF417Page::Pdf() const { return static_cast<CFldPDF417&>(Copy()); }

TwoDRecord CPrpFldPDF417Page::Record() { return DatamatrixRecord(Pdf()); }

void CPrpFldPDF417Page::FillPage() {
  CFldPDF417& f = Pdf();
  const tagPDF_SETTINGS& p = f.Pdf();
  record_ = PDFData{};
  record_.angle = std::int16_t((f.Record().rotation >= 0 ? f.Record().rotation & 3 : 0) * 90);
  record_.check = kPdfDataCheck;
  StructuredBox()->setChecked(f.Dm().structured != 0);
  moduleWidth_->SetValue(f.Dm().moduleWidth);
  moduleHeight_->SetValue(f.Dm().moduleHeight);
  rows_->SetValue(p.rows);
  level_->SetValue(p.errorLevel);
  mirror_->setChecked(PrintsAsBitmap() && (f.Dm().symbolFlags & kDmMirror));
  inverse_->setChecked((f.Dm().symbolFlags & kDmInverse) != 0);
  MirrorInverseRule();
  columns_->SetValue(p.symbolsPerRow);
  fixed_->setChecked(p.fixedWidth != 0);
  ArrangeRowsColumns();
}

void CPrpFldPDF417Page::AfterFill() { LayOut(); }

void CPrpFldPDF417Page::MirrorInverseRule() {
  if (!PictureOnly({mirror_, inverse_})) Pdf().Dm().symbolFlags &= std::uint8_t(~(kDmMirror | kDmInverse));
}

void CPrpFldPDF417Page::ArrangeRowsColumns() {
  const bool fixed = fixed_->isChecked();
  columns_->setVisible(fixed);
  columnsCaption_->setVisible(fixed);
  rows_->setVisible(!fixed);
  rowsCaption_->setVisible(!fixed);
}

void CPrpFldPDF417Page::FixedToggled() {
  ArrangeRowsColumns();
  ++layingOut_;  // the raised value is laid out once below
  if (fixed_->isChecked()) {
    if (columns_->Value().value_or(0) < kMinColumns) columns_->SetValue(kMinColumns);
  } else if (rows_->Value().value_or(0) < kMinRows) {
    rows_->SetValue(kMinRows);
  }
  --layingOut_;
  LayOut();
}

std::optional<ui::Refusal> CPrpFldPDF417Page::ReadPage() {
  twod::PdfEntries e;
  e.moduleWidth = Unsigned(moduleWidth_);
  e.moduleHeight = Unsigned(moduleHeight_);
  e.rows = Unsigned(rows_);
  e.level = Unsigned(level_);
  e.fixedColumns = fixed_->isChecked();
  e.columns = Unsigned(columns_);
  if (const std::optional<twod::PdfProblem> problem = twod::PdfEntriesProblem(e, [this](int n) { return Host().Text(n); })) {
    QWidget* at = nullptr;
    switch (problem->entry) {
      case twod::PdfEntry::ModuleWidth: at = moduleWidth_; break;
      case twod::PdfEntry::ModuleHeight: at = moduleHeight_; break;
      case twod::PdfEntry::Rows: at = rows_; break;
      case twod::PdfEntry::Level: at = level_; break;
      case twod::PdfEntry::Columns: at = columns_; break;
    }
    return ui::Refusal{QString::fromStdU16String(problem->reason), at};
  }
  record_.check = kPdfDataCheck;
  record_.moduleWidth = std::int16_t(*e.moduleWidth & 0xFFFF);
  record_.moduleHeight = std::int16_t(*e.moduleHeight);
  record_.rows = std::int16_t(e.fixedColumns ? e.rows.value_or(0) : *e.rows);
  record_.level = std::int16_t(*e.level);
  record_.fixedWidth = e.fixedColumns ? 1 : 0;
  record_.columns = std::int16_t(e.fixedColumns ? *e.columns : 0);
  return std::nullopt;
}

std::u16string CPrpFldPDF417Page::Content() const {
  std::u16string out;
  for (char16_t c : TypedContent()) {
    if (c == u'\n') out += u'\r';
    out += c;
  }
  return out;
}

void CPrpFldPDF417Page::LayOut() {
  if (Initialising() || layingOut_) return;
  // showing the module's rows and columns changes the edits again
  ++layingOut_;
  if (std::optional<ui::Refusal> refused = ReadPage()) {
    SetContentVerdict(refused);
  } else if (TypedContent().empty()) {
    SetContentVerdict(std::nullopt);
  } else {
    PDFData laid = record_;
    const int columns = symbols::Encoders().pdf.pdf_CalcNoColumns(Content().substr(0, kLayoutChars), &laid);
    if (columns <= 0) {
      SetContentVerdict(ui::Refusal{Host().QText(engtext::IDS_MSG_PDF417CANNOTLAYOUTWITHSETTINGS)});
    } else {
      record_ = laid;
      if (fixed_->isChecked())
        columns_->SetValue(laid.columns);
      else
        rows_->SetValue(laid.rows);
      SetContentVerdict(std::nullopt);
    }
  }
  --layingOut_;
}

void CPrpFldPDF417Page::ContentImported() {
  if (ReadPage()) return;  // the layout has said why
  CFldPDF417& f = Pdf();
  const int turns = f.Record().rotation >= 0 ? f.Record().rotation & 3 : 0;
  record_.angle = std::int16_t(turns * 90);
  // the rows scaled to the label: as many more as the symbol is wider than half the label
  POINT size{0, 0};
  const std::u16string content = Content();
  Session().Label().CalcPdf417Size(&size, record_.moduleWidth, record_.moduleHeight, record_.rows, record_.level,
                                   record_.fixedWidth, record_.columns, content.c_str(),
                                   StructuredBox()->isChecked() ? 1 : 0,
                                   PrintsAsBitmap() && mirror_->isChecked() ? 1 : 0, 1);
  const int extent = (turns & 1) ? size.y : size.x;
  const int half = Session().Label().Record().width / 2;
  if (extent > 0 && half > 0) {
    ++layingOut_;
    rows_->SetValue(plat::MulDiv(record_.rows, extent, half));
    --layingOut_;
  }
  LayOut();
}

void CPrpFldPDF417Page::ShowInfo() {
  if (auto refused = ReadPage()) return ui::ShowRefusal(*refused);
  const bool structured = StructuredBox()->isChecked();
  const std::u16string content = Content();
  POINT dots{0, 0};
  PDFData laid = record_;
  const int made = symbols::Encoders().pdf.ExCalcPdf417Size(&dots, laid.moduleWidth, laid.moduleHeight, laid.rows,
                                                            laid.level, laid.fixedWidth, laid.columns, content,
                                                            structured ? 1 : 0, 0, &laid);
  if (!made || dots.x <= 0)
    return ui::ShowNote({Host().QText(engtext::IDS_MSG_PDF417CANNOTLAYOUT), ContentEdit()});
  // the size without the margin the size calculation adds (20 module widths, 4 heights)
  POINT size{laid.width, laid.height};
  Session().Label().ConvertXYfromPixelToMM10(&size);
  SymbolInformation info;
  info.kind = SymbolInformation::Kind::kPdf417;
  info.widthMm10 = size.x;
  info.heightMm10 = size.y;
  info.data = content;
  info.structured = structured;
  // the error correction words follow from the level; the encoder tells the data words
  // and the padding apart
  info.pdf417 = SymbolInformation::Pdf417Counts{.codeWords = std::uint16_t(std::max<int>(0, laid.dataWords)),
                                                .checksumWords = std::uint16_t(2 << laid.level),
                                                .dummyWords = std::uint16_t(std::max<int>(0, laid.padWords)),
                                                .columnSymbols = std::uint16_t(laid.columns)};
  dialogs_.symbolInformation(this, info);
}

std::optional<ui::Refusal> CPrpFldPDF417Page::ApplyPage() {
  if (auto refused = ReadPage()) return refused;
  TakeDataSource();
  CFldPDF417& f = Pdf();
  const bool bitmap = PrintsAsBitmap();
  f.Dm().symbolFlags = std::uint8_t(mirror_->isChecked() && bitmap ? f.Dm().symbolFlags | kDmMirror
                                                                   : f.Dm().symbolFlags & ~kDmMirror);
  f.SetInverseBar(inverse_->isChecked() && bitmap ? 1 : 0);
  f.Dm().moduleWidth = std::uint16_t(record_.moduleWidth);
  f.Dm().moduleHeight = std::uint16_t(record_.moduleHeight);
  f.Pdf().rows = std::uint16_t(record_.rows);
  f.Pdf().errorLevel = std::uint16_t(record_.level);
  f.Pdf().fixedWidth = record_.fixedWidth;
  f.Pdf().symbolsPerRow = std::uint16_t(record_.columns);
  f.Dm().structured = StructuredBox()->isChecked() ? 1 : 0;
  TakeOtherFieldsExpression();
  if (TypedContent().empty()) return EmptyContent();
  const std::u16string content = Content();
  POINT dots{0, 0};
  if (!f.SymbolSize(content, mirror_->isChecked() && bitmap, &dots) || dots.x <= 0 || dots.y <= 0)
    return ui::Refusal{Host().QText(engtext::IDS_MSG_PDF417CANNOTLAYOUTWITHSETTINGS),
                       ContentEdit()};
  f.SetContent(content);
  if (Session().IsNew()) f.Record().box = RECT{0, 0, 0, 0};
  f.UpdateFieldSizeAfterRefresh(content);
  Session().Label().LastUsed().Keep(LastUsedKind::kPdf417, f.Dm(), f.Pdf());
  return std::nullopt;
}

}  // namespace designer

#include "designer/fieldpages/twod/TwoDPage.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <algorithm>

#include "designer/datadialogs/DataSourceCombo.h"
#include "designer/datadialogs/DataSourceControls.h"
#include "designer/datadialogs/DialogHost.h"
#include "designer/datadialogs/LabelPrinter.h"
#include "designer/datadialogs/MultiTextSetup.h"
#include "designer/datadialogs/RecordSource.h"
#include "designer/fieldpages/FieldEditSession.h"
#include "designer/fieldpages/FieldNameCombo.h"
#include "designer/fieldpages/content/ContentCommon.h"
#include "designer/fieldpages/content/MultiLinePage.h"
#include "engine/barcodefields/FldDatamatrix.h"
#include "engine/core/labelif/DataSource.h"
#include "engine/core/language/EngineTextIds.h"
#include "engine/label/content/MultiLineData.h"
#include "engine/label/model/Field.h"
#include "engine/label/model/Label.h"
#include "platform/memory/GlobalMem.h"
#include "ui/sheet/ControlIds.h"
#include "ui/widgets/EditFieldName.h"
#include "ui/widgets/SwatchButton.h"

namespace designer {
namespace {

using ui::Named;

constexpr int kTextBufferChars = 65536;  // a database value or formatted text
constexpr int kNameChars = 100;

QString Q(std::u16string_view s) { return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size())); }

// A block of wide text as the content box shows it; the block is freed.
std::u16string TakeBlockText(plat::HGLOBAL block) {
  std::u16string text;
  if (!block) return text;
  if (const auto* t = static_cast<const char16_t*>(plat::GlobalLock(block))) {
    text = t;
    plat::GlobalUnlock(block);
  }
  plat::GlobalFree(block);
  return TwoDEditFromContent(text);
}

// The code the data source controls are shown for: fixed data unless the quotation mark
// or a database column.
char16_t ShownCode(char16_t code) {
  return code == kDataOtherFields || code == kDataDatabase ? code : char16_t(kDataFixed);
}

}  // namespace

std::u16string TwoDContentFromEdit(std::u16string_view edit) { return MultiLineContentFromEdit(std::u16string(edit)); }

std::u16string TwoDEditFromContent(std::u16string_view content) {
  std::u16string shown;
  shown.reserve(content.size());
  for (char16_t c : content)
    if (c != u'\r') shown.push_back(c);
  return shown;
}

TwoDRecord DatamatrixRecord(CFldDatamatrix& field) {
  tagLABEL_BARDATAMATRIX& dm = field.Dm();
  return {.dataSource = &dm.dataSource,
          .databaseNumber = &dm.databaseNumber,
          .optionByte = &dm.fieldFlags,
          .otherFieldNames = std::span<char16_t>(dm.otherFieldNames),
          .printAsBitmap = &dm.printAsBitmap};
}

TwoDPage::TwoDPage(FieldEditSession& session, const DialogHost& host, const TwoDOptions& options,
                   QPushButton* okButton)
    : OvnPage(options.dialogId, ui::ApplyWhen::Always),
      session_(session),
      host_(host),
      options_(options),
      codec_(options.codec ? options.codec : &datasource::MultiLineCodec()),
      ok_(okButton) {
  auto* grid = new QGridLayout(this);
  int row = 0;
  grid->addWidget(Named(new QLabel(host_.QText(engtext::IDS_TXNAME), this), 1480), row, 0);
  auto* name = Named(new ui::CEditFieldName(this), 1451);
  name->setMaxLength(kNameChars);
  grid->addWidget(name, row++, 1, 1, 3);
  grid->addWidget(new QLabel(host_.QText(engtext::IDS_TWOD_TXDATATYPE), this), row, 0);
  source_ = Named(new DataSourceCombo(*codec_, this), 1068);
  grid->addWidget(source_, row++, 1, 1, 3);
  namesCaption_ = Named(new QLabel(host_.QText(engtext::IDS_FIELDNAME), this), 1481);
  names_ = Named(new OtherFieldsCombo(this), kFieldNameComboId);
  names_->lineEdit()->setMaxLength(kTwoDExpressionChars);
  grid->addWidget(namesCaption_, row, 0);
  grid->addWidget(names_, row++, 1, 1, 3);

  settings_ = new QGridLayout;
  grid->addLayout(settings_, row++, 0, 1, 4);

  grid->addWidget(new QLabel(host_.QText(engtext::IDS_CONTENT), this), row++, 0, 1, 4);
  content_ = Named(new QPlainTextEdit(this), 1461);
  content_->setLineWrapMode(QPlainTextEdit::NoWrap);
  grid->addWidget(content_, row++, 0, 1, 4);
  grid->addWidget(Named(new QLabel(this), 1493), row++, 0, 1, 4);
  auto* buttons = new QHBoxLayout;
  auto* import = Named(new QPushButton(host_.QText(engtext::IDS_BTNIMPORTTEXTFILE), this), 1565);
  auto* setup = Named(new QPushButton(host_.QText(engtext::IDS_BTNDATABASESETUP), this), 1569);
  auto* format = Named(new QPushButton(host_.QText(engtext::IDS_BTNFORMATDATA), this), 1100);
  format->hide();
  for (QPushButton* b : {import, setup, format}) buttons->addWidget(b);
  grid->addLayout(buttons, row++, 0, 1, 4);

  usePrinter_ = Named(new QCheckBox(host_.QText(engtext::IDS_USEPRINTERBARCODES), this), 1604);
  structured_ = Named(new QCheckBox(host_.QText(engtext::IDS_CHKSTRUCTUREDDATA), this), 1608);
  printerVariable_ = Named(new QCheckBox(host_.QText(engtext::IDS_CHKPRINTERVARIABLE), this), 1116);
  grid->addWidget(usePrinter_, row, 0, 1, 2);
  grid->addWidget(structured_, row++, 2, 1, 2);
  grid->addWidget(printerVariable_, row++, 0, 1, 2);
  if (!options_.printerVariable) printerVariable_->hide();
  colourGroup_ = Named(new QGroupBox(host_.QText(engtext::IDS_COLOR), this), 3800);
  auto* colours = new QHBoxLayout(colourGroup_);
  colour_ = Named(new ui::SwatchButton(colourGroup_), 3801);
  colours->addWidget(colour_);
  grid->addWidget(colourGroup_, row++, 0, 1, 4);
  grid->setRowStretch(row, 1);

  source_->onChosen = [this](int entry) {
    if (!Initialising()) SourceChosen(entry);
  };
  names_->onChanged = [this](const std::u16string& text, bool) {
    if (!Initialising()) NamesChanged(text);
  };
  connect(content_, &QPlainTextEdit::textChanged, this, [this] {
    if (!Initialising()) ContentEdited();
  });
  connect(usePrinter_, &QCheckBox::clicked, this, [this] { UsePrinterToggled(); });
  connect(import, &QPushButton::clicked, this, [this] { ImportTextFile(); });
  connect(setup, &QPushButton::clicked, this, [this] { MultiTextSetup(true); });
  connect(format, &QPushButton::clicked, this, [this] { MultiTextSetup(false); });
  connect(colour_, &QPushButton::clicked, this, [this] { ChooseColour(); });
}

TwoDPage::~TwoDPage() = default;

CField& TwoDPage::Copy() const { return session_.Copy(); }

datasource::Source TwoDPage::StoredSource() {
  const TwoDRecord r = Record();
  const char16_t code = static_cast<char16_t>(static_cast<unsigned char>(*r.dataSource));
  return {code, code == kDataDatabase ? *r.databaseNumber : 0};
}

void TwoDPage::StoreSource(datasource::Source source) {
  const TwoDRecord r = Record();
  *r.dataSource = static_cast<char>(source.code);
  *r.databaseNumber = static_cast<std::uint8_t>(source.dbKind);
}

void TwoDPage::Fill() {
  FillCommon();
  FillPage();
}

void TwoDPage::FillCommon() {
  const TwoDRecord r = Record();
  CLabel& label = session_.Label();
  SetLineBreakHelpText(this, host_);
  source_->Fill(host_);
  // anything but other fields and a database column is fixed data
  datasource::Source stored = StoredSource();
  if (stored.code != kDataOtherFields && stored.code != kDataDatabase) {
    stored = {kDataFixed, 0};
    StoreSource(stored);
  }
  // a printer without the symbol's own command gets the picture
  if (r.printAsBitmap) {
    if (!(LabelPrinter(label).*options_.nativeSymbol)(nullptr, 0)) {
      *r.printAsBitmap = 1;
      usePrinter_->hide();
    }
    usePrinter_->setChecked(*r.printAsBitmap == 0);
  } else {
    usePrinter_->hide();
  }
  ColourState();
  source_->Show(stored);
  content_->setPlainText(Q(TwoDEditFromContent(Copy().GetFieldContent() ? Copy().GetFieldContent() : u"")));
  const std::u16string expression(r.otherFieldNames.begin(),
                                  std::find(r.otherFieldNames.begin(), r.otherFieldNames.end(), u'\0'));
  FillFieldNameCombo(label, this, kFieldNameComboId, kDataOtherFields,
                     stored.code == kDataOtherFields ? expression : std::u16string(), 0, FieldNameSources{});
  names_->lineEdit()->setMaxLength(kTwoDExpressionChars);
  if (stored.code == kDataOtherFields) names_->SetText(expression);
  ShowDataSourceControls(this, ShownCode(stored.code));
  printerVariable_->setChecked(options_.printerVariable && Copy().GetPrinterVariable() != 0);
  PrinterVariableRule();
}

void TwoDPage::AfterFill() {}

std::optional<ui::Refusal> TwoDPage::Apply() {
  ColourState();
  return ApplyPage();
}

std::u16string TwoDPage::TypedContent() const { return content_->toPlainText().toStdU16String(); }

void TwoDPage::ShowContent(std::u16string_view content) { content_->setPlainText(Q(TwoDEditFromContent(content))); }

bool TwoDPage::PrintsAsBitmap() {
  const TwoDRecord r = Record();
  return !r.printAsBitmap || *r.printAsBitmap != 0;
}

bool TwoDPage::PictureOnly(std::initializer_list<QCheckBox*> boxes) {
  const bool bitmap = PrintsAsBitmap();
  for (QCheckBox* box : boxes) {
    box->setVisible(bitmap);
    if (!bitmap) box->setChecked(false);
  }
  return bitmap;
}

void TwoDPage::ColourState(bool bitmapToggled) {
  CField& copy = Copy();
  CLabel& label = session_.Label();
  if (bitmapToggled) copy.SetPrePrinted(label.GetGlobalPrePrinted());
  const bool shown = FieldPalette(session_, PrintsAsBitmap() ? 1 : 0).size() > 1;
  colourGroup_->setVisible(shown);
  colour_->setVisible(shown);
  if (!copy.CanFieldHaveColorValueAsRGB()) copy.Record().colorMarker = 0;
  // the swatch in the colour the driver gives the field's side and index
  const LabelPrinter printer(label);
  if (label.IsDoubleSidedLabel()) printer.PageSide(copy.IsFieldOnBackSide() ? 1 : 0);
  printer.SelectColour(copy.GetPrinterHeadNumber());
  colour_->SetFill(IndexColour(copy, copy.GetPrinterHeadNumber(), false));
}

void TwoDPage::PrinterVariableRule() {
  if (!options_.printerVariable) return;
  const bool possible =
      !PrintsAsBitmap() && LabelPrinter(session_.Label()).PrinterVariablesFor(Copy().GetFieldTypeID());
  printerVariable_->setVisible(possible);
  if (!possible) printerVariable_->setChecked(false);
}

void TwoDPage::SourceChosen(int entry) {
  const std::optional<datasource::Source> source = codec_->SourceOf(entry);
  if (!source) return;
  StoreSource(*source);
  ShowDataSourceControls(this, ShownCode(source->code));
  MarkDatabaseValueIsData(source->code);
  DataSourceChanged();
}

void TwoDPage::NamesChanged(const std::u16string& typed) {
  if (StoredSource().code == kDataDatabase) return;
  const std::u16string text = typed.substr(0, kTwoDTypedNameChars);
  CField& copy = Copy();
  if (datasource::ClassifyExpression(session_.Label(), text) == datasource::Expression::None) {
    content_->clear();
    return;
  }
  ShowContent(TakeBlockText(copy.GetMultiLineContentFromOtherFields(text.c_str())));
  StoreExpression(text);
}

void TwoDPage::StoreExpression(const std::u16string& text) {
  const TwoDRecord r = Record();
  if (r.otherFieldNames.empty()) return;
  std::fill(r.otherFieldNames.begin(), r.otherFieldNames.end(), u'\0');
  std::copy_n(text.begin(), std::min(text.size(), r.otherFieldNames.size() - 1), r.otherFieldNames.begin());
}

void TwoDPage::ImportTextFile() {
  const std::optional<QString> text = designer::ImportTextFile(this, host_);
  if (!text) return;
  content_->setPlainText(*text);
  ContentImported();
}

void TwoDPage::MultiTextSetup(bool database) {
  CField& copy = Copy();
  const std::optional<datasource::Source> chosen = codec_->SourceOf(std::max(0, source_->Entry()));
  const int kind = database ? (chosen && chosen->dbKind ? chosen->dbKind : 2) : 0;
  LabelRecordSource records(session_.Label());
  CDlgDBMultiTextSetup dialog(copy, kind, host_, records, {}, this);
  if (RunDialog(dialog) != QDialog::Accepted) return;
  char16_t fileName[kMtFileNameChars] = {};
  tagMULTILINE_DB m{};
  m.textFileName = fileName;
  copy.GetDBData(&m);
  MultiLineReading reading = MultiLineReading::Of(m, MultiLineReading::kValueIsText);
  std::u16string value;
  if (database) {
    const std::u16string column(m.dbFieldName);
    if (!DatabaseValue(session_.Label(), kind, column, value)) {
      ui::ShowNote({host_.QText(engtext::IDS_MSG_COLUMNVALUENOTREAD).arg(Q(column)), content_});
      return;
    }
    value.resize(std::min<std::size_t>(value.size(), kTextBufferChars));
    const std::uint8_t* option = Record().optionByte;
    reading.option = option ? *option : m.flags;
  } else {
    value = TypedContent().substr(0, kTextBufferChars);
  }
  ShowMultiLineData(content_, session_.Label(), value, reading);
}

void TwoDPage::ChooseColour() {
  CField& copy = Copy();
  const int chosen = ChooseColourIndex(this, copy, copy.GetPrinterHeadNumber(), false, host_);
  if (chosen < 0) return;
  copy.SetPrinterHeadNumber(static_cast<BYTE>(chosen));
  ColourState();
}

void TwoDPage::UsePrinterToggled() {
  const TwoDRecord r = Record();
  if (!r.printAsBitmap) return;
  *r.printAsBitmap = usePrinter_->isChecked() ? 0 : 1;
  ColourState(true);
  PrinterVariableRule();
  PrintAsBitmapToggled();
}

void TwoDPage::TakeDataSource() {
  const std::optional<datasource::Source> source = codec_->SourceOf(source_->Entry());
  if (!source) return;  // nothing chosen: the field keeps its values
  StoreSource(*source);
  MarkDatabaseValueIsData(source->code);
}

void TwoDPage::MarkDatabaseValueIsData(char16_t code) {
  if (std::uint8_t* option = Record().optionByte; option && code == kDataDatabase) *option |= kTwoDDbValueIsData;
}

void TwoDPage::TakeOtherFieldsExpression() {
  if (StoredSource().code == kDataOtherFields) StoreExpression(names_->Text().substr(0, kTwoDExpressionChars));
}

void TwoDPage::TakePrinterVariable() {
  if (options_.printerVariable) Copy().SetPrinterVariable(!printerVariable_->isHidden() && printerVariable_->isChecked());
}

ui::Refusal TwoDPage::EmptyContent() {
  const std::u16string why = host_.Text(engtext::IDS_NOTEXT);
  host_.Error(why, window());
  return ui::Refusal{why.empty() ? host_.QText(engtext::IDS_MSG_NOCONTENT) : Q(why), content_};
}

void TwoDPage::SetContentVerdict(const std::optional<ui::Refusal>& reason) {
  if (ok_) ok_->setEnabled(!reason);
  ui::ClearRefusals(this);
  if (reason) ui::ShowNote({reason->message, reason->control ? reason->control : content_});
}

}  // namespace designer

#include "designer/fieldpages/text/TextPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include <algorithm>
#include <array>

#include "PrinterDrivers/framework/codes/Capabilities.h"
#include "designer/datadialogs/DataSourceCombo.h"
#include "designer/datadialogs/DatabaseQuestion.h"
#include "designer/datadialogs/DialogHost.h"
#include "designer/datadialogs/DialogTexts.h"
#include "designer/datadialogs/LabelPrinter.h"
#include "designer/datadialogs/MaskedText.h"
#include "designer/datadialogs/RecordContentsDialog.h"
#include "designer/datadialogs/RecordSource.h"
#include "designer/datadialogs/dates/DatesDialog.h"
#include "designer/fieldpages/FieldEditSession.h"
#include "designer/fieldpages/FieldNameCombo.h"
#include "designer/fieldpages/font/FontSizeWord.h"
#include "designer/fieldpages/text/TextFontLink.h"
#include "designer/labeldialogs/SelectColorDialog.h"
#include "designer/shell/DesignerStartup.h"
#include "designer/shell/DesignerUtils.h"
#include "designer/shell/WindowUtils.h"
#include "engine/core/formatting/DataFormatting.h"
#include "engine/core/labelif/DataSource.h"
#include "engine/core/language/EngineTextIds.h"
#include "engine/core/util/FixedText.h"
#include "engine/core/util/LengthUnits.h"
#include "engine/fields/FldSingleLineText.h"
#include "engine/label/model/Label.h"
#include "modules/designer/fieldctl/FieldCtl.h"
#include "ui/sheet/ControlIds.h"
#include "ui/sheet/OvnSheet.h"
#include "ui/widgets/EditFieldName.h"
#include "ui/widgets/SwatchButton.h"
#include "ui/QtText.h"

namespace designer {
namespace {

using ui::Named;
using fixedtext::Store;

constexpr int kContent = 1461, kMask = 1460, kSourceCombo = 1068;
constexpr int kNameChars = 100, kMaskChars = 300, kContentChars = 300, kRuleChars = 50, kPromptChars = 99;
constexpr int kMaxDecimals = 15;
// sub-code 1: the mask of fixed data only on printers that take it
constexpr std::uint32_t kFixedDataMasks = 0x40000;

using ui::Q;
QString Q(const char16_t* s) { return QString::fromUtf16(s); }

char16_t C(DataSourceChar c) { return static_cast<char16_t>(static_cast<unsigned char>(c)); }

}  // namespace

CPrpFldTextPage::CPrpFldTextPage(FieldEditSession& session, const DialogHost& host, bool counter)
    : OvnPage(kDialogId, ui::ApplyWhen::Always),
      session_(session),
      host_(host),
      counter_(counter),
      ownRecords_(std::make_unique<LabelRecordSource>(session.Label())),
      records_(ownRecords_.get()) {
  auto* grid = new QGridLayout(this);
  int row = 0;
  grid->addWidget(Named(new QLabel(host_.QText(engtext::IDS_TXNAME), this), 1480), row, 0);
  auto* name = Named(new ui::CEditFieldName(this), 1451);
  name->setMaxLength(kNameChars);
  grid->addWidget(name, row++, 1, 1, 3);

  grid->addWidget(new QLabel(host_.QText(engtext::IDS_STATUS_TXDATATYPE), this), row, 0);
  source_ = Named(new DataSourceCombo(datasource::TextCodec(), this), kSourceCombo);
  grid->addWidget(source_, row++, 1, 1, 3);
  namesCaption_ = Named(new QLabel(host_.QText(engtext::IDS_FIELDNAME), this), 1481);
  names_ = Named(new OtherFieldsCombo(this), kFieldNameComboId);
  grid->addWidget(namesCaption_, row, 0);
  grid->addWidget(names_, row, 1, 1, 2);
  getData_ = Named(new QPushButton(host_.QText(engtext::IDS_DATABASEGETDATA), this), 1573);
  grid->addWidget(getData_, row++, 3);
  // the database kind, hidden, for the record contents dialog
  databaseNumber_ = Named(new QLineEdit(this), 1572);
  databaseNumber_->hide();
  startCaption_ = Named(new QLabel(host_.QText(engtext::IDS_TXSTARTPOS), this), 1482);
  start_ = Named(new QSpinBox(this), 1571);
  start_->setRange(1, 255);
  decimalsCaption_ = Named(new QLabel(host_.QText(engtext::IDS_FORMULANUMDECIMALSTXT), this), 1587);
  decimals_ = Named(new QSpinBox(this), 1584);
  decimals_->setRange(0, kMaxDecimals);
  grid->addWidget(startCaption_, row, 0);
  grid->addWidget(start_, row, 1);
  grid->addWidget(decimalsCaption_, row, 2);
  grid->addWidget(decimals_, row++, 3);

  grid->addWidget(new QLabel(host_.QText(engtext::IDS_DATA), this), row, 0);
  content_ = Named(CreateMaskedEdit(this), kContent);
  grid->addWidget(content_, row, 1, 1, 2);
  contentLength_ = Named(new QLabel(this), 1475);
  grid->addWidget(contentLength_, row++, 3);
  specify_ = Named(new QCheckBox(host_.QText(engtext::IDS_USEFORMAT), this), 1471);
  specify_->hide();
  formats_ = Named(new QComboBox(this), 1478);
  plus_ = Named(new QPushButton("+", this), 1473);
  info_ = Named(new QPushButton(host_.QText(engtext::IDS_BTNINFO), this), 1462);
  grid->addWidget(Named(new QLabel(host_.QText(engtext::IDS_FORMAT), this), 1476), row, 0);
  grid->addWidget(formats_, row, 1);
  grid->addWidget(plus_, row, 2);
  grid->addWidget(info_, row++, 3);
  mask_ = Named(new QLineEdit(this), kMask);
  mask_->setMaxLength(kMaskChars);
  maskLength_ = Named(new QLabel(this), 1472);
  grid->addWidget(Named(new QLabel(host_.QText(engtext::IDS_TXINPUTMASK), this), 1477), row, 0);
  grid->addWidget(mask_, row, 1, 1, 2);
  grid->addWidget(maskLength_, row++, 3);
  dates_ = Named(new QPushButton(host_.QText(engtext::IDS_DATESTIME), this), 1467);
  fixedLength_ = Named(new QCheckBox(host_.QText(engtext::IDS_FIXEDLENGTH), this), 1468);
  logData_ = Named(new QCheckBox(host_.QText(engtext::IDS_CHKLOGDATA), this), 1494);
  utf8_ = Named(new QCheckBox(host_.QText(engtext::IDS_CHKUTF8UNICODE), this), 1598);
  utf8_->hide();
  grid->addWidget(dates_, row, 0);
  grid->addWidget(fixedLength_, row, 1);
  grid->addWidget(logData_, row++, 2);

  colourGroup_ = Named(new QGroupBox(host_.QText(engtext::IDS_COLOR), this), 3800);
  auto* colours = new QGridLayout(colourGroup_);
  foreground_ = Named(new ui::SwatchButton(colourGroup_), 3801);
  background_ = Named(new ui::SwatchButton(colourGroup_), 1792);
  transparent_ = Named(new QCheckBox(host_.QText(engtext::IDS_CHK_TRANSPARENT), colourGroup_), 1793);
  colours->addWidget(foreground_, 0, 0);
  colours->addWidget(background_, 0, 1);
  colours->addWidget(transparent_, 0, 2);
  grid->addWidget(colourGroup_, row++, 0, 1, 4);

  printerVariable_ = Named(new QCheckBox(host_.QText(engtext::IDS_CHKPRINTERVARIABLE), this), 1115);
  promptCaption_ = Named(new QLabel(host_.QText(engtext::IDS_PROMPT), this), 1268);
  prompt_ = Named(new QLineEdit(this), 1105);
  prompt_->setMaxLength(kPromptChars);
  grid->addWidget(printerVariable_, row, 0);
  grid->addWidget(promptCaption_, row, 1);
  grid->addWidget(prompt_, row++, 2, 1, 2);

  outputGroup_ = Named(new QGroupBox(this), 1247);
  auto* output = new QGridLayout(outputGroup_);
  formatting_ = Named(new QCheckBox(host_.QText(engtext::IDS_APPLYFORMATRULE), outputGroup_), 1185);
  rules_ = Named(new QComboBox(outputGroup_), 1163);
  previewCaption_ = Named(new QLabel(host_.QText(engtext::IDS_TXFORMATTEDDATA), outputGroup_), 1240);
  preview_ = Named(new QLabel(outputGroup_), 1242);
  messageCaption_ = Named(new QLabel(host_.QText(engtext::IDS_TXFORMATRESULT), outputGroup_), 1248);
  message_ = Named(new QLabel(outputGroup_), 1245);
  message_->setStyleSheet("color: red");
  output->addWidget(formatting_, 0, 0);
  output->addWidget(rules_, 0, 1);
  output->addWidget(previewCaption_, 1, 0);
  output->addWidget(preview_, 1, 1);
  output->addWidget(messageCaption_, 2, 0);
  output->addWidget(message_, 2, 1);
  grid->addWidget(outputGroup_, row++, 0, 1, 4);
  grid->setRowStretch(row, 1);

  source_->onChosen = [this](int entry) {
    if (!Initialising()) OnSourceChosen(entry);
  };
  names_->onChanged = [this](const std::u16string& text, bool chosen) {
    if (!Initialising()) OnSourceNameChanged(text, chosen);
  };
  connect(start_, &QSpinBox::valueChanged, this, [this] {
    if (!Initialising() && Code() == C(kDataOtherFields)) PreviewOtherFields(names_->Text(), true);
  });
  connect(decimals_, &QSpinBox::valueChanged, this, [this](int v) { OnDecimalsChanged(v); });
  OnMaskedEditChange(content_, [this] {
    if (Initialising()) return;
    RefreshInputFormat(false);
    ShowLengths();
  });
  connect(mask_, &QLineEdit::textChanged, this, [this] {
    if (Initialising()) return;
    ContentFontRule(content_, TrueType());
    ShowLengths();
    RefreshInputFormat(false);
    // a mask typed for other-field data shows the sample under it, the mask as typed
    if (mask_->hasFocus() && Code() == C(kDataOtherFields)) PreviewOtherFields(names_->Text(), false);
  });
  connect(mask_, &QLineEdit::editingFinished, this, [this] {
    const char16_t code = Code();
    if (code == C(kDataFixed) || code == C(kDataOperator) || code == C(kDataOtherFields))
      ShowContent(mask_->text().toStdU16String(), ContentText());
  });
  connect(plus_, &QPushButton::clicked, this, [this] { AppendFormatCharacter(); });
  connect(getData_, &QPushButton::clicked, this, [this] { GetData(); });
  connect(dates_, &QPushButton::clicked, this, [this] { RunDates(datesRunner); });
  connect(info_, &QPushButton::clicked, this, [this] { host_.ShowDialogHelp(363); });
  connect(transparent_, &QCheckBox::clicked, this, [this](bool on) {
    auto& t = Text().Text();
    t.optionFlags = on ? (t.optionFlags | kOptTransparent) : (t.optionFlags & ~kOptTransparent);
    ColourRefresh();
  });
  connect(foreground_, &QPushButton::clicked, this, [this] { PickColour(false); });
  connect(background_, &QPushButton::clicked, this, [this] { PickColour(true); });
  connect(printerVariable_, &QCheckBox::toggled, this, [this] { PrinterVariableRule(); });
  connect(formatting_, &QCheckBox::toggled, this, [this](bool on) {
    if (on && rules_->currentIndex() < 0 && rules_->count() > 0) rules_->setCurrentIndex(0);
    RefreshInputFormat(false);
  });
  connect(rules_, &QComboBox::currentIndexChanged, this, [this] { RefreshInputFormat(false); });
}

CPrpFldTextPage::~CPrpFldTextPage() = default;

void CPrpFldTextPage::AdoptFontPage(std::unique_ptr<ITextFontPage> page) {
  ownFont_ = std::move(page);
  fontPage_ = ownFont_.get();
}

CFldSingleLineText& CPrpFldTextPage::Text() const { return static_cast<CFldSingleLineText&>(session_.Copy()); }

char16_t CPrpFldTextPage::Code() const { return static_cast<char16_t>(static_cast<unsigned char>(Text().Text().dataSource)); }

bool CPrpFldTextPage::TrueType() const { return Text().Text().ttFontName[0] != 0; }

int CPrpFldTextPage::Capabilities() const { return LabelPrinter(session_.Label()).Capabilities(); }
int CPrpFldTextPage::Capabilities2() const { return LabelPrinter(session_.Label()).Capabilities2(); }

std::u16string CPrpFldTextPage::ContentText() const { return MaskedEditText(content_); }

void CPrpFldTextPage::ShowContent(const std::u16string& mask, const std::u16string& text) {
  SetMaskedEditText(this, kContent, mask, text, host_.FormatCharacters());
}

void CPrpFldTextPage::ShowLengths() {
  contentLength_->setText(QString::number(ContentText().size()));
  maskLength_->setText(QString::number(mask_->text().size()));
}

void CPrpFldTextPage::Fill() {
  CFldSingleLineText& field = Text();
  tagLABEL_TEXT& t = field.Text();
  // the font page fills after this page, with the field's fit settings
  if (fontPage_) fontPage_->SetFit(t.fitTextFlags, t.maxFont);
  InitContentControl(content_);
  source_->Fill(host_);
  source_->Show({Code(), t.databaseNumber});
  mask_->setText(Q(t.format));
  decimals_->setValue(2);
  const char16_t code = Code();
  const bool withSource = code == C(kDataOtherFields) || code == C(kDataDatabase);
  if (withSource) {
    int decimals = 0;
    if (CField::ExtractNumDecimals(t.dataName, &decimals) && code == C(kDataOtherFields))
      decimals_->setValue(std::clamp(decimals, 0, kMaxDecimals));
    const std::u16string name = CField::ExtractOtherFieldName(t.dataName);
    FillNames(code, name, t.databaseNumber);
    if (code == C(kDataDatabase)) InitDatabaseChoice(this, t.databaseNumber, [this](int n) { return host_.QText(n); });
    names_->SetText(name);
    start_->setValue(std::max<int>(1, t.otherStartPos));
  }
  LayoutSourceControls(withSource, code == C(kDataDatabase));
  utf8_->setChecked((t.styleFlags & kStyUtf8Database) != 0);
  // printer control characters as symbols where the printer takes them
  if (auto* field = dynamic_cast<fieldctl::LabFieldControl*>(content_))
    if (Capabilities() & prncap::kConvertSpecial) field->setShowCodeSymbols();
  ShowContent(t.format, t.content);
  ContentFontRule(content_, TrueType());
  FixedLengthRule();
  fixedLength_->setChecked((t.optionFlags & kOptFixedLength) != 0);
  logData_->setChecked((t.optionFlags & kOptLogData) != 0);
  printerVariable_->setChecked(field.GetPrinterVariable() != 0);
  prompt_->setText(Q(t.printerPromptText));
  // the rules of the set-up data, the field's own selected
  rules_->clear();
  for (const ADVANCED_FORMATTING_RULE& r : host_.State().setup.GetRuleVector()) rules_->addItem(Q(r.name));
  if (t.formattingRule[0]) {
    const int at = rules_->findText(Q(t.formattingRule), Qt::MatchExactly);
    rules_->setCurrentIndex(at >= 0 ? at : 0);
    formatting_->setChecked(true);
  } else {
    rules_->setCurrentIndex(-1);
  }
  ColourRefresh();
  TransparencyStart();
  RefreshInputFormat(true);
  PrinterVariableRule();
  ShowLengths();
  content_->setFocus();
}

void CPrpFldTextPage::AfterFill() {
  // what the sheet's activation of the page does
  auto& rec = Text().Record();
  Text().EnsureForegroundBackgroundColorDifferent(&rec.headNumber, &rec.headNumberBK);
  ColourRefresh();
  PrinterVariableRule();
  RepaintSwatches();
}

void CPrpFldTextPage::LayoutSourceControls(bool withSource, bool database) {
  getData_->setVisible(database);
  namesCaption_->setVisible(withSource);
  names_->setVisible(withSource);
  names_->setEnabled(withSource);
  if (!withSource) names_->SetText({});
  const bool positions = withSource && !database;
  for (QWidget* w : std::initializer_list<QWidget*>{start_, startCaption_, decimals_, decimalsCaption_}) w->setVisible(positions);
}

void CPrpFldTextPage::FixedLengthRule() {
  const char16_t code = Code();
  if (code == C(kDataFixed) || code == C(kDataOperator)) {
    fixedLength_->setChecked(false);
    fixedLength_->hide();
    Text().Text().optionFlags &= ~kOptFixedLength;
    return;
  }
  fixedLength_->show();
  const QString caption =
      host_.QText(code == C(kDataDatabase) ? engtext::IDS_LIMITTEXTTOFIELBOARDER : engtext::IDS_FIXEDLENGTH);
  if (!caption.isEmpty()) fixedLength_->setText(caption);
}

void CPrpFldTextPage::OnSourceChosen(int entry) {
  tagLABEL_TEXT& t = Text().Text();
  const std::u16string content = ContentText();
  const auto fixed = [&](DataSourceChar code) {
    LayoutSourceControls(false, false);
    t.dataSource = code;
    t.databaseNumber = 0;
    // the content stays; its mask goes
    mask_->clear();
    ShowContent({}, content);
    if (fontPage_) fontPage_->Refresh();
    sectionFlag_ = false;
  };
  switch (entry) {
    case 0:
      fixed(kDataFixed);
      break;
    case 1:
      fixedLength_->show();
      RefreshInputFormat(true);
      fixed(kDataOperator);
      break;
    case 2:
      mask_->clear();
      Store(t.dataName, u"");
      t.dataSource = kDataOtherFields;
      t.databaseNumber = 0;
      FillNames(C(kDataOtherFields), {}, 0);
      names_->SetText({});
      start_->setValue(1);
      LayoutSourceControls(true, false);
      sectionFlag_ = true;
      break;
    case 3:
    case 4: {
      mask_->clear();
      const int kind = source_->Codec().SourceOf(entry)->dbKind;
      // the server program may be absent; the label's own connection is not asked about
      if (kind == 1 && OpenOrAskDBconnection(*records_, host_, this, kind) == 0) {
        fixed(kDataFixed);
        source_->Show({C(kDataFixed), 0});
        break;
      }
      Store(t.dataName, u"");
      t.dataSource = kDataDatabase;
      t.databaseNumber = BYTE(kind);
      LayoutSourceControls(true, true);
      InitDatabaseChoice(this, kind, [this](int n) { return host_.QText(n); });
      FillNames(C(kDataDatabase), {}, kind);
      names_->SetText({});
      fixedLength_->hide();
      sectionFlag_ = true;
      break;
    }
    default:
      return;
  }
  RefreshInputFormat(sectionFlag_);
  if (fontPage_) fontPage_->Refresh();
  ShowLengths();
  FixedLengthRule();
}

void CPrpFldTextPage::OnSourceNameChanged(const std::u16string& text, bool chosen) {
  const char16_t code = Code();
  if (code == C(kDataFixed)) return;
  tagLABEL_TEXT& t = Text().Text();
  if (code == C(kDataDatabase)) {
    if (chosen) {
      Store(t.dataName, text.substr(0, kNameChars));
      t.databaseNumber = BYTE(ChosenKind());
      FetchSample();
    }
    return;
  }
  if (code == C(kDataOtherFields)) PreviewOtherFields(text, true);
}

int CPrpFldTextPage::ChosenKind() const {
  const auto chosen = source_->Chosen();
  return chosen && chosen->dbKind ? chosen->dbKind : Text().Text().databaseNumber;
}

void CPrpFldTextPage::FillNames(char16_t code, const std::u16string& current, int database) {
  FieldNameSources sources;
  // the columns of the database, one by one as the name combo asks for them
  auto columns = std::make_shared<std::vector<std::u16string>>();
  auto next = std::make_shared<std::size_t>(0);
  sources.databaseNames = [this, columns, next](int db, bool first, std::u16string& name) {
    if (first) {
      *columns = records_->Columns(db);
      *next = 0;
    }
    if (*next >= columns->size()) return false;
    name = (*columns)[(*next)++];
    return true;
  };
  FillFieldNameCombo(session_.Label(), this, kFieldNameComboId, code, current, database, sources);
}

void CPrpFldTextPage::FetchSample() {
  if (fetching_) {
    ui::ShowRefusal({host_.QText(engtext::IDS_MSG_COLUMNVALUEBEINGFETCHED), names_});
    return;
  }
  fetching_ = true;
  const std::u16string column = names_->Text();
  const auto value = column.empty() ? std::nullopt : records_->Value(ChosenKind(), column, kContentChars);
  if (value) {
    const std::u16string mask = mask_->text().toStdU16String().substr(0, kMaskChars);
    std::u16string shown = *value;
    if (!mask.empty() && mask.size() < shown.size()) shown.resize(mask.size());
    ShowContent(mask, shown);
    ShowLengths();
    RefreshInputFormat(false);
  }
  fetching_ = false;
}

void CPrpFldTextPage::GetData(const std::function<int(CDlgShowDBData&)>& run) {
  const int kind = Code() == C(kDataDatabase) ? ChosenKind() : 0;
  Text().Text().databaseNumber = BYTE(kind);
  CDlgShowDBData contents(host_, *records_, this);
  contents.database = kind;
  contents.owner = this;
  contents.target = kContent;
  if ((run ? run(contents) : contents.exec()) != QDialog::Accepted) return;
  if (fontPage_) fontPage_->Refresh();
  FixedLengthRule();
  ShowLengths();
}

void CPrpFldTextPage::PreviewOtherFields(const std::u16string& text, bool writeMask) {
  if (previewing_) return;  // the mask written back would start it again
  previewing_ = true;
  CLabel& label = session_.Label();
  CFldSingleLineText& field = Text();
  if (datasource::ClassifyExpression(label, text) == datasource::Expression::None) {
    ShowContent(mask_->text().toStdU16String(), {});
    previewing_ = false;
    return;
  }
  const int decimals = datasource::PreviewDecimals(label, text, decimals_->value());
  const std::u16string name = datasource::WithDecimals(text, decimals);
  const std::u16string sample = datasource::ExpressionSample(field, name);
  Store(field.Text().dataName, name);
  // a mask of the user's own stays; one of "*" only follows the sample
  std::u16string mask = mask_->text().toStdU16String().substr(0, kMaskChars);
  CField::InitFormatFromStartpos(mask, sample.c_str(), start_->value(), fixedLength_->isChecked() ? 1 : 0);
  if (writeMask) {
    const QSignalBlocker blocker(mask_);
    mask_->setText(Q(mask));
  }
  std::array<char16_t, kContentChars * 2 + 1> content{};
  field.MakeContentFromOther(content.data(), mask.c_str(), sample.c_str(), start_->value());
  ShowContent(mask, content.data());
  ShowLengths();
  RefreshInputFormat(false);
  previewing_ = false;
}

void CPrpFldTextPage::OnDecimalsChanged(int value) {
  if (Initialising() || Code() != C(kDataOtherFields)) return;
  (void)value;
  if (datasource::ClassifyExpression(session_.Label(), names_->Text()) == datasource::Expression::Formula)
    PreviewOtherFields(names_->Text(), true);
}

void CPrpFldTextPage::AppendFormatCharacter() {
  const auto chars = host_.FormatCharacters();
  const int entry = formats_->currentIndex() >= 0 ? formats_->currentData().toInt() : 0;
  const int index = kFormatEntries[std::clamp(entry, 0, 5)].character;
  const char16_t c = index < 0 ? u'*' : chars[std::size_t(index)];
  std::u16string mask = mask_->text().toStdU16String();
  const std::u16string content = ContentText();
  if (mask.size() < content.size()) mask.resize(content.size(), c);
  else mask += c;
  mask_->setText(Q(mask.substr(0, kMaskChars)));
  mask_->setCursorPosition(int(mask_->text().size()));
  ShowContent(mask_->text().toStdU16String(), content);
  ShowLengths();
  RefreshInputFormat(false);
}

void CPrpFldTextPage::RunDates(const std::function<int(CDlgDates&)>& run) {
  const auto result = ShowDatesDialog(ContentText().substr(0, 200), session_.Label(), host_, this, run);
  if (!result) return;
  ShowContent(mask_->text().toStdU16String(), *result);
  ShowLengths();
}

void CPrpFldTextPage::RefreshInputFormat(bool refill) {
  const char16_t code = Code();
  const std::u16string mask = mask_->text().toStdU16String();
  const auto chars = host_.FormatCharacters();
  if (refill) {
    const QSignalBlocker blocker(formats_);
    formats_->clear();
    std::vector<int> entries;
    if (counter_) entries = {5};
    else if (code == C(kDataOtherFields)) entries = {1};
    else entries = {0, 2, 3, 4, 5};
    for (int e : entries) {
      const QString text = host_.QText(kFormatEntries[e].text);
      if (text.isEmpty()) break;
      formats_->addItem(text, e);
    }
    if (code == C(kDataOtherFields)) {
      formats_->setCurrentIndex(0);
    } else if (!mask.empty()) {
      specify_->setChecked(true);
      int found = 0;
      for (int i = 0; i < formats_->count(); ++i) {
        const int ch = kFormatEntries[formats_->itemData(i).toInt()].character;
        if ((ch < 0 && mask[0] == u'*') || (ch >= 0 && chars[std::size_t(ch)] == mask[0])) found = i;
      }
      formats_->setCurrentIndex(found);
    }
  }
  // which mask controls show, by source
  bool masks = true;
  if (code == C(kDataFixed) && !counter_) {
    masks = (Capabilities() & kFixedDataMasks) != 0;
    if (!masks) specify_->setChecked(false);
  } else if (code == C(kDataFixed) || code == C(kDataOperator)) {
    specify_->setChecked(true);
  }
  for (int id : {1473, 1478, 1462, 1476, 1460, 1477, 1472})
    if (QWidget* w = ui::Control(this, id)) w->setVisible(masks);
  dates_->setVisible(code == C(kDataFixed) || code == C(kDataOperator));

  const bool rulesOffered = rules_->count() > 0 && !Text().IsCountField();
  formatting_->setVisible(rulesOffered);
  outputGroup_->setVisible(rulesOffered);
  rules_->setVisible(rulesOffered && formatting_->isChecked());
  if (!formatting_->isChecked() && rules_->currentIndex() >= 0) {
    const QSignalBlocker blocker(rules_);
    rules_->setCurrentIndex(-1);
  }
  RefreshPreview();
}

void CPrpFldTextPage::RefreshPreview() {
  const bool shown = rules_->currentIndex() >= 0 && formatting_->isChecked();
  for (QWidget* w : std::initializer_list<QWidget*>{preview_, previewCaption_, message_, messageCaption_}) w->setVisible(shown);
  if (!shown) {
    message_->clear();
    return;
  }
  const auto& rules = host_.State().setup.GetRuleVector();
  const std::size_t at = std::size_t(rules_->currentIndex());
  if (at >= rules.size()) return;
  std::u16string out;
  const int result = CDataFormatting::FormatData(rules[at], ContentText().substr(0, 200), out);
  preview_->setText(Q(out.substr(0, 299)));
  message_->setText(result == CDataFormatting::kFormatted
                        ? QString()
                        : Q(GetDataFormattingErrorText(result, [this](int n) { return host_.Text(n); })));
}

void CPrpFldTextPage::PrinterVariableRule() {
  const bool offered = fontPage_ && fontPage_->UsesPrinterFonts() &&
                       LabelPrinter(session_.Label()).PrinterVariablesFor(Text().GetFieldTypeID()) != 0;
  if (!offered) printerVariable_->setChecked(false);
  printerVariable_->setVisible(offered);
  const bool prompt = offered && printerVariable_->isChecked();
  promptCaption_->setVisible(prompt);
  prompt_->setVisible(prompt);
}

std::size_t CPrpFldTextPage::PaletteForField() {
  // the preprinted flag picks the full palette; the driver answers for the field's font kind
  session_.SetFullPalette(Text().GetPrePrinted() != 0);
  session_.SetColourContext(TrueType() ? 1 : 0);
  return LabelPrinter(session_.Label()).Palette().size();
}

void CPrpFldTextPage::ColourRefresh() {
  CFldSingleLineText& field = Text();
  tagLABEL_TEXT& t = field.Text();
  const bool preprinted = field.GetPrePrinted() != 0;
  const std::size_t colours = PaletteForField();
  const bool colourShown = colours > 1 || preprinted;
  colourGroup_->setVisible(colourShown);
  foreground_->setVisible(colourShown);
  foreground_->setEnabled(colourShown);
  const bool backgrounds = (Capabilities2() & prncap::k2Backgrounds) != 0;
  const bool transparentShown = preprinted ? colourShown : (TrueType() && colourShown && backgrounds);
  field.Record().colorMarker = field.CanFieldHaveColorValueAsRGB() ? CField::kRgbColorMarker : 0;
  const bool transparent = (t.optionFlags & kOptTransparent) != 0;
  background_->setVisible(TrueType() && colourShown && !transparent);
  if (!(TrueType() && colourShown) || !transparentShown) t.optionFlags &= ~kOptTransparent;
  transparent_->setChecked((t.optionFlags & kOptTransparent) != 0);
  transparent_->setVisible(transparentShown);
  RepaintSwatches();
}

void CPrpFldTextPage::TransparencyStart() {
  CFldSingleLineText& field = Text();
  tagLABEL_TEXT& t = field.Text();
  const bool preprinted = field.GetPrePrinted() != 0;
  const std::size_t colours = PaletteForField();
  const bool backgrounds = (Capabilities2() & prncap::k2Backgrounds) != 0;
  const bool transparent = (t.optionFlags & kOptTransparent) != 0;
  if (TrueType() && (preprinted || backgrounds)) {
    transparent_->setVisible(!preprinted && colours >= 2);
    if (colours < 2) {
      t.optionFlags &= ~kOptTransparent;
      background_->hide();
    } else {
      background_->setVisible(!transparent);
    }
  } else {
    transparent_->hide();
    background_->hide();
    t.optionFlags &= ~kOptTransparent;
  }
  if (!backgrounds && background_->isHidden() && colours >= 3 && colours <= 16) t.optionFlags |= kOptTransparent;
  transparent_->setChecked((t.optionFlags & kOptTransparent) != 0);
}

void CPrpFldTextPage::RepaintSwatches() {
  CFldSingleLineText& field = Text();
  const auto& rec = field.Record();
  // the palette of the field's side (the driver keeps the side it was set to)
  if (session_.Label().IsDoubleSidedLabel()) session_.Label().SelectDriverSide(rec.backSide ? 1 : 0);
  const auto swatch = [&](bool background) {
    const COLORREF c = field.IsColorGivenInRGB() ? field.GetRGBcolor(background)
                                                 : field.GetRGBFromIndex(background ? rec.headNumberBK : rec.headNumber,
                                                                         background);
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
  };
  foreground_->SetFill(swatch(false));
  background_->SetFill(swatch(true));
}

void CPrpFldTextPage::PickColour(bool background) {
  auto& rec = Text().Record();
  CDlgSelectColor dialog(this, Text(), background ? rec.headNumberBK : rec.headNumber, background, host_);
  const int chosen = dialog.SelectColor();
  if (chosen < 0) return;
  (background ? rec.headNumberBK : rec.headNumber) = BYTE(chosen);
  RepaintSwatches();
}

std::optional<ui::Refusal> CPrpFldTextPage::Apply() {
  CFldSingleLineText& field = Text();
  tagLABEL_TEXT& t = field.Text();
  CLabel& label = session_.Label();
  std::u16string content = ContentText().substr(0, kContentChars);
  Store(t.content, content);
  if (fontPage_)
    if (auto refusal = fontPage_->WriteBackFont()) return refusal;
  ColourRefresh();

  // the write-back
  t.optionFlags = fixedLength_->isChecked() ? (t.optionFlags | kOptFixedLength) : (t.optionFlags & ~kOptFixedLength);
  t.optionFlags = logData_->isChecked() ? (t.optionFlags | kOptLogData) : (t.optionFlags & ~kOptLogData);
  t.styleFlags = utf8_->isChecked() ? (t.styleFlags | kStyUtf8Database) : (t.styleFlags & ~kStyUtf8Database);
  LabelPrinter(label).SelectColour(field.Record().headNumber);
  if ((t.textFlags & kTxtSizeInPoints) && fontPage_) {
    // the face's own proportions: a height of its own, no width
    const std::optional<int> points = fontPage_->PointSize();
    if (!points || *points < 3) return ui::Refusal{host_.QText(engtext::IDS_MSG_ATLEAST3POINTS), content_};
    t.sizeWidth = kSizeMark;
    t.sizeHeight = fontword::Direct(ovn::PointsToMM10(*points));
    t.charInterspace = fontword::Spacing(0);
  }
  if (fontPage_) {
    t.fitTextFlags = std::uint8_t((fontPage_->VerticalAlignment() & 3) | (fontPage_->AutoAdjust() ? 4 : 0) |
                                  (fontPage_->FieldHeightForMax() ? 8 : 0));
    t.maxFont = std::uint8_t(fontPage_->LargestFont());
  }
  const char16_t code = Code();
  if (code == C(kDataOtherFields) || code == C(kDataDatabase)) {
    std::u16string name = names_->Text().substr(0, kNameChars);
    if (code == C(kDataOtherFields)) name = datasource::WithDecimals(name, decimals_->value());
    Store(t.dataName, name);
    t.otherStartPos = std::uint8_t(std::max(1, start_->value()));
    // the kind of the entry chosen, also for a column name typed without a choice
    if (code == C(kDataDatabase))
      if (const auto chosen = source_->Chosen(); chosen && chosen->dbKind) t.databaseNumber = BYTE(chosen->dbKind);
  }
  std::u16string mask = mask_->text().toStdU16String().substr(0, kMaskChars);
  if (content.empty()) return ui::Refusal{host_.QText(engtext::IDS_NOTEXT), content_};
  if (code == C(kDataOtherFields)) {
    const std::u16string name = t.dataName;
    const auto star = name.find(u'*');
    if (star != std::u16string::npos && name.find(u'$', star) != std::u16string::npos) mask.assign(30, u'*');
  }
  if ((Capabilities() & prncap::kMultiLineText) && t.fontId &&
      LabelPrinter(label).OcrFont(t.fontId) != 0 &&
      std::any_of(content.begin(), content.end(), [](char16_t c) { return QChar(c).isLower(); }))
    return ui::Refusal{host_.QText(engtext::IDS_OCRUPPER), content_};
  if (t.optionFlags & kOptTransparent) {
    auto& rec = field.Record();
    rec.headNumberBK = label.GetWhiteColorIndex();
    if (rec.headNumberBK == rec.headNumber) rec.headNumberBK = 0;
  }
  // a new field too: else its first OK later sets the flag and reports a change no one made
  auto& flags = field.Record().fontNameFlags;
  flags = TrueType() ? (flags | 1) : (flags & ~1);
  field.SetFieldContent(content.c_str(), mask.c_str());
  if (counter_ && mask.empty()) {
    // the first run of digits becomes digit format characters: AB0001 gives AB^^^^
    const char16_t digit = host_.FormatCharacters()[4];
    std::u16string derived = content;
    const auto first = derived.find_first_of(u"0123456789");
    for (auto i = first; i != std::u16string::npos && i < derived.size() && derived[i] >= u'0' && derived[i] <= u'9'; ++i)
      derived[i] = digit;
    field.SetFieldContent(nullptr, derived.c_str());
  }
  field.SetPrinterVariable(printerVariable_->isChecked() ? 1 : 0);
  Store(t.printerPromptText, prompt_->text().toStdU16String());
  Store(t.formattingRule, formatting_->isChecked() && rules_->currentIndex() >= 0
                              ? rules_->currentText().left(kRuleChars).toStdU16String()
                              : std::u16string());

  auto& rec = field.Record();
  field.EnsureForegroundBackgroundColorDifferent(&rec.headNumber, &rec.headNumberBK);
  field.ResizeModifiedTextField(session_.IsNew() ? 1 : 0, t.content, rec.printDisabled);
  return std::nullopt;
}

}  // namespace designer

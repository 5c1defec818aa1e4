#include "designer/fieldpages/twod/maxicodablock/MaxiCodePage.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

#include "designer/datadialogs/DataSourceCombo.h"
#include "designer/datadialogs/DialogHost.h"
#include "designer/datadialogs/LabelPrinter.h"
#include "designer/fieldpages/FieldEditSession.h"
#include "designer/fieldpages/FieldNameCombo.h"
#include "designer/fieldpages/content/ContentCommon.h"
#include "designer/fieldpages/twod/maxicodablock/MaxiCodeRules.h"
#include "engine/barcodefields/FldMaxiCode.h"
#include "engine/core/labelif/DataSource.h"
#include "engine/core/language/EngineTextIds.h"
#include "engine/core/util/FixedText.h"
#include "engine/label/barcode/SymbolMaxiCode.h"
#include "engine/label/model/Label.h"
#include "ui/sheet/ControlIds.h"
#include "ui/widgets/EditFieldName.h"
#include "ui/widgets/SwatchButton.h"
#include "ui/QtText.h"

namespace designer {
namespace {

using ui::Named;

struct PartIds {
  int value, type, name;
  int caption;  // the part's text: its box's title and the name reasons give it
};
// In the field's part order: message, post code, country code, class of service.
constexpr PartIds kIds[kMaxiParts] = {{8249, 8253, 8259, engtext::IDS_MAXICODE_MESSAGE},
                                      {8267, 8250, 8256, engtext::IDS_MAXICODE_POSTCODE},
                                      {8245, 8251, 8257, engtext::IDS_MAXICODE_COUNTRYCODE},
                                      {8247, 8252, 8258, engtext::IDS_MAXICODE_CLASS}};
constexpr int kMessageReadChars = 499;
// what the page reads of a database value
constexpr int kDatabaseValueChars = 400;

using ui::Q;
std::u16string U(const QString& s) { return s.toStdU16String(); }

QString Three(int value) { return QStringLiteral("%1").arg(value, 3, 10, QLatin1Char('0')); }

}  // namespace

CPrpFldMaxiCodePage::CPrpFldMaxiCodePage(FieldEditSession& session, const DialogHost& host, BarcodeDialogs dialogs,
                                         QPushButton* okButton)
    : OvnPage(kDialogId, ui::ApplyWhen::Always),
      session_(session),
      host_(host),
      dialogs_(std::move(dialogs)),
      ok_(okButton) {
  auto* grid = new QGridLayout(this);
  grid->addWidget(Named(new QLabel(host_.QText(engtext::IDS_TXNAME), this), 1480), 0, 0);
  auto* nameEdit = Named(new ui::CEditFieldName(this), 1451);
  nameEdit->setMaxLength(100);
  grid->addWidget(nameEdit, 0, 1, 1, 3);

  inPrinter_ = Named(new QCheckBox(host_.QText(engtext::IDS_USEPRINTERBARCODES), this), 8243);
  // the field's own flag decides; the box is never shown
  structured_ = Named(new QCheckBox(host_.QText(engtext::IDS_CHKSTRUCTUREDDATA), this), 8242);
  structured_->hide();
  grid->addWidget(inPrinter_, 1, 0, 1, 2);
  symbolNumberLabel_ = new QLabel(host_.QText(engtext::IDS_TXSYMBOLNO), this);
  symbolNumber_ = Named(new QLineEdit(this), 8262);
  symbolNumber_->setMaxLength(2);
  symbolCountLabel_ = new QLabel(host_.QText(engtext::IDS_TXNOOFSYMBOLS), this);
  symbolCount_ = Named(new QLineEdit(this), 8265);
  symbolCount_->setMaxLength(2);
  grid->addWidget(symbolNumberLabel_, 2, 0);
  grid->addWidget(symbolNumber_, 2, 1);
  grid->addWidget(symbolCountLabel_, 2, 2);
  grid->addWidget(symbolCount_, 2, 3);

  const std::array<std::pair<int, int>, kMaxiParts> groups = {{{8248, engtext::IDS_SECONDARYMESSAGE},
                                                               {1164, engtext::IDS_MAXICODE_POSTCODE},
                                                               {1165, engtext::IDS_MAXICODE_COUNTRYCODE},
                                                               {1166, engtext::IDS_MAXICODE_CLASS}}};
  const int typeLabels[kMaxiParts] = {8255, 8266, 8268, 8254};
  std::array<QGroupBox*, kMaxiParts> boxes{};
  for (int p = 0; p < kMaxiParts; ++p) {
    boxes[p] = Named(new QGroupBox(host_.QText(groups[p].second), this), groups[p].first);
    auto* g = new QGridLayout(boxes[p]);
    Part& part = parts_[p];
    part.value = Named(new QLineEdit(boxes[p]), kIds[p].value);
    part.typeLabel = Named(new QLabel(host_.QText(engtext::IDS_TXTYPE), boxes[p]), typeLabels[p]);
    part.type = Named(new DataSourceCombo(datasource::MaxiCodeCodec(), boxes[p]), kIds[p].type);
    part.name = Named(new OtherFieldsCombo(boxes[p]), kIds[p].name);
    part.name->lineEdit()->setMaxLength(kMaxiNameChars - 1);
    g->addWidget(part.value, 0, 0, 1, 2);
    g->addWidget(part.typeLabel, 1, 0);
    g->addWidget(part.type, 1, 1);
    g->addWidget(part.name, 2, 0, 1, 2);
    part.type->onChosen = [this, p](int) {
      if (Initialising()) return;
      PrepareName(p, std::u16string(fixedtext::View(Maxi().Maxi().sourceNames[p])));
      Refresh();
    };
    part.name->onChanged = [this, p](const std::u16string& text, bool chosen) { NameChanged(p, text, chosen); };
    connect(part.value, &QLineEdit::textEdited, this, [this] { Refresh(); });
  }
  parts_[kMaxiPostcode].value->setMaxLength(kMaxiPostcodeChars - 1);
  parts_[kMaxiCountry].value->setMaxLength(3);
  parts_[kMaxiClass].value->setMaxLength(3);
  messageGroup_ = boxes[kMaxiData];
  postGroup_ = boxes[kMaxiPostcode];
  countryGroup_ = boxes[kMaxiCountry];
  classGroup_ = boxes[kMaxiClass];
  selectCountry_ = Named(new QPushButton(host_.QText(engtext::IDS_BTNSELECTCOUNTRY), countryGroup_), 8260);
  static_cast<QGridLayout*>(countryGroup_->layout())->addWidget(selectCountry_, 0, 2);
  selectCountry_->setEnabled(static_cast<bool>(dialogs_.postCountry));
  grid->addWidget(postGroup_, 3, 0, 1, 2);
  grid->addWidget(countryGroup_, 3, 2, 1, 2);
  grid->addWidget(classGroup_, 4, 0, 1, 2);
  grid->addWidget(messageGroup_, 5, 0, 1, 4);

  colourGroup_ = Named(new QGroupBox(host_.QText(engtext::IDS_COLOR), this), 3800);
  auto* colours = new QGridLayout(colourGroup_);
  swatch_ = Named(new ui::SwatchButton(colourGroup_), 3801);
  colours->addWidget(swatch_, 0, 0);
  grid->addWidget(colourGroup_, 4, 2, 1, 2);
  grid->setRowStretch(6, 1);

  connect(parts_[kMaxiCountry].value, &QLineEdit::textEdited, this, [this] { LimitPostcode(); });
  connect(selectCountry_, &QPushButton::clicked, this, [this] { SelectCountry(); });
  connect(inPrinter_, &QCheckBox::clicked, this, [this] {
    ShowSymbolControls();
    ColourState();
    Refresh();
  });
  connect(structured_, &QCheckBox::clicked, this, [this](bool on) {
    Maxi().Maxi().postalFlag = on ? 1 : 0;
    ShowStructured();
    Refresh();
  });
  connect(symbolNumber_, &QLineEdit::textEdited, this, [this] { Refresh(); });
  connect(symbolCount_, &QLineEdit::textEdited, this, [this] { Refresh(); });
  connect(swatch_, &QPushButton::clicked, this, [this] {
    CFldMaxiCode& f = Maxi();
    const int chosen = ChooseColourIndex(this, f, f.GetPrinterHeadNumber(), false, host_);
    if (chosen >= 0) f.SetPrinterHeadNumber(BYTE(chosen));
    ColourState();
  });
}

CFldMaxiCode& CPrpFldMaxiCodePage::Maxi() const { return static_cast<CFldMaxiCode&>(session_.Copy()); }

bool CPrpFldMaxiCodePage::Structured() const { return structured_->isChecked(); }

void CPrpFldMaxiCodePage::Fill() {
  CFldMaxiCode& f = Maxi();
  const tagLABEL_MAXICODE& m = f.Maxi();
  for (int p = 0; p < kMaxiParts; ++p) {
    Part& part = parts_[p];
    part.type->Fill(host_);
    part.type->Show({m.sources[p], CFldMaxiCode::IsMaxiCodeDbConnection(m.sources[p])});
    PrepareName(p, std::u16string(fixedtext::View(m.sourceNames[p])));
  }
  if (!session_.IsNew()) parts_[kMaxiData].value->setText(Q(f.Content()));
  structured_->setChecked(m.postalFlag != 0);
  inPrinter_->setChecked(!m.printAsBitmap);
  const maxicode::Symbols shown = maxicode::ShownSymbols(m.symbolNumber, m.symbolCount);
  symbolNumber_->setText(QString::number(shown.number));
  symbolCount_->setText(QString::number(shown.count));
  parts_[kMaxiPostcode].value->setText(Q(std::u16string(fixedtext::View(m.postcode))));
  parts_[kMaxiCountry].value->setText(Three(m.country));
  parts_[kMaxiClass].value->setText(Three(m.serviceClass));
  // a longer message stored before is shown whole, not cut by the limit of typing
  QLineEdit* message = parts_[kMaxiData].value;
  message->setMaxLength(std::max<int>(maxicode::MessageLimit(m.postalFlag != 0), int(message->text().size())));
  LimitPostcode();
  ShowStructured();
}

void CPrpFldMaxiCodePage::AfterFill() {
  ShowSymbolControls();
  ColourState();
  Refresh();
}

void CPrpFldMaxiCodePage::showEvent(QShowEvent* event) {
  OvnPage::showEvent(event);
  // another page may have changed what the colours depend on
  if (!Initialising()) ColourState();
}

void CPrpFldMaxiCodePage::PrepareName(int p, const std::u16string& stored) {
  Part& part = parts_[p];
  const int entry = part.type->Entry();
  part.name->setEnabled(entry > 0);
  if (entry <= 0) {
    part.name->hide();
    return;
  }
  // the view's busy guard holds off database reads while the list fills
  const QSignalBlocker filling(part.name);
  CLabel& label = session_.Label();
  const FieldNameSources sources{.variables = {}, .databaseNames = DatabaseNames(label)};
  if (entry == 1)
    FillFieldNameCombo(label, this, kIds[p].name, kDataOtherFields, stored, 0, sources);
  else
    FillFieldNameCombo(label, this, kIds[p].name, entry == 2 ? kDataDatabase : kDataDatabase2, stored,
                       entry == 2 ? 1 : 2, sources);
  part.name->SetText(stored);
  part.name->show();
}

void CPrpFldMaxiCodePage::NameChanged(int p, const std::u16string& text, bool chosen) {
  if (Initialising()) return;
  Part& part = parts_[p];
  const int entry = part.type->Entry();
  const int limit = part.value->maxLength();
  if (entry == 1) {
    // other fields: the value they give shows in the part's edit
    CLabel& label = session_.Label();
    const bool names = datasource::ClassifyExpression(label, text) != datasource::Expression::None;
    const std::u16string sample = names ? datasource::ExpressionSample(Maxi(), text) : std::u16string();
    part.value->setText(Q(sample).left(limit));
  } else if (entry >= 2 && chosen) {
    // a column: its value in the current record, shown as read (the check marks a value the
    // part cannot take)
    std::u16string value;
    if (DatabaseValue(session_.Label(), entry == 2 ? 1 : 2, text, value))
      part.value->setText(Q(value).left(std::min(limit, kDatabaseValueChars)));
  }
  if (p == kMaxiCountry) LimitPostcode();
  Refresh();
}

void CPrpFldMaxiCodePage::ShowStructured() {
  const bool on = Structured();
  messageGroup_->setTitle(on ? host_.QText(engtext::IDS_SECONDARYMESSAGE) : host_.QText(engtext::IDS_DATA));
  for (QWidget* w : {static_cast<QWidget*>(postGroup_), static_cast<QWidget*>(countryGroup_),
                     static_cast<QWidget*>(classGroup_)})
    w->setVisible(on);
}

void CPrpFldMaxiCodePage::ShowSymbolControls() {
  const int native = LabelPrinter(session_.Label()).NativeMaxiCode();
  const bool printerDraws = native == 1 || native == 2;
  inPrinter_->setVisible(printerDraws);
  if (!printerDraws) inPrinter_->setChecked(false);
  const bool symbols = !inPrinter_->isChecked() || native == 2;
  for (QWidget* w : {static_cast<QWidget*>(symbolNumber_), static_cast<QWidget*>(symbolCount_),
                     static_cast<QWidget*>(symbolNumberLabel_), static_cast<QWidget*>(symbolCountLabel_)})
    w->setVisible(symbols);
}

void CPrpFldMaxiCodePage::ColourState() {
  CFldMaxiCode& f = Maxi();
  const bool bitmap = !inPrinter_->isChecked();
  const std::size_t colours = FieldPalette(session_, bitmap ? 1 : 0).size();
  colourGroup_->setVisible(colours > 1);
  swatch_->setVisible(colours > 1);
  swatch_->setEnabled(colours > 1);
  if (!f.CanFieldHaveColorValueAsRGB()) f.Record().colorMarker = 0;
  swatch_->SetFill(IndexColour(f, f.GetPrinterHeadNumber(), false));
}

void CPrpFldMaxiCodePage::LimitPostcode() {
  QLineEdit* postcode = parts_[kMaxiPostcode].value;
  const int limit = maxicode::PostcodeLimit(U(parts_[kMaxiCountry].value->text()));
  postcode->setMaxLength(limit);
  if (postcode->text().size() > limit) postcode->setText(postcode->text().left(limit));
}

void CPrpFldMaxiCodePage::SelectCountry() {
  if (!dialogs_.postCountry) return;
  QLineEdit* country = parts_[kMaxiCountry].value;
  int row = maxicode::CountryRow(U(country->text().left(40)));
  if (!dialogs_.postCountry(this, row) || row < 0) return;
  const std::u16string code = maxicode::CountryCode(row);
  if (code.empty()) return;
  country->setText(Q(code));
  LimitPostcode();
  Refresh();
}

std::optional<ui::Refusal> CPrpFldMaxiCodePage::Check(bool apply) {
  CFldMaxiCode& f = Maxi();
  const bool structured = Structured();
  std::array<std::uint8_t, kMaxiParts> codes{};
  std::array<std::u16string, kMaxiParts> names;
  for (int p = 0; p < kMaxiParts; ++p) {
    if (p != kMaxiData && !structured) continue;
    const Part& part = parts_[p];
    const std::optional<datasource::Source> source = part.type->Chosen();
    if (!source)
      return ui::Refusal{host_.QText(engtext::IDS_MAXICODE_NOSOURCE).arg(host_.QText(kIds[p].caption)), part.type};
    codes[p] = static_cast<std::uint8_t>(source->code);
    if (source->code == kMaxiFixed) continue;
    names[p] = part.name->ReadName();
    if (names[p].empty())
      return ui::Refusal{host_.QText(engtext::IDS_MAXICODE_NONAME).arg(host_.QText(kIds[p].caption)), part.name};
  }
  const maxicode::Words words{[this](int n) { return host_.Text(n); },
                               host_.Text(engtext::IDS_TXSYMBOLNO),
                               host_.Text(engtext::IDS_TXNOOFSYMBOLS),
                               host_.Text(engtext::IDS_MAXICODE_POSTCODE),
                               host_.Text(engtext::IDS_MAXICODE_COUNTRYCODE),
                               host_.Text(engtext::IDS_MAXICODE_CLASS)};
  // each reason begins with the name of the entry it is about
  const auto about = [](const std::u16string& reason, const std::u16string& name) {
    return reason.starts_with(name + u": ");
  };
  maxicode::Symbols symbols;
  if (const std::u16string reason =
          maxicode::ReadSymbols(U(symbolNumber_->text()), U(symbolCount_->text()), words, &symbols);
      !reason.empty())
    return ui::Refusal{Q(reason), about(reason, words.symbolNumber) ? symbolNumber_ : symbolCount_};
  maxicode::Carrier carrier;
  if (structured) {
    const std::u16string reason = maxicode::ReadCarrier(U(parts_[kMaxiPostcode].value->text()),
                                                        U(parts_[kMaxiCountry].value->text()),
                                                        U(parts_[kMaxiClass].value->text()), words, &carrier);
    if (!reason.empty()) {
      QWidget* at = about(reason, words.country)        ? parts_[kMaxiCountry].value
                    : about(reason, words.serviceClass) ? parts_[kMaxiClass].value
                                                        : parts_[kMaxiPostcode].value;
      return ui::Refusal{Q(reason), at};
    }
  }
  const std::u16string message = U(parts_[kMaxiData].value->text().left(kMessageReadChars));
  if (message.empty()) return ui::Refusal{host_.QText(engtext::IDS_MSG_MESSAGEEMPTY), parts_[kMaxiData].value};
  const int mode = structured ? carrier.mode : maxicode::kMessageOnlyMode;
  // what the encoder would refuse of the parts typed here (values of other sources change
  // with the record, and are checked when the field draws)
  const bool fixedPost = !structured || codes[kMaxiPostcode] == kMaxiFixed;
  if (fixedPost && codes[kMaxiData] == kMaxiFixed)
    if (const char16_t* why = CMaxiCode::Refusal(mode, carrier.postcode, message, structured ? 1 : 0)) {
      const QString reason = QString::fromStdU16String(why);
      const bool post = reason.contains(QStringLiteral("postcode"));
      return ui::Refusal{(post ? QStringLiteral("Post Code: ") : QStringLiteral("Message: ")) + reason,
                         post ? parts_[kMaxiPostcode].value : parts_[kMaxiData].value};
    }
  if (!apply) return std::nullopt;

  tagLABEL_MAXICODE& m = f.Maxi();
  for (int p = 0; p < kMaxiParts; ++p) {
    if (p != kMaxiData && !structured) continue;
    m.sources[p] = codes[p];
    fixedtext::Store(m.sourceNames[p], codes[p] == kMaxiFixed ? std::u16string() : names[p]);
  }
  m.printAsBitmap = inPrinter_->isChecked() ? 0 : 1;
  m.symbolNumber = static_cast<std::uint8_t>(symbols.number);
  m.symbolCount = static_cast<std::uint8_t>(symbols.count);
  m.postalFlag = structured ? 1 : 0;
  m.mode = static_cast<std::uint8_t>(mode);
  if (structured) {
    fixedtext::Store(m.postcode, carrier.postcode);
    m.country = static_cast<std::uint16_t>(carrier.country);
    m.serviceClass = static_cast<std::uint16_t>(carrier.serviceClass);
  }
  f.SetContent(message);
  session_.Label().LastUsed().Keep(LastUsedKind::kMaxiCode, m);
  f.UpdateFieldSize();
  return std::nullopt;
}

void CPrpFldMaxiCodePage::Refresh() {
  if (Initialising() || refreshing_) return;
  refreshing_ = true;
  const std::optional<ui::Refusal> refusal = Check(false);
  if (ok_) ok_->setEnabled(!refusal);
  ui::ClearRefusals(this);
  if (refusal) ui::ShowNote(*refusal);
  refreshing_ = false;
}

std::optional<ui::Refusal> CPrpFldMaxiCodePage::Apply() {
  ColourState();
  LabelPrinter(session_.Label()).SelectColour(Maxi().GetPrinterHeadNumber());
  return Check(true);
}

}  // namespace designer

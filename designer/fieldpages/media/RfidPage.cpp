#include "designer/fieldpages/media/RfidPage.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "designer/datadialogs/DataSourceCombo.h"
#include "designer/datadialogs/DialogHost.h"
#include "designer/datadialogs/LabelPrinter.h"
#include "designer/fieldpages/FieldEditSession.h"
#include "designer/fieldpages/FieldNameCombo.h"
#include "designer/fieldpages/content/ContentCommon.h"
#include "designer/fieldpages/media/EpcPanel.h"
#include "designer/fieldpages/media/MediaRules.h"
#include "designer/fieldpages/media/RfidCaps.h"
#include "engine/core/labelif/DataSource.h"
#include "engine/core/language/EngineTextIds.h"
#include "engine/fields/FldRfid.h"
#include "engine/label/model/FieldList.h"
#include "engine/label/model/Label.h"
#include "engine/printing/stores/PrinterConfig.h"
#include "platform/text/Codepage.h"
#include "ui/sheet/ControlIds.h"
#include "ui/widgets/EditFieldName.h"

namespace designer {
namespace {

using ui::Named;
using namespace media;

constexpr int kContentId = 8177;
constexpr int kContentChars = 32768;
// what the page reads of the name box, of a column's value and of an other-fields preview
constexpr int kNameChars = 24;
constexpr int kRfidPageDatabaseValueChars = 1000;
constexpr int kRfidPagePreviewChars = 2000;

// The EPC module's answer in the language's words.
QString Failure(const DialogHost& host, int result) {
  return QString::fromStdU16String(EpcFailure(result, [&host](int n) { return host.Text(n); }));
}

}  // namespace

CPrpFldRfIDPage::CPrpFldRfIDPage(FieldEditSession& session, const DialogHost& host, TagEncoderBinding* epc,
                                 QPushButton* okButton)
    : OvnPage(kDialogId, ui::ApplyWhen::Always),
      session_(session),
      host_(host),
      ok_(okButton),
      printer_(std::make_unique<LabelPrinter>(session.Label())),
      driver_(std::make_unique<RfidDriver>(*printer_, static_cast<CFldRfID&>(session.Copy()), this)),
      epc_(std::make_unique<EpcPanel>(epc)) {
  auto* grid = new QGridLayout(this);
  grid->addWidget(Named(new QLabel(host_.QText(engtext::IDS_TXNAME), this), 1480), 0, 0);
  grid->addWidget(Named(new ui::CEditFieldName(this), 1451), 0, 1);
  grid->addWidget(Named(new QLabel(host_.QText(engtext::IDS_STATUS_TXDATATYPE), this), 8173), 1, 0);
  source_ = Named(new DataSourceCombo(datasource::RfidCodec(), this), 8174);
  source_->Fill(host);
  grid->addWidget(source_, 1, 1);
  nameLabel_ = Named(new QLabel(host_.QText(engtext::IDS_TXNAME), this), 8175);
  names_ = Named(new OtherFieldsCombo(this), 8176);
  // no more is read of it: a longer text could not be typed and kept
  names_->lineEdit()->setMaxLength(kNameChars);
  grid->addWidget(nameLabel_, 2, 0);
  grid->addWidget(names_, 2, 1);
  grid->addWidget(Named(new QLabel(host.QText(engtext::IDS_FORMAT), this), 1051), 3, 0);
  format_ = Named(new QComboBox(this), 1050);
  grid->addWidget(format_, 3, 1);
  content_ = Named(new QLineEdit(this), kContentId);
  content_->setProperty("controlId", kContentId);  // the EPC panel covers it
  content_->setMaxLength(kContentChars);
  grid->addWidget(content_, 4, 0, 1, 2);
  typeLabel_ = Named(new QLabel(host_.QText(engtext::IDS_TXTRANSPONDERTYPE), this), 8178);
  types_ = Named(new QComboBox(this), 8179);
  grid->addWidget(typeLabel_, 5, 0);
  grid->addWidget(types_, 5, 1);
  startLabel_ = Named(new QLabel(host_.QText(engtext::IDS_TXSTARTBLOCKNUMBER), this), 8180);
  start_ = Named(new IntStepper(this), 8183);
  grid->addWidget(startLabel_, 6, 0);
  grid->addWidget(start_, 6, 1);
  readTest_ = Named(new QPushButton(host_.QText(engtext::IDS_BTNRFIDREADTEST), this), 8185);
  grid->addWidget(readTest_, 7, 0);
  grid->setRowStretch(8, 1);

  source_->onChosen = [this](int) {
    if (Initialising()) return;
    note_.clear();
    SetUpNames(names_->Text());
    Refresh();
    EpcState();
  };
  names_->onChanged = [this](const std::u16string& text, bool chosen) { OnSourceData(text, chosen); };
  connect(format_, &QComboBox::currentIndexChanged, this, [this] { OnFormatChange(); });
  connect(content_, &QLineEdit::textEdited, this, [this] {
    note_.clear();
    Refresh();
    EpcState();
  });
  connect(types_, &QComboBox::currentIndexChanged, this, [this] { OnTypeChange(); });
  // typed or stepped: a start block in the range is the field's, and the content limit follows it
  connect(start_->lineEdit(), &QLineEdit::textChanged, this, [this] {
    if (Initialising()) return;
    Refresh();
    if (ok_ && !ok_->isEnabled()) return;
    if (auto block = ParseStartBlock(start_->text().toStdU16String(), driver_->Blocks(Field().Rf().transponderType)))
      Field().Rf().firstBlock = static_cast<std::uint8_t>(*block);
    ApplyContentLimit();
  });
  connect(readTest_, &QPushButton::clicked, this, [this] {
    RfidMembers& rf = Field().Rf();
    Check(rf, true);
    const clsPrinterConfig* config = session_.Label().GetPrinterConfig();
    const std::string name = config ? plat::Utf16ToAnsi(config->Description()) : std::string();
    if (!driver_->ReadTest(name)) ShowNote(host_.QText(engtext::IDS_MSG_READTESTNOPRINTER), readTest_);
  });
}

CPrpFldRfIDPage::~CPrpFldRfIDPage() {
  // the panel is the module's: it goes before the page's children
  epc_.reset();
}

CFldRfID& CPrpFldRfIDPage::Field() { return static_cast<CFldRfID&>(session_.Copy()); }
bool CPrpFldRfIDPage::EpcActive() const { return epc_->Active(); }

void CPrpFldRfIDPage::ShowNote(const QString& text, QWidget* control) {
  note_ = text;
  noteControl_ = control;
  ui::ShowNote({text, control});
}

void CPrpFldRfIDPage::SetUpNames(const std::u16string& stored) {
  const int index = source_->Entry();
  const bool shown = index > 0;
  nameLabel_->setVisible(shown);
  names_->setVisible(shown);
  names_->setEnabled(shown);
  // the view's busy guard holds off database reads while the list fills
  const QSignalBlocker block(names_);
  names_->clear();
  if (!shown) return;
  CLabel& label = session_.Label();
  const FieldNameSources sources{.variables = {}, .databaseNames = DatabaseNames(label)};
  if (index == 1)
    FillFieldNameCombo(label, this, 8176, kDataOtherFields, stored, 0, sources);
  else
    FillFieldNameCombo(label, this, 8176, kDataDatabase, stored, index == 2 ? 1 : 2, sources);
  // no entry is chosen before the user chooses one
  if (stored.empty()) names_->setCurrentIndex(-1);
  names_->SetText(stored);
}

void CPrpFldRfIDPage::Fill() {
  CFldRfID& f = Field();
  RfidMembers& rf = f.Rf();
  types_->clear();
  driver_->FillTypes(types_);
  if (types_->count() == 0) {
    types_->hide();
    typeLabel_->hide();
  } else {
    bool allZero = true;
    for (int i = 0; i < types_->count(); ++i) allZero = allZero && types_->itemData(i).toLongLong() == 0;
    if (allZero)
      for (int i = 0; i < types_->count(); ++i) types_->setItemData(i, i);
  }
  driver_->PrepareReadTest(readTest_);
  format_->clear();
  format_->addItems({host_.QText(engtext::IDS_RFIDFORMAT_ASCII), host_.QText(engtext::IDS_RFIDFORMAT_HEX)});
  if (driver_->Ask(RfidDriver::kEpc)) format_->addItem(host_.QText(engtext::IDS_RFIDFORMAT_EPC));

  source_->Show({static_cast<char16_t>(static_cast<unsigned char>(rf.dataType)), rf.databaseNumber});
  SetUpNames(rf.sourceName);
  if (rf.dataFormat >= format_->count()) rf.dataFormat = static_cast<std::uint8_t>(format_->count() - 1);
  storedFormat_ = rf.dataFormat;
  format_->setCurrentIndex(rf.dataFormat);
  content_->setText(QString::fromStdU16String(f.Content()));
  int typeIndex = 0;
  for (int i = 0; i < types_->count(); ++i)
    if (types_->itemData(i).toInt() == rf.transponderType) typeIndex = i;
  types_->setCurrentIndex(types_->count() ? typeIndex : -1);
  SetUpStartBlock();
  ApplyContentLimit();
}

void CPrpFldRfIDPage::AfterFill() {
  EpcState();
  Refresh();
  EpcState();
  // the content shows what its source holds now, as after an edit of the name
  if (source_->Entry() > 0) OnSourceData(names_->Text(), false);
}

void CPrpFldRfIDPage::SetUpStartBlock() {
  RfidMembers& rf = Field().Rf();
  const BlockRange range = driver_->Blocks(rf.transponderType);
  if (!range.Contains(rf.firstBlock)) rf.firstBlock = static_cast<std::uint8_t>(range.first);
  const bool shown = !range.Single();
  startLabel_->setVisible(shown);
  start_->setVisible(shown);
  const QSignalBlocker block(start_->lineEdit());
  start_->SetRange(range.first + 1, range.last + 1);
  start_->SetValue(rf.firstBlock + 1);
}

void CPrpFldRfIDPage::ApplyContentLimit() {
  const RfidMembers& rf = Field().Rf();
  const int blockSize = driver_->BlockSize(rf.transponderType);
  if (blockSize == 0) return;
  const int limit = RfidContentLimit(blockSize, driver_->Blocks(rf.transponderType), rf.firstBlock, format_->currentIndex());
  if (content_->text().size() > limit) content_->setText(content_->text().left(limit));
  content_->setMaxLength(limit);
}

std::optional<ui::Refusal> CPrpFldRfIDPage::Check(RfidMembers& m, bool field) {
  if (field && !epc_->Active()) Field().SetContent(content_->text().left(kContentChars).toStdU16String());
  std::u16string name = names_->ReadName().substr(0, kNameChars);
  std::optional<ui::Refusal> refusal;
  const int index = source_->Entry();
  const std::optional<datasource::Source> source = source_->Chosen();
  if (!source) {
    refusal = ui::Refusal{host_.QText(engtext::IDS_MSG_CHOOSESOURCE), source_};
  } else if (index == 0) {
    m.dataType = kDataFixed;
    name.clear();
  } else {
    m.dataType = static_cast<char>(source->code);
    if (source->dbKind) m.databaseNumber = static_cast<std::uint8_t>(source->dbKind);
    if (name.empty()) refusal = ui::Refusal{host_.QText(engtext::IDS_MSG_SOURCENAMENEEDED), names_};
  }
  if (index >= 0) {
    std::fill(std::begin(m.sourceName), std::end(m.sourceName), u'\0');
    std::copy(name.begin(), name.end(), m.sourceName);
  }
  m.dataFormat = static_cast<std::uint8_t>(std::max(0, format_->currentIndex()));
  m.transponderType = types_->currentIndex() >= 0 ? static_cast<std::uint8_t>(types_->currentData().toInt()) : 0;
  if (!start_->isHidden()) {
    const BlockRange range = driver_->Blocks(m.transponderType);
    const auto block = ParseStartBlock(start_->text().toStdU16String(), range);
    if (!block && !range.Single() && !refusal)
      refusal = ui::Refusal{host_.QText(engtext::IDS_MSG_STARTBLOCKOUTSIDE).arg(range.first + 1).arg(range.last + 1),
                            start_};
    if (block && !range.Single()) m.firstBlock = static_cast<std::uint8_t>(*block);
  }
  return refusal;
}

void CPrpFldRfIDPage::Refresh() {
  if (Initialising()) return;
  RfidMembers scratch = Field().Rf();
  const std::optional<ui::Refusal> refusal = Check(scratch, false);
  if (ok_) ok_->setEnabled(!refusal);
  ui::ClearRefusals(this);
  if (refusal) ui::ShowNote(*refusal);
  else if (!note_.isEmpty() && noteControl_) ui::ShowNote({note_, noteControl_});
}

void CPrpFldRfIDPage::OnFormatChange() {
  if (Initialising()) return;
  const int old = storedFormat_;
  const int now = format_->currentIndex();
  if (now == old) return;
  if (old == kFormatEpc) {
    storedFormat_ = now;
    EpcState();  // the panel's hex text comes back into the edit
  }
  note_.clear();
  // A conversion that would lose a character is refused: the data keep their old format.
  const auto refuse = [&](int keep, const QString& what, const std::u16string& reason) {
    const QSignalBlocker block(format_);
    format_->setCurrentIndex(keep);
    storedFormat_ = keep;
    Field().Rf().dataFormat = static_cast<std::uint8_t>(keep);
    ShowNote(what + QString::fromStdU16String(reason), format_);
    Refresh();
    ApplyContentLimit();
  };
  std::u16string reason;
  const TextOf words = [this](int n) { return host_.Text(n); };
  if (old == kFormatAscii && now != kFormatAscii) {
    const auto hex = AsciiToHex(content_->text().toStdU16String(), words, &reason);
    if (!hex) return refuse(kFormatAscii, host_.QText(engtext::IDS_MSG_NOTHEX), reason);
    content_->setText(QString::fromStdU16String(*hex));
  } else if (old != kFormatAscii && now == kFormatAscii) {
    const auto text = HexToAscii(content_->text().toStdU16String(), words, &reason);
    if (!text) return refuse(kFormatHex, host_.QText(engtext::IDS_MSG_NOTASCII), reason);
    content_->setText(QString::fromStdU16String(*text));
  }
  storedFormat_ = now;
  Check(Field().Rf(), true);
  Refresh();
  EpcState();
  ApplyContentLimit();
}

void CPrpFldRfIDPage::SetEpcOffered(bool offered) {
  const bool has = format_->count() > kFormatEpc;
  if (offered && !has) format_->addItem(host_.QText(engtext::IDS_RFIDFORMAT_EPC));
  if (offered || !has) return;
  if (format_->currentIndex() == kFormatEpc) {
    format_->setCurrentIndex(kFormatHex);  // runs the format change: the panel's text comes back as hex
  }
  const QSignalBlocker block(format_);
  format_->removeItem(kFormatEpc);
  if (Field().Rf().dataFormat == kFormatEpc) Field().Rf().dataFormat = kFormatHex;
}

void CPrpFldRfIDPage::OnTypeChange() {
  if (Initialising()) return;
  const std::optional<ui::Refusal> refusal = Check(Field().Rf(), true);
  SetEpcOffered(driver_->Ask(RfidDriver::kEpc) != 0);
  if (!refusal) {
    SetUpStartBlock();
    ApplyContentLimit();
  }
  Refresh();
}

void CPrpFldRfIDPage::TakeSourceData(const std::u16string& data) {
  if (epc_->Active()) {
    const int result = epc_->ScreenMerge(data);
    if (result != 0) ShowNote(Failure(host_, result), content_);
  } else {
    content_->setText(QString::fromStdU16String(data));
  }
}

void CPrpFldRfIDPage::OnSourceData(const std::u16string& text, bool chosen) {
  if (Initialising()) return;
  note_.clear();
  const int index = source_->Entry();
  CLabel& label = session_.Label();
  if (index == 1) {
    // a field or a formula of the label gives the preview; any other text gives none. A
    // field still stored with a database source takes none until it is applied.
    if (Field().Rf().dataType == kDataDatabase) {
    } else if (datasource::ClassifyExpression(label, text) != datasource::Expression::None)
      TakeSourceData(datasource::ExpressionSample(Field(), text, kFieldRfId, kRfidPagePreviewChars));
    else if (!epc_->Active())
      content_->clear();
  } else if (index >= 2 && (chosen || names_->findText(QString::fromStdU16String(text)) >= 0)) {
    // a column: its value in the current record, in capitals
    if (const auto source = source_->Chosen()) Field().Rf().databaseNumber = static_cast<std::uint8_t>(source->dbKind);
    std::u16string value;
    if (DatabaseValue(label, index == 2 ? 1 : 2, text, value)) {
      TakeSourceData(QString::fromStdU16String(value).left(kRfidPageDatabaseValueChars).toUpper().toStdU16String());
    } else {
      ShowNote(host_.QText(engtext::IDS_MSG_VALUENOTREAD)
                   .arg(QString::fromStdU16String(text)),
               names_);
    }
  }
  Refresh();
  EpcState();
}

void CPrpFldRfIDPage::EpcState() {
  if (Initialising()) return;
  CFldRfID& f = Field();
  const bool epc = format_->currentIndex() == kFormatEpc;
  if (epc && !epc_->Active()) {
    const RfidMembers& rf = f.Rf();
    const BlockRange range = driver_->Blocks(rf.transponderType);
    const int blockSize = driver_->BlockSize(rf.transponderType);
    const int bits = range.Single() ? blockSize * 8 : blockSize * (range.last - range.first + 1) * 8;
    start_->setEnabled(false);
    const int result =
        epc_->Activate(this, bits, kContentId, rf, content_->text().toLatin1().toStdString());
    if (result != 0) {
      start_->setEnabled(true);
      ShowNote(host_.QText(engtext::IDS_MSG_EPCPANELNOTSHOWN) + Failure(host_, result), content_);
    }
  } else if (!epc && epc_->Active()) {
    std::string tagData;
    if (epc_->Read(f.Rf(), tagData) == 0) content_->setText(QString::fromLatin1(tagData.c_str()));
    epc_->Deactivate();
    content_->show();
    start_->setEnabled(true);
  }
}

std::optional<ui::Refusal> CPrpFldRfIDPage::Apply() {
  CFldRfID& f = Field();
  if (auto refusal = Check(f.Rf(), true)) return refusal;
  if (epc_->Active()) {
    std::string tagData;
    const int result = epc_->Read(f.Rf(), tagData);
    if (result != 0)
      return ui::Refusal{host_.QText(engtext::IDS_MSG_EPCSETTINGSNOTTAKEN) + Failure(host_, result),
                         format_};
    f.SetContent(plat::AnsiToUtf16(tagData.c_str()));
  }
  // the record with the byte after it
  session_.Label().LastUsed().Keep(LastUsedKind::kRfid, f.Rf());
  if (epc_->Active()) epc_->Deactivate();
  return std::nullopt;
}

}  // namespace designer

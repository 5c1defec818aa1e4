// The barcode page's content under its format, the format edit, the GS1-128 switches and
// where the data comes from.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include <array>

#include "PrinterDrivers/framework/codes/Capabilities.h"
#include "PrinterDrivers/framework/dialogs/DriverWindowValues.h"
#include "designer/datadialogs/DataSourceCombo.h"
#include "designer/datadialogs/DatabaseQuestion.h"
#include "designer/datadialogs/DialogHost.h"
#include "designer/datadialogs/MaskedText.h"
#include "designer/datadialogs/RecordContentsDialog.h"
#include "designer/datadialogs/RecordSource.h"
#include "designer/datadialogs/dates/DatesDialog.h"
#include "designer/fieldpages/FieldEditSession.h"
#include "designer/fieldpages/FieldNameCombo.h"
#include "designer/fieldpages/barcode/BarcodePage.h"
#include "designer/fieldpages/barcode/CheckDigits.h"
#include "engine/core/labelif/DataSource.h"
#include "engine/core/language/EngineTextIds.h"
#include "ui/sheet/Refusal.h"
#include "designer/labeldialogs/SelectColorDialog.h"
#include "designer/shell/WindowUtils.h"
#include "engine/barcodefields/Fld1DBar.h"
#include "engine/core/util/FixedText.h"
#include "engine/label/barcode/BarTypes.h"
#include "engine/label/barcode/BarUtils.h"
#include "engine/label/barcode/SymbolModules.h"
#include "engine/label/model/Label.h"
#include "modules/barcode/BarcodeEngine/BarcodeEngine.h"
#include "platform/text/Codepage.h"
#include "ui/sheet/ControlIds.h"
#include "ui/widgets/SwatchButton.h"
#include "ui/QtText.h"

namespace designer {

using namespace barcodepage;
using fixedtext::Store;

namespace {

constexpr int kContentEdit = 1461;
constexpr std::size_t kFieldNameChars = 100;
constexpr int kContentTextChars = 300;
constexpr int kMaxDecimals = 15;
constexpr char16_t kFnc1 = 170;

using ui::Q;

// A format merged with human-readable GS1-128 text: the text's parentheses go into the
// format where the text has them; a date escape of the format is copied whole.
std::u16string MergeFormat(const std::u16string& format, const std::u16string& text) {
  if (format.find(u'(') != std::u16string::npos || format.empty()) return format;
  std::u16string out;
  std::size_t f = 0;
  for (std::size_t t = 0; t < text.size(); ++t) {
    if (text[t] == u'(' || text[t] == u')') {
      out += text[t];
      continue;
    }
    if (f >= format.size()) break;
    if (format.compare(f, 3, u"<<d") == 0) {
      const std::size_t end = format.find(u">>", f);
      const std::size_t stop = end == std::u16string::npos ? format.size() : end + 2;
      out += format.substr(f, stop - f);
      f = stop;
      const std::size_t textEnd = text.compare(t, 3, u"<<d") == 0 ? text.find(u">>", t) : std::u16string::npos;
      t = textEnd != std::u16string::npos ? textEnd + 1 : t + 5;
      continue;
    }
    out += format[f++];
  }
  out += format.substr(std::min(f, format.size()));
  return out;
}

std::u16string StrippedOfAis(const std::u16string& s) {
  std::u16string out(s);
  out.push_back(0);
  CBarUtils::StripAIfromData(out.data(), out.c_str());
  return out.c_str();
}

void DropSeparator(std::u16string& value) {
  if (const std::size_t at = value.find_first_of(u".,"); at != std::u16string::npos) value.erase(at, 1);
}

}  // namespace

void CPrpFldBarcodePage::SetFormatMask(const std::u16string& mask, bool opening) {
  if (opening && !session_.IsNew()) return;
  const std::u16string m = WithDigitChar(mask, DigitChar());
  const std::u16string content = ContentText();
  format_->setText(Q(m));
  ShowContent(m, content);
}

void CPrpFldBarcodePage::ShowContent(const std::u16string& format, const std::u16string& content) {
  SetMaskedEditText(this, kContentEdit, format, content, host_.FormatCharacters());
}

void CPrpFldBarcodePage::MakeHumanReadableText(const std::u16string& format, const std::u16string& given,
                                               bool placeholders, bool writeFormat) {
  std::array<char16_t, 91> name{};
  Printer().PrinterName(name.data(), 0);
  std::u16string content = given;
  const Symbology* s = Current();
  if (placeholders) {
    // the free positions under "_" get a placeholder the symbology can encode
    const char16_t any = host_.FormatCharacters()[0];
    const char16_t fill = s ? s->placeholder : u'0';
    if (content.size() < format.size()) content.resize(format.size(), u' ');
    for (std::size_t i = 0; i < format.size(); ++i)
      if (format[i] == any && content[i] == u' ') content[i] = fill;
  }
  if (TypeId() == bartypes::kAiEan128 && content.find(u'(') == std::u16string::npos) {
    std::array<char, OVBAR_HUMAN_READABLE_BUFFER> out{};
    OVBar_MakeHumanReadableEAN128(out.data(), plat::Utf16ToAnsi(content).c_str(), 1, 1);
    const std::u16string text = plat::AnsiToUtf16(out.data()).substr(0, 90);
    const std::u16string merged = MergeFormat(format, text);
    format_->setText(Q(merged));
    ShowContent(merged, text);
    contentCopy_ = ContentText().substr(0, 89);
    formatCopy_ = merged;
    return;
  }
  if (writeFormat) format_->setText(Q(format));
  ShowContent(format, content);
}

void CPrpFldBarcodePage::ShowLengths() {
  contentLength_->setText(QString::number(ContentText().size()));
  formatLength_->setText(QString::number(format_->text().size()));
}

void CPrpFldBarcodePage::FixedLengthRule() {
  const char16_t code = Code();
  if (code == kDataFixed || code == kDataOperator) {
    fixedLength_->setChecked(false);
    Bar().Bar().counterFlags &= ~kCntFixedLength;
    fixedLength_->hide();
  } else {
    fixedLength_->show();
  }
}

void CPrpFldBarcodePage::ShowSource() {
  tagLABEL_BARCODE& bar = Bar().Bar();
  const char16_t code = Code();
  decimals_->setValue(2);
  decimalPoint_->setChecked(true);
  const bool withSource = code == kDataOtherFields || code == kDataDatabase;
  for (QWidget* w : std::initializer_list<QWidget*>{namesCaption_, names_, start_, startCaption_, getData_, decimals_,
                                                    decimalsCaption_, decimalPoint_})
    w->setVisible(false);
  if (!withSource) return;
  const std::u16string source = bar.name;
  int decimals = 0;
  CField::ExtractNumDecimals(source.c_str(), &decimals);
  const std::u16string name = CField::ExtractOtherFieldName(source.c_str());
  if (code == kDataOtherFields) {
    defaultDecimals_ = std::clamp(decimals, 0, kMaxDecimals);
    decimals_->setValue(defaultDecimals_);
    const std::size_t second = source.find(u':', source.find(u':') + 1);
    decimalPoint_->setChecked(second == std::u16string::npos || source.compare(second, 2, u":1") == 0);
  }
  SourceSetUp(code, code == kDataDatabase, bar.databaseNumber);
  names_->SetText(name);
  // the value a new start position is cut from
  if (code == kDataOtherFields) FetchSourceValue(name);
  Store(bar.name, source);
  start_->setValue(std::max<int>(1, bar.startPos));
  fixedLength_->setChecked(bar.counterFlags & kCntFixedLength);
}

void CPrpFldBarcodePage::FixedDataStep(char16_t code) {
  const Reentry guard(guards_[kFixedDataGuard]);
  if (!guard.first) return;
  tagLABEL_BARCODE& bar = Bar().Bar();
  const std::u16string content = ContentText();
  for (QWidget* w : std::initializer_list<QWidget*>{namesCaption_, names_, start_, startCaption_, getData_, decimals_,
                                                    decimalsCaption_, decimalPoint_})
    w->hide();
  names_->SetText({});
  Store(bar.name, u"");
  bar.dataSource = char(code);
  bar.databaseNumber = 0;
  source_->Show({code, 0});
  ShowContent({}, content);
  AlignmentRule();
  FixedLengthRule();
}

void CPrpFldBarcodePage::SourceSetUp(char16_t code, bool getData, int database) {
  tagLABEL_BARCODE& bar = Bar().Bar();
  Store(bar.name, u"");
  names_->clear();
  bar.dataSource = char(code);
  bar.databaseNumber = std::uint8_t(code == kDataDatabase ? database : 0);
  FieldNameSources sources;
  sources.databaseNames = [this, columns = std::vector<std::u16string>(), next = std::size_t(0)](
                              int db, bool first, std::u16string& out) mutable {
    if (first) {
      columns = records_->Columns(db);
      next = 0;
    }
    if (next >= columns.size()) return false;
    out = columns[next++];
    return true;
  };
  if (code == kDataOtherFields) {
    FillFieldNameCombo(session_.Label(), this, kFieldNameComboId, code, {}, 0, sources);
    names_->SetText({});
    start_->setValue(1);
  } else {
    databaseNumber_->setValue(database);
    if (database) FillFieldNameCombo(session_.Label(), this, kFieldNameComboId, code, {}, database, sources);
    names_->SetText({});
  }
  getData_->setVisible(getData);
  names_->show();
  namesCaption_->show();
  for (QWidget* w : std::initializer_list<QWidget*>{start_, startCaption_}) w->setVisible(true);
  for (QWidget* w : std::initializer_list<QWidget*>{decimals_, decimalsCaption_, decimalPoint_}) w->setVisible(!getData);
  source_->Show({code, bar.databaseNumber});
}

void CPrpFldBarcodePage::ChooseDataType(int entry) {
  if (TypeId() == bartypes::kIntelligentMail && entry == 1) {
    source_->Show({kDataFixed, 0});
    return;
  }
  const Reentry guard(guards_[kDataTypeGuard]);
  if (!guard.first) return;
  const auto chosen = source_->Codec().SourceOf(entry);
  if (!chosen) return;
  switch (chosen->code) {
    default:
      if (EnsureDatabaseOpen(*records_, host_, this, chosen->dbKind)) {
        format_->clear();
        SourceSetUp(kDataDatabase, true, chosen->dbKind);
        fixedLength_->show();
        FormatRefresh(false);
        break;
      }
      // a database that cannot be reached is kept only when the user says so: else fixed data
      [[fallthrough]];
    case kDataFixed:
      FixedDataStep(kDataFixed);
      FormatRefresh((Printer().Capabilities() & prncap::kNoFixedDataFormat) == 0);
      break;
    case kDataOperator:
      FixedDataStep(kDataOperator);
      FormatRefresh(false);
      break;
    case kDataOtherFields:
      SourceSetUp(kDataOtherFields, false, 0);
      fixedLength_->show();
      FormatRefresh(false);
      break;
  }
  AlignmentRule();
  FixedLengthRule();
  ShowLengths();
  RefreshImbMode();
}

void CPrpFldBarcodePage::FormatRefresh(bool refill) {
  const char16_t code = Code();
  const bool counter = Bar().IsAutonum() != 0;
  const auto chars = host_.FormatCharacters();
  const std::u16string format = format_->text().toStdU16String();
  if (refill) {
    const QSignalBlocker blocker(formatChars_);
    formatChars_->clear();
    std::vector<int> entries;
    if (counter) entries = {5};
    else if (code == kDataOtherFields) entries = {1};
    else entries = {0, 2, 3, 4, 5};
    for (int e : entries) {
      const QString text = host_.QText(kFormatEntries[e].text);
      if (text.isEmpty()) break;
      formatChars_->addItem(text, e);
    }
    if (code != kDataOtherFields) {
      int found = 0;
      for (int i = 0; i < formatChars_->count() && !format.empty(); ++i) {
        const int ch = kFormatEntries[formatChars_->itemData(i).toInt()].character;
        if ((ch < 0 && format[0] == u'*') || (ch >= 0 && chars[std::size_t(ch)] == format[0])) found = i;
      }
      formatChars_->setCurrentIndex(formatChars_->count() ? found : -1);
    }
  }
  const bool offered = code == kDataFixed ? counter : true;
  dates_->setVisible(code == kDataFixed || code == kDataOperator);
  specify_->hide();
  const bool ai = TypeId() == bartypes::kAiEan128;
  const bool hibc = hibc_->isChecked() && !hibc_->isHidden();
  SetFormatGroupVisible((offered || ai) && !hibc && !(ai && !offered));
  if (ai) SetFormatGroupVisible(false);
  formatGroup_->setVisible(!hibc && (offered || ai));
  format_->setEnabled(offered || ai);
  format_->setVisible(offered || hibc || ai);
  formatLength_->setVisible(offered || ai);
  formatLength_->setEnabled(offered && !ai);
}

bool CPrpFldBarcodePage::ImbAvailable() const {
  return modules_.intelligentMail && symbols::Encoders().mail.OkLoaded();
}

void CPrpFldBarcodePage::RefreshImbMode() {
  const Reentry guard(guards_[kImbGuard]);
  if (!guard.first) return;
  const bool imb = TypeId() == bartypes::kIntelligentMail;
  if (imb && imbMode_) {
    // the rules run since may have shown what the panel stands for, or changed the content
    ImbLayout(true);
    SendContentToImbModule();
    return;
  }
  SetImbMode(imb);
}

void CPrpFldBarcodePage::ImbLayout(bool on) {
  // the content and what belongs to it give way to the module's panel
  for (int id : {1467, 1485, 1486, 1475, 1461, 1069, 1494})
    if (QWidget* w = ui::Control<QWidget>(this, id)) w->setVisible(!on);
  imbFrame_->setVisible(on);
  if (!on) return;
  const char16_t code = Code();
  for (QWidget* w : std::initializer_list<QWidget*>{checkDigit_, hibc_, keepSize_}) w->hide();
  for (int id : {1471, 1478, 1473, 1474, 1462, 1477, 1472})
    if (QWidget* w = ui::Control<QWidget>(this, id)) w->setVisible(code == kDataOperator);
  for (int id : {1476, 1477, 1472, 1460})
    if (QWidget* w = ui::Control<QWidget>(this, id)) w->setVisible(code != kDataFixed);
}

void CPrpFldBarcodePage::SetImbMode(bool on) {
  if (on && !ImbAvailable()) return;
  if (on == imbMode_) return;
  CIMBbarcode& module = symbols::Encoders().mail;
  ImbLayout(on);
  if (on) {
    for (int i = 0; i < formatChars_->count(); ++i)
      if (formatChars_->itemData(i).toInt() == 5) formatChars_->setCurrentIndex(i);
    const std::u16string content = ContentText().substr(0, 200);
    lastImbSent_ = content;
    imbMode_ = module.IMB_Activate(imbFrame_, plat::Utf16ToAnsi(content).c_str(),
                                   [](void* page, const char* data) {
                                     static_cast<CPrpFldBarcodePage*>(page)->ImbTyped(data);
                                   },
                                   this) != 0;
    if (!imbMode_) ImbLayout(false);
    return;
  }
  std::array<char, 201> data{};
  module.IMB_GetImbData(data.data(), int(data.size()));
  ShowContent(format_->text().toStdU16String(), plat::AnsiToUtf16(data.data()));
  module.IMB_Deactivate();
  imbMode_ = false;
  // what the panel had hidden comes back as far as the rules of the data offer it (the
  // type's own rules ran with the type change that ends the mode)
  FormatRefresh(false);
  ShowLengths();
}

void CPrpFldBarcodePage::ImbTyped(const std::string& data) {
  const std::u16string content = plat::AnsiToUtf16(data.c_str()).substr(0, 200);
  lastImbSent_ = content;
  ShowContent(format_->text().toStdU16String(), content);
  Store(Bar().Bar().content, content);
  ShowLengths();
}

void CPrpFldBarcodePage::SendContentToImbModule() {
  if (!imbMode_ || opening_ || Initialising()) return;
  const std::u16string content = ContentText().substr(0, 200);
  if (content == lastImbSent_) return;
  lastImbSent_ = content;
  symbols::Encoders().mail.IMB_UpdateData(plat::Utf16ToAnsi(content).c_str());
}

char16_t CPrpFldBarcodePage::SelectedFormatChar() const {
  const auto chars = host_.FormatCharacters();
  if (formatChars_->currentIndex() < 0) return chars[0];
  const int index = kFormatEntries[std::clamp(formatChars_->currentData().toInt(), 0, 5)].character;
  return index < 0 ? u'*' : chars[std::size_t(index)];
}

void CPrpFldBarcodePage::ChangeFormatLength(bool longer) {
  const Reentry guard(guards_[kFormatGuard]);
  const char16_t c = SelectedFormatChar();
  std::u16string format = format_->text().toStdU16String();
  const std::u16string content = ContentText();
  if (content.size() > format.size()) format.resize(content.size(), c);
  if (longer && format.size() < kContentTextChars - 1) format += c;
  if (!longer && !format.empty()) format.pop_back();
  format_->setText(Q(format));
  ShowContent(format, content);
  format_->setCursorPosition(int(format.size()));
  format_->setFocus();
  ShowLengths();
}

void CPrpFldBarcodePage::LeaveFormat() {
  const char16_t code = Code();
  if (code != kDataFixed && code != kDataOperator && code != kDataOtherFields) return;
  MakeHumanReadableText(format_->text().toStdU16String(), ContentText(), true, false);
  ShowLengths();
}

bool CPrpFldBarcodePage::FetchSourceValue(const std::u16string& name) {
  CLabel& label = session_.Label();
  CFld1DBar& field = Bar();
  if (datasource::ClassifyExpression(label, name) == datasource::Expression::None) {
    // nothing is left of the name before, or a new start position would cut from it
    sourceValue_.clear();
    return false;
  }
  const std::u16string source = name + u":" + plat::AnsiToUtf16(std::to_string(defaultDecimals_).c_str()) +
                              (decimalPoint_->isChecked() ? u":1" : u":0");
  std::u16string value = datasource::ExpressionSample(field, source).substr(0, kContentTextChars);
  if (!decimalPoint_->isChecked()) DropSeparator(value);
  Store(field.Bar().name, source);
  sourceValue_ = value;
  return true;
}

void CPrpFldBarcodePage::PreviewOtherFields(const std::u16string& name, bool rebuildFormat) {
  if (!FetchSourceValue(name)) {
    ShowContent(format_->text().toStdU16String(), {});
    return;
  }
  ContentFromSourceValue(rebuildFormat);
}

void CPrpFldBarcodePage::ContentFromSourceValue(bool rebuildFormat) {
  std::u16string format = format_->text().toStdU16String().substr(0, kContentTextChars);
  const int start = std::max(1, start_->value());
  if (rebuildFormat) {
    CField::InitFormatFromStartpos(format, sourceValue_.c_str(), start, fixedLength_->isChecked() ? 1 : 0);
    const Reentry guard(guards_[kFormatGuard]);
    format_->setText(Q(format));
  }
  std::array<char16_t, kContentTextChars * 2 + 1> content{};
  Bar().MakeContentFromOther(content.data(), format.c_str(), sourceValue_.c_str(), start);
  ShowContent(format, content.data());
  ShowLengths();
}

void CPrpFldBarcodePage::FocusStart() {
  if (opening_ || Initialising() || Code() != kDataOtherFields) return;
  const Reentry guard(guards_[kStartGuard]);
  if (!guard.first) return;
  FetchSourceValue(names_->Text());
  ShowLengths();
}

void CPrpFldBarcodePage::FocusFormat() {
  if (opening_ || Initialising() || Code() != kDataOtherFields) return;
  FetchSourceValue(names_->Text());
}

void CPrpFldBarcodePage::RebuildFromStart() {
  // the value as last fetched (the focus of the start position fetches it anew)
  if (Code() == kDataOtherFields && !sourceValue_.empty()) ContentFromSourceValue(true);
}

void CPrpFldBarcodePage::ChooseSourceName(const std::u16string& text, bool chosen) {
  const char16_t code = Code();
  if (code == kDataOtherFields) {
    PreviewOtherFields(text.substr(0, kFieldNameChars), true);
    return;
  }
  if (code == kDataDatabase && chosen) {
    Store(Bar().Bar().name, text.substr(0, kFieldNameChars));
    const auto entry = source_->Chosen();
    if (entry && entry->dbKind) Bar().Bar().databaseNumber = std::uint8_t(entry->dbKind);
    FetchColumn();
  }
}

void CPrpFldBarcodePage::FetchColumn() {
  if (fetching_) {
    // another fetch is under way: a visible hint, not only a beep
    ui::ShowNote({host_.QText(engtext::IDS_MSG_COLUMNVALUEBEINGFETCHED), names_});
    return;
  }
  // cleared however the fetch ends, so that one failure does not refuse every later fetch
  struct Busy {
    bool& flag;
    explicit Busy(bool& f) : flag(f) { flag = true; }
    ~Busy() { flag = false; }
  } busy(fetching_);
  const std::u16string column = names_->Text();
  const int database = Bar().Bar().databaseNumber;
  const auto value = column.empty() ? std::nullopt : records_->Value(database, column, kContentTextChars);
  if (!value) {
    ui::ShowNote({host_.QText(engtext::IDS_MSG_COLUMNVALUENOTFETCHED), names_});
    return;
  }
  const std::u16string format = format_->text().toStdU16String().substr(0, kContentTextChars);
  std::u16string shown = *value;
  if (!format.empty() && format.size() < shown.size()) shown.resize(format.size());
  ShowContent(format, shown);
  ShowLengths();
}

void CPrpFldBarcodePage::ChangeDecimals(int value) {
  if (value > kMaxDecimals) {
    const QSignalBlocker blocker(decimals_);
    decimals_->setValue(kMaxDecimals);
    defaultDecimals_ = kMaxDecimals;
    QApplication::beep();
    ui::ShowNote({host_.QText(engtext::IDS_BARCODE_MOSTDECIMALS).arg(kMaxDecimals), decimals_});
  } else {
    defaultDecimals_ = value;
  }
  if (Code() == kDataOtherFields &&
      datasource::ClassifyExpression(session_.Label(), names_->Text()) != datasource::Expression::None)
    PreviewOtherFields(names_->Text(), true);
}

void CPrpFldBarcodePage::ClickDecimalPoint() {
  if (Code() != kDataOtherFields) return;
  if (!decimalPoint_->isChecked()) {
    DropSeparator(sourceValue_);
  }
  PreviewOtherFields(names_->Text(), true);
}

void CPrpFldBarcodePage::GetData() {
  tagLABEL_BARCODE& bar = Bar().Bar();
  const auto entry = source_->Chosen();
  const int database = entry && entry->dbKind ? entry->dbKind : bar.databaseNumber;
  bar.databaseNumber = std::uint8_t(database);
  CDlgShowDBData dialog(host_, *records_, this);
  dialog.database = database;
  dialog.owner = this;
  dialog.target = kContentEdit;
  if ((recordRunner ? recordRunner(dialog) : dialog.exec()) != QDialog::Accepted) return;
  std::u16string content = ContentText();
  const int type = TypeId();
  const std::u16string format = format_->text().toStdU16String();
  const barcheck::Context context = Context();
  if (type != bartypes::kEan128 && type != bartypes::kAiEan128 && type != bartypes::kDataBar && bar.includeCheckDigit &&
      CBarUtils::GetBarFormatString(type, bar.options).empty() && format.empty() && !content.empty() &&
      !(Bar().GetBarExtraInfo() & 0x80)) {
    const std::u16string places = type == bartypes::kMsi && (bar.options & barcheck::kOptMsiTwoChecks) ? u"00" : u"0";
    if (barcheck::GetChkDigit(type, bar.options, content + places, context)) content += places;
  }
  barcheck::FixupBarcodeCheckAndLg(content, kContentTextChars + 1, type, bar.includeCheckDigit, bar.options, format,
                                   context);
  ShowContent(format, content);
  FixedLengthRule();
  ShowLengths();
}

void CPrpFldBarcodePage::RunDates() {
  const auto result = ShowDatesDialog(ContentText().substr(0, 200), session_.Label(), host_, this, datesRunner);
  if (!result) return;
  ShowContent(format_->text().toStdU16String(), *result);
  ShowLengths();
}

void CPrpFldBarcodePage::ClickApplicationIds() {
  tagLABEL_BARCODE& bar = Bar().Bar();
  bar.options = 0;
  if (applicationIds_->isChecked()) {
    bar.options |= barcheck::kOptApplicationId;
    sscc_->setChecked(false);
    SetFormatMask(u"", false);
    checkDigit_->setChecked(false);
    bar.includeCheckDigit = 0;
  }
  fnc1_->setVisible(applicationIds_->isChecked());
  ShowLengths();
}

void CPrpFldBarcodePage::ClickSscc() {
  tagLABEL_BARCODE& bar = Bar().Bar();
  bar.options = 0;
  if (sscc_->isChecked()) {
    bar.options |= barcheck::kOptSscc18;
    applicationIds_->setChecked(false);
    SetFormatMask(kSsccMask, false);
    checkDigit_->setChecked(true);
    bar.includeCheckDigit = 1;
  } else {
    SetFormatMask(u"", false);
    checkDigit_->setChecked(false);
    bar.includeCheckDigit = 0;
  }
  fnc1_->setVisible(applicationIds_->isChecked());
  ShowLengths();
}

void CPrpFldBarcodePage::InsertFnc1() {
  format_->insert(QString(QChar(kFnc1)));
  ShowLengths();
}

void CPrpFldBarcodePage::Advanced() {
  CFld1DBar& field = Bar();
  tagLABEL_BARCODE& bar = field.Bar();
  CLabel& label = session_.Label();
  switch (bar.barType) {
    case bartypes::kCodabar:
      if (dialogs_.codabar) dialogs_.codabar(this, bar.options);
      break;
    case bartypes::kUpcA:
    case bartypes::kUpcE: {
      if (!dialogs_.upcAdvanced) break;
      const int before = bar.barType;
      if (dialogs_.upcAdvanced(this, bar) && bar.barType != before) {
        menu_->Check(before, false);
        menu_->Check(bar.barType, true);
        Synchronise(0);
      }
      break;
    }
    case bartypes::kAddOn2:
    case bartypes::kAddOn5: {
      if (!dialogs_.addOn) break;
      std::u16string name = name_->text().toStdU16String().substr(0, kFieldNameChars);
      if (dialogs_.addOn(this, label, name)) name_->setText(Q(name));
      break;
    }
    case bartypes::kMsi:
      if (dialogs_.msi && dialogs_.msi(this, bar.options) && (bar.options & barcheck::kOptMsiTwoChecks)) {
        bar.includeCheckDigit = 1;
        checkDigit_->setChecked(true);
      }
      break;
    case bartypes::kDataBar:
      if (dialogs_.dataBar && dialogs_.dataBar(this, bar, humanReadable_->isChecked())) {
        const int kind = bar.options & bartypes::kDataBarTypeMask;
        if (kind == bartypes::kDataBarExpanded || kind == bartypes::kDataBarExpandedStacked) {
          SetFormatMask(u"", false);
        } else {
          SetFormatMask(kDataBarMask, false);
          SetCommandKeys(true);
        }
        ShowContent(format_->text().toStdU16String(), ContentText());
      }
      break;
    case bartypes::kAiEan128: {
      if (!dialogs_.gs1Composer) break;
      std::u16string data = StrippedOfAis(ContentText()), format = StrippedOfAis(format_->text().toStdU16String());
      if (dialogs_.gs1Composer(this, label, data, format)) {
        MakeHumanReadableText(format, data, false, true);
        ShowLengths();
      }
      break;
    }
    default:
      break;
  }
}

void CPrpFldBarcodePage::HibcData() {
  if (!dialogs_.hibcComposer) return;
  CFld1DBar& field = Bar();
  tagLABEL_BARCODE& bar = field.Bar();
  HibcComposition c;
  c.newField = session_.IsNew();
  c.barType = bar.barType;
  c.fieldName = name_->text().toStdU16String();
  c.field = &field;
  c.structureFlags = bar.hibcFlags & (kHibcLicForm | kHibcPrimary | kHibcPriSec);
  c.record = field.HibcRecord();
  c.data = ContentText();
  c.format = format_->text().toStdU16String();
  c.dataSource = bar.dataSource;
  if (!dialogs_.hibcComposer(this, session_.Label(), c)) return;
  bar.hibcFlags = std::uint8_t((bar.hibcFlags & ~(kHibcLicForm | kHibcPrimary | kHibcPriSec)) | c.structureFlags);
  field.HibcRecord() = c.record;
  bar.dataSource = c.dataSource;
  source_->Show({char16_t(static_cast<unsigned char>(c.dataSource)), bar.databaseNumber});
  format_->setText(Q(c.format));
  ShowContent(c.format, c.data);
  ShowLengths();
}

void CPrpFldBarcodePage::PickColour() {
  auto& rec = Bar().Record();
  CDlgSelectColor dialog(this, Bar(), rec.headNumber, false, host_);
  const int chosen = dialog.SelectColor();
  if (chosen < 0) return;
  rec.headNumber = BYTE(chosen);
  colour_->SetFill(ButtonColour());
}

}  // namespace designer

#include "designer/fieldpages/content/MultiLinePage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextOption>

#include <algorithm>

#include "designer/datadialogs/DataSourceControls.h"
#include "designer/datadialogs/DataSourceModel.h"
#include "designer/datadialogs/DialogHost.h"
#include "designer/datadialogs/LabelPrinter.h"
#include "designer/datadialogs/MultiTextSetup.h"
#include "designer/datadialogs/RecordSource.h"
#include "designer/fieldpages/FieldEditSession.h"
#include "designer/fieldpages/PageRows.h"
#include "designer/fieldpages/content/ContentCommon.h"
#include "designer/fieldpages/content/TabRuler.h"
#include "engine/core/labelif/DataSource.h"
#include "engine/core/language/EngineTextIds.h"
#include "engine/core/util/FixedText.h"
#include "engine/fields/FldMultiLineText.h"
#include "engine/label/content/Depend.h"
#include "engine/label/content/Formula.h"
#include "engine/label/content/MultiLineData.h"
#include "engine/label/model/Label.h"
#include "PrinterDrivers/framework/codes/Capabilities.h"
#include "platform/memory/GlobalMem.h"
#include "ui/sheet/ControlIds.h"
#include "ui/widgets/DataTypeCombo.h"
#include "ui/widgets/EditFieldName.h"
#include "ui/widgets/SwatchButton.h"
#include "ui/QtText.h"

namespace designer {
namespace {

using ui::Named;

constexpr int kInverseBox = 1457;
// The text's own yes/no box that stands for one property.
constexpr PageRow kOwnRows[] = {{.control = 1793,
                                 .caption = engtext::IDS_CHK_TRANSPARENT,
                                 .kind = ControlKind::Check,
                                 .property = multitextprop::kMtpTransparent}};
constexpr int kRulerPixels = TabRuler::kMarks * TabRuler::kMarkPixels;  // 308
constexpr int kTextBufferChars = 65536;

MultiLineFontPageHook& Hook() {
  static MultiLineFontPageHook hook;
  return hook;
}

using ui::Q;


}  // namespace

void SetMultiLineFontPage(MultiLineFontPageHook hook) { Hook() = std::move(hook); }
const MultiLineFontPageHook& MultiLineFontPage() { return Hook(); }

std::u16string MultiLineContentFromEdit(const std::u16string& edit) {
  std::vector<std::u16string> lines;
  std::u16string line;
  for (char16_t c : edit) {
    if (c == u'\r') continue;
    if (c == u'\n') {
      lines.push_back(std::move(line));
      line.clear();
    } else {
      line.push_back(c);
    }
  }
  lines.push_back(std::move(line));
  std::u16string out;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i) out += u"\r\n";
    out += lines[i].empty() && i + 1 < lines.size() ? std::u16string(u" ") : lines[i];
  }
  while (!out.empty() && (out.back() == u'\n' || out.back() == u'\r')) out.pop_back();
  return out;
}

CPrpFldMultiLineTextPage::CPrpFldMultiLineTextPage(FieldEditSession& session, const DialogHost& host)
    : OvnPage(kDialogId, ui::ApplyWhen::Always), session_(session), host_(host) {
  auto* grid = new QGridLayout(this);
  int row = AddNameRows(grid, this, host_, &source_);
  grid->addWidget(Named(new QLabel(host_.QText(engtext::IDS_FIELDNAME), this), 1481), row, 0);
  sourceName_ = Named(new QComboBox(this), 1570);
  sourceName_->setEditable(true);
  sourceName_->lineEdit()->setMaxLength(kSourceNameChars);
  grid->addWidget(sourceName_, row++, 1, 1, 3);
  ruler_ = Named(new TabRuler(this), 1566);
  grid->addWidget(ruler_, row++, 0, 1, 4);
  text_ = Named(new QPlainTextEdit(this), 1461);
  text_->setLineWrapMode(QPlainTextEdit::NoWrap);
  grid->addWidget(text_, row++, 0, 1, 4);
  grid->addWidget(Named(new QLabel(this), 1493), row++, 0, 1, 4);
  grid->addWidget(Named(new QLabel(host_.QText(engtext::IDS_TXLINESPACING), this), 1568), row, 0);
  spacing_ = Named(new IntStepper(this), 1567);
  spacing_->SetRange(1, 255);  // the arrows stay within 1 to 255
  grid->addWidget(spacing_, row++, 1);
  neverChanges_ = Named(new QCheckBox(host_.QText(engtext::IDS_CHKTEXTSIZENEVERCHANGES), this), 1040);
  transparent_ = static_cast<QCheckBox*>(BuildRow(this, kOwnRows[0], host_));
  grid->addWidget(neverChanges_, row, 0, 1, 2);
  grid->addWidget(transparent_, row++, 2, 1, 2);
  const ColourGroup colours = AddColourGroup(this, host_);
  colourGroup_ = colours.group;
  foreground_ = colours.foreground;
  background_ = colours.background;
  grid->addWidget(colourGroup_, row++, 0, 1, 4);
  auto* buttons = new QHBoxLayout;
  auto* import = Named(new QPushButton(host_.QText(engtext::IDS_BTNIMPORTTEXTFILE), this), 1565);
  auto* setup = Named(new QPushButton(host_.QText(engtext::IDS_BTNDATABASESETUP), this), 1569);
  auto* format = Named(new QPushButton(host_.QText(engtext::IDS_BTNFORMATDATA), this), 1100);
  format->hide();
  for (QPushButton* b : {import, setup, format}) buttons->addWidget(b);
  grid->addLayout(buttons, row++, 0, 1, 4);
  grid->setRowStretch(row, 1);

  ruler_->onToggled = [this](int) {
    savedMask_ = 0;  // OK rebuilds the mask from the marks
    ApplyTabStops();
    InverseRule();
  };
  connect(source_, &QComboBox::currentIndexChanged, this, [this](int item) {
    if (!Initialising()) SourceChanged(item);
  });
  connect(sourceName_, &QComboBox::currentTextChanged, this, [this](const QString& text) {
    if (!Initialising()) SourceNameChanged(text);
  });
  // rule: the box is applied as it toggles, and the background colour follows it
  connect(transparent_, &QCheckBox::toggled, this, [this](bool on) {
    SetPropertyNumber(session_.Copy(), multitextprop::kMtpTransparent, on);
    ColourRefresh();
  });
  connect(foreground_, &QPushButton::clicked, this, [this] { ChooseColour(false); });
  connect(background_, &QPushButton::clicked, this, [this] { ChooseColour(true); });
  connect(import, &QPushButton::clicked, this, [this] { ImportTextFile(); });
  connect(setup, &QPushButton::clicked, this, [this] { MultiTextSetup(true); });
  connect(format, &QPushButton::clicked, this, [this] { MultiTextSetup(false); });
}

CFldMultiLineText& CPrpFldMultiLineTextPage::Copy() const { return static_cast<CFldMultiLineText&>(session_.Copy()); }

void CPrpFldMultiLineTextPage::Fill() {
  CFldMultiLineText& copy = Copy();
  const tagLABEL_MULTITEXT& m = copy.MultiText();
  SetLineBreakHelpText(this, host_);
  for (const datasource::Entry& e : datasource::MultiLineCodec().entries) source_->AddDataType(host_.QText(e.text), e.item);
  const std::u16string face(fixedtext::View(m.ttFontName));
  if (!face.empty()) text_->setFont(QFont(Q(face)));
  if (session_.IsNew()) {
    ruler_->Clear();
  } else {
    savedMask_ = m.tabStops;
    ruler_->SetMask(m.tabStops);
    spacing_->SetValue(m.lineDistance);
    // the driver answers for the side the field is on
    if (session_.Label().IsDoubleSidedLabel())
      LabelPrinter(session_.Label()).PageSide(copy.IsFieldOnBackSide() ? 1 : 0);
  }
  if (session_.IsNew()) spacing_->SetValue(m.lineDistance);
  const std::u16string content = copy.Content();
  if (!content.empty()) {
    // the edit shows lines as the field keeps them, without their carriage returns
    std::u16string shown;
    for (char16_t c : content)
      if (c != u'\r') shown.push_back(c);
    text_->setPlainText(Q(shown));
  }
  ApplyTabStops();
  source_->setCurrentIndex(datasource::MultiLineCodec().EntryOf({char16_t(m.dataSource), m.databaseNumber}));
  ShowDataSourceControls(this, char16_t(m.dataSource == kDataOtherFields ? kDataOtherFields
                                        : m.dataSource == kDataDatabase  ? kDataDatabase
                                                                         : kDataFixed));
  if (m.dataSource == kDataOtherFields) sourceName_->setEditText(Q(std::u16string(fixedtext::View(m.sourceNames))));
  neverChanges_->setChecked(copy.GetPropTextFontNeverChanges() != 0);
  FillRows(*this, kOwnRows, copy);
  ColourRefresh();
}

void CPrpFldMultiLineTextPage::AfterFill() { InverseRule(); }

void CPrpFldMultiLineTextPage::showEvent(QShowEvent* event) {
  OvnPage::showEvent(event);
  ColourRefresh();
  CFldMultiLineText& copy = Copy();
  copy.EnsureForegroundBackgroundColorDifferent(&copy.Record().headNumber, &copy.Record().headNumberBK);
}

std::vector<double> CPrpFldMultiLineTextPage::EditTabStops() const {
  std::vector<double> out;
  for (const QTextOption::Tab& tab : text_->document()->defaultTextOption().tabs()) out.push_back(tab.position);
  return out;
}

void CPrpFldMultiLineTextPage::ApplyTabStops() {
  // the positions in dialog units of the edit's font (a quarter of its average character),
  // scaled by the width of a blank as the label lays tabs out
  const QFontMetricsF metrics(text_->font());
  const double base = std::max(1.0, metrics.averageCharWidth());
  const double blank = metrics.horizontalAdvance(QLatin1Char(' '));
  const double scale = blank > 0 ? 525.0 / (100.0 * blank) : 1.0;
  auto pixels = [&](int rulerPixels) {
    const double units = std::floor(rulerPixels / base) * 4 * scale;
    return units * base / 4;
  };
  QList<QTextOption::Tab> tabs;
  for (int mark = 0; mark < TabRuler::kMarks; ++mark)
    if (ruler_->IsStop(mark)) tabs.append(QTextOption::Tab(pixels(TabRuler::kMarkPixels * mark), QTextOption::LeftTab));
  // a single stop would repeat: a far second one stops it
  if (tabs.size() == 1) tabs.append(QTextOption::Tab(pixels(kRulerPixels - 4), QTextOption::LeftTab));
  QTextOption option = text_->document()->defaultTextOption();
  option.setTabs(tabs);
  const QString kept = text_->toPlainText();
  text_->document()->setDefaultTextOption(option);
  if (!kept.isEmpty() && text_->toPlainText() != kept) text_->setPlainText(kept);
}

void CPrpFldMultiLineTextPage::InverseRule() {
  const bool stops = ruler_->Stops() > 0;
  QWidget* sheet = window();
  if (auto* inverse = ui::Control<QCheckBox>(sheet, kInverseBox)) {
    inverse->setVisible(!stops);
    if (stops) inverse->setChecked(false);
  }
  if (stops) Copy().MultiText().flags &= std::uint8_t(~kMtInverse);
}

void CPrpFldMultiLineTextPage::ColourRefresh() {
  CFldMultiLineText& copy = Copy();
  const bool shown = FieldPalette(session_, copy.IsBitmapColors() ? 1 : 0).size() > 1 || copy.GetPrePrinted();
  colourGroup_->setVisible(shown);
  foreground_->setVisible(shown);
  background_->setVisible(shown && !(copy.MultiText().flags3 & kMt3Transparent));
  if (!copy.CanFieldHaveColorValueAsRGB()) copy.Record().colorMarker = 0;
  foreground_->SetFill(IndexColour(copy, copy.GetPrinterHeadNumber(), false));
  background_->SetFill(IndexColour(copy, copy.GetPrinterHeadNumberBK(), true));
}

void CPrpFldMultiLineTextPage::ChooseColour(bool background) {
  CFldMultiLineText& copy = Copy();
  const int current = background ? copy.GetPrinterHeadNumberBK() : copy.GetPrinterHeadNumber();
  const int chosen = ChooseColourIndex(this, copy, current, background, host_);
  if (chosen < 0) return;
  if (background)
    copy.SetPrinterHeadNumberBK(BYTE(chosen));
  else
    copy.SetPrinterHeadNumber(BYTE(chosen));
  ColourRefresh();
}

void CPrpFldMultiLineTextPage::SourceChanged(int item) {
  const std::optional<datasource::Source> source = datasource::MultiLineCodec().SourceOf(item);
  if (!source) return;
  tagLABEL_MULTITEXT& m = Copy().MultiText();
  m.dataSource = char(source->code);
  m.databaseNumber = std::uint8_t(source->dbKind);
  ShowDataSourceControls(this, char16_t(m.dataSource == kDataOtherFields ? kDataOtherFields
                                        : m.dataSource == kDataDatabase  ? kDataDatabase
                                                                         : kDataFixed));
  if (m.dataSource == kDataDatabase) m.flags |= kMtDbDataIsText;
  if (fontPage_ && Hook().dataChanged) Hook().dataChanged(*fontPage_);
}

void CPrpFldMultiLineTextPage::SourceNameChanged(const QString& text) {
  CFldMultiLineText& copy = Copy();
  if (copy.MultiText().dataSource != kDataOtherFields) return;
  const std::u16string name = text.left(kSourceNameChars).toStdU16String();
  CLabel& label = session_.Label();
  const bool field = label.Depend().SearchForOtherFieldName(name.c_str()) >= 0;
  const CFormula* formula = label.GetFormula();
  const bool valid = field || (formula && formula->Formula_IsValid(&label, copy.GetFieldTypeID(), name.c_str()));
  text_->setPlainText(valid ? BlockTextForEdit(copy.GetMultiLineContentFromOtherFields(name.c_str())) : QString());
  fixedtext::Store(copy.MultiText().sourceNames, name);
}

void CPrpFldMultiLineTextPage::ImportTextFile() {
  if (const std::optional<QString> text = designer::ImportTextFile(this, host_)) text_->setPlainText(*text);
}

void CPrpFldMultiLineTextPage::MultiTextSetup(bool database) {
  CFldMultiLineText& copy = Copy();
  const std::optional<datasource::Source> source =
      datasource::MultiLineCodec().SourceOf(std::max(0, source_->currentIndex()));
  const int kind = database ? (source && source->dbKind ? source->dbKind : 2) : 0;
  LabelRecordSource records(session_.Label());
  CDlgDBMultiTextSetup dialog(copy, kind, host_, records, {}, this);
  if (RunDialog(dialog) != QDialog::Accepted) return;
  const tagLABEL_MULTITEXT& m = copy.MultiText();
  MultiLineReading reading = MultiLineReading::Of(m, MultiLineReading::kValueIsText);
  std::u16string value;
  if (database) {
    const std::optional<std::u16string> read =
        records.Value(kind, std::u16string(fixedtext::View(m.dbFieldName)), kTextBufferChars);
    if (!read) return;
    value = *read;
    reading.option = m.flags;
    reading.utf8 = (m.flags2 & kMt2Utf8File) != 0;
  } else {
    value = text_->toPlainText().left(kTextBufferChars).toStdU16String();
  }
  ShowMultiLineData(text_, session_.Label(), value, reading);
}

std::optional<ui::Refusal> CPrpFldMultiLineTextPage::Apply() {
  CFldMultiLineText& copy = Copy();
  CLabel& label = session_.Label();
  const LabelPrinter printer(label);
  ColourRefresh();
  if (fontPage_ && Hook().writeBack)
    if (auto refused = Hook().writeBack(*fontPage_)) return refused;
  // everything is read and checked before the text is stored
  const std::optional<int> spacing = spacing_->text().trimmed().isEmpty() ? std::optional<int>(0) : spacing_->Value();
  if (!spacing || *spacing < 0 || *spacing > 255)
    return ui::Refusal{host_.QText(engtext::IDS_INPUTFORMATWRONG) + ": Line spacing \"" + spacing_->text() + "\"",
                       spacing_};
  std::u16string content = MultiLineContentFromEdit(text_->toPlainText().toStdU16String());
  if (content.empty()) {
    const std::u16string why = host_.Text(engtext::IDS_NOTEXT);
    host_.Error(why, window());
    return ui::Refusal{why.empty() ? host_.QText(engtext::IDS_MSG_NOTEXT) : Q(why), text_};
  }
  tagLABEL_MULTITEXT& m = copy.MultiText();
  if (m.fontId != 0) {
    const int font = copy.DriverFontNumber();
    if (printer.UpperCaseFont(font)) CField::AnsiUpperExceptSpecialFields(content.data());
    const bool ocr = (static_cast<std::uint32_t>(printer.Capabilities()) & prncap::kMultiLineText) &&
                     printer.OcrFont(font);
    if (ocr && std::any_of(content.begin(), content.end(), [](char16_t c) { return QChar(c).isLower(); })) {
      const std::u16string why = host_.Text(engtext::IDS_OCRUPPER);
      host_.Error(why, window());
      return ui::Refusal{Q(why), text_};
    }
  }

  copy.SetPropFontNeverChanges(neverChanges_->isChecked() ? 1 : 0);
  const datasource::Source source =
      datasource::MultiLineCodec().SourceOf(std::max(0, source_->currentIndex())).value_or(datasource::Source{});
  m.dataSource = char(source.code);
  m.databaseNumber = std::uint8_t(source.dbKind);
  printer.SelectColour(copy.GetPrinterHeadNumber());
  m.lineDistance = std::uint8_t(*spacing);
  m.tabStops = savedMask_ ? savedMask_ : ruler_->Mask();
  if (m.tabStops) m.flags &= std::uint8_t(~kMtInverse);
  // each line whole: nothing is cut at a line length
  copy.SetContent(content);
  m.contentLength = std::uint32_t(content.size());
  if (m.dataSource == kDataOtherFields)
    fixedtext::Store(m.sourceNames, sourceName_->currentText().left(kSourceNameChars).toStdU16String());
  if (m.flags3 & kMt3Transparent) {
    copy.Record().headNumberBK = label.GetWhiteColorIndex();
    if (copy.Record().headNumberBK == copy.Record().headNumber) copy.Record().headNumberBK = 0;
  }
  if (copy.GetPropTextFontNeverChanges()) return std::nullopt;
  const SIZE block = copy.MeasureContent(content);
  if (block.cx <= 0 || block.cy <= 0)
    return ui::Refusal{host_.QText(engtext::IDS_MSG_TEXTNOTMEASURED), text_};
  // the box keeps its left and top; a turned field lies across its lines
  RECT& box = copy.Record().box;
  const bool across = copy.QuarterTurns() & 1;
  box.right = box.left + (across ? block.cy : block.cx);
  box.bottom = box.top + (across ? block.cx : block.cy);
  return std::nullopt;
}

}  // namespace designer

// The font page's faces, style, alignment and fitting.
#include "designer/fieldpages/font/FontPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>

#include "PrinterDrivers/framework/dialogs/DriverWindowValues.h"
#include "designer/datadialogs/DialogHost.h"
#include "designer/datadialogs/DialogTexts.h"
#include "designer/datadialogs/MaskedText.h"
#include "designer/fieldpages/FieldEditSession.h"
#include "designer/fieldpages/font/FaceNames.h"
#include "designer/fieldpages/font/FontDriver.h"
#include "designer/fieldpages/font/FontSizeWord.h"
#include "designer/shell/DesignerStartup.h"
#include "designer/shell/WindowUtils.h"
#include "engine/core/fonts/TTfont.h"
#include "engine/core/language/EngineTextIds.h"
#include "engine/label/model/Field.h"
#include "engine/core/labelif/DataSource.h"
#include "engine/label/model/Label.h"
#include "platform/event/Beep.h"
#include "ui/sheet/ControlIds.h"
#include "ui/sheet/Refusal.h"
#include "ui/widgets/FontCombo.h"
#include "ui/QtText.h"

namespace designer {

using namespace fontctl;
using ui::Named;

namespace {

constexpr tagDIALOGTEXT kFontPageTexts[] = {
    {kFontGroup, engtext::IDS_FONT},
    {kUsePrinterFonts, engtext::IDS_MENU_TEXT_POPUP_PRINTER_FONT},
    {kNameLabel, engtext::IDS_TXNAME},
    {kHeightLabel, engtext::IDS_HEIGHT},
    {kWidthLabel, engtext::IDS_WIDTH},
    {kSpacingLabel, engtext::IDS_TEXTSPACINGTEXT},
    {kSizeInPoints, engtext::IDS_SIZEINPOINTS},
    {kCustomSize, engtext::IDS_CUSTOMSIZETEXT},
    {kRadioPoints, engtext::IDS_POINTSIZE},
    {kRadioMm, engtext::IDS_MM},
    {kAlignGroup, engtext::IDS_ALIGNMENTGROUP},
    {kNoAutosize, engtext::IDS_BCKEEPSIZE},
    {kStrikethrough, engtext::IDS_STRIKETHROUGH},
    {kInverse, engtext::IDS_INVERSE},
    {kUnderline69, engtext::IDS_AUTO_UNDERLINE},
    {kMirror, engtext::IDS_MIRROR},
    {kFit, engtext::IDS_FITTEXT},
    {kAutoSize, engtext::IDS_AUTOADJUSTFONTSIZE},
    {kHeightMaxFont, engtext::IDS_USEFIELDHEIGHTFORMAXFONT},
    {kVAlignLabel, engtext::IDS_TXVERTICALALIGNMENT},
    {kCharsetLabel, engtext::IDS_CHARSET},
    {0, 0},
};

constexpr char16_t kSampleText[] = u"AaBbCcDdEeFfGgHhIiJjKkLlMmNnOoPp...";
// Faces whose character sets are not listed.
constexpr const char16_t* kNoCharsetFaces[] = {u"Times New Roman", u"Courier New", u"OCR", u"Modern", u"dings"};

using ui::Q;

bool HasAll(std::uint16_t style, std::uint16_t bits) { return (style & bits) == bits; }

// The page's re-entry counters are shared by every font page of the program.
int& FaceSelectionDepth() {
  static int depth = 0;
  return depth;
}
int& SampleDepth() {
  static int depth = 0;
  return depth;
}

struct Depth {
  explicit Depth(int& d) : d_(d) { ++d_; }
  ~Depth() { --d_; }
  bool Outermost() const { return d_ == 1; }
  int& d_;
};

QComboBox* Combo(QWidget* parent, int id, bool editable) {
  auto* c = Named(new QComboBox(parent), id);
  c->setEditable(editable);
  c->setInsertPolicy(QComboBox::NoInsert);
  return c;
}

int FindExact(const QComboBox* c, const QString& text) { return c->findText(text, Qt::MatchExactly); }

}  // namespace

CDlgXFont::CDlgXFont(FieldEditSession& session, const DialogHost& host, bool newField)
    : OvnPage(kDialogId, ui::ApplyWhen::Always),
      session_(session),
      host_(host),
      label_(session.Label()),
      fields_(session.Copy()),
      driver_(std::make_unique<FontDriver>(label_)),
      menu_(std::make_unique<DriverMenuValues>()),
      newField_(newField) {
  beep = [] { MessageBeep(0); };
  auto* grid = new QGridLayout(this);
  fontGroup_ = Named(new QGroupBox(host_.QText(engtext::IDS_FONT), this), kFontGroup);
  auto* fontGrid = new QGridLayout(fontGroup_);
  usePrinterFonts_ = Named(new QCheckBox(host_.QText(engtext::IDS_MENU_TEXT_POPUP_PRINTER_FONT), fontGroup_), kUsePrinterFonts);
  nameLabel_ = Named(new QLabel(host_.QText(engtext::IDS_TXNAME), fontGroup_), kNameLabel);
  faces_ = Named(new ui::CTTfontComboBox(fontGroup_), kFaceList);
  heightLabel_ = Named(new QLabel(host_.QText(engtext::IDS_HEIGHT), fontGroup_), kHeightLabel);
  points_ = Combo(fontGroup_, kPoints, true);
  height_ = Combo(fontGroup_, kHeight, true);
  widthLabel_ = Named(new QLabel(host_.QText(engtext::IDS_WIDTH), fontGroup_), kWidthLabel);
  width_ = Combo(fontGroup_, kWidth, true);
  spacingLabel_ = Named(new QLabel(host_.QText(engtext::IDS_TEXTSPACINGTEXT), fontGroup_), kSpacingLabel);
  spacing_ = Combo(fontGroup_, kSpacing, true);
  sizeInPointsBox_ = Named(new QCheckBox(host_.QText(engtext::IDS_CHK_SIZEINPOINTS), fontGroup_), kSizeInPoints);
  pointSizes_ = Combo(fontGroup_, kPointSizes, false);
  pointSizes_->hide();
  customSize_ = Named(new QGroupBox(host_.QText(engtext::IDS_CUSTOMSIZETEXT), fontGroup_), kCustomSize);
  customSize_->hide();
  radioPoints_ = Named(new QRadioButton(host_.QText(engtext::IDS_POINTSIZE), fontGroup_), kRadioPoints);
  radioMm_ = Named(new QRadioButton(host_.QText(engtext::IDS_MM), fontGroup_), kRadioMm);
  radioMm_->hide();
  charsetLabel_ = Named(new QLabel(host_.QText(engtext::IDS_CHARSET), fontGroup_), kCharsetLabel);
  charsets_ = Combo(fontGroup_, kCharset, false);
  charsetCollection_ = Combo(fontGroup_, kCharsetCollection, false);
  charsetCollection_->hide();
  charsetCollection_->setEnabled(false);
  fontGrid->addWidget(usePrinterFonts_, 0, 0, 1, 4);
  fontGrid->addWidget(nameLabel_, 1, 0);
  fontGrid->addWidget(faces_, 1, 1, 1, 3);
  fontGrid->addWidget(heightLabel_, 2, 0);
  fontGrid->addWidget(points_, 3, 0);
  fontGrid->addWidget(height_, 3, 0);
  fontGrid->addWidget(pointSizes_, 3, 0);
  fontGrid->addWidget(widthLabel_, 2, 1);
  fontGrid->addWidget(width_, 3, 1);
  // the interspacing column sits in column 2, or in column 1 when the width column is away
  fontGrid->addWidget(spacingLabel_, 2, 2);
  fontGrid->addWidget(spacing_, 3, 2);
  fontGrid->addWidget(radioPoints_, 2, 3);
  fontGrid->addWidget(radioMm_, 3, 3);
  fontGrid->addWidget(sizeInPointsBox_, 4, 0, 1, 2);
  fontGrid->addWidget(customSize_, 5, 0, 1, 4);
  fontGrid->addWidget(charsetLabel_, 6, 0);
  fontGrid->addWidget(charsets_, 6, 1, 1, 3);
  fontGrid->addWidget(charsetCollection_, 7, 1, 1, 3);
  grid->addWidget(fontGroup_, 0, 0, 1, 2);

  alignGroup_ = Named(new QGroupBox(host_.QText(engtext::IDS_ALIGNMENTGROUP), this), kAlignGroup);
  auto* alignRow = new QHBoxLayout(alignGroup_);
  const char* alignTexts[] = {"L", "C", "R"};
  for (int i = 0; i < 3; ++i) {
    alignButtons_[i] = Named(new QToolButton(alignGroup_), kAlignLeft + i);
    alignButtons_[i]->setText(alignTexts[i]);
    alignButtons_[i]->setCheckable(true);
    alignRow->addWidget(alignButtons_[i]);
  }
  noAutosize_ = Named(new QCheckBox(host_.QText(engtext::IDS_CHKNOAUTOSIZE), alignGroup_), kNoAutosize);
  alignRow->addWidget(noAutosize_);
  grid->addWidget(alignGroup_, 1, 0);

  auto* styleBox = new QWidget(this);
  auto* styleRow = new QHBoxLayout(styleBox);
  boldButton_ = Named(new QToolButton(styleBox), kBold);
  italicButton_ = Named(new QToolButton(styleBox), kItalic);
  underlineButton_ = Named(new QToolButton(styleBox), kUnderline);
  const char* styleTexts[] = {"B", "I", "U"};
  QToolButton* styles[] = {boldButton_, italicButton_, underlineButton_};
  for (int i = 0; i < 3; ++i) {
    styles[i]->setText(styleTexts[i]);
    styles[i]->setCheckable(true);
    styleRow->addWidget(styles[i]);
  }
  grid->addWidget(styleBox, 1, 1);

  auto* options = new QWidget(this);
  auto* optionGrid = new QGridLayout(options);
  strike_ = Named(new QCheckBox(host_.QText(engtext::IDS_STRIKETHROUGH), options), kStrikethrough);
  inverseBox_ = Named(new QCheckBox(host_.QText(engtext::IDS_INVERSE), options), kInverse);
  underline69Box_ = Named(new QCheckBox(host_.QText(engtext::IDS_AUTO_UNDERLINE), options), kUnderline69);
  mirror_ = Named(new QCheckBox(host_.QText(engtext::IDS_MIRROR), options), kMirror);
  fit_ = Named(new QCheckBox(host_.QText(engtext::IDS_FITTEXT), options), kFit);
  autoSize_ = Named(new QCheckBox(host_.QText(engtext::IDS_AUTOADJUSTFONTSIZE), options), kAutoSize);
  heightMaxFont_ = Named(new QCheckBox(host_.QText(engtext::IDS_USEFIELDHEIGHTFORMAXFONT), options), kHeightMaxFont);
  vAlignLabel_ = Named(new QLabel(host_.QText(engtext::IDS_TXVERTICALALIGNMENT), options), kVAlignLabel);
  vAlign_ = Combo(options, kVAlign, false);
  for (QWidget* w : std::initializer_list<QWidget*>{autoSize_, heightMaxFont_, vAlignLabel_, vAlign_}) w->hide();
  int row = 0;
  for (QWidget* w : std::initializer_list<QWidget*>{strike_, inverseBox_, underline69Box_, mirror_, fit_, autoSize_,
                                                    heightMaxFont_})
    optionGrid->addWidget(w, row++, 0, 1, 2);
  optionGrid->addWidget(vAlignLabel_, row, 0);
  optionGrid->addWidget(vAlign_, row, 1);
  grid->addWidget(options, 2, 0, 1, 2);
  sample_ = Named(new QLineEdit(this), kSample);
  sample_->setReadOnly(true);
  sample_->setAlignment(Qt::AlignCenter);
  grid->addWidget(sample_, 3, 0, 1, 2);
  grid->setRowStretch(4, 1);

  connect(faces_, &QComboBox::activated, this, [this](int) { OnSelchangeFontName(); });
  connect(charsets_, &QComboBox::activated, this, [this](int) { OnSelchangeCharSet(); });
  connect(points_, &QComboBox::activated, this, [this](int) {
    busy_ = true;
    RefreshFitControls();
    busy_ = false;
  });
  connect(points_->lineEdit(), &QLineEdit::textEdited, this, [this](const QString&) { RefreshFitControls(); });
  connect(width_, &QComboBox::activated, this, [this](int) { OnChangeMaxFont(); });
  connect(width_->lineEdit(), &QLineEdit::textEdited, this, [this](const QString&) { OnChangeMaxFont(); });
  connect(usePrinterFonts_, &QCheckBox::clicked, this, [this] { OnUsePrinterFonts(); });
  connect(fit_, &QCheckBox::clicked, this, [this] { OnFitText(); });
  connect(heightMaxFont_, &QCheckBox::clicked, this, [this] { OnFieldHeightMaxFont(); });
  connect(autoSize_, &QCheckBox::clicked, this, [this] {
    RefreshFitControls();
    RefreshAlignment();
  });
  connect(underline69Box_, &QCheckBox::clicked, this, [this] {
    underline69_ = !underline69_;
    underline69Box_->setChecked(underline69_);
    fields_.SetUnderline69(underline69_);
  });
  connect(mirror_, &QCheckBox::clicked, this, [this] { fields_.SetMirror(mirror_->isChecked()); });
  connect(inverseBox_, &QCheckBox::clicked, this, [this] {
    inverse_ = !inverse_;
    inverseBox_->setChecked(inverse_);
  });
  connect(sizeInPointsBox_, &QCheckBox::clicked, this, [this] { OnSizeInPoints(); });
  connect(radioPoints_, &QRadioButton::clicked, this, [this] { RefreshSpacingDisplay(); });
  connect(radioMm_, &QRadioButton::clicked, this, [this] { RefreshSpacingDisplay(); });
  connect(boldButton_, &QToolButton::clicked, this, [this] { OnStyleButton(kStyleBoldBits); });
  connect(italicButton_, &QToolButton::clicked, this, [this] { OnStyleButton(kStyleItalicBits); });
  connect(underlineButton_, &QToolButton::clicked, this, [this] { OnStyleButton(kStyleUnderlineBits); });
  for (int i = 0; i < 3; ++i) connect(alignButtons_[i], &QToolButton::clicked, this, [this, i] { OnAlign(i); });
  connect(noAutosize_, &QCheckBox::clicked, this, [this] { fields_.SetNoAutoSize(noAutosize_->isChecked()); });

  // the hidden style menu "MENU_TEXT_FAKE"
  auto popup = [](std::initializer_list<std::pair<int, const char16_t*>> items) {
    auto m = std::make_shared<DriverMenuValues>();
    for (auto [id, text] : items) {
      if (id == 0)
        m->AppendSeparator();
      else
        m->Append(id, text);
    }
    return m;
  };
  DriverMenuValues::Item printerFont{0, u"Printer Font", true, false, false, popup({{kOtherFontItem, u"Other Font"}})};
  DriverMenuValues::Item style{0,
                               u"Style",
                               true,
                               false,
                               false,
                               popup({{kStyleNormal, u"Normal"},
                                      {kStyleBoldItem, u"Bold"},
                                      {kStyleItalicItem, u"Italic"},
                                      {kStyleUnderlineItem, u"Underline"},
                                      {0, nullptr},
                                      {kStyleProportionalItem, u"Proportional"},
                                      {kStyleFixedItem, u"Fixed Spacing"}})};
  menu_->items.push_back(printerFont);
  menu_->items.push_back(style);
  menu_->Append(kExpansionItem, u"Expansion");
  menu_->Append(kTrueTypeItem, u"TTfont");

  // Construction: the inverse state, and a new field's default font.
  inverse_ = fields_.Inverse();
  if (newField_ && fields_.Valid()) {
    unsigned char first = 0;
    unsigned short font = 0, height = 0, width = 0, styleWord = 0, weight = 0;
    char16_t name[40] = {};
    label_.GetDefaultFontProperties(first, font, height, width, styleWord, weight, name);
    fields_.SetTrueTypeName(font ? std::u16string() : std::u16string(name));
    fields_.SetFontId(font);
    fields_.SetHeight(height);
    fields_.SetWidth(width);
    fields_.SetSpacing(fontword::Spacing(0));
    fields_.SetStyle(std::uint16_t(kStyleBase | styleWord));
    fields_.SetSizeInPoints(true);
    fields_.SetInverse(false);
    fields_.SetFit(false);
    inverse_ = false;
  }
}

CDlgXFont::~CDlgXFont() = default;

bool CDlgXFont::Metric() const { return host_.IsMetric(); }

void CDlgXFont::Beep() {
  if (beep) beep();
}

void CDlgXFont::SetFitSettings(std::uint8_t fitFlags, std::uint8_t maxFont) {
  fitFlags_ = fitFlags;
  maxFont_ = maxFont;
}

std::uint8_t CDlgXFont::FitFlags() const {
  std::uint8_t flags = std::uint8_t(fitFlags_ & 0x08);
  flags |= std::uint8_t(std::max(vAlign_->currentIndex(), 0) & 0x03);
  if (autoSize_->isChecked()) flags |= 0x04;
  if (heightMaxFont_->isChecked()) flags |= 0x08;
  else flags &= ~0x08;
  return flags;
}

void CDlgXFont::Fill() {
  initialising_ = true;
  SetDialogItemTexts(this, kFontPageTexts, host_);
  // 1163: vertical alignment by index
  vAlign_->clear();
  for (int text : {int(engtext::IDSR_ALIGN_TOP), int(engtext::IDS_CENTER), int(engtext::IDSR_ALIGN_BOTTOM)})
    vAlign_->addItem(host_.QText(text));
  printerMode_ = fields_.FontId() != 0;
  if (!printerMode_) {
    const std::u16string& stored = fields_.TrueTypeName();
    rememberedFace_ = Q(CTTfont::StripOffCodePageInfo(stored));
    charset_ = std::max(CTTfont::PrefixCharset(stored), 0);
    if (stored.starts_with(u"::")) {
      storedPrefix_ = stored.substr(0, 4);
      storedCharset_ = charset_;
    }
  }
  if (driver_->Fonts().empty()) {
    printerMode_ = false;
    usePrinterFonts_->hide();
  }
  usePrinterFonts_->setChecked(printerMode_);
  const bool enableMirror = host_.State().setup.Data().EnableMirror != 0;
  mirror_->setChecked(enableMirror && fields_.Mirror());
  fit_->setChecked(fields_.Fit());
  SetMenuTexts();
  RefreshStyleMenu();
  if (printerMode_ && driver_->Scalable(fields_.FontId())) SelectSpacingStyle(fields_.Style(), fields_.FontId());
  if (!printerMode_) {
    radioPoints_->hide();
    radioMm_->hide();
  }
  if (newField_) fields_.SetSpacing(fontword::Spacing(driver_->DefaultSpacing(*menu_, fields_.FontId())));
  if (printerMode_) {
    LoadPrinterFonts(fields_.FontId());
  } else {
    FillTrueTypeFaces();
    int at = FindExact(faces_, rememberedFace_);
    faces_->setCurrentIndex(at >= 0 ? at : (faces_->count() ? 0 : -1));
    currentFace_ = Q(CTTfont::StripOffCodePageInfo(fields_.TrueTypeName()));
  }
  points_->clear();
  for (int p = 3; p <= 89; ++p) points_->addItem(QString::number(p));
  sample_->setText(Q(kSampleText));
  sizeInPoints_ = false;
  if (printerMode_ ? driver_->PointSized(fields_.FontId()) : fields_.SizeInPoints()) sizeInPoints_ = true;
  sizeInPointsBox_->setChecked(sizeInPoints_);
  RefreshSizeControls();
  if (printerMode_) {
    const bool can = driver_->Capabilities() & FontDriver::kInverseFonts;
    inverseBox_->setChecked(can && inverse_);
    inverseBox_->setVisible(can);
  } else {
    inverseBox_->setChecked(inverse_);
  }
  if (!fields_.TrueTypeName().empty()) SetTrueTypeStyleMenu();
  else driver_->AdjustStyleMenu(*menu_, fields_.FontId());
  underline69_ = fields_.Underline69();
  underline69Box_->setChecked(underline69_);
  autoSize_->setChecked(fitFlags_ & 0x04);
  heightMaxFont_->setChecked(fitFlags_ & 0x08);
  vAlign_->setCurrentIndex(std::min(fitFlags_ & 0x03, 2));
  const std::uint16_t style = fields_.Style();
  bold_ = HasAll(style, kStyleBoldBits) && style != kStyleBase;
  italic_ = HasAll(style, kStyleItalicBits) && style != kStyleBase;
  underline_ = HasAll(style, kStyleUnderlineBits) && style != kStyleBase;
  if (printerMode_) CacheFontAnswers(fields_.FontId());
  initialising_ = false;
  // the face handling runs once the flags are set: the steps of the start that apply it
  if (!printerMode_) {
    const int at = FindExact(faces_, currentFace_);
    if (at >= 0) faces_->setCurrentIndex(at);
  }
  OnSelchangeFontName();
  fit_->setEnabled(true);
  RefreshFitControls();
  RefreshAlignment();
  RefreshStrikethrough();
  RedrawButtons();
}

void CDlgXFont::AfterFill() {}

void CDlgXFont::RefreshStrikethrough() {
  strikeImpossible_ = !fields_.Field().StrikeThroughLineEnabled();
  if (strikeImpossible_ || printerMode_) {
    strike_->hide();
    strike_->setChecked(false);
  } else {
    strike_->show();
    if (fields_.Field().HasStrikeThroughLine()) strike_->setChecked(true);
  }
}

void CDlgXFont::FillTrueTypeFaces() {
  faces_->SetItemFont(true);
  faces_->clear();
  for (const std::u16string& name : TrueTypeFaces(label_)) faces_->addItem(Q(name));
  // a stored face the system does not know stays selectable, and so is kept on save
  if (!rememberedFace_.isEmpty() && FindExact(faces_, rememberedFace_) < 0) faces_->addItem(rememberedFace_);
}

void CDlgXFont::OnSelchangeFontName() {
  Depth depth(FaceSelectionDepth());
  if (!depth.Outermost()) return;
  if (printerMode_) fields_.SetTrueTypeName(u"");
  if (faces_->currentIndex() < 0 && faces_->count()) {
    const int at = printerMode_ ? -1 : FindExact(faces_, rememberedFace_);
    faces_->setCurrentIndex(at >= 0 ? at : 0);
  }
  currentFace_ = faces_->currentText();
  if (!printerMode_) rememberedFace_ = currentFace_;
  ApplyFontFace();
  UpdateSample(currentFace_);
  FillCharacterSets();
  RefreshSpacingDisplay();
}

void CDlgXFont::ChooseFace(const QString& text) {
  currentFace_ = text;
  ApplyFontFace();
  if (FindExact(faces_, text) >= 0) {
    if (!printerMode_) rememberedFace_ = text;
    FillCharacterSets();
    RefreshSpacingDisplay();
  }
}

void CDlgXFont::ApplyFontFace() {
  if (busy_ || initialising_) return;
  busy_ = true;
  struct Clear {
    bool& b;
    ~Clear() { b = false; }
  } clear{busy_};
  int at = FindExact(faces_, currentFace_);
  if (at < 0) {
    if (printerMode_) {
      Beep();
      ui::ShowRefusal(ui::Refusal{host_.QText(engtext::IDS_SPECIALFONT) + ": \"" + currentFace_ + "\"", faces_});
      return;
    }
    for (int i = 0; i < faces_->count() && at < 0; ++i)
      if (faces_->itemText(i).startsWith(currentFace_)) at = i;
  }
  if (printerMode_) {
    ui::ClearRefusals(this);
    sizeInPoints_ = false;
    RefreshAlignment();
    SetContentFont(QString(), 0);
    const int previous = fields_.FontId();
    const int font = faces_->itemData(at).toInt();
    faces_->setCurrentIndex(at);
    fields_.SetFontId(font);
    if (CacheFontAnswers(font)) {
      if (font == 0 || driver_->Scalable(font)) SetupScalablePrinterFont(font, previous);
      else SetupFixedPrinterFont(font);
      RefreshStyleMenu();
    }
    RefreshAlignment();
    RefreshSizeControls();
  } else {
    const QString face = at >= 0 ? faces_->itemText(at) : QString();
    faces_->setCurrentIndex(at >= 0 ? at : (faces_->count() ? 0 : -1));
    fields_.SetTrueTypeName(face.toStdU16String());
    SetContentFont(face, fields_.Style());
    if (!face.isEmpty()) {
      menu_->Check(kStyleProportionalItem, false);
      menu_->Check(kStyleFixedItem, false);
      inverseBox_->show();
      if (fields_.FontId()) {
        menu_->Check(fields_.FontId(), false);
        fields_.SetSpacing(fontword::Spacing(0));
      }
      fields_.SetFontId(0);
      SetTrueTypeStyleMenu();
      CField& f = fields_.Field();
      if (!fontword::IsDirect(fields_.Height())) fields_.SetHeight(std::uint16_t(f.newScalableHeight()));
      if (fields_.Width() == 0) fields_.SetWidth(kSizeMark);
      else if (!fontword::IsDirect(fields_.Width()))
        fields_.SetWidth(std::uint16_t(f.newScalableWidth(fields_.Height())));
    }
    RefreshAlignment();
    RefreshSizeControls();
    inverseBox_->show();
  }
  UpdateSample(at >= 0 ? faces_->itemText(at) : QString());
}

void CDlgXFont::OnUsePrinterFonts() {
  switchUsed_ = true;
  printerMode_ = usePrinterFonts_->isChecked();
  CField& f = fields_.Field();
  if (printerMode_) {
    sizeInPointsBox_->setChecked(false);
    sizeInPoints_ = false;
    fields_.SetSizeInPoints(false);
    autoSize_->setChecked(false);
    fields_.SetWidth(std::uint16_t(f.newScalableWidth(fields_.Height())));
  } else {
    sizeInPointsBox_->setChecked(true);
    sizeInPoints_ = true;
    fields_.SetSizeInPoints(true);
    fields_.SetWidth(kSizeMark);
  }
  SizeInPointsFollowUp();
  faces_->clear();
  height_->clear();
  width_->clear();
  if (printerMode_) {
    fields_.SetFontId(driver_->DefaultFont());
    LoadPrinterFonts(fields_.FontId());
    RefreshStyleMenu();
  } else {
    FillTrueTypeFaces();
    fields_.SetFontId(0);
    RefreshStyleMenu();
    sizeInPointsBox_->show();
    points_->show();
  }
  RefreshSizeControls();
  OnSelchangeFontName();
  RefreshAlignment();
  if (!printerMode_ || driver_->SpacingList(fields_.FontId()).empty()) RefreshFitControls();
  RefreshStrikethrough();
  FillCharacterSets();
}

void CDlgXFont::DataTypeChanged() { RefreshAlignment(); }

void CDlgXFont::RefreshAlignment() {
  bool usable = printerMode_ ? driver_->Aligns(fields_.FontId()) : true;
  bool offerFit = !printerMode_ && !IsMultiLine();
  if (fields_.DataType() != kDataFixed) {
    if (fields_.Fit()) usable = usable && autoSize_->isChecked();
  } else if (!IsMultiLine()) {
    fields_.SetAlignment(0);
    usable = false;
    offerFit = false;
  }
  fit_->setVisible(offerFit);
  alignGroup_->setEnabled(usable);
  alignGroup_->setVisible(usable);
  for (QToolButton* b : alignButtons_) {
    b->setEnabled(usable);
    b->setVisible(usable);
  }
  if (!usable) {
    noAutosize_->hide();
    noAutosize_->setChecked(false);
    fields_.SetAlignment(0);
  } else {
    RedrawButtons();
    noAutosize_->setChecked(fields_.NoAutoSize());
    if (fields_.Alignment() != 0) {
      fields_.SetNoAutoSize(false);
      noAutosize_->hide();
    } else {
      noAutosize_->setVisible(!IsMultiLine());
    }
  }
  RedrawButtons();
}

void CDlgXFont::RefreshFitControls() {
  bool fitting = false, automatic = false;
  if (IsMultiLine()) {
    fit_->hide();
  } else {
    if (!printerMode_ && fit_->isChecked()) {
      fitting = true;
      if (autoSize_->isChecked()) {
        automatic = true;
        if (!sizeInPointsBox_->isChecked()) {
          sizeInPointsBox_->setChecked(true);
          sizeInPoints_ = true;
          fields_.SetSizeInPoints(true);
          fields_.SetWidth(kSizeMark);
          SizeInPointsFollowUp();
        }
      }
    }
  }
  autoSize_->setVisible(fitting);
  for (QWidget* w : std::initializer_list<QWidget*>{heightMaxFont_, vAlignLabel_, vAlign_}) w->setVisible(automatic);
  if (!sizeInPoints_ || automatic) {
    heightLabel_->show();
    widthLabel_->show();
    width_->show();
  }
  if (fitting && sizeInPoints_ && automatic) {
    const int smallest = GetComboNumber(points_);
    if (maxFont_ == 0) maxFont_ = std::uint8_t(std::min(smallest + 1, 255));
    else if (maxFont_ < smallest) maxFont_ = std::uint8_t(std::min(smallest, 255));
    spacingLabel_->hide();
    spacing_->hide();
    height_->hide();
    points_->show();
    SelectComboString(points_, QString::number(smallest));
    heightLabel_->setText(host_.QText(engtext::IDS_MINIMUM));
    FillPointSizes(width_, smallest);
    SelectComboString(width_, QString::number(maxFont_));
    const bool fromHeight = heightMaxFont_->isChecked();
    width_->setVisible(!fromHeight);
    widthLabel_->setVisible(!fromHeight);
    if (!fromHeight) widthLabel_->setText(host_.QText(engtext::IDS_MAXIMUM));
  } else if (fitting) {
    widthLabel_->setText(host_.QText(engtext::IDS_WIDTH));
    heightLabel_->setText(host_.QText(engtext::IDS_HEIGHT));
  }
}

void CDlgXFont::OnChangeMaxFont() {
  if (autoSize_->isChecked()) maxFont_ = std::uint8_t(std::clamp(GetComboNumber(width_), 0, 255));
}

void CDlgXFont::OnFitText() {
  fields_.SetFit(fit_->isChecked());
  RefreshAlignment();
  RefreshFitControls();
  if (!autoSize_->isChecked()) {
    fields_.SetAlignment(0);
    RedrawButtons();
  }
}

void CDlgXFont::OnFieldHeightMaxFont() {
  fitFlags_ = std::uint8_t(heightMaxFont_->isChecked() ? (fitFlags_ | 0x08) : (fitFlags_ & ~0x08));
  RefreshFitControls();
}

void CDlgXFont::OnStyleButton(std::uint16_t bits) {
  if (bits == kStyleBoldBits) bold_ = !bold_;
  if (bits == kStyleItalicBits) italic_ = !italic_;
  if (bits == kStyleUnderlineBits) underline_ = !underline_;
  std::uint16_t style = kStyleBase;
  if (bold_) style |= kStyleBoldBits;
  if (italic_) style |= kStyleItalicBits;
  if (underline_) style |= kStyleUnderlineBits;
  fields_.SetStyle(style);
  const std::u16string name = fields_.TrueTypeName();
  SetContentFont(Q(name), style);
  UpdateSample(currentFace_);
  RedrawButtons();
}

void CDlgXFont::OnAlign(int alignment) {
  fields_.SetAlignment(alignment);
  RedrawButtons();
  if (alignment != 0) {
    fields_.SetNoAutoSize(false);
    noAutosize_->setChecked(false);
    noAutosize_->hide();
  } else {
    noAutosize_->setVisible(!IsMultiLine());
  }
}

void CDlgXFont::RedrawButtons() {
  boldButton_->setChecked(bold_);
  italicButton_->setChecked(italic_);
  underlineButton_->setChecked(underline_);
  for (int i = 0; i < 3; ++i) alignButtons_[i]->setChecked(fields_.Alignment() == i);
}

void CDlgXFont::OnSelchangeCharSet() {
  charset_ = charsets_->currentData().toInt();
  UpdateSample(currentFace_);
  SetContentFont(printerMode_ ? QString() : currentFace_, fields_.Style());
}

void CDlgXFont::FillCharacterSets() {
  if (!host_.State().setup.Data().AllowFontCharsets || printerMode_) return;
  charsetCollection_->clear();
  charsets_->clear();
  charsets_->addItem(host_.QText(engtext::IDS_DEFAULT), 0);
  const std::u16string face = faces_->currentText().toStdU16String();
  bool listed = true;
  for (const char16_t* name : kNoCharsetFaces)
    if (face.find(name) != std::u16string::npos) listed = false;
  std::vector<std::pair<QString, int>> sets;
  if (listed)
    for (const CharsetEntry& e : CharacterSetsOf(label_, face)) sets.emplace_back(Q(e.name), e.charset);
  std::sort(sets.begin(), sets.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [name, cs] : sets) {
    charsetCollection_->addItem(name, cs);
    charsets_->addItem(name, cs);
  }
  charsets_->setEnabled(!sets.empty());
  int at = -1;
  for (int i = 1; i < charsets_->count(); ++i)
    if (charsets_->itemData(i).toInt() == charset_) at = i;
  if (at < 0) {
    at = 0;
    charset_ = 0;
  }
  charsets_->setCurrentIndex(at);
}

void CDlgXFont::UpdateSample(const QString& given) {
  Depth depth(SampleDepth());
  if (!depth.Outermost()) return;
  const QString face = given.isEmpty() ? faces_->currentText() : given;
  if (face.isEmpty()) return;
  QFont font = sample_->font();
  if (!printerMode_) {
    QString family = face;
    const int cut = family.indexOf(QStringLiteral(" ["));
    if (cut >= 0) family = family.left(cut);
    font = QFont(family);
    font.setPixelSize(30);
    font.setBold(bold_);
    font.setItalic(italic_);
    font.setUnderline(underline_);
  } else {
    font = QFont();
  }
  sample_->setFont(font);
}

void CDlgXFont::SetContentFont(const QString& face, std::uint16_t style) {
  QWidget* content = ui::Control(typePage_, fontctl::kContent);
  if (!content) return;
  if (face.isEmpty()) {
    ContentFontRule(content, false);
    return;
  }
  QFont font(Q(CTTfont::StripOffCodePageInfo(face.toStdU16String())));
  font.setPixelSize(14);
  font.setBold(HasAll(style, kStyleBoldBits) && style != kStyleBase);
  font.setItalic(HasAll(style, kStyleItalicBits) && style != kStyleBase);
  font.setUnderline(HasAll(style, kStyleUnderlineBits) && style != kStyleBase);
  ContentFontRule(content, true, &font);
}

}  // namespace designer

#include "designer/fieldpages/content/RtfTextPage.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFontInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QImage>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTextBlock>
#include <QTextCursor>

#include <algorithm>
#include <array>

#include "designer/datadialogs/DialogHost.h"
#include "designer/datadialogs/LabelPrinter.h"
#include "designer/fieldpages/FieldEditSession.h"
#include "designer/fieldpages/content/ContentCommon.h"
#include "designer/fieldpages/font/FaceNames.h"
#include "designer/shell/RichEditControl.h"
#include "engine/core/graphics/RtfTextDocument.h"
#include "engine/core/language/EngineTextIds.h"
#include "engine/core/view/MappingMode.h"
#include "engine/fields/FldRtfText.h"
#include "engine/label/model/Label.h"
#include "platform/text/Rtf.h"
#include "ui/sheet/ControlIds.h"
#include "ui/widgets/ButtonBitmap.h"
#include "ui/widgets/DataTypeCombo.h"
#include "ui/widgets/EditFieldName.h"
#include "ui/widgets/FontCombo.h"
#include "ui/widgets/SwatchButton.h"

namespace designer {
namespace {

using ui::Named;

constexpr int kSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};
// Bold, italic and underline: the picture while the style is on, and while it is off.
constexpr const char* kStylePictures[3][2] = {{":/content/bold_on.png", ":/content/bold_off.png"},
                                              {":/content/italic_on.png", ":/content/italic_off.png"},
                                              {":/content/underline_on.png", ":/content/underline_off.png"}};
constexpr int kButtonWidth = 28;
constexpr int kPictureOffset = 21;  // percent of the width: a 16-pixel picture centred in 28

// The style buttons' on and off pictures, decoded once.
const QImage& StylePicture(std::size_t style, bool on) {
  static const std::array<std::array<QImage, 2>, 3> pictures = [] {
    std::array<std::array<QImage, 2>, 3> all;
    for (std::size_t i = 0; i < all.size(); ++i)
      for (std::size_t k = 0; k < 2; ++k) all[i][k] = QImage(QString::fromLatin1(kStylePictures[i][k]), "PNG");
    return all;
  }();
  return pictures[style][on ? 0 : 1];
}

constexpr qint64 kMaxImportBytes = 16 << 20;

// One style of a selection: whether a property holds for all of it, and a size or face
// only when the whole selection has one.
struct SelectionStyle {
  bool bold = true, italic = true, underline = true;
  std::optional<qreal> points;
  std::optional<QString> face;
  bool sizeMixed = false, faceMixed = false;
  void Take(const QTextCharFormat& f) {
    const QFont font = f.font();
    bold = bold && font.weight() >= QFont::Bold;
    italic = italic && font.italic();
    underline = underline && font.underline();
    const QStringList families = font.families();
    const QString family = families.isEmpty() ? font.family() : families.first();
    if (!points)
      points = font.pointSizeF();
    else if (*points != font.pointSizeF())
      sizeMixed = true;
    if (!face)
      face = family;
    else if (*face != family)
      faceMixed = true;
  }
};

SelectionStyle StyleOf(const QTextCursor& cursor) {
  SelectionStyle style;
  if (!cursor.hasSelection()) {
    style.Take(cursor.charFormat());
    return style;
  }
  const int start = cursor.selectionStart(), end = cursor.selectionEnd();
  QTextDocument* doc = cursor.document();
  for (QTextBlock block = doc->findBlock(start); block.isValid() && block.position() < end; block = block.next())
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      if (fragment.position() + fragment.length() <= start || fragment.position() >= end) continue;
      style.Take(fragment.charFormat());
    }
  return style;
}

}  // namespace

CPrpFldRtfTextPage::CPrpFldRtfTextPage(FieldEditSession& session, const DialogHost& host)
    : OvnPage(kDialogId, ui::ApplyWhen::Always), session_(session), host_(host) {
  auto* grid = new QGridLayout(this);
  int row = AddNameRows(grid, this, host_, &source_);

  auto* tools = new QHBoxLayout;
  // owner-drawn as pictures: the style buttons show their on or off picture (DisplayRefresh)
  auto button = [this, tools](int id, const char* caption, bool checkable, const char* picture) {
    auto* b = Named(new ui::CButtonBitmap(this), id);
    b->setAccessibleName(caption);
    b->setToolTip(caption);
    b->setCheckable(checkable);
    b->setFixedWidth(kButtonWidth);
    if (picture) b->SetPngImage(picture, kPictureOffset);
    tools->addWidget(b);
    return b;
  };
  bold_b_ = button(9801, "B", true, nullptr);
  italic_b_ = button(9802, "I", true, nullptr);
  underline_b_ = button(9803, "U", true, nullptr);
  for (std::size_t i = 0; i < 3; ++i) {
    ui::CButtonBitmap* b = i == 0 ? bold_b_ : i == 1 ? italic_b_ : underline_b_;
    b->SetPngPicture(StylePicture(i, false), kPictureOffset);
  }
  auto* left = button(9804, "L", false, ":/content/align_left.png");
  auto* centre = button(9805, "C", false, ":/content/align_centre.png");
  auto* right = button(9806, "R", false, ":/content/align_right.png");
  tools->addWidget(Named(new QLabel(host_.QText(engtext::IDS_FONT), this), 1202));
  faces_ = Named(new ui::CTTfontComboBox(this), 1203);
  faces_->setEditable(true);
  tools->addWidget(faces_, 1);
  faceUsed_ = new QLabel(this);
  faceUsed_->setObjectName("faceUsed");
  tools->addWidget(faceUsed_);
  size_ = Named(new QComboBox(this), 1163);
  size_->setEditable(true);
  for (int points : kSizes) size_->addItem(QString::number(points));
  tools->addWidget(size_);
  grid->addLayout(tools, row++, 0, 1, 4);

  grid->addWidget(Named(new QLabel(host_.QText(engtext::IDS_TXCONTENT), this), 1490), row++, 0, 1, 4);
  editor_ = Named(new CRichEditControl50W(this), 9800);
  grid->addWidget(editor_, row++, 0, 1, 4, Qt::AlignHCenter);
  problem_ = new QLabel(this);
  problem_->setObjectName("rtfProblem");
  problem_->setWordWrap(true);
  problem_->hide();
  grid->addWidget(problem_, row++, 0, 1, 4);

  const ColourGroup colours = AddColourGroup(this, host_);
  colourGroup_ = colours.group;
  textColour_ = colours.foreground;
  background_ = colours.background;
  grid->addWidget(colourGroup_, row, 0, 1, 2);
  auto* import = Named(new QPushButton(host_.QText(engtext::IDS_BTNIMPORTTEXTFILE), this), 1565);
  grid->addWidget(import, row++, 2, 1, 2);
  grid->setRowStretch(row, 1);

  connect(bold_b_, &QPushButton::clicked, this, [this] { Style(0); });
  connect(italic_b_, &QPushButton::clicked, this, [this] { Style(1); });
  connect(underline_b_, &QPushButton::clicked, this, [this] { Style(2); });
  connect(left, &QPushButton::clicked, this, [this] { Align(Qt::AlignLeft); });
  connect(centre, &QPushButton::clicked, this, [this] { Align(Qt::AlignHCenter); });
  connect(right, &QPushButton::clicked, this, [this] { Align(Qt::AlignRight); });
  connect(size_, &QComboBox::textActivated, this, [this](const QString& t) { SizeChosen(t); });
  connect(faces_, &QComboBox::textActivated, this, [this](const QString& t) { FaceChosen(t); });
  connect(editor_, &QTextEdit::cursorPositionChanged, this, [this] { SelectionChanged(); });
  connect(editor_, &QTextEdit::selectionChanged, this, [this] { SelectionChanged(); });
  connect(textColour_, &QPushButton::clicked, this, [this] { ChooseColour(false); });
  connect(background_, &QPushButton::clicked, this, [this] { ChooseColour(true); });
  connect(import, &QPushButton::clicked, this, [this] {
    const QString filter = host_.QText(engtext::IDS_RICHTEXTFILES);
    const QString all = host_.QText(engtext::IDS_ALLFILES);
    const QString path =
        Dialogs().chooseRtfFile
            ? Dialogs().chooseRtfFile(this)
            : QFileDialog::getOpenFileName(this, QString(), QString(), filter + " (*.rtf *.RTF);;" + all + " (*)");
    if (!path.isEmpty()) ImportRtf(path);
  });
}

CFldRtfText& CPrpFldRtfTextPage::Copy() const { return static_cast<CFldRtfText&>(session_.Copy()); }

int CPrpFldRtfTextPage::EditorWidth() const {
  CLabel& label = session_.Label();
  const RECT& box = Copy().Record().box;
  const int turn = Copy().Record().rotation & 3;
  POINT size{box.right - box.left, box.bottom - box.top};
  if (turn == 1 || turn == 3) std::swap(size.x, size.y);
  POINT pixels{};
  label.Mapping().ActualSizeToDevice(&pixels, &size);
  // without a label view the screen's own 96 pixels an inch
  if (pixels.x <= 0) pixels.x = static_cast<LONG>(std::lround(size.x * 96.0 / 254.0));
  const int scrollBar = editor_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, editor_);
  return int(pixels.x) + scrollBar + 2 * editor_->frameWidth();
}

void CPrpFldRtfTextPage::Fill() {
  CFldRtfText& copy = Copy();
  source_->AddDataType(host_.QText(engtext::IDS_FLDFIXED), 0);
  source_->SelectDataType(0);
  // the label's faces, each once; the start face is among them (a Windows name fontconfig resolves)
  for (const std::u16string& face : TrueTypeFaces(session_.Label())) faces_->addItem(QString::fromStdU16String(face));
  if (faces_->findText(kStartFace) < 0) faces_->addItem(kStartFace);
  editor_->setFixedWidth(EditorWidth());
  ColourModeRefresh();
  QTextCharFormat start;
  start.setFontFamilies({kStartFace});
  start.setFontPointSize(kStartPoints);
  if (colourMode_) start.setForeground(FromColorRef(currentColour_));
  editor_->document()->setDefaultFont(start.font());
  editor_->setCurrentCharFormat(start);
  const std::string stored = copy.Content();
  if (!stored.empty() && !editor_->SetRtf(stored))
    ShowProblem(host_.QText(engtext::IDS_MSG_STOREDTEXTNOTRICH)
                    .arg(QString::fromStdString(editor_->Problem())));
  else if (!editor_->Problem().empty())
    ShowProblem(
        host_.QText(engtext::IDS_MSG_STOREDTEXTPARTLEFTOUT).arg(QString::fromStdString(editor_->Problem())));
  SelectionChanged();
}

void CPrpFldRtfTextPage::ShowProblem(const QString& why) {
  problem_->setText(why);
  problem_->setVisible(!why.isEmpty());
}

void CPrpFldRtfTextPage::showEvent(QShowEvent* event) {
  OvnPage::showEvent(event);
  ColourModeRefresh();
}

void CPrpFldRtfTextPage::ColourModeRefresh() {
  CFldRtfText& copy = Copy();
  const std::vector<Rgb> palette = FieldPalette(session_, 1);
  colourMode_ = palette.size() > 1 || copy.GetPrePrinted();
  if (!colourMode_) {
    copy.Record().colorMarker = 0;
  } else {
    copy.Record().colorMarker = copy.CanFieldHaveColorValueAsRGB() ? CField::kRgbColorMarker : 0;
    if (session_.Label().IsDoubleSidedLabel())
      LabelPrinter(session_.Label()).PageSide(copy.IsFieldOnBackSide() ? 1 : 0);
    const QColor c = IndexColour(copy, copy.GetPrinterHeadNumber(), false);
    currentColour_ = unsigned(c.red()) | (unsigned(c.green()) << 8) | (unsigned(c.blue()) << 16);
    textColour_->SetFill(c);
    background_->SetFill(IndexColour(copy, copy.GetPrinterHeadNumberBK(), true));
  }
  for (QWidget* w : std::initializer_list<QWidget*>{colourGroup_, textColour_, background_}) w->setVisible(colourMode_);
}

void CPrpFldRtfTextPage::SelectionChanged() {
  const SelectionStyle style = StyleOf(editor_->textCursor());
  bold_ = style.bold;
  italic_ = style.italic;
  underline_ = style.underline;
  points_ = style.sizeMixed || !style.points ? 0 : int(std::lround(*style.points));
  face_ = style.faceMixed || !style.face ? QString() : *style.face;
  DisplayRefresh();
}

void CPrpFldRtfTextPage::DisplayRefresh() {
  const std::pair<ui::CButtonBitmap*, bool> styles[] = {{bold_b_, bold_}, {italic_b_, italic_}, {underline_b_, underline_}};
  for (std::size_t i = 0; i < std::size(styles); ++i) {
    auto [b, on] = styles[i];
    // the selection changes with every cursor move: a picture only when the style flips
    if (on != pictureOn_[i]) b->SetPngPicture(StylePicture(i, on), kPictureOffset);
    pictureOn_[i] = on;
    b->setChecked(on);
  }
  const int sizeIndex = points_ > 0 ? size_->findText(QString::number(points_)) : -1;
  size_->setCurrentIndex(sizeIndex);
  if (sizeIndex < 0) size_->setEditText(points_ > 0 ? QString::number(points_) : QString());
  const int faceIndex = face_.isEmpty() ? -1 : faces_->findText(face_);
  faces_->setCurrentIndex(faceIndex);
  if (faceIndex < 0) faces_->setEditText(face_);
  // the face the font configuration gives for the name (Arial: its metric twin)
  const QString used = face_.isEmpty() ? QString() : QFontInfo(QFont(face_)).family();
  faceUsed_->setText(used.isEmpty() || used == face_ ? QString() : "(" + used + ")");
}

void CPrpFldRtfTextPage::Style(int which) {
  QTextCharFormat f;
  if (which == 0) {
    bold_ = !bold_;
    f.setFontWeight(bold_ ? QFont::Bold : QFont::Normal);
  } else if (which == 1) {
    italic_ = !italic_;
    f.setFontItalic(italic_);
  } else {
    underline_ = !underline_;
    f.setFontUnderline(underline_);
  }
  editor_->mergeCurrentCharFormat(f);
  editor_->setFocus();
  DisplayRefresh();
}

void CPrpFldRtfTextPage::Align(Qt::Alignment alignment) {
  editor_->setAlignment(alignment | Qt::AlignAbsolute);
  editor_->setFocus();
}

void CPrpFldRtfTextPage::SizeChosen(const QString& text) {
  QString digits;
  for (QChar c : text.trimmed()) {
    if (!c.isDigit()) break;
    digits += c;
  }
  const int points = digits.toInt();
  if (points > 0) {
    QTextCharFormat f;
    f.setFontPointSize(points);
    editor_->mergeCurrentCharFormat(f);
    points_ = points;
  } else {
    SelectionChanged();
  }
  editor_->setFocus();
}

void CPrpFldRtfTextPage::FaceChosen(const QString& face) {
  if (face.isEmpty()) return;
  QTextCharFormat f;
  f.setFontFamilies({face});
  editor_->mergeCurrentCharFormat(f);
  face_ = face;
  editor_->setFocus();
  DisplayRefresh();
}

void CPrpFldRtfTextPage::ChooseColour(bool background) {
  CFldRtfText& copy = Copy();
  const int current = background ? copy.GetPrinterHeadNumberBK() : copy.GetPrinterHeadNumber();
  const int chosen = ChooseColourIndex(this, copy, current, background, host_);
  if (chosen < 0) return;
  if (background) {
    copy.SetPrinterHeadNumberBK(BYTE(chosen));
  } else {
    copy.SetPrinterHeadNumber(BYTE(chosen));
  }
  ColourModeRefresh();
  if (!background && colourMode_) {
    QTextCharFormat f;
    f.setForeground(FromColorRef(currentColour_));
    editor_->mergeCurrentCharFormat(f);
  }
}

bool CPrpFldRtfTextPage::ImportRtf(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    ShowProblem(host_.QText(engtext::IDS_MSG_FILENOTREAD).arg(path, file.errorString()));
    return false;
  }
  if (file.size() > kMaxImportBytes) {
    ShowProblem(host_.QText(engtext::IDS_MSG_FILETOOLARGE).arg(path).arg(kMaxImportBytes >> 20));
    return false;
  }
  const QByteArray bytes = file.readAll();
  CRichEditControl50W probe;
  if (!probe.SetRtf(std::string_view(bytes.constData(), std::size_t(bytes.size())))) {
    ShowProblem(
        host_.QText(engtext::IDS_MSG_FILENOTRICH).arg(path, QString::fromStdString(probe.Problem())));
    return false;
  }
  editor_->SetRtf(std::string_view(bytes.constData(), std::size_t(bytes.size())));
  ShowProblem(
      editor_->Problem().empty()
          ? QString()
          : host_.QText(engtext::IDS_MSG_FILEPARTLEFTOUT).arg(QString::fromStdString(editor_->Problem())));
  SelectionChanged();
  return true;
}

std::optional<ui::Refusal> CPrpFldRtfTextPage::Apply() {
  ColourModeRefresh();
  plat::rtf::Document document = rtfdoc::FromTextDocument(*editor_->document());
  // a printer of one colour prints the text in it: no colour is stored
  if (!colourMode_)
    for (plat::rtf::Paragraph& p : document.paragraphs)
      for (plat::rtf::Run& r : p.runs) r.format.hasColour = false;
  const std::string rtf = plat::rtf::Write(document);
  if (rtf.empty()) return ui::Refusal{host_.QText(engtext::IDS_MSG_TEXTNOTWRITTENRICH), editor_};
  Copy().SetContent(rtf);
  return std::nullopt;
}

}  // namespace designer

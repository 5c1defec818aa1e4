#include "logoeditor/BarLists.h"

#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QSignalBlocker>

#include "logoeditor/EditorTexts.h"
#include "logoeditor/Ini.h"

namespace logo {

namespace {
constexpr char kListColourSection[] = "LOGOEDITOR";
constexpr char kListBwSection[] = "BWLOGOEDITOR";
constexpr std::size_t kListReadSize = 50;

// The index kept under a key, -1 when there is none.
int StoredIndex(const EditorState& state, const char* section, const char* key) {
  CIni ini;
  ini.SetPathName(state.iniPath.c_str());
  char buf[kListReadSize];
  ini.GetString(section, key, buf, sizeof buf, "");
  if (buf[0] == 0) return -1;
  return LeadingNumber(buf);
}

void StoreIndex(const EditorState& state, const char* section, const char* key, int index) {
  CIni ini;
  ini.SetPathName(state.iniPath.c_str());
  ini.WriteString(section, key, std::to_string(index).c_str());
}

void Restore(QComboBox& box, int stored, int fallback) {
  const int index = stored >= 0 ? stored : fallback;
  // the stored index selects the entry only; the drawing settings stay as they are
  const QSignalBlocker quiet(box);
  box.setCurrentIndex(index >= 0 && index < box.count() ? index : 0);
}

// A style's picture, 128 x 10: a two-pixel line in the style's dashes.
QPixmap StylePicture(int style) {
  static const std::vector<std::vector<int>> dashes = {{}, {6, 3}, {1, 2}, {6, 2, 1, 2}, {6, 2, 1, 2, 1, 2}};
  QPixmap picture(128, 10);
  picture.fill(Qt::transparent);
  QPainter p(&picture);
  const std::vector<int>& d = dashes[std::size_t(style)];
  if (d.empty()) {
    p.fillRect(0, 4, 128, 2, Qt::black);
    return picture;
  }
  std::size_t i = 0;
  for (int x = 0; x < 128; ++i) {
    const int run = d[i % d.size()] * 2;
    if (i % 2 == 0) p.fillRect(x, 4, std::min(run, 128 - x), 2, Qt::black);
    x += run;
  }
  return picture;
}

constexpr const char* kStyleNames[] = {"IDS_STYLE_SOLID", "IDS_STYLE_DASH", "IDS_STYLE_DOT", "IDS_STYLE_DASHDOT",
                                       "IDS_STYLE_DASHDOTDOT"};
}  // namespace

int LeadingNumber(const std::string& text) {
  long n = 0;
  for (char c : text) {
    if (c < '0' || c > '9') break;
    n = n * 10 + (c - '0');
    if (n > 1000000) break;
  }
  return int(n);
}

StyleCombo::StyleCombo(EditorState& state, bool outline, QWidget* parent)
    : QComboBox(parent), state_(state), outline_(outline) {
  setObjectName(outline ? "OutlineStyle" : "LineStyle");
  setIconSize(QSize(128, 10));
  for (int s = 0; s < 5; ++s) addItem(QIcon(StylePicture(s)), outline ? QString() : EditorText(kStyleNames[s]));
  setMinimumWidth(outline ? 120 : 150);
  StyleList*& slot = outline ? state_.drawing.rectStyleList : state_.drawing.lineStyleList;
  const int style = outline ? state_.GetRectStyle() : state_.GetLineStyle();
  Restore(*this, style, 0);
  slot = this;
}

StyleCombo::~StyleCombo() {
  StyleList*& slot = outline_ ? state_.drawing.rectStyleList : state_.drawing.lineStyleList;
  if (slot == this) slot = nullptr;
}

ThicknessCombo::ThicknessCombo(EditorState& state, bool outline, QWidget* parent)
    : QComboBox(parent), state_(state), outline_(outline) {
  setObjectName(outline ? "OutlineThickness" : "LineThickness");
  for (int n = 1; n <= 5; ++n) addItem(EditorText("IDS_THICKNESS").arg(n));
  Restore(*this, StoredIndex(state_, Section(), Key()), 0);
  connect(this, &QComboBox::activated, this, [this] { OnSelChanged(); });
}

const char* ThicknessCombo::Section() const {
  // the outline's thickness is one for both modes
  return state_.blackWhite && !outline_ ? kListBwSection : kListColourSection;
}

void ThicknessCombo::OnSelChanged() {
  const int index = currentIndex();
  if (index < 0) return;
  state_.SetCurrentThickness(double(LeadingNumber(currentText().left(1).toStdString())));
  StoreIndex(state_, Section(), Key(), index);
}

TextSizeCombo::TextSizeCombo(EditorState& state, QWidget* parent) : QComboBox(parent), state_(state) {
  setObjectName("TextSize");
  for (int size : {6, 7, 8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72}) addItem(QString::number(size));
  Restore(*this, StoredIndex(state_, kListColourSection, "TextCharSize"), state_.drawing.textSizeIndex);
  state_.drawing.textSizeList = this;
  connect(this, &QComboBox::activated, this, [this] { OnSelChanged(); });
}

TextSizeCombo::~TextSizeCombo() {
  if (state_.drawing.textSizeList == this) state_.drawing.textSizeList = nullptr;
}

void TextSizeCombo::OnSelChanged() {
  state_.drawing.textSizeIndex = currentIndex();
  StoreIndex(state_, kListColourSection, "TextCharSize", currentIndex());
}

TextFontCombo::TextFontCombo(EditorState& state, QWidget* parent) : ui::CTTfontComboBox(parent), state_(state) {
  setObjectName("TextFont");
  SetItemFont(false);
  FillScalableFonts();
  Restore(*this, StoredIndex(state_, Section(), Key()), state_.drawing.textFontIndex);
  state_.drawing.textFontList = this;
  connect(this, &QComboBox::activated, this, [this] { OnSelChanged(); });
}

TextFontCombo::~TextFontCombo() {
  if (state_.drawing.textFontList == this) state_.drawing.textFontList = nullptr;
}

const char* TextFontCombo::Section() const { return state_.blackWhite ? kListBwSection : kListColourSection; }
const char* TextFontCombo::Key() const { return state_.blackWhite ? "TEXTFONT" : "TextFont"; }

void TextFontCombo::OnSelChanged() {
  state_.drawing.textFontIndex = currentIndex();
  StoreIndex(state_, Section(), Key(), currentIndex());
}

ZoomCombo::ZoomCombo(EditorState& state, QWidget* parent) : QComboBox(parent), state_(state) {
  setObjectName("ZoomList");
  setEditable(true);
  setInsertPolicy(QComboBox::NoInsert);
  setMinimumWidth(80);
  FillZoomList();
  connect(this, &QComboBox::activated, this, [this] { OnSelChanged(); });
  connect(lineEdit(), &QLineEdit::returnPressed, this, [this] { OnEnter(); });
}

void ZoomCombo::FillZoomList() {
  const QSignalBlocker quiet(this);
  for (const char* z : {"1000%", "900%", "800%", "700%", "600%", "500%", "400%", "300%", "200%", "100%", "75%",
                        "66%", "50%", "33%", "12%", "10%"})
    addItem(z);
  const int zoom = int(state_.drawing.zoomPercent);
  setEditText(QString::number(zoom == 0 ? 100 : zoom));
}

void ZoomCombo::OnSelChanged() {
  const QString text = itemText(currentIndex());
  const int n = LeadingNumber(text.toStdString());
  if (n == 0) return;
  state_.SetZoomPercent(n);
  setEditText(text);
}

void ZoomCombo::OnEnter() {
  int n = LeadingNumber(currentText().toStdString());
  if (n == 0) return;
  n = std::clamp(n, 10, 1000);
  int q = n / 100;
  if (n % 100 > 50) ++q;
  if (q == 0) q = 1;
  n = q * 100;
  setEditText(QString::number(n));
  state_.SetZoomPercent(n);
}

}  // namespace logo

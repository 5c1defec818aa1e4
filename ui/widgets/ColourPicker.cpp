/*
 * A tool button that builds a grid of colour cells at each click and paints its current colour on
 * its own face. Cells derives the list from the options, OpenPopup ties each cell button to an
 * index in that list, and Choose builds the list again to look the index up. The options must
 * therefore stay unchanged while the popup is open, or an index could mean another colour.
 */
#include "ui/widgets/ColourPicker.h"

#include <QFrame>
#include <QGridLayout>
#include <QPainter>
#include <QPixmap>
#include <QStyleOptionToolButton>

namespace ui {

namespace {
// Five rows of eight, dark to light.
constexpr unsigned kCells[] = {
    0x000000, 0x003399, 0x003333, 0x003300, 0x663300, 0x800000, 0x993333, 0x333333,
    0x000080, 0x0066FF, 0x008080, 0x008000, 0x808000, 0xFF0000, 0x996666, 0x808080,
    0x0000FF, 0x0099FF, 0x00CC99, 0x669933, 0xCCCC33, 0xFF6633, 0x800080, 0x999999,
    0xFF00FF, 0x00CCFF, 0x00FFFF, 0x00FF00, 0xFFFF00, 0xFFCC00, 0x663399, 0xC0C0C0,
    0xCC99FF, 0x99CCFF, 0x99FFFF, 0xCCFFCC, 0xFFFFCC, 0xFFCC99, 0xFF99CC, 0xFFFFFF,
};
// Red is the lowest byte: 0x003399 gives red 0x99, green 0x33 and blue 0. The top byte is dropped,
// so kNoColour would come out as black and has to be tested for beforehand.
QColor ToQColor(unsigned c) { return QColor(int(c & 0xFF), int(c >> 8 & 0xFF), int(c >> 16 & 0xFF)); }
}  // namespace

CColourPicker::CColourPicker(QWidget* parent) : QToolButton(parent) {
  setToolButtonStyle(Qt::ToolButtonTextOnly);
  setMinimumSize(24, 22);
  connect(this, &QToolButton::clicked, this, [this] { OpenPopup(); });
}

// The popup is also a child widget; deleting it here takes it off the child list, so QWidget does
// not delete it again.
CColourPicker::~CColourPicker() { delete popup_; }

void CColourPicker::SetColour(unsigned colour) {
  colour_ = colour;
  update();
}

void CColourPicker::ShowNoColourCell(bool on, const QString& label) {
  noColourCell_ = on;
  noColourLabel_ = label;
}

// The order fixes the indexes Choose receives: with both options on, 0 is no colour, 1 black and 2
// white.
std::vector<CColourPicker::Cell> CColourPicker::Cells() const {
  std::vector<Cell> cells;
  if (noColourCell_) cells.push_back({kNoColour, noColourLabel_});
  if (blackWhite_) {
    cells.push_back({0x000000, {}});
    cells.push_back({0xFFFFFF, {}});
    return cells;
  }
  for (unsigned c : kCells) cells.push_back({c, {}});
  return cells;
}

void CColourPicker::OpenPopup() {
  // The old popup is deleted only now, not in Choose, which runs inside the clicked signal of one
  // of its buttons. Building afresh also picks up changed options.
  delete popup_;
  popup_ = new QFrame(this, Qt::Popup);
  popup_->setObjectName("ColourPopup");
  popup_->setFrameShape(QFrame::StyledPanel);
  // popup_ is a plain pointer, so closing the popup must not delete the frame behind it.
  popup_->setAttribute(Qt::WA_DeleteOnClose, false);
  auto* grid = new QGridLayout(popup_);
  grid->setSpacing(2);
  grid->setContentsMargins(3, 3, 3, 3);
  const std::vector<Cell> cells = Cells();
  int at = 0;
  for (int i = 0; i < int(cells.size()); ++i) {
    auto* b = new QToolButton(popup_);
    b->setObjectName("ColourCell");
    b->setAutoRaise(true);
    if (!cells[std::size_t(i)].label.isEmpty() || cells[std::size_t(i)].colour == kNoColour) {
      b->setText(cells[std::size_t(i)].label);
      b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
      grid->addWidget(b, 0, 0, 1, 8);
      // The no-colour cell takes the whole of row 0, so the grid position runs apart from the cell
      // index: cell 1 then sits at position 8, row 1, column 0.
      at = 8;
    } else {
      QPixmap swatch(14, 14);
      swatch.fill(ToQColor(cells[std::size_t(i)].colour));
      b->setIcon(swatch);
      b->setIconSize(swatch.size());
      grid->addWidget(b, at / 8, at % 8);
      ++at;
    }
    connect(b, &QToolButton::clicked, this, [this, i] { Choose(i); });
  }
  popup_->adjustSize();
  popup_->move(mapToGlobal(QPoint(0, height())));
  popup_->show();
}

// onChosen comes last, when Colour() already returns the new colour and the popup is hidden.
void CColourPicker::Choose(int cell) {
  const std::vector<Cell> cells = Cells();
  if (cell < 0 || cell >= int(cells.size())) return;
  SetColour(cells[std::size_t(cell)].colour);
  if (popup_) popup_->hide();
  if (onChosen) onChosen(colour_);
}

void CColourPicker::paintEvent(QPaintEvent*) {
  QPainter p(this);
  QStyleOptionToolButton opt;
  initStyleOption(&opt);
  const QString caption = opt.text;
  // Without its text the style draws only the button itself; the caption is placed further down to
  // leave room for the bar.
  opt.text.clear();
  style()->drawComplexControl(QStyle::CC_ToolButton, &opt, &p, this);
  const bool none = (colour_ >> 24) == 0xFF;
  const QColor c = isEnabled() ? (none ? palette().color(QPalette::ButtonText) : ToQColor(colour_))
                               : palette().color(QPalette::Disabled, QPalette::ButtonText);
  const QRect face = rect().adjusted(4, 3, -4, -3);
  if (captionInColour_) {
    QFont bold = font();
    bold.setBold(true);
    p.setFont(bold);
    p.setPen(c);
    p.drawText(face, Qt::AlignCenter, caption);
    return;
  }
  // a bar of the colour, or its outline only for no colour
  const QRect bar(face.left(), face.bottom() - 4, face.width(), 5);
  if (!caption.isEmpty()) {
    p.setPen(palette().color(QPalette::ButtonText));
    p.drawText(face.adjusted(0, 0, 0, -5), Qt::AlignCenter, caption);
  }
  if (none) {
    p.setPen(palette().color(QPalette::Mid));
    p.drawRect(bar.adjusted(0, 0, -1, -1));
  } else {
    // With no caption the colour fills the whole face; otherwise only the bottom 5 pixels, which
    // the caption's rectangle leaves free.
    p.fillRect(caption.isEmpty() ? face : bar, c);
  }
}

}  // namespace ui

/*
 * Shows prompt and input rows as a window over the records in display order and collects the typed
 * values by caller index. The constructor copies the values in, Layout sizes the dialog and
 * creates the widgets once, and Fill loads the rows from first_ on. Scrolling passes through
 * ShowFrom, which stores the rows with ReadBack before first_ moves, so text typed in rows out of
 * view survives in values_. Key presses reach RowKey through eventFilter, which moves the focus,
 * scrolls and tells the callback which record is left and which is entered.
 */
#include "modules/designer/printprompt/PromptDialog.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>

#include "platform/WinMath.h"

namespace printprompt {
namespace {

// The dialog template's geometry in dialog units.
constexpr int kFieldX = 187, kFieldY = 7, kFieldH = 14, kPitch = 18;
constexpr int kPromptX = 7, kPromptY = 9, kPromptH = 8, kPromptW = 171;
constexpr int kBottomPart = 31, kScrollW = 10;
constexpr int kButtonW = 50, kButtonH = 14, kButtonGap = 16, kButtonFromBottom = 21;
constexpr int kBorder = 1, kDlgFrame = 3;
constexpr int kMaxInputChars = 80, kPlainLimit = 200, kMaxValue = kValueChars - 1;

// Stops at the first NUL or after size characters, so a record array filled to its last element is
// not read past its end.
std::u16string Bounded(const char16_t* text, int size) {
  return std::u16string(text, std::find(text, text + size, u'\0') - text);
}

QString Q(const std::u16string& s) { return QString::fromUtf16(s.data(), qsizetype(s.size())); }
std::u16string U(const QString& s) { return std::u16string(reinterpret_cast<const char16_t*>(s.utf16()), std::size_t(s.size())); }

}  // namespace

// Session and request are kept by reference and must outlive the dialog. The buttons are created
// before Layout, which places them and may disable OK.
PromptDialog::PromptDialog(QWidget* parent, const PromptSession& session, const PromptRequest& request)
    : QDialog(parent), session_(session), request_(request), count_(int(request.order.size())) {
  values_.resize(std::size_t(count_));
  // Stored by caller index, not by display row; RecordIndex translates between the two wherever
  // rows are read or filled.
  for (int i = 0; i < count_; ++i) values_[std::size_t(i)] = Bounded(request.records[i].value, kValueChars);
  setObjectName("printprompt");
  setWindowTitle(Q(request.caption));
  ok_ = new QPushButton(Q(request.okText), this);
  ok_->setObjectName("ok");
  ok_->setDefault(true);
  cancel_ = new QPushButton(Q(request.cancelText), this);
  cancel_->setObjectName("cancel");
  // The visible rows have not been stored since the last scroll, so they are read back before the
  // dialog closes.
  connect(ok_, &QPushButton::clicked, this, [this] {
    ReadBack();
    accept();
  });
  connect(cancel_, &QPushButton::clicked, this, [this] { reject(); });
  // Tab on a button can lead back into the rows, and the filter announces the record that is
  // entered that way.
  ok_->installEventFilter(this);
  cancel_->installEventFilter(this);
  Layout();
  Fill(false);
  if (!rows_.empty()) Announce(0, nullptr);
  raise();
  activateWindow();
  if (!rows_.empty()) Input(0)->setFocus();
}

// Converts the template from dialog units, where 4 horizontal units are one average character
// width and 8 vertical units one font height. With a font 16 pixels high, kFieldY becomes 14
// pixels and the row pitch 50 - 14 = 36.
void PromptDialog::Layout() {
  const QFontMetrics fm(font());
  const int baseX = std::max(1, fm.averageCharWidth()), baseY = std::max(1, fm.height());
  auto dx = [&](int du) { return plat::MulDiv(du, baseX, 4); };
  auto dy = [&](int du) { return plat::MulDiv(du, baseY, 8); };
  const int pitch = dy(kFieldY + kPitch) - dy(kFieldY), fieldH = dy(kFieldH), bottom = dy(kBottomPart);
  const int promptX = dx(kPromptX), gap = dx(kFieldX) - dx(kPromptX + kPromptW);
  const int buttonW = dx(kButtonW), buttonGap = dx(kButtonGap);

  int promptW = 0, inputW = 0;
  for (int i = 0; i < count_; ++i) {
    const VariableRecordEx& r = request_.records[i];
    std::u16string prompt = Bounded(r.prompt, kPromptChars);
    if (prompt.empty()) prompt = U(QString::number(i + 1));
    promptW = std::max(promptW, fm.horizontalAdvance(Q(prompt)));
    // Input width in characters comes from maxLength, else from the mask length, else it is 80;
    // longer limits are cut to 80 for the width and the text then scrolls in its field.
    int n = r.maxLength > 0 ? r.maxLength : int(Bounded(r.mask, kMaskChars).size());
    if (n == 0) n = kMaxInputChars;
    n = std::min(n, kMaxInputChars);
    inputW = std::max(inputW, fm.horizontalAdvance(QString(n, QChar(u'0'))));
  }
  promptW += 2 * kBorder;
  // A tenth is added as slack: 100 pixels of text give 100 + 10 + 2 = 112.
  inputW += plat::MulDiv(inputW, 10, 100) + 2 * kBorder;
  // Both columns share what is missing for the two buttons side by side; a shortfall of 40 pixels
  // adds 20 to each.
  if (gap + inputW + promptW < 2 * buttonW + buttonGap) {
    const int half = (2 * buttonW + buttonGap - (gap + inputW + promptW)) / 2;
    inputW += half;
    promptW += half;
  }

  const QScreen* screen = QGuiApplication::primaryScreen();
  const QRect virt = screen ? screen->virtualGeometry() : QRect(0, 0, 800, 600);
  const int caption = style()->pixelMetric(QStyle::PM_TitleBarHeight);
  // With 600 pixels of height, a caption of 24, a bottom part of 62 and a pitch of 36, (600 - 6 -
  // 24 - 62) / 36 gives 14 rows. At least one row is kept on a very low screen.
  const int fit = std::max(1, (virt.height() - 2 * kDlgFrame - caption - bottom) / pitch);
  // Zero, a negative number or more rows than fit all mean as many as fit.
  int maxRows = request_.maxRows <= 0 || request_.maxRows > fit ? fit : request_.maxRows;
  const bool scrolling = maxRows < count_;
  const int visible = scrolling ? maxRows : count_;
  const int scrollW = scrolling ? std::max(dx(kScrollW), style()->pixelMetric(QStyle::PM_ScrollBarExtent)) : 0;

  // The second scrollW pays for the half-width gap left of the scroll bar and the same amount to
  // its right.
  const int width = std::max(400, inputW + 2 * promptX + promptW + gap + 2 * scrollW);
  const int height = 2 * kDlgFrame + pitch * visible + bottom;
  setFixedSize(width, height);

  const int fieldX = promptX + promptW + gap, top = dy(kFieldY);
  for (int i = 0; i < visible; ++i) {
    // Each row owns a plain edit and, if available, a masked control at the same place; Fill shows
    // one of them for the record in view.
    Row row{new QLabel(this), new QLineEdit(this), fieldctl::CreateLabField(this)};
    row.prompt->setObjectName(QString("prompt%1").arg(i));
    row.prompt->setGeometry(promptX, top + dy(kPromptY - kFieldY) + i * pitch, promptW, dy(kPromptH) + 4);
    row.edit->setObjectName(QString("edit%1").arg(i));
    row.edit->setGeometry(fieldX, top + i * pitch, inputW, fieldH);
    row.edit->hide();
    row.edit->installEventFilter(this);
    if (row.mask) {
      row.mask->setObjectName(QString("mask%1").arg(i));
      row.mask->setGeometry(fieldX, top + i * pitch, inputW, fieldH);
      row.mask->hide();
      row.mask->installEventFilter(this);
    }
    rows_.push_back(row);
  }
  if (scrolling) {
    scroll_ = new QScrollBar(Qt::Vertical, this);
    scroll_->setObjectName("scroll");
    scroll_->setGeometry(fieldX + inputW + scrollW / 2, top, scrollW, (visible - 1) * pitch + fieldH);
    // Positions are the index of the first record shown, so 10 records in 6 rows scroll from 0 to
    // 4.
    scroll_->setRange(0, count_ - visible);
    scroll_->setSingleStep(1);
    scroll_->setPageStep(1);
    // Dragging the thumb only shows the rows there; the position is taken on release, so
    // OK waits until the last variable was really scrolled to.
    scroll_->setTracking(false);
    connect(scroll_, &QScrollBar::sliderMoved, this, [this](int v) { ShowFrom(v); });
    connect(scroll_, &QScrollBar::valueChanged, this, [this](int v) { ScrollTo(v); });
    ok_->setEnabled(false);  // the operator sees every variable before confirming
  }
  const int buttonsX = (width - (2 * buttonW + buttonGap)) / 2, buttonY = height - dy(kButtonFromBottom);
  ok_->setGeometry(buttonsX, buttonY, buttonW, dy(kButtonH));
  cancel_->setGeometry(buttonsX + buttonW + buttonGap, buttonY, buttonW, dy(kButtonH));

  QRect frame(QPoint(0, 0), QSize(width, height + caption));
  frame.moveCenter(virt.center());
  // A stored corner is taken only if the dialog placed there would overlap the virtual desktop;
  // otherwise it stays centred.
  if (const Position* p = request_.position) {
    const QRect stored(QPoint(p->x, p->y), frame.size());
    if (stored.intersects(virt)) frame = stored;
  }
  move(frame.topLeft());
}

// isHidden() reflects the explicit hide() and show() calls of Fill, so this also works in the
// constructor, where isVisible() would still be false for both widgets.
QWidget* PromptDialog::Input(int row) const {
  const Row& r = rows_[std::size_t(row)];
  if (r.mask && !r.mask->isHidden()) return r.mask;
  return r.edit;
}

std::u16string PromptDialog::RowText(int row) const {
  const Row& r = rows_[std::size_t(row)];
  std::u16string text = r.mask && !r.mask->isHidden() ? r.mask->text() : U(r.edit->text());
  if (text.size() > std::size_t(kMaxValue)) text.resize(std::size_t(kMaxValue));
  return text;
}

// Loads the records from first_ on into the rows, overwriting what they hold; callers that scroll
// must run ReadBack first.
void PromptDialog::Fill(bool focusLast) {
  QWidget* previous = nullptr;
  for (int i = 0; i < int(rows_.size()); ++i) {
    Row& row = rows_[std::size_t(i)];
    const int index = RecordIndex(first_ + i);
    const VariableRecordEx& r = request_.records[index];
    row.prompt->setText(Q(Bounded(r.prompt, kPromptChars)));
    const std::u16string mask = Bounded(r.mask, kMaskChars);
    const std::u16string& value = values_[std::size_t(index)];
    QWidget* input;
    if (!mask.empty() && row.mask) {
      row.edit->hide();
      row.mask->setMask(mask, session_.formatChars);
      row.mask->setText(value);
      row.mask->show();
      input = row.mask;
    } else {
      if (row.mask) row.mask->hide();
      // The limit is set before the text, because the limit left by the record shown here earlier
      // could cut a longer value.
      row.edit->setMaxLength(r.maxLength > 0 ? std::min(int(r.maxLength), kMaxValue) : kPlainLimit);
      row.edit->setText(Q(value));
      row.edit->show();
      input = row.edit;
    }
    // The chain is rebuilt on each fill, since a row may have changed between plain edit and
    // masked control.
    if (previous) setTabOrder(previous, input);
    previous = input;
  }
  if (previous) {
    setTabOrder(previous, ok_);
    setTabOrder(ok_, cancel_);
  }
  if (focusLast && !rows_.empty()) {
    QWidget* last = Input(int(rows_.size()) - 1);
    last->setFocus();
    if (auto* edit = qobject_cast<QLineEdit*>(last)) edit->selectAll();
  }
}

// Depends on first_ still naming the record in the top row, so it has to run before first_
// changes.
void PromptDialog::ReadBack() {
  for (int i = 0; i < int(rows_.size()); ++i) values_[std::size_t(RecordIndex(first_ + i))] = RowText(i);
}

void PromptDialog::ShowFrom(int first) {
  if (first == first_ || first < 0 || first > count_ - int(rows_.size())) return;
  ReadBack();
  first_ = first;
  // Asked before Fill, while Input still names the widget that showed the old record; Fill may
  // hide it and then focus the new one.
  const bool focusLast = QApplication::focusWidget() == Input(int(rows_.size()) - 1);
  Fill(focusLast);
}

void PromptDialog::ScrollTo(int first) {
  ShowFrom(first);
  // After a drag ShowFrom may return early because the rows are already there, hence the test on
  // first_ and not on a change. Once enabled, OK stays enabled when the user scrolls back.
  if (scroll_ && first_ == first && first == scroll_->maximum()) ok_->setEnabled(true);
}

void PromptDialog::Announce(int displayRow, const std::u16string* text) {
  // Positions outside the records are dropped here, so RowKey can pass the neighbours of the first
  // and last record unchecked.
  if (!session_.callback || displayRow < 0 || displayRow >= count_) return;
  session_.callback(session_.userValue, RecordIndex(displayRow), text ? text->c_str() : nullptr);
}

// Tab, Shift+Tab and Enter on a row: true when the key was used here.
bool PromptDialog::RowKey(int row, int key, bool shift) {
  const int last = int(rows_.size()) - 1;
  const std::u16string text = RowText(row);
  // Record and text are taken before any scrolling, which changes first_ and the contents of the
  // row.
  const int record = first_ + row;
  if (key == Qt::Key_Backtab || (key == Qt::Key_Tab && shift)) {
    Announce(record, &text);
    Announce(record - 1, nullptr);
    if (row == 0 && scroll_ && first_ > 0) {
      // setValue runs ScrollTo through valueChanged, so on return row 0 already holds the previous
      // record and just needs the focus.
      scroll_->setValue(first_ - 1);
      Input(0)->setFocus();
      return true;
    }
    // False leaves the key to Qt, whose tab order then moves the focus.
    return false;
  }
  Announce(record, &text);
  Announce(record + 1, nullptr);
  if (row == last) {
    // With 10 records in 6 rows at position 0, Enter in row 5 announces record 5 with its text,
    // then record 6, and scrolls to 1; the focus stays in row 5, now showing record 6.
    if (scroll_ && first_ < scroll_->maximum()) {
      scroll_->setValue(first_ + 1);
      Input(last)->setFocus();
      return true;
    }
    if (key != Qt::Key_Tab) {
      if (ok_->isEnabled()) ok_->click();
      return true;
    }
    return false;
  }
  // Enter is used up here to go down one row; passed on, it would reach the dialog's default
  // button.
  if (key != Qt::Key_Tab) {
    Input(row + 1)->setFocus();
    return true;
  }
  return false;
}

bool PromptDialog::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
  const auto* key = static_cast<QKeyEvent*>(event);
  const int k = key->key();
  const bool shift = key->modifiers() & Qt::ShiftModifier;
  const bool enter = k == Qt::Key_Return || k == Qt::Key_Enter;
  if (k != Qt::Key_Tab && k != Qt::Key_Backtab && !enter) return QDialog::eventFilter(watched, event);
  if (watched == ok_ || watched == cancel_) {
    auto* button = static_cast<QPushButton*>(watched);
    if (enter) {
      button->click();
      return true;
    }
    const bool back = k == Qt::Key_Backtab || shift;
    if (!back && button == cancel_) Announce(first_, nullptr);
    // Going back from Cancel skips a disabled OK and lands in the last row, so that case is
    // announced too.
    if (back && (button == ok_ || !ok_->isEnabled())) Announce(first_ + int(rows_.size()) - 1, nullptr);
    return false;
  }
  for (int i = 0; i < int(rows_.size()); ++i)
    if (watched == rows_[std::size_t(i)].edit || watched == rows_[std::size_t(i)].mask) return RowKey(i, k, shift);
  return QDialog::eventFilter(watched, event);
}

// Both accept() and reject() end here, so the corner is stored after Cancel as well.
void PromptDialog::done(int result) {
  if (Position* p = request_.position) {
    p->x = pos().x();
    p->y = pos().y();
  }
  QDialog::done(result);
}

}  // namespace printprompt

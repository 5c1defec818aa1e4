#include "designer/labeldialogs/LabelSizePage.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include "designer/datadialogs/DialogHost.h"
#include "designer/datadialogs/LabelPrinter.h"
#include "designer/datadialogs/Lengths.h"
#include "designer/labeldialogs/FormatSteppers.h"
#include "designer/labeldialogs/LabelFormatRules.h"
#include "designer/labeldialogs/LabelFormatSession.h"
#include "designer/shell/DesignerStartup.h"
#include "engine/core/language/EngineTextIds.h"
#include "engine/label/model/Label.h"
#include "modules/designer/sizeview/SizeView.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/QtBridge.h"
#include "platform/module/Module.h"
#include "PrinterDrivers/framework/codes/Capabilities.h"
#include "ui/sheet/ControlIds.h"
#include "ui/widgets/LengthStepper.h"
#include "ui/QtText.h"

namespace designer {
namespace {

using ui::Named;
namespace lf = labelformat;

constexpr int kWidth = 951, kHeight = 952, kColumns = 953, kRows = 962, kHorPitch = 954, kVerPitch = 955,
              kLeft = 956, kTop = 957, kDetails = 1057, kMaxWidth = 1064, kColour = 1116, kFrame = 1065;
constexpr int kWidthCaption = 1052, kHeightCaption = 1053, kVerPitchCaption = 987, kHorPitchCaption = 986;
constexpr int kFirstUnit = 5000;
constexpr COLORREF kGreen = 0x008000, kBlue = 0xFF0000;  // COLORREF order: blue in the high byte

using ui::Q;
QColor FromRef(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

QLabel* Marker(const char* letter, COLORREF colour, QWidget* parent) {
  auto* marker = new QLabel(letter, parent);
  marker->setStyleSheet(QStringLiteral("color: %1; font-weight: bold;").arg(FromRef(colour).name()));
  return marker;
}

std::optional<int> Count(const QLineEdit* edit) {
  bool ok = false;
  const QString text = edit->text().trimmed();
  if (text.isEmpty()) return 0;
  const int n = text.toInt(&ok);
  if (!ok || n < 0) return std::nullopt;
  return n;
}

}  // namespace

class CPrpFormatLabelSizePage::Drawing : public QWidget {
 public:
  explicit Drawing(CPrpFormatLabelSizePage& page) : QWidget(&page), page_(page) { setMinimumSize(220, 220); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.drawImage(0, 0, page_.Diagram(size()));
  }

 private:
  CPrpFormatLabelSizePage& page_;
};

CPrpFormatLabelSizePage::CPrpFormatLabelSizePage(LabelFormatSession& session, const DialogHost& host)
    : FormatPage(kDialogId, session, host) {
  auto* grid = new QGridLayout(this);
  width_ = Named(new QLineEdit(this), kWidth);
  height_ = Named(new QLineEdit(this), kHeight);
  columns_ = Named(new QLineEdit(this), kColumns);
  rows_ = Named(new QLineEdit(this), kRows);
  for (QLineEdit* count : {columns_, rows_})
    count->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]{0,3}"), count));
  horPitch_ = Named(new TenUnitStepper(this), kHorPitch);
  verPitch_ = Named(new TenUnitStepper(this), kVerPitch);
  left_ = Named(new ui::LengthStepper(this), kLeft);
  top_ = Named(new ui::LengthStepper(this), kTop);
  // a typed origin may be negative; the arrows never take it below 0
  for (ui::LengthStepper* s : {horPitch_, verPitch_, left_, top_}) s->SetFloor(0);
  widthCaption_ = Named(new QLabel(host_.QText(engtext::IDS_DLG_LABELWIDTH), this), kWidthCaption);
  heightCaption_ = Named(new QLabel(host_.QText(engtext::IDS_DLG_LABELHEIGHT), this), kHeightCaption);
  for (int i = 0; i < 6; ++i) units_[i] = Named(new QLabel(host_.QText(engtext::IDS_MM), this), kFirstUnit + i);
  struct Row {
    QLabel* caption;
    QLabel* marker;
    QWidget* edit;
    QLabel* unit;
  } rows[] = {
      {widthCaption_, Marker("A", kGreen, this), width_, units_[0]},
      {heightCaption_, Marker("B", kGreen, this), height_, units_[1]},
      {new QLabel(host_.QText(engtext::IDS_TXLNBCOL), this), nullptr, columns_, nullptr},
      {new QLabel(host_.QText(engtext::IDS_DLG_NOOFROWS), this), nullptr, rows_, nullptr},
      {Named(new QLabel(host_.QText(engtext::IDS_DLG_HORIZONTALPITCH), this), kHorPitchCaption),
       Marker("D", kBlue, this), horPitch_, units_[2]},
      {Named(new QLabel(host_.QText(engtext::IDS_DLG_VERTICALPITCH), this), kVerPitchCaption), Marker("E", kBlue, this),
       verPitch_, units_[3]},
      {new QLabel(host_.QText(engtext::IDS_LABEL_SIZE_LABEL_LEFT_ORIGIN), this), nullptr, left_, units_[4]},
      {new QLabel(host_.QText(engtext::IDS_LABEL_SIZE_LABEL_TOP_ORIGIN), this), nullptr, top_, units_[5]},
  };
  int row = 0;
  for (const Row& r : rows) {
    if (r.marker) grid->addWidget(r.marker, row, 0);
    grid->addWidget(r.caption, row, 1);
    grid->addWidget(r.edit, row, 2);
    if (r.unit) grid->addWidget(r.unit, row, 3);
    ++row;
  }
  details_ = Named(new QCheckBox(host_.QText(engtext::IDS_LABEL_SIZE_SHOW_DETAILS), this), kDetails);
  maxWidth_ = Named(new QPushButton(host_.QText(engtext::IDS_DLG_USEMAXWIDTH), this), kMaxWidth);
  colour_ = Named(new QPushButton(host_.QText(engtext::IDS_DLG_LABELCOLOR), this), kColour);
  grid->addWidget(details_, row, 1);
  grid->addWidget(maxWidth_, row, 2);
  grid->addWidget(colour_, ++row, 2);
  drawing_ = Named(new Drawing(*this), kFrame);
  grid->addWidget(drawing_, 0, 4, row + 1, 1);
  grid->setColumnStretch(4, 1);

  connect(width_, &QLineEdit::textChanged, this, [this] {
    OnLengthEdited(width_, false, [this](int v) { OnWidth(v); });
  });
  connect(height_, &QLineEdit::textChanged, this, [this] {
    OnLengthEdited(height_, false, [this](int v) { session_.Record().height = static_cast<std::uint16_t>(v); });
  });
  connect(horPitch_->lineEdit(), &QLineEdit::textChanged, this, [this] {
    OnLengthEdited(horPitch_->lineEdit(), false,
                   [this](int v) { session_.Record().horPitch = static_cast<std::uint16_t>(v); });
  });
  connect(verPitch_->lineEdit(), &QLineEdit::textChanged, this, [this] {
    OnLengthEdited(verPitch_->lineEdit(), false,
                   [this](int v) { session_.Record().verPitch = static_cast<std::uint16_t>(v); });
  });
  for (auto [edit, member] : {std::pair{left_, &tagLABEL_NEW::leftMargin}, std::pair{top_, &tagLABEL_NEW::topMargin}}) {
    connect(edit->lineEdit(), &QLineEdit::textChanged, this, [this, edit, member] {
      if (session_.printerPageUpdating) return;
      OnLengthEdited(edit->lineEdit(), true, [this, member](int v) {
        session_.Record().*member = static_cast<std::int16_t>(v);
        ShowPitches();
      });
    });
  }
  connect(columns_, &QLineEdit::textChanged, this, [this] { OnCountEdited(columns_, true); });
  connect(rows_, &QLineEdit::textChanged, this, [this] { OnCountEdited(rows_, false); });
  connect(details_, &QCheckBox::toggled, this, [this] { Repaint(); });
  connect(maxWidth_, &QPushButton::clicked, this, [this] { UseMaxWidth(); });
  connect(colour_, &QPushButton::clicked, this, [this] {
    const QColor current = FromRef(paperColour_ & 0xFFFFFF);
    const std::optional<QColor> chosen =
        chooseColour ? chooseColour(current) : [&]() -> std::optional<QColor> {
          const QColor c = QColorDialog::getColor(current, this);
          return c.isValid() ? std::optional<QColor>(c) : std::nullopt;
        }();
    if (chosen) TakePaperColour(*chosen);
  });

  const std::filesystem::path file = host_.State().programFolder / plat::ModuleFileName("SizeView.dll");
  sizeView_ = plat::Module::Open(file);
  if (sizeView_)
    if (auto init = sizeView_->Get<void* (*)()>("SizeView_InitSession")) sizeViewContext_ = init();
}

CPrpFormatLabelSizePage::~CPrpFormatLabelSizePage() {
  if (sizeView_ && sizeViewContext_)
    if (auto exit = sizeView_->Get<int (*)(void*)>("SizeView_ExitSession")) exit(sizeViewContext_);
}

void CPrpFormatLabelSizePage::Fill() {
  const COLORREF paper = session_.Label().Extra().paperColor;
  paperColour_ = paper ? paper : 0xFFFFFF;
  TakePaperColour(FromRef(paperColour_ & 0xFFFFFF));
  paperColour_ = paper ? paper : 0xFFFFFF;  // a stored black keeps its marker bit
  ShowUnitCaptions();
  ShowAll();
  RefreshUnitRanges();
}

void CPrpFormatLabelSizePage::SetUnitCaptions(const QString& unit) {
  for (QLabel* caption : units_) caption->setText(unit);
}

// An entry keeps the exact length it was shown with while its text stays as shown: hundredths
// of an inch cannot express every tenth of a millimetre.
void CPrpFormatLabelSizePage::ShowLength(QLineEdit* edit, int mm10) {
  const QString text = Q(LengthText(mm10, Metric()));
  edit->setProperty("ovnShownText", text);
  edit->setProperty("ovnShownLength", mm10);
  edit->setText(text);
}
void CPrpFormatLabelSizePage::ShowLength(ui::LengthStepper* edit, int mm10) {
  edit->SetDecimals(Metric() ? 1 : 2);
  ShowLength(edit->lineEdit(), mm10);
}

std::optional<int> CPrpFormatLabelSizePage::Length(const QLineEdit* edit) const {
  if (edit->property("ovnShownText").toString() == edit->text() && !edit->text().isEmpty())
    return edit->property("ovnShownLength").toInt();
  return ReadLength(edit->text().toStdU16String(), Metric());
}

void CPrpFormatLabelSizePage::ShowPitches() {
  ++busy_;
  ShowLength(horPitch_, session_.Record().horPitch);
  ShowLength(verPitch_, session_.Record().verPitch);
  --busy_;
}

void CPrpFormatLabelSizePage::ShowAll() {
  const tagLABEL_NEW& r = session_.Record();
  ++busy_;
  const bool updating = session_.printerPageUpdating;
  session_.printerPageUpdating = true;
  ShowLength(width_, r.width);
  ShowLength(height_, r.height);
  columns_->setText(QString::number(lf::Columns(r)));
  rows_->setText(QString::number(lf::Rows(r)));
  ShowLength(horPitch_, r.horPitch);
  ShowLength(verPitch_, r.verPitch);
  ShowLength(left_, r.leftMargin);
  ShowLength(top_, r.topMargin);
  session_.printerPageUpdating = updating;
  --busy_;
  Repaint();
}

void CPrpFormatLabelSizePage::OnLengthEdited(QLineEdit* edit, bool firstFree, const std::function<void(int)>& store) {
  if (busy_) return;
  const lf::FilteredText filtered = lf::FilterLengthText(edit->text().toStdU16String(), firstFree);
  if (filtered.dropped) {
    const int cursor = edit->cursorPosition();
    const int removed = edit->text().size() - static_cast<int>(filtered.text.size());
    ++busy_;
    edit->setText(Q(filtered.text));
    edit->setCursorPosition(std::max(0, cursor - removed));
    --busy_;
    QWidget* control = dynamic_cast<ui::LengthStepper*>(edit->parentWidget()) ? edit->parentWidget()
                                                                              : static_cast<QWidget*>(edit);
    ui::ShowRefusal(
        {host_.QText(engtext::IDS_INPUTFORMATWRONG) + ": " + host_.QText(engtext::IDS_LENGTHCHARSTAKEN), control});
  }
  // an unreadable text leaves the stored length; OK names the entry
  if (const std::optional<int> v = Length(edit)) store(*v);
  Repaint();
}

void CPrpFormatLabelSizePage::OnWidth(int mm10) {
  session_.Record().width = static_cast<std::uint16_t>(mm10);
  if (session_.printerPageUpdating || !Length(height_)) return;
  const int left = session_.LeftOriginFromDriver(lf::Columns(session_.Record()), mm10);
  ++busy_;
  ShowLength(left_, left);
  --busy_;
}

void CPrpFormatLabelSizePage::OnCountEdited(QLineEdit* edit, bool columns) {
  if (busy_ || session_.printerPageUpdating) return;
  const std::optional<int> n = Count(edit);
  if (!n) return;
  tagLABEL_NEW& r = session_.Record();
  if (columns) {
    r.columns = static_cast<std::uint8_t>(std::min(*n, 255));
    ShowPitches();
    const int left = session_.LeftOriginFromDriver(lf::Columns(r), r.width);
    ++busy_;
    ShowLength(left_, left);
    --busy_;
    if (lf::ApplyColumnRule(r)) {
      ShowPitches();
      FitLayout();
    }
    ShowPitches();
  } else {
    r.rows = static_cast<std::uint8_t>(std::min(*n, 255));
    if (lf::ApplyRowRule(r)) {
      ShowPitches();
      FitLayout();
    }
  }
  Repaint();
}

void CPrpFormatLabelSizePage::FitLayout() {
  if (session_.collectPages && !session_.collectPages()) return;
  const std::uint8_t columns = session_.Record().columns, rows = session_.Record().rows;
  const lf::Fit fit = session_.CheckFit();
  // the check counts 0 as 1 but the entries keep what was typed
  session_.Record().columns = columns;
  session_.Record().rows = rows;
  tagLABEL_NEW& r = session_.Record();
  session_.SendLayout();
  const lf::Printable printable = session_.Printable();
  if (fit == lf::Fit::TooWide) {
    lf::FitWidthToPrinter(r, printable);
    session_.LeftOriginFromDriver(lf::Columns(r), r.width);
  } else if (fit == lf::Fit::TooHigh) {
    lf::FitHeightToPrinter(
        r, printable, [this](int* h) { return session_.AdjustHeight(h); },
        (session_.Capabilities() & prncap::kWindowsPrinter) != 0);
  } else {
    return;
  }
  ++busy_;
  ShowLength(width_, r.width);
  ShowLength(height_, r.height);
  ShowLength(left_, r.leftMargin);
  --busy_;
  ShowPitches();
}

void CPrpFormatLabelSizePage::UseMaxWidth() {
  const std::optional<int> height = Length(height_);
  const lf::Printable printable = session_.Printable();
  ShowLength(width_, printable.width);
  if (printable.height < printable.width || height.value_or(0) > printable.height) ShowLength(height_, printable.height);
}

void CPrpFormatLabelSizePage::RecalculateForPrinter() {
  LabelPrinter printer(session_.Label());
  const int replace = printer.DriverWorks();
  tagLABEL_NEW& r = session_.Record();
  if (const std::optional<int> c = Count(columns_)) r.columns = static_cast<std::uint8_t>(std::min(*c, 255));
  if (const std::optional<int> c = Count(rows_)) r.rows = static_cast<std::uint8_t>(std::min(*c, 255));
  lf::NormaliseColumnsRows(r);
  session_.SendLayout();
  session_.Label().SetPrinterParametersEx(r);
  session_.SendLayout();
  const lf::NewPrinterSize how{.replaceSize = replace != 0,
                               .widthEmpty = width_->text().trimmed().isEmpty(),
                               .heightEmpty = height_->text().trimmed().isEmpty(),
                               .keepVerticalPitch = (session_.Capabilities() & prncap::kWindowsPrinter) != 0};
  if (lf::RecalculateForPrinter(r, session_.Printable(), how, [this](int* h) { return session_.AdjustHeight(h); }))
    session_.LeftOriginFromDriver(lf::Columns(r), r.width);
  ShowAll();
}

void CPrpFormatLabelSizePage::RefreshUnitRanges() {
  const lf::Printable printable = session_.Printable();
  const QString unit = units_[0]->text().section(' ', 0, 0);
  const QString minimum = Q(LengthText(1, Metric()));
  units_[0]->setText(QStringLiteral("%1 (%2 --> %3)").arg(unit, minimum, Q(LengthText(printable.width, Metric()))));
  units_[1]->setText(QStringLiteral("%1 (%2 --> %3)").arg(unit, minimum, Q(LengthText(printable.height, Metric()))));
}

void CPrpFormatLabelSizePage::TakePaperColour(const QColor& chosen) {
  const COLORREF rgb = RGB(chosen.red(), chosen.green(), chosen.blue());
  paperColour_ = rgb == 0 ? 0xFF000000 : rgb;  // 0 would read as white
  colour_->setStyleSheet(QStringLiteral("background-color: %1;").arg(chosen.name()));
  if (sizeView_ && sizeViewContext_) {
    using SetColours = int (*)(void*, COLORREF, COLORREF, COLORREF, COLORREF, COLORREF, COLORREF, COLORREF, COLORREF,
                               COLORREF, COLORREF, COLORREF);
    const QColor back = palette().color(QPalette::Window);
    if (auto set = sizeView_->Get<SetColours>("SizeView_SetColors"))
      set(sizeViewContext_, 0x808080, 0x808080, 0xE6FFFF, paperColour_ & 0xFFFFFF, 0x808080,
          RGB(back.red(), back.green(), back.blue()), 0x008000, 0x808080, 0x008000, 0xFF0000, 0xFF0000);
  }
  Repaint();
}

QImage CPrpFormatLabelSizePage::Diagram(QSize size) const {
  QImage blank(size, QImage::Format_RGB32);
  blank.fill(palette().color(QPalette::Window));
  using Visualize = int (*)(void*, HDC, const RECT*, sizeview::Layout*, int, int);
  auto draw = sizeView_ ? sizeView_->Get<Visualize>("SizeView_Visualize") : nullptr;
  if (!draw || !sizeViewContext_ || size.isEmpty()) return blank;
  const tagLABEL_NEW& r = session_.Record();
  const bool details = details_->isChecked();
  sizeview::Layout layout{details ? 1 : lf::Columns(r), details ? 1 : lf::Rows(r), r.width, r.height, r.height,
                          r.horPitch, r.verPitch, r.leftMargin, r.topMargin, details ? 1 : 0};
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, size.width(), size.height());
  ReleaseDC(nullptr, screen);
  HGDIOBJ old = SelectObject(dc, bitmap);
  const QColor back = palette().color(QPalette::Window);
  RECT all{0, 0, size.width(), size.height()};
  HBRUSH brush = CreateSolidBrush(RGB(back.red(), back.green(), back.blue()));
  FillRect(dc, &all, brush);
  DeleteObject(brush);
  RECT rect{0, 0, size.width() - 1, size.height() - 1};
  draw(sizeViewContext_, dc, &rect, &layout, 1, 1);
  SelectObject(dc, old);
  QImage image = plat::gdi::ImageFromBitmap(bitmap).convertToFormat(QImage::Format_RGB32);
  DeleteObject(bitmap);
  DeleteDC(dc);
  return image;
}

void CPrpFormatLabelSizePage::Repaint() { drawing_->update(); }

std::optional<ui::Refusal> CPrpFormatLabelSizePage::Apply() {
  struct Entry {
    QLineEdit* edit;
    QWidget* control;
    QString caption;
    int lowest, highest;
  };
  const Entry lengths[] = {
      {width_, width_, widthCaption_->text(), 1, 0xFFFF},
      {height_, height_, heightCaption_->text(), 1, 0xFFFF},
      {horPitch_->lineEdit(), horPitch_, host_.QText(engtext::IDS_DLG_HORIZONTALPITCH), 0, 0xFFFF},
      {verPitch_->lineEdit(), verPitch_, host_.QText(engtext::IDS_DLG_VERTICALPITCH), 0, 0xFFFF},
      {left_->lineEdit(), left_, host_.QText(engtext::IDS_LABEL_SIZE_LABEL_LEFT_ORIGIN), -0x8000, 0x7FFF},
      {top_->lineEdit(), top_, host_.QText(engtext::IDS_LABEL_SIZE_LABEL_TOP_ORIGIN), -0x8000, 0x7FFF},
  };
  int values[6] = {};
  for (int i = 0; i < 6; ++i) {
    const Entry& e = lengths[i];
    const std::optional<int> v = Length(e.edit);
    if (!v || *v < e.lowest || *v > e.highest)
      return ui::Refusal{host_.QText(engtext::IDS_INPUTFORMATWRONG) + ": " + e.caption + " \"" + e.edit->text() + "\"",
                         e.control};
    values[i] = *v;
  }
  std::optional<int> counts[2] = {Count(columns_), Count(rows_)};
  for (int i = 0; i < 2; ++i) {
    QLineEdit* edit = i ? rows_ : columns_;
    if (!counts[i] || *counts[i] > 255)
      return ui::Refusal{host_.QText(engtext::IDS_INPUTFORMATWRONG) + ": \"" + edit->text() + "\" (0-255)", edit};
  }
  tagLABEL_NEW& r = session_.Record();
  r.width = static_cast<std::uint16_t>(values[0]);
  r.height = static_cast<std::uint16_t>(values[1]);
  r.horPitch = static_cast<std::uint16_t>(values[2]);
  r.verPitch = static_cast<std::uint16_t>(values[3]);
  r.leftMargin = static_cast<std::int16_t>(values[4]);
  r.topMargin = static_cast<std::int16_t>(values[5]);
  r.columns = static_cast<std::uint8_t>(*counts[0]);
  r.rows = static_cast<std::uint8_t>(*counts[1]);
  lf::NormaliseColumnsRows(r);
  session_.Extra().paperColor = paperColour_;
  return std::nullopt;
}

}  // namespace designer

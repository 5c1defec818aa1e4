#include "designer/datadialogs/gs1/Gs1Composer.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "designer/datadialogs/DialogHost.h"
#include "designer/datadialogs/DialogTexts.h"
#include "designer/datadialogs/MaskedText.h"
#include "engine/core/language/EngineTextIds.h"
#include "engine/label/model/Label.h"
#include "modules/barcode/BarcodeEngine/BarcodeEngine.h"
#include "modules/designer/fieldctl/FieldCtl.h"
#include "ui/sheet/ControlIds.h"
#include "ui/sheet/Refusal.h"

namespace designer {
namespace {

constexpr tagDIALOGTEXT kComposerTexts[] = {
    {0, engtext::IDS_AIEAN128_HEADING}, {4109, engtext::IDS_AIDATALENGTH}, {4108, engtext::IDS_ADVANCED}, {0, 0}};
constexpr tagDIALOGTEXT kSsccTexts[] = {{0, engtext::IDS_ADVAIEAN128_HEADING}, {4207, engtext::IDS_ADVAIEAN128_ILN}, {0, 0}};

QString Ai(int row) { return QString::fromStdU16String(gs1::AiDigits(row)); }

// The AI list's rows: chosen ones filled blue, the current one red, their number in yellow.
class AiRowDelegate : public QStyledItemDelegate {
 public:
  AiRowDelegate(const gs1::Composer& model, QObject* parent) : QStyledItemDelegate(parent), model_(model) {}
  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const int row = index.row();
    const QString text = index.data().toString();
    const int colon = text.indexOf(QLatin1Char(':'));
    const QString number = colon < 0 ? text : text.left(colon), rest = colon < 0 ? QString() : text.mid(colon);
    const bool chosen = model_.IsChosen(row);
    p->save();
    p->fillRect(option.rect, !chosen                   ? QColor(255, 255, 255)
                             : model_.Current() == row ? QColor(255, 0, 0)
                                                       : QColor(0, 0, 255));
    QRect r = option.rect.adjusted(2, 0, 0, 0);
    p->setPen(chosen ? QColor(255, 255, 0) : QColor(0, 0, 0));
    p->drawText(r, Qt::AlignVCenter | Qt::AlignLeft, number);
    r.setLeft(r.left() + option.fontMetrics.horizontalAdvance(number));
    p->setPen(QColor(0, 0, 0));
    p->drawText(r, Qt::AlignVCenter | Qt::AlignLeft, rest);
    p->restore();
  }

 private:
  const gs1::Composer& model_;
};

int RowAt(const QListWidget* list, QPoint pos) {
  const QModelIndex index = list->indexAt(pos);
  return index.isValid() ? index.row() : list->count();
}

}  // namespace

CDlgAiEAN128::CDlgAiEAN128(CLabel& label, const std::u16string& data, const std::u16string& format,
                           const DialogHost& host, QWidget* parent)
    : QDialog(parent), host_(host), ean_(std::make_unique<CEan128>(&label, &label.Data())), chars_(host.FormatCharacters()) {
  setWindowTitle(host_.QText(engtext::IDS_AIEAN128_HEADING));
  ean_->SetDates(label.GetDates());
  model_ = std::make_unique<gs1::Composer>(*ean_, chars_);

  aiList_ = ui::Named(new QListWidget(this), 4100);
  aiList_->setItemDelegate(new AiRowDelegate(*model_, aiList_));
  aiList_->setSelectionMode(QAbstractItemView::NoSelection);
  aiList_->viewport()->installEventFilter(this);
  selected_ = ui::Named(new QListWidget(this), 4102);
  selected_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  selected_->viewport()->installEventFilter(this);
  dataEdit_ = ui::Named(CreateMaskedEdit(this), 1461);
  auto* lengthCaption = ui::Named(new QLabel(host_.QText(engtext::IDS_AIDATALENGTH), this), 4109);
  info_ = ui::Named(new QLabel(this), 4101);
  variable_ = ui::Named(new QCheckBox(host_.QText(engtext::IDS_DLG_VARIABLE), this), 4104);
  useClock_ = ui::Named(new QCheckBox(host_.QText(engtext::IDS_DLG_USECLOCK), this), 4105);
  offsetCaption_ = ui::Named(new QLabel(host_.QText(engtext::IDS_DLG_DATEOFFSET), this), 4107);
  offset_ = ui::Named(new QLineEdit(this), 4106);
  clear_ = ui::Named(new QPushButton(host_.QText(engtext::IDS_UNCHECKALL), this), 4103);
  advanced_ = ui::Named(new QPushButton(host_.QText(engtext::IDS_ADVANCED), this), 4108);

  auto* grid = new QGridLayout(this);
  grid->addWidget(aiList_, 0, 0, 1, 4);
  grid->addWidget(selected_, 1, 0, 1, 4);
  grid->addWidget(dataEdit_, 2, 0, 1, 4);
  grid->addWidget(lengthCaption, 3, 0);
  grid->addWidget(info_, 3, 1, 1, 3);
  grid->addWidget(variable_, 4, 0);
  grid->addWidget(useClock_, 4, 1);
  grid->addWidget(offsetCaption_, 4, 2);
  grid->addWidget(offset_, 4, 3);
  grid->addWidget(clear_, 5, 0);
  grid->addWidget(advanced_, 5, 1);
  grid->addWidget(AddOkCancel(this, kDialogId, host_), 6, 0, 1, 4);
  SetDialogItemTexts(this, kComposerTexts, host_);

  for (std::size_t row = 0; row < gs1::AiTable().size(); ++row) {
    const std::u16string digits = gs1::AiDigits(static_cast<int>(row));
    aiList_->addItem(QString::fromStdU16String(
        gs1::AiListRow(static_cast<int>(row), host_.Text(CEan128::GetTextIdFromAInumber(digits.c_str())))));
  }

  OnMaskedEditChange(dataEdit_, [this] { ReadEditor(); });
  connect(variable_, &QCheckBox::toggled, this, [this] { ReadEditor(); });
  connect(offset_, &QLineEdit::textChanged, this, [this] { ReadEditor(); });
  connect(useClock_, &QCheckBox::toggled, this, [this](bool on) {
    if (refreshing_) return;
    ReadEditor();
    model_->SetUseClock(on);
    Refresh();
  });
  connect(clear_, &QPushButton::clicked, this, [this] { ClearAll(); });
  connect(advanced_, &QPushButton::clicked, this, [this] { Advanced(); });

  const gs1::Outcome open = model_->Open(data, format);
  if (!open.ok()) {
    opened_ = false;
    host_.Error(ReasonOf(open).toStdU16String(), parent);
  }
  Refresh();
}

CDlgAiEAN128::~CDlgAiEAN128() = default;

QString CDlgAiEAN128::ReasonOf(const gs1::Outcome& o) const {
  using gs1::Refusal;
  const QString ai = o.row >= 0 ? "(" + Ai(o.row) + ")" : QString();
  switch (o.refusal) {
    case Refusal::kConflict:
      return host_.QText(engtext::IDS_DLG_NCANNOTBEUSEDTOGETHERWITH2).arg(ai, Ai(o.otherRow));
    case Refusal::kTableFull:
      return host_.QText(engtext::IDS_DLG_ATMOSTNAPPLICATIONIDENTIFIER).arg(gs1::kMaxEntries);
    case Refusal::kInvalidDate:
      return host_.QText(engtext::IDS_IMBTX_ERRORINBARDATA) + "\n" +
             host_.QText(engtext::IDS_DLG_NTHEDATEMUSTBEAVALIDDATEYYMM).arg(ai);
    case Refusal::kEmptyData:
      return host_.QText(engtext::IDS_IMBTX_ERRORINBARDATA) + "\n" + host_.QText(engtext::IDS_DLG_NHASNODATA).arg(ai);
    case Refusal::kTooLong:
      return host_.QText(engtext::IDS_TOOLONGBARCODE) + "\n" +
             host_.QText(engtext::IDS_DLG_MORETHANNCHARACTERS).arg(gs1::kMaxComposedChars);
    case Refusal::kNotCp1252:
      return host_.QText(engtext::IDS_DLG_THECHARACTERUNCANNOTBEPARTOF)
          .arg(QString::number(static_cast<unsigned>(o.character), 16).toUpper().rightJustified(4, QLatin1Char('0')));
    case Refusal::kNoEntry:
    case Refusal::kNone:
      break;
  }
  return {};
}

// Refusals of a single choice stand beside their list; the others come as a message.
bool CDlgAiEAN128::Handle(const gs1::Outcome& outcome, QWidget* near) {
  if (outcome.ok()) return true;
  const QString reason = ReasonOf(outcome);
  if (outcome.refusal == gs1::Refusal::kConflict || outcome.refusal == gs1::Refusal::kTableFull) {
    QApplication::beep();
    ui::ShowRefusal({reason, near});
  } else if (!reason.isEmpty()) {
    host_.Error(reason.toStdU16String(), this);
    ui::ShowNote({reason, dataEdit_});
  }
  Refresh();
  return false;
}

void CDlgAiEAN128::ReadEditor() {
  if (refreshing_) return;
  gs1::Editor& e = model_->Edit();
  e.text = MaskedEditText(dataEdit_);
  e.variable = variable_->isChecked();
  e.useClock = useClock_->isChecked();
  e.offset = offset_->text().toStdU16String();
}

void CDlgAiEAN128::Refresh() {
  refreshing_ = true;
  aiList_->viewport()->update();
  selected_->clear();
  for (const std::u16string& row : model_->SelectedRows()) selected_->addItem(QString::fromStdU16String(row));
  if (model_->SelectedListRow() >= 0) selected_->setCurrentRow(model_->SelectedListRow());
  const int current = model_->Current();
  const gs1::Editor& e = model_->Edit();
  dataEdit_->setEnabled(model_->EditorEnabled());
  variable_->setEnabled(model_->EditorEnabled());
  if (current >= 0) {
    const gs1::EditorMask mask = gs1::MaskForRow(current, chars_);
    SetEditMask(dataEdit_, 0, mask.mask, chars_);
    if (auto* field = dynamic_cast<fieldctl::LabFieldControl*>(dataEdit_)) {
      field->setTextLimit(mask.limit);
      field->setDigitsOnly(mask.digitsOnly);
      field->setUpperCaseStyle(mask.upperCase);
    } else if (auto* line = qobject_cast<QLineEdit*>(dataEdit_)) {
      line->setMaxLength(mask.limit);
    }
    SetMaskedEditValue(dataEdit_, e.text);
    info_->setText(QString::fromStdU16String(gs1::LengthInfo(current, host_.Text(engtext::IDS_DATES_YYMMDD))));
  } else {
    SetEditMask(dataEdit_, 0, u"", chars_);
    SetMaskedEditValue(dataEdit_, u"");
    info_->clear();
  }
  variable_->setChecked(e.variable);
  useClock_->setChecked(e.useClock);
  offset_->setText(QString::fromStdU16String(e.offset));
  useClock_->setVisible(model_->ShowsUseClock());
  offset_->setVisible(model_->ShowsOffset());
  offsetCaption_->setVisible(model_->ShowsOffset());
  advanced_->setVisible(model_->ShowsAdvanced());
  refreshing_ = false;
  if (current >= 0) dataEdit_->setFocus();
}

int CDlgAiEAN128::NumberWidth() const {
  // "(8009) " and kin: the widest number part of the list's rows
  return aiList_->fontMetrics().horizontalAdvance(QStringLiteral("(0000) ")) + 2;
}

bool CDlgAiEAN128::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::MouseButtonPress) return QDialog::eventFilter(watched, event);
  auto* mouse = static_cast<QMouseEvent*>(event);
  const QPoint pos = mouse->position().toPoint();
  if (watched == aiList_->viewport() && mouse->button() == Qt::LeftButton) {
    const QModelIndex index = aiList_->indexAt(pos);
    if (index.isValid()) ClickAiList(index.row(), pos.x() < NumberWidth());
    return true;  // the list's own selection stays out of it
  }
  if (watched == selected_->viewport()) {
    if (mouse->button() == Qt::LeftButton) {
      ClickSelectedList(RowAt(selected_, pos));
      return true;
    }
    if (mouse->button() == Qt::RightButton) {
      RightClickSelectedList(RowAt(selected_, pos));
      return true;  // the list's own press would select the row under the pointer instead
    }
  }
  return QDialog::eventFilter(watched, event);
}

void CDlgAiEAN128::ClickAiList(int row, bool onNumber) {
  ui::ClearRefusals(this);
  ReadEditor();
  if (Handle(model_->ClickAiRow(row, onNumber), aiList_)) Refresh();
}

void CDlgAiEAN128::ClickSelectedList(int row) {
  ui::ClearRefusals(this);
  ReadEditor();
  if (Handle(model_->ClickSelectedRow(row), selected_)) Refresh();
}

void CDlgAiEAN128::RightClickSelectedList(int row) {
  ui::ClearRefusals(this);
  ReadEditor();
  if (Handle(model_->MoveSelectedRow(row), selected_)) Refresh();
}

void CDlgAiEAN128::ClearAll() {
  ui::ClearRefusals(this);
  model_->ClearAll();
  Refresh();
}

void CDlgAiEAN128::Advanced() {
  ui::ClearRefusals(this);
  ReadEditor();
  if (!Handle(model_->StoreCurrentAi(), dataEdit_)) return;
  CDlgAdvAi128 dialog(*model_, host_, this);
  const int result = runSscc_ ? runSscc_(dialog) : dialog.exec();
  if (result != QDialog::Accepted) return;
  model_->ApplySerialSettings();
  Refresh();
}

void CDlgAiEAN128::accept() {
  ui::ClearRefusals(this);
  ReadEditor();
  std::u16string data, format;
  if (!Handle(model_->Compose(data, format), dataEdit_)) return;
  data_ = std::move(data);
  format_ = std::move(format);
  QDialog::accept();
}

// --- SSCC set-up ---

CDlgAdvAi128::CDlgAdvAi128(gs1::Composer& composer, const DialogHost& host, QWidget* parent)
    : QDialog(parent), composer_(composer), host_(host) {
  setWindowTitle(host_.QText(engtext::IDS_ADVAIEAN128_HEADING));
  iln_ = ui::Named(new QLineEdit(this), 4200);
  iln_->setMaxLength(CEan128::kMaxIlnChars);
  serial_ = ui::Named(new QLineEdit(this), 4201);
  step_ = ui::Named(new QLineEdit(this), 4202);
  group_ = ui::Named(new QLineEdit(this), 4203);
  auto* box = ui::Named(new QGroupBox(host_.QText(engtext::IDS_AIEAN_21), this), 4204);
  auto* serialCaption = ui::Named(new QLabel(host_.QText(engtext::IDS_DLG_SERIALNUMBER), box), 4205);
  auto* stepCaption = ui::Named(new QLabel(host_.QText(engtext::IDS_STEPSIZE), box), 4206);
  auto* groupCaption = new QLabel(host_.QText(engtext::IDS_REPEAT), box);
  auto* boxGrid = new QGridLayout(box);
  boxGrid->addWidget(serialCaption, 0, 0);
  boxGrid->addWidget(serial_, 0, 1);
  boxGrid->addWidget(stepCaption, 1, 0);
  boxGrid->addWidget(step_, 1, 1);
  boxGrid->addWidget(groupCaption, 2, 0);
  boxGrid->addWidget(group_, 2, 1);
  auto* grid = new QGridLayout(this);
  grid->addWidget(ui::Named(new QLabel(host_.QText(engtext::IDS_ADVAIEAN128_ILN), this), 4207), 0, 0);
  grid->addWidget(iln_, 0, 1);
  grid->addWidget(box, 1, 0, 1, 2);
  grid->addWidget(AddOkCancel(this, kDialogId, host_), 2, 0, 1, 2);
  SetDialogItemTexts(this, kSsccTexts, host_);
  connect(iln_, &QLineEdit::textChanged, this, [this] { IlnChanged(); });

  const int current = composer_.Current();
  if (current >= 0 && composer_.IsChosen(current)) {
    const CEan128& ean = composer_.Ean();
    SetValues({ean.Iln(), ean.Serial(), u"", u""});
    step_->setText(QString::number(ean.Step()));
    group_->setText(QString::number(ean.Group()));
  }
  const bool sscc = current >= 0 && gs1::AiDigits(current) == u"00";
  for (QWidget* w : std::initializer_list<QWidget*>{serial_, step_, group_, box}) w->setEnabled(sscc);
}

void CDlgAdvAi128::SetValues(const gs1::SsccInput& input) {
  iln_->setText(QString::fromStdU16String(input.iln));
  IlnChanged();
  serial_->setText(QString::fromStdU16String(gs1::CutSerial(iln_->text().toStdU16String(), input.serial)));
  step_->setText(QString::fromStdU16String(input.step));
  group_->setText(QString::fromStdU16String(input.group));
}

gs1::SsccInput CDlgAdvAi128::Values() const {
  return {iln_->text().toStdU16String(), serial_->text().toStdU16String(), step_->text().toStdU16String(),
          group_->text().toStdU16String()};
}

void CDlgAdvAi128::IlnChanged() {
  const std::u16string iln = iln_->text().toStdU16String();
  serial_->setMaxLength(gs1::SerialLimit(iln));
  serial_->setText(QString::fromStdU16String(gs1::CutSerial(iln, serial_->text().toStdU16String())));
}

void CDlgAdvAi128::accept() {
  if (!gs1::StoreSscc(composer_.Ean(), gs1::NormaliseSscc(Values()))) {
    host_.Error(host_.Text(engtext::IDS_GS1_SERIALNOTWRITTEN), this);
    return;
  }
  QDialog::accept();
}

// --- The barcode page's call ---

bool Gs1ComposerCall::operator()(QWidget* parent, CLabel& label, std::u16string& data, std::u16string& format) const {
  CDlgAiEAN128 dialog(label, data, format, host, parent);
  if (!dialog.Opened()) return false;
  const int result = run ? run(dialog) : dialog.exec();
  if (result != QDialog::Accepted) return false;
  data = dialog.Data();
  format = dialog.Format();
  return true;
}

}  // namespace designer

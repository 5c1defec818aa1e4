#include "designer/datadialogs/dates/DatesDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include "designer/datadialogs/DialogHost.h"
#include "designer/datadialogs/DialogTexts.h"
#include "designer/datadialogs/LabelPrinter.h"
#include "designer/datadialogs/dates/DatePropertyDialogs.h"
#include "designer/datadialogs/dates/DateSettings.h"
#include "designer/shell/DesignerStartup.h"
#include "engine/core/language/EngineTextIds.h"
#include "engine/label/model/Label.h"
#include "ui/sheet/ControlIds.h"
#include "ui/sheet/OvnSheet.h"
#include "ui/sheet/Refusal.h"
#include "ui/QtText.h"

namespace designer {
namespace {

using ui::Named;
using namespace dates;

constexpr int kAppend = 6201, kProperty = 6202, kDelete = 6203, kCodesControl = 6204, kItems = 6205, kFormat = 6206,
              kExample = 6207, kText = 6208, kAppendText = 6209, kInsert = 6210, kAdd = 6211, kOffset = 6212,
              kUnit = 6213, kInsertText = 6214, kSubtract = 6215, kInfo = 6216, kRollover = 6940;
constexpr int kOwnTextChars = 15;


using ui::Q;

}  // namespace

CDlgDates::CDlgDates(const std::u16string& data, const CDates& dates, std::u16string settingsFile, CLabel* label,
                     const DialogHost& host, QWidget* parent)
    : QDialog(parent), dates_(dates), settingsFile_(std::move(settingsFile)), label_(label), host_(host) {
  setWindowTitle(host.QText(engtext::IDS_DLG_DATES));
  auto* grid = new QGridLayout(this);
  codes_ = Named(new QListWidget(this), kCodesControl);
  items_ = Named(new QListWidget(this), kItems);
  append_ = Named(new QPushButton(host_.QText(engtext::IDS_DLG_APPEND), this), kAppend);
  insert_ = Named(new QPushButton(host_.QText(engtext::IDS_DLG_INSERT), this), kInsert);
  appendText_ = Named(new QPushButton(host_.QText(engtext::IDS_DLG_APPENDTEXT), this), kAppendText);
  insertText_ = Named(new QPushButton(host_.QText(engtext::IDS_DLG_INSERTTEXT), this), kInsertText);
  property_ = Named(new QPushButton(host_.QText(engtext::IDS_PROPERTY), this), kProperty);
  delete_ = Named(new QPushButton(host_.QText(engtext::IDS_DELETE), this), kDelete);
  add_ = Named(new QPushButton(host_.QText(engtext::IDS_ADD), this), kAdd);
  subtract_ = Named(new QPushButton(host_.QText(engtext::IDS_DLG_SUBTRACT), this), kSubtract);
  text_ = Named(new QLineEdit(this), kText);
  text_->setMaxLength(kOwnTextChars);
  offset_ = Named(new QLineEdit(this), kOffset);
  offset_->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]{0,4}"), offset_));
  unit_ = Named(new QLabel(this), kUnit);
  rollover_ = Named(new QCheckBox(host_.QText(engtext::IDS_DLG_ROLLOVERDATE), this), kRollover);
  format_ = Named(new QLabel(this), kFormat);
  example_ = Named(new QLabel(this), kExample);
  info_ = Named(new QLabel(this), kInfo);
  info_->setWordWrap(true);
  note_ = new QLabel(this);
  auto* buttons = AddOkCancel(this, kDialogId, host_);
  grid->addWidget(codes_, 0, 0, 8, 1);
  int row = 0;
  for (QWidget* w : std::initializer_list<QWidget*>{append_, insert_, text_, appendText_, insertText_, property_, delete_})
    grid->addWidget(w, row++, 1);
  grid->addWidget(items_, 0, 2, 8, 1);
  grid->addWidget(unit_, 8, 0);
  grid->addWidget(offset_, 8, 1);
  grid->addWidget(add_, 9, 0);
  grid->addWidget(subtract_, 9, 1);
  grid->addWidget(rollover_, 8, 2);
  grid->addWidget(new QLabel(host_.QText(engtext::IDS_FORMAT), this), 10, 0);
  grid->addWidget(format_, 10, 1, 1, 2);
  grid->addWidget(new QLabel(host_.QText(engtext::IDS_DATES_EXAMPLE), this), 11, 0);
  grid->addWidget(example_, 11, 1, 1, 2);
  grid->addWidget(info_, 12, 0, 1, 3);
  grid->addWidget(note_, 13, 0, 1, 3);
  grid->addWidget(buttons, 14, 0, 1, 3);

  for (const AutoCode& code : AutoCodes()) codes_->addItem(code.name ? host_.QText(code.name) : QString::fromUtf16(code.shown));
  for (int i = 0; i < codes_->count(); ++i)
    if (codes_->item(i)->text().isEmpty()) codes_->item(i)->setText(Q(AutoCodes()[std::size_t(i)].text));
  model_ = Parse(data.substr(0, kComposedChars), dates_);
  rollover_->setChecked(model_.rollover);
  Refill();
  // the data text as handed over until the first change
  data_ = data;
  format_->setText(Q(dates::Compose(model_, dates_)));
  example_->setText(Example());

  connect(append_, &QPushButton::clicked, this, [this] { AppendEntry(codes_->currentRow()); });
  connect(codes_, &QListWidget::itemDoubleClicked, this, [this] { AppendEntry(codes_->currentRow()); });
  connect(insert_, &QPushButton::clicked, this, [this] { AppendEntry(codes_->currentRow(), Selected()); });
  connect(appendText_, &QPushButton::clicked, this, [this] { AppendText(false); });
  connect(insertText_, &QPushButton::clicked, this, [this] { AppendText(true); });
  connect(delete_, &QPushButton::clicked, this, [this] { DeleteSelected(); });
  connect(add_, &QPushButton::clicked, this, [this] { ChangeOffset(1); });
  connect(subtract_, &QPushButton::clicked, this, [this] { ChangeOffset(-1); });
  connect(property_, &QPushButton::clicked, this, [this] { RunProperty(); });
  connect(rollover_, &QCheckBox::clicked, this, [this] { ToggleRollover(); });
  connect(text_, &QLineEdit::textChanged, this, [this] { UpdateButtons(); });
  connect(codes_, &QListWidget::currentRowChanged, this, [this](int row) {
    const auto codes = AutoCodes();
    info_->setText(row >= 0 && codes[std::size_t(row)].description ? host_.QText(codes[std::size_t(row)].description)
                                                                   : QString());
    UpdateButtons();
  });
  connect(items_, &QListWidget::currentRowChanged, this, [this] { UpdateButtons(); });
  UpdateButtons();
}

QString CDlgDates::Listed(const Item& item) const {
  const auto codes = AutoCodes();
  if (item.entry >= 0 && item.entry < static_cast<int>(codes.size())) {
    const AutoCode& code = codes[std::size_t(item.entry)];
    if (!code.name) return QString::fromUtf16(code.shown);
    QString name = host_.QText(code.name);
    return name.isEmpty() ? Q(item.text) : name;
  }
  if (IsOffset(item)) return Q(item.text);
  // own text: shown between single quotes
  QString inner = Q(item.text);
  if (inner.size() >= 2 && inner.front() == '"' && inner.back() == '"') inner = inner.mid(1, inner.size() - 2);
  return "'" + inner + "'";
}

int CDlgDates::Selected() const { return items_->currentRow(); }

void CDlgDates::Refill(int select) {
  const QSignalBlocker blocker(items_);
  items_->clear();
  for (const Item& item : model_.items) items_->addItem(Listed(item));
  items_->setCurrentRow(select);
  UpdateButtons();
}

QString CDlgDates::Example() const {
  // expanding may switch the copy's rollover settings: a fresh copy each time
  CDates expander = dates_;
  const std::u16string composed = dates::Compose(model_, dates_);
  std::u16string out;
  SYSTEMTIME time{};
  expander.Filler_ExpandDateTimeField(composed.c_str(), static_cast<int>(model_.prefix.size()) + 3, out, 0, &time);
  // the label keeps the date last shown
  if (label_) label_->Data().printTime = time;
  return Q(model_.prefix + out);
}

void CDlgDates::Compose() {
  data_ = dates::Compose(model_, dates_);
  format_->setText(Q(data_));
  example_->setText(Example());
}

bool CDlgDates::Confirm() {
  const std::u16string text = host_.Text(engtext::IDS_OV_DATEFIELDNOTSUPPORTED);
  if (text.empty()) return true;  // without the text no question is asked
  TaskMessage m{text + u"\n" + host_.Text(engtext::IDS_ASKACCEPT), host_.Text(engtext::IDS_WARNING), kIconWarning,
                kButtonsYesNo};
  return host_.Message(m, this) == kResultYes;
}

bool CDlgDates::PrinterTakes() {
  if (!label_) return true;
  std::u16string buffer = data_;
  buffer.resize(std::max<std::size_t>(buffer.size() + 1, 256), u'\0');
  if (LabelPrinter(*label_).DateField(buffer.data(), 0) != -1) return true;
  return Confirm();
}

void CDlgDates::AppendEntry(int entry, int before) {
  const auto codes = AutoCodes();
  if (entry < 0 || entry >= static_cast<int>(codes.size())) return;
  std::optional<char16_t> julian;
  if (before >= 0) {
    const DateChangeSettings s = ReadDateChange(settingsFile_);
    julian = JulianLetter(s.julianMode, s.julianAddMode);
  }
  Item item = ItemOfEntry(entry, julian);
  const bool code = item.type >= 0;
  const int at = Insert(model_, std::move(item), before);
  if (dates::Compose(model_, dates_).size() > kComposedChars) {
    Delete(model_, at);
    ui::ShowRefusal({host_.QText(engtext::IDS_DLG_THEDATATEXTHOLDSATMOSTNCHARA).arg(kComposedChars), items_});
    return;
  }
  Compose();
  if (code && !PrinterTakes()) {
    Delete(model_, at);
    Compose();
  }
  Refill(at);
}

void CDlgDates::AppendText(bool insert) {
  const std::u16string typed = text_->text().toStdU16String();
  if (typed.empty()) return;
  const int at = Insert(model_, TextItem(typed), insert ? Selected() : -1);
  if (dates::Compose(model_, dates_).size() > kComposedChars) {
    Delete(model_, at);
    ui::ShowRefusal({host_.QText(engtext::IDS_DLG_THEDATATEXTHOLDSATMOSTNCHARA).arg(kComposedChars), text_});
    return;
  }
  Compose();
  Refill(at);
}

void CDlgDates::DeleteSelected() {
  const int at = Selected();
  if (at < 0) return;
  Delete(model_, at);
  Compose();
  Refill(-1);
}

void CDlgDates::ChangeOffset(int sign) {
  const int at = Selected();
  if (at < 0) return;
  const std::u16string typed = offset_->text().toStdU16String();
  if (SetOffset(model_, at, typed, sign) == OffsetResult::Refused) {
    ui::ShowRefusal({host_.QText(engtext::IDS_DLG_ANOFFSETISANUMBERFROM0TO999), offset_});
    return;
  }
  Compose();
  const bool added = OffsetShown(model_, at) != u"0";
  if (added && !PrinterTakes()) {
    model_.items.erase(model_.items.begin() + at + 1);
    Compose();
  }
  Refill(at);
}

void CDlgDates::ToggleRollover() {
  if (model_.rollover) {
    model_.rollover = false;
  } else {
    const int mode = dates_.RolloverMode() | (dates_.RolloverBackward() ? 8 : 0);
    const int minutes = dates_.RolloverMinutes();
    const std::intptr_t packed = std::intptr_t(mode & 0xFF) | (std::intptr_t(minutes / 60 & 0xFF) << 16) |
                                 (std::intptr_t(minutes % 60 & 0xFF) << 24);
    const bool takes = !label_ || LabelPrinter(*label_).DateSupportRule(packed) != 0 || Confirm();
    model_.rollover = takes;
  }
  // a code the user switched on again is the program's current one
  model_.rolloverCode.clear();
  rollover_->setChecked(model_.rollover);
  Compose();
}

void CDlgDates::RunProperty() {
  const int at = Selected();
  if (at < 0) return;
  Item& item = model_.items[std::size_t(at)];
  const CodeRow* row = CodeOfType(item.type);
  if (!row || row->property == Property::None) return;
  const Item saved = item;
  bool accepted = false;
  switch (row->property) {
    case Property::YearFormat: {
      CDlgYearFormat dialog(item.type, host_, this);
      accepted = dialog.exec() == QDialog::Accepted;
      if (accepted) {
        item.type = dialog.Type();
        item.text = RewriteCode(item.text, CodeOfType(item.type)->code);
      }
      break;
    }
    case Property::NameFormat: {
      CDlgDateNameFormat dialog(item, row->entry == 3, settingsFile_, host_, this);
      accepted = dialog.exec() == QDialog::Accepted;
      if (accepted) item.text = RewriteCode(item.text, CodeOfType(item.type)->code);
      break;
    }
    case Property::DayCode: {
      CDlgDayCode dialog(settingsFile_, host_, this);
      accepted = dialog.exec() == QDialog::Accepted;
      break;
    }
    case Property::Julian: {
      CDlgJulianProperty dialog(settingsFile_, host_, this);
      accepted = dialog.exec() == QDialog::Accepted;
      if (accepted) {
        const DateChangeSettings s = ReadDateChange(settingsFile_);
        item = ItemOfEntry(row->entry, JulianLetter(s.julianMode, s.julianAddMode));
      }
      break;
    }
    default:
      break;
  }
  if (!accepted) item = saved;
  Compose();
  Refill(at);
}

void CDlgDates::UpdateButtons() {
  const int selected = Selected();
  const bool hasItem = selected >= 0 && selected < static_cast<int>(model_.items.size());
  const bool hasEntry = codes_->currentRow() >= 0;
  const CodeRow* row = hasItem ? CodeOfType(model_.items[std::size_t(selected)].type) : nullptr;
  property_->setEnabled(hasItem && row && row->property != Property::None);
  delete_->setEnabled(hasItem);
  const bool offsets = hasItem && AllowsOffset(model_.items[std::size_t(selected)]);
  for (QWidget* w : std::initializer_list<QWidget*>{add_, subtract_, offset_, unit_}) w->setVisible(offsets);
  if (offsets) {
    unit_->setText(host_.QText(row->unit));
    offset_->setText(Q(OffsetShown(model_, selected)));
  }
  append_->setVisible(hasEntry);
  insert_->setVisible(hasEntry && hasItem);
  appendText_->setVisible(!text_->text().isEmpty());
  insertText_->setVisible(!text_->text().isEmpty() && hasItem);
}

std::optional<std::u16string> ShowDatesDialog(const std::u16string& data, CLabel& label, const DialogHost& host,
                                              QWidget* parent, const std::function<int(CDlgDates&)>& run) {
  const CDates* dates = label.GetDates();
  const CDates none;
  CDlgDates dialog(data.substr(0, kComposedChars), dates ? *dates : none, host.State().settingsFile, &label, host,
                   parent);
  const int result = run ? run(dialog) : dialog.exec();
  if (result != QDialog::Accepted) return std::nullopt;
  std::u16string out = dialog.Data();
  if (out.size() <= 5) out.clear();
  return out;
}

}  // namespace designer

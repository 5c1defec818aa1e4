#include "designer/fieldpages/content/ContentCommon.h"

#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QStringDecoder>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>

#include <memory>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "designer/datadialogs/DialogHost.h"
#include "designer/fieldpages/FieldEditSession.h"
#include "designer/labeldialogs/SelectColorDialog.h"
#include "designer/datadialogs/RecordSource.h"
#include "engine/core/language/EngineTextIds.h"
#include "engine/label/content/MultiLineData.h"
#include "engine/label/model/Field.h"
#include "engine/label/model/Label.h"
#include "platform/memory/GlobalMem.h"
#include "ui/sheet/ControlIds.h"
#include "ui/widgets/DataTypeCombo.h"
#include "ui/widgets/EditFieldName.h"
#include "ui/widgets/SwatchButton.h"

namespace designer {
namespace {
constexpr int kDatabaseValueChars = 32512;
constexpr qint64 kMaxTextFileBytes = 16 << 20;
// the data text file's filter texts and the longest name the choice gives
constexpr int kMaxDataFileChars = 520;
}  // namespace

ContentDialogs& Dialogs() {
  static ContentDialogs dialogs;
  return dialogs;
}

int RunDialog(QDialog& dialog) { return Dialogs().run ? Dialogs().run(dialog) : dialog.exec(); }

bool DatabaseValue(CLabel& label, int kind, const std::u16string& column, std::u16string& value) {
  if (Dialogs().databaseValue) return Dialogs().databaseValue(kind, column, value);
  const std::optional<std::u16string> got = LabelRecordSource(label).Value(kind, column, kDatabaseValueChars);
  if (got) value = *got;
  return got.has_value();
}

std::function<bool(int kind, bool first, std::u16string& name)> DatabaseNames(CLabel& label) {
  if (Dialogs().databaseNames) return Dialogs().databaseNames;
  auto columns = std::make_shared<std::vector<std::u16string>>();
  auto next = std::make_shared<std::size_t>(0);
  return [&label, columns, next](int kind, bool first, std::u16string& name) {
    if (first) {
      *columns = LabelRecordSource(label).Columns(kind);
      *next = 0;
    }
    if (*next >= columns->size()) return false;
    name = (*columns)[(*next)++];
    return true;
  };
}

QString SelectDataTextFile(QWidget* owner, const DialogHost& host) {
  if (Dialogs().chooseTextFile) return Dialogs().chooseTextFile(owner);
  QFileDialog dialog(owner);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);  // the path and the file must exist
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  // file names are case-sensitive here: the filter takes both spellings of the extension
  dialog.setNameFilters(
      {host.QText(engtext::IDS_TEXTFILES) + " (*.TXT *.txt)", host.QText(engtext::IDS_ALLFILES) + " (*)"});
  dialog.setDefaultSuffix(QStringLiteral("TXT"));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().front().left(kMaxDataFileChars);
}

std::optional<QString> ImportTextFile(QWidget* owner, const DialogHost& host) {
  const QString path = SelectDataTextFile(owner, host);
  if (path.isEmpty()) return std::nullopt;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxTextFileBytes) {
    host.Error(host.QText(engtext::IDS_MSG_TEXTFILENOTREAD).arg(path).toStdU16String(),
               owner ? owner->window() : nullptr);
    return std::nullopt;
  }
  const QByteArray bytes = file.readAll();
  QStringDecoder utf8(QStringDecoder::Utf8);
  QString text = utf8.decode(bytes);
  if (utf8.hasError()) text = QString::fromLatin1(bytes);
  text.remove(QChar(u'\r'));
  return text;
}

bool ShowMultiLineData(QPlainTextEdit* edit, CLabel& label, const std::u16string& value, const MultiLineReading& r) {
  if (!edit) return false;
  plat::HGLOBAL block = label.MultiLineData().FillMemFromDBfieldOrDBfile(
      r.option, value.c_str(), r.paragraphsToSkip, r.paragraphsToInclude, r.limitLineChars, r.ignoreFormat,
      r.maxLineChars, r.utf8 ? 1 : 0);
  // nothing read (a missing file): the content typed so far stays
  if (!block) return false;
  edit->setPlainText(BlockTextForEdit(block));
  return true;
}

QString BlockTextForEdit(plat::HGLOBAL block) {
  QString shown;
  if (!block) return shown;
  if (const auto* t = static_cast<const char16_t*>(plat::GlobalLock(block))) {
    for (const char16_t* c = t; *c; ++c)
      if (*c != u'\r') shown += QChar(*c);
    plat::GlobalUnlock(block);
  }
  plat::GlobalFree(block);
  return shown;
}

QString UnitCaption(const DialogHost& host) {
  const bool metric = host.IsMetric();
  QString text = host.QText(metric ? engtext::IDS_MM : engtext::IDS_INCH).left(10);
  if (text.isEmpty()) text = metric ? QStringLiteral("mm") : QStringLiteral("inch");
  return text;
}

QColor FromColorRef(unsigned c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

QColor IndexColour(CField& field, int index, bool background) {
  if (field.IsColorGivenInRGB()) return FromColorRef(field.GetRGBcolor(background ? 1 : 0));
  return FromColorRef(field.GetRGBFromIndex(index, background ? 1 : 0));
}

std::vector<Rgb> FieldPalette(FieldEditSession& session, std::intptr_t context) {
  session.SetFullPalette(session.Copy().GetPrePrinted() != 0);
  session.SetColourContext(context);
  return LabelPrinter(session.Label()).Palette();
}

int ChooseColourIndex(QWidget* owner, CField& field, int current, bool background, const DialogHost& host) {
  CDlgSelectColor dialog(owner, field, current, background, host);
  return dialog.SelectColor([](QDialog& d) { return RunDialog(d); });
}

int AddNameRows(QGridLayout* grid, QWidget* page, const DialogHost& host, ui::CCmbDataType** source, int span) {
  int row = 0;
  grid->addWidget(ui::Named(new QLabel(host.QText(engtext::IDS_TXNAME), page), 1480), row, 0);
  grid->addWidget(ui::Named(new ui::CEditFieldName(page), 1451), row++, 1, 1, span);
  if (source) {
    grid->addWidget(new QLabel(host.QText(engtext::IDS_STATUS_TXDATATYPE), page), row, 0);
    *source = ui::Named(new ui::CCmbDataType(page), 1068);
    grid->addWidget(*source, row++, 1, 1, span);
  }
  return row;
}

ColourGroup AddColourGroup(QWidget* page, const DialogHost& host) {
  auto* group = ui::Named(new QGroupBox(host.QText(engtext::IDS_COLOR), page), 3800);
  auto* layout = new QHBoxLayout(group);
  ColourGroup out{group, ui::Named(new ui::SwatchButton(group), 3801), ui::Named(new ui::SwatchButton(group), 1792)};
  layout->addWidget(out.foreground);
  layout->addWidget(out.background);
  return out;
}

IntStepper::IntStepper(QWidget* parent) : QAbstractSpinBox(parent) { setButtonSymbols(UpDownArrows); }

void IntStepper::SetValue(int value) { lineEdit()->setText(QString::number(value)); }

std::optional<int> IntStepper::Value() const {
  bool ok = false;
  const int v = text().trimmed().toInt(&ok);
  return ok ? std::optional<int>(v) : std::nullopt;
}

std::optional<int> IntStepper::ValueInRange() const {
  const std::optional<int> v = Value();
  if (!v || *v < floor_ || *v > ceiling_) return std::nullopt;
  return v;
}

void IntStepper::stepBy(int steps) {
  const long long next = static_cast<long long>(Value().value_or(0)) + steps;
  if (next < floor_ || next > ceiling_) return;  // never wraps
  SetValue(static_cast<int>(next));
}

QAbstractSpinBox::StepEnabled IntStepper::stepEnabled() const {
  const int v = Value().value_or(0);
  StepEnabled e = StepNone;
  if (v < ceiling_) e |= StepUpEnabled;
  if (v > floor_) e |= StepDownEnabled;
  return e;
}

}  // namespace designer

#include "designer/datadialogs/barcodeoptions/SymbolInfoDialogs.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "designer/datadialogs/DialogHost.h"
#include "designer/datadialogs/DialogTexts.h"
#include "designer/datadialogs/Lengths.h"
#include "designer/datadialogs/barcodeoptions/OptionRules.h"
#include "engine/core/language/EngineTextIds.h"
#include "ui/sheet/ControlIds.h"
#include "ui/sheet/OvnSheet.h"

namespace designer {
namespace {

constexpr int kUnitChars = 9;

QString UnitCaption(const DialogHost& host) {
  const bool metric = host.IsMetric();
  QString text = host.QText(metric ? engtext::IDS_MM : engtext::IDS_INCH);
  return text.left(kUnitChars);
}

QLineEdit* ReadOnly(QWidget* parent, const QString& text, const char* name) {
  auto* edit = new QLineEdit(text, parent);
  edit->setReadOnly(true);
  edit->setObjectName(name);
  return edit;
}

}  // namespace

void ShowStructuredDataText(QWidget* window, int controlId, const std::u16string& data) {
  QWidget* control = controlId == 0 ? window : ui::Control(window, controlId);
  const QString text = QString::fromStdU16String(barcodeoptions::StructuredDataText(data));
  if (auto* plain = qobject_cast<QPlainTextEdit*>(control)) plain->setPlainText(text);
  else if (control) SetControlText(control, text);
}

CDlgSymbolParams::CDlgSymbolParams(int dialogId, int caption, const SymbolInformation& symbol, const DialogHost& host,
                                   QWidget* parent)
    : QDialog(parent) {
  setWindowTitle(host.QText(caption));
  const bool metric = host.IsMetric();
  auto* grid = new QGridLayout(this);
  width_ = ReadOnly(this, QString::fromStdU16String(LengthText(symbol.widthMm10, metric)), "symbolWidth");
  height_ = ReadOnly(this, QString::fromStdU16String(LengthText(symbol.heightMm10, metric)), "symbolHeight");
  unit_ = new QLabel(UnitCaption(host), this);
  unit_->setObjectName("unit");
  grid->addWidget(new QLabel(host.QText(engtext::IDS_WIDTH), this), 0, 0);
  grid->addWidget(width_, 0, 1);
  grid->addWidget(unit_, 0, 2);
  grid->addWidget(new QLabel(host.QText(engtext::IDS_HEIGHT), this), 1, 0);
  grid->addWidget(height_, 1, 1);
  grid->addWidget(new QLabel(UnitCaption(host), this), 1, 2);
  data_ = new QPlainTextEdit(this);
  data_->setObjectName("encodedData");
  data_->setReadOnly(true);
  if (symbol.structured) ShowStructuredDataText(data_, 0, symbol.data);
  else data_->setPlainText(QString::fromStdU16String(symbol.data));
  grid->addWidget(data_, 10, 0, 1, 3);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  ui::Named(buttons->button(QDialogButtonBox::Ok), ui::kIdOk);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  grid->addWidget(buttons, 11, 0, 1, 3);
  static constexpr tagDIALOGTEXT kTexts[] = {{ui::kIdOk, engtext::IDS_OK}, {0, 0}};
  SetDialogItemTexts(this, kTexts, host);
  InstallDialogHelp(this, dialogId, host);
}

void CDlgSymbolParams::AddCounts(const SymbolInformation::Pdf417Counts& counts, const DialogHost& host) {
  auto* grid = static_cast<QGridLayout*>(layout());
  struct Row {
    int text;
    const char* name;
    unsigned value;
  } rows[] = {
      {engtext::IDS_PDFPAR_NOCODEWORDS, "codeWords", counts.codeWords},
      {engtext::IDS_PDFPAR_NOCHECKSUMWORDS, "checksumWords", counts.checksumWords},
      {engtext::IDS_PDFPAR_NODUMMYWORDS, "dummyWords", counts.dummyWords},
      {engtext::IDS_PDFPAR_NOCOLUMNSYMBOLS, "columnSymbols", counts.columnSymbols},
  };
  int at = 2;
  for (const Row& r : rows) {
    grid->addWidget(new QLabel(host.QText(r.text), this), at, 0);
    grid->addWidget(ReadOnly(this, QString::number(r.value), r.name), at, 1);
    ++at;
  }
}

CDlgCodablockParams::CDlgCodablockParams(const SymbolInformation& symbol, const DialogHost& host, QWidget* parent)
    : CDlgSymbolParams(382, engtext::IDS_CODABLOCKPARAMS_HEADING, symbol, host, parent) {
  static constexpr tagDIALOGTEXT kTexts[] = {{0, engtext::IDS_CODABLOCKPARAMS_HEADING}, {0, 0}};
  SetDialogItemTexts(this, kTexts, host);
}

CDlgPDFParams::CDlgPDFParams(const SymbolInformation& symbol, const DialogHost& host, QWidget* parent)
    : CDlgSymbolParams(385, engtext::IDS_PDFPARAMS_HEADING, symbol, host, parent) {
  AddCounts(symbol.pdf417.value_or(SymbolInformation::Pdf417Counts{}), host);
}

CDlgQRCodeParams::CDlgQRCodeParams(const SymbolInformation& symbol, const DialogHost& host, QWidget* parent)
    : CDlgSymbolParams(387, engtext::IDS_QRCODEPARAMS_HEADING, symbol, host, parent) {}

}  // namespace designer

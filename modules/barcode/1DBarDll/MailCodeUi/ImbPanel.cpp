#include "modules/barcode/1DBarDll/MailCodeUi/ImbPanel.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRegularExpressionValidator>

#include <algorithm>

#include "modules/barcode/1DBarDll/MailCodeEnc/MailCodeEnc.h"
#include "modules/barcode/1DBarDll/MailCodeUi/BarGeometry.h"

namespace mailcodeui {

// The symbol drawn from its letters: F full bar, A ascender, D descender, T tracker.
class ImbPanel::Bars : public QWidget {
 public:
  explicit Bars(QWidget* parent) : QWidget(parent) { setMinimumSize(65 * 3, 24); }
  std::string letters;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    if (letters.empty()) return;
    const int unit = std::max(1, height() / 3), step = std::max(2, width() / 65);
    ForEachBar(letters.c_str(), unit, step, std::max(1, step / 2),
               [&p](int x, int y, int w, int h) { p.fillRect(x, y, w, h, Qt::black); });
  }
};

namespace {

QLineEdit* DigitsEdit(QWidget* parent, const char* name, int digits) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(name);
  e->setMaxLength(digits);
  e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
  return e;
}

bool AllDigits(const std::string& s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

ImbPanel::ImbPanel(ImbSession* encoder, QWidget* parent) : QWidget(parent), encoder_(encoder) {
  setObjectName(QStringLiteral("ImbPanel"));
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(0, 0, 0, 0);
  barcodeId_ = DigitsEdit(this, "ImbBarcodeId", 2);
  serviceType_ = DigitsEdit(this, "ImbServiceType", 3);
  mailerId_ = DigitsEdit(this, "ImbMailerId", 9);
  serial_ = DigitsEdit(this, "ImbSerial", 9);
  routing_ = DigitsEdit(this, "ImbRouting", 11);
  const std::pair<const char*, QLineEdit*> rows[] = {{"Barcode ID", barcodeId_},
                                                     {"Service type", serviceType_},
                                                     {"Mailer ID", mailerId_},
                                                     {"Serial number", serial_},
                                                     {"Routing code", routing_}};
  int row = 0;
  for (const auto& [caption, edit] : rows) {
    grid->addWidget(new QLabel(QString::fromLatin1(caption), this), row, 0);
    grid->addWidget(edit, row++, 1);
    connect(edit, &QLineEdit::textEdited, this, [this] { Edited(); });
  }
  preview_ = new Bars(this);
  preview_->setObjectName(QStringLiteral("ImbPreview"));
  grid->addWidget(preview_, row++, 0, 1, 2);
  status_ = new QLabel(this);
  status_->setObjectName(QStringLiteral("ImbStatus"));
  status_->setWordWrap(true);
  grid->addWidget(status_, row, 0, 1, 2);
  Refresh();
}

ImbPanel::Parts ImbPanel::Split(const std::string& data) {
  const auto part = [&](std::size_t from, std::size_t n) { return from < data.size() ? data.substr(from, n) : ""; };
  Parts p;
  p.barcodeId = part(0, 2);
  p.serviceType = part(2, 3);
  const std::size_t mailer = data.size() > 5 && data[5] == '9' ? 9 : 6;
  p.mailerId = part(5, mailer);
  p.serial = part(5 + mailer, 15 - mailer);
  p.routing = part(20, std::string::npos);
  return p;
}

std::string ImbPanel::Problem(ImbSession* encoder, const std::string& data, std::string* bars) {
  const Parts p = Split(data);
  if (!AllDigits(data)) return "Only digits make an Intelligent Mail barcode";
  if (p.barcodeId.size() != 2) return "The barcode ID has 2 digits";
  if (p.barcodeId[1] > '4') return "The second digit of the barcode ID is 0 to 4";
  if (p.serviceType.size() != 3) return "The service type has 3 digits";
  if (data.size() < 20) return "Mailer ID and serial number have 15 digits together";
  const std::size_t r = p.routing.size();
  if (r != 0 && r != 5 && r != 9 && r != 11) return "The routing code has 0, 5, 9 or 11 digits";
  const char* letters = encoder ? IMB_mailBarcode(encoder, data.c_str()) : nullptr;
  if (!letters || IMB_getErrorCode(encoder) != 0) return "These digits make no Intelligent Mail barcode";
  if (bars) *bars = letters;
  return {};
}

void ImbPanel::SetData(const std::string& data) {
  filling_ = true;
  const Parts p = Split(data);
  barcodeId_->setText(QString::fromStdString(p.barcodeId));
  serviceType_->setText(QString::fromStdString(p.serviceType));
  mailerId_->setText(QString::fromStdString(p.mailerId));
  serial_->setText(QString::fromStdString(p.serial));
  routing_->setText(QString::fromStdString(p.routing.substr(0, 11)));
  filling_ = false;
  Refresh();
}

std::string ImbPanel::Data() const {
  std::string out;
  for (const QLineEdit* e : {barcodeId_, serviceType_, mailerId_, serial_, routing_}) out += e->text().toStdString();
  return out;
}

void ImbPanel::Edited() {
  if (filling_) return;
  Refresh();
  if (onEdited) onEdited(Data());
}

void ImbPanel::Refresh() {
  const std::string data = Data();
  std::string bars;  // encoded once: the check's own letters are drawn
  const std::string problem = data.empty() ? std::string() : Problem(encoder_, data, &bars);
  status_->setText(QString::fromStdString(problem));
  preview_->letters = problem.empty() ? bars : "";
  preview_->update();
}

}  // namespace mailcodeui

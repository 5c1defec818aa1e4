#include "PrinterDrivers/drvautonics/RingDialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <cstring>

#include "PrinterDrivers/drvautonics/RingCaptions.h"
#include "PrinterDrivers/drvautonics/RingDriver.h"
#include "PrinterDrivers/drvautonics/RingService.h"
#include "PrinterDrivers/drvautonics/RingTexts.h"
#include "PrinterDrivers/framework/dialogs/DriverDialog.h"
#include "PrinterDrivers/framework/dialogs/HostUi.h"
#include "platform/text/Codepage.h"

namespace {

constexpr int kOk = 1, kCancel = 2;
constexpr int kCalibrateButton = 502, kComSetupButton = 503, kLabelTypeButton = 504;
constexpr int kLineField = 505, kLabelTypeField = 506, kLabelSkipField = 507, kLevelField = 508,
              kLengthField = 509, kHandshakeField = 510;
constexpr int kLevelEdit = 520, kLengthEdit = 521;
constexpr int kBaudList = 540, kDataBitsList = 541, kParityList = 542, kStopBitsList = 543, kHandshakeList = 544;
constexpr int kLabelTypeList = 560, kLabelSkipList = 561;
constexpr int kPortList = 580;
constexpr std::size_t kPortsBuffer = 4096;

QString Text(const RingState& z, int id) { return QString::fromStdU16String(RingLoadTextW(z.languageOffset, id)); }
// The service dialogs put the 8-bit texts of the language as they are.
QString Bytes(const RingState& z, const std::string& bytes) {
  return QString::fromStdU16String(plat::ToUtf16(bytes, RingLanguageCodePage(z.languageOffset)));
}

// In the middle of the screen's work area, at the size the dialog's layout gives it.
void Centre(QWidget* w) {
  w->adjustSize();
  if (QScreen* screen = QGuiApplication::primaryScreen())
    w->move(screen->availableGeometry().center() - w->rect().center());
}

class RingDialog : public DriverDialog {
 public:
  RingDialog(RingState& z, const char* name, QWidget* parent)
      : DriverDialog(parent, QString::fromLatin1((z.dialogPrefix + name).c_str())), z_(z) {
    layout_ = new QGridLayout(this);
  }

 protected:
  // A caption in the dialog's variant.
  QString Caption(const char* english) const { return RingCaption(z_.dialogPrefix, english); }
  void Title(const char* english) { setWindowTitle(Caption(english)); }
  QPushButton* Button(int id, const char* text, int row, int column) {
    auto* b = Add(new QPushButton(Caption(text), this), id);
    layout_->addWidget(b, row, column);
    return b;
  }
  template <class T>
  T* Field(T* control, int id, const char* label, int row) {
    layout_->addWidget(new QLabel(Caption(label), this), row, 0);
    layout_->addWidget(Add(control, id), row, 1);
    return control;
  }
  QComboBox* List(int id, const char* label, int row, const QStringList& items) {
    auto* c = Field(new QComboBox(this), id, label, row);
    c->addItems(items);
    return c;
  }
  // After a command went out: the sent text and the check request, then the end.
  void Sent(int sentText) {
    const std::string text = plat::Utf16ToUtf8(RingLoadTextW(z_.languageOffset, sentText)) + "\n" +
                             plat::Utf16ToUtf8(RingLoadTextW(z_.languageOffset, ringtext::kCheckPrinter));
    HostAsk({"RINGSERVICESENT", plat::Utf16ToUtf8(RingLoadTextW(z_.languageOffset, ringtext::kOk)), text, {}, HostButtons::Ok, 0});
    done(1);
  }

  RingState& z_;
  QGridLayout* layout_;
};

class CalibrateDialog : public RingDialog {
 public:
  CalibrateDialog(RingState& z, RingServiceRecord& r, QWidget* parent) : RingDialog(z, "CALIBRATE", parent), r_(r) {
    Title("Calibration of label");
    level_ = Field(new QLineEdit(this), kLevelEdit, "HP level (-15 to 15)", 0);
    length_ = Field(new QLineEdit(this), kLengthEdit, "HP measurement length (mm)", 1);
    ok_ = Button(kOk, "Start Calibration", 2, 0);
    Button(kCancel, "Quit", 2, 1);
  }

 protected:
  bool OnInitDialog() override {
    level_->setText(QString::number(r_.hpLevel));
    length_->setText(QString::fromStdString(RingTenthsText(r_.hpLength)));
    Check();
    Centre(this);
    return true;
  }
  void OnCommand(int id, int) override {
    if (id == kLevelEdit || id == kLengthEdit) Check();
    if (id == kCancel) done(0);
    if (id != kOk || !Check()) return;
    RingParseHpLevel(level_->text().toStdString(), &r_.hpLevel);
    RingParseHpLength(length_->text().toStdString(), &r_.hpLength);
    if (RingSendCalibration(z_, r_)) Sent(ringtext::kCalibrationSent);
  }

 private:
  bool Check() {
    int level = 0, length = 0;
    const bool valid = RingParseHpLevel(level_->text().toStdString(), &level) &&
                       RingParseHpLength(length_->text().toStdString(), &length);
    ok_->setEnabled(valid);
    return valid;
  }
  RingServiceRecord& r_;
  QLineEdit *level_, *length_;
  QPushButton* ok_;
};

class ComSetupDialog : public RingDialog {
 public:
  ComSetupDialog(RingState& z, RingServiceRecord& r, QWidget* parent) : RingDialog(z, "COMSETUP", parent), r_(r) {
    Title("Comport setup");
    lists_[0] = List(kBaudList, "Baud rate", 0, {"4800", "9600", "19200", "38400"});
    lists_[1] = List(kDataBitsList, "Data bits", 1, {"8", "7"});
    lists_[2] = List(kParityList, "Parity", 2,
                     {Text(z, ringtext::kParityNone), Text(z, ringtext::kParityEven), Text(z, ringtext::kParityOdd)});
    lists_[3] = List(kStopBitsList, "Stop bits", 3, {"1", "2"});
    lists_[4] = List(kHandshakeList, "Handshake", 4, {Text(z, ringtext::kRsDs), Text(z, ringtext::kXonXoff)});
    ok_ = Button(kOk, "Send to printer", 5, 0);
    Button(kCancel, "Quit", 5, 1);
  }

 protected:
  bool OnInitDialog() override {
    const int values[5] = {r_.speed, r_.dataLength, r_.parity, r_.stopBits, r_.control};
    for (int i = 0; i < 5; ++i) lists_[i]->setCurrentIndex(values[i] - 1);
    Check();
    Centre(this);
    return true;
  }
  void OnCommand(int id, int) override {
    if (id == kCancel) done(0);
    if (id != kOk) {
      Check();
      return;
    }
    if (!Check()) return;
    r_.speed = lists_[0]->currentIndex() + 1;
    r_.dataLength = lists_[1]->currentIndex() + 1;
    r_.parity = lists_[2]->currentIndex() + 1;
    r_.stopBits = lists_[3]->currentIndex() + 1;
    r_.control = lists_[4]->currentIndex() + 1;
    if (RingSendComSetup(z_, r_)) Sent(ringtext::kComSetupSent);
  }

 private:
  bool Check() {
    bool all = true;
    for (QComboBox* l : lists_) all = all && l->currentIndex() >= 0;
    ok_->setEnabled(all);
    return all;
  }
  RingServiceRecord& r_;
  QComboBox* lists_[5];
  QPushButton* ok_;
};

class LabelTypeDialog : public RingDialog {
 public:
  LabelTypeDialog(RingState& z, RingServiceRecord& r, QWidget* parent) : RingDialog(z, "LABELTYPE", parent), r_(r) {
    Title("Label Type/Skip");
    type_ = List(kLabelTypeList, "Label type", 0,
                 {Text(z, ringtext::kDieCut), Text(z, ringtext::kContinuous), Text(z, ringtext::kCutSheet)});
    skip_ = List(kLabelSkipList, "Label skip", 1, {Text(z, ringtext::kYes), Text(z, ringtext::kNo)});
    ok_ = Button(kOk, "Send to printer", 2, 0);
    Button(kCancel, "Quit", 2, 1);
  }

 protected:
  bool OnInitDialog() override {
    type_->setCurrentIndex(r_.labelType - 1);
    skip_->setCurrentIndex(r_.labelSkip ? 0 : 1);
    ok_->setEnabled(type_->currentIndex() >= 0 && skip_->currentIndex() >= 0);
    Centre(this);
    return true;
  }
  void OnCommand(int id, int) override {
    if (id == kCancel) done(0);
    ok_->setEnabled(type_->currentIndex() >= 0 && skip_->currentIndex() >= 0);
    if (id != kOk || !ok_->isEnabled()) return;
    r_.labelType = type_->currentIndex() + 1;
    r_.labelSkip = skip_->currentIndex() == 0 ? 1 : 0;
    if (RingSendLabelType(z_, r_)) Sent(ringtext::kLabelTypeSent);
  }

 private:
  RingServiceRecord& r_;
  QComboBox *type_, *skip_;
  QPushButton* ok_;
};

class ServiceDialog : public RingDialog {
 public:
  ServiceDialog(RingState& z, RingServiceRecord& r, QWidget* parent) : RingDialog(z, "SERVICE", parent), r_(r) {
    Title("400L Series Service Panel");
    const struct {
      int id;
      const char* label;
    } fields[] = {{kLevelField, "HP level"},          {kLengthField, "HP measurement length"},
                  {kLineField, "Line settings"},     {kHandshakeField, "Handshake"},
                  {kLabelTypeField, "Label type"},   {kLabelSkipField, "Label skip"}};
    int row = 0;
    for (const auto& f : fields) {
      auto* e = Field(new QLineEdit(this), f.id, f.label, row++);
      e->setReadOnly(true);
    }
    Button(kCalibrateButton, "Change...", 0, 2);
    Button(kComSetupButton, "Change...", 2, 2);
    Button(kLabelTypeButton, "Change...", 4, 2);
    Button(kOk, "Quit", row, 2);
  }

 protected:
  bool OnInitDialog() override {
    RingReadServiceSettings(RingSettingsFolder(), r_);
    r_.changed = 0;
    ShowValues();
    Centre(this);
    return true;
  }
  void OnCommand(int id, int) override {
    const char* name = id == kCalibrateButton   ? "CALIBRATE"
                       : id == kComSetupButton  ? "COMSETUP"
                       : id == kLabelTypeButton ? "LABELTYPE"
                                                : nullptr;
    if (name) {
      if (auto child = RingMakeDialog(z_, name, &r_, this)) RingShowDialog(child.get());
      ShowValues();
    }
    if (id == kOk) done(0);
  }
  void done(int result) override {
    if (r_.changed) RingWriteServiceSettings(RingSettingsFolder(), r_);
    r_.changed = 0;
    RingDialog::done(result);
  }

 private:
  void ShowValues() {
    Filling quiet(this);
    const RingServiceTexts t = RingServiceValues(z_.languageOffset, r_);
    Control<QLineEdit>(kLevelField)->setText(Bytes(z_, t.level));
    Control<QLineEdit>(kLengthField)->setText(Bytes(z_, t.length));
    Control<QLineEdit>(kLineField)->setText(Bytes(z_, t.line));
    Control<QLineEdit>(kHandshakeField)->setText(Bytes(z_, t.handshake));
    Control<QLineEdit>(kLabelTypeField)->setText(Bytes(z_, t.labelType));
    Control<QLineEdit>(kLabelSkipField)->setText(Bytes(z_, t.labelSkip));
  }
  RingServiceRecord& r_;
};

class SelectPortDialog : public RingDialog {
 public:
  SelectPortDialog(RingState& z, const std::vector<std::string>& ports, QWidget* parent)
      : RingDialog(z, "SELECTPORT", parent) {
    Title("Service Panel");
    list_ = Field(new QComboBox(this), kPortList, "Select printer port:", 0);
    list_->setEditable(true);
    for (const std::string& p : ports)
      if (!p.empty() && list_->findText(QString::fromLocal8Bit(p.c_str())) < 0) list_->addItem(QString::fromLocal8Bit(p.c_str()));
    Button(kOk, "OK", 1, 0);
    Button(kCancel, "Cancel", 1, 1);
  }

 protected:
  bool OnInitDialog() override {
    const int last = list_->findText(QString::fromLocal8Bit(z_.servicePort.c_str()));
    list_->setCurrentIndex(last >= 0 ? last : 0);
    Centre(this);
    return true;
  }
  void OnCommand(int id, int) override {
    if (id == kCancel) done(0);
    if (id != kOk) return;
    const std::string chosen = list_->currentText().toLocal8Bit().toStdString();
    if (chosen.empty()) {
      QApplication::beep();
      return;
    }
    z_.servicePort = chosen;
    done(1);
  }

 private:
  QComboBox* list_;
};

// clang-format off
constexpr const char* kInfoLines[] = {
    "This is the driver for the RING printers.",
    "The driver uses the Window spooler functions, and supports both serial and",
    "parallell port I/O. The printer uses IBM-PC 8-bit characters (CodePage 850).",
    "Using the software format dialog, the following optional parameters can be passed to the driver:",
    "<bitmap type>:", "-A for ASCII bitmap format (not with 4012PL)", "-B for binary format (default)",
    "<other setup>:", "S  - use windows spooler functions", "Vxyy - Eprom version x.yy, 2.40 or 3.00 ",
    "V300 is used for advanced barcode 128 operation", "NHPC - Disable heat/print pos/cut setting",
    "NSW - Disable Security Label Width settings ", "NV - No variable fields",
    "<color setup>:", "NC -  no color bitmap support", "BW - print color as black & white",
    "<reset parameter>:", "NR - Disable reset commands (4012PM and 8012PM)",
    "<outline font>:", "OF - Enable Outline printer font",
    "<disable RLE>:", "NRLE - Disable RLE bitmap compression",
    "<draw mode fields>:", "DM<n> - Draw mode for fields, DM0 is default",
    "Values of <n>: 0=replace, 1=OR, 2=AND, 3=XOR, -1=none",
    "<draw mode bitmap>:", "DP<n> - Draw mode for bitmaps, DP1 is default",
    "Values of <n>: 0=replace, 1=OR, 2=AND, 3=XOR, -1=none",
    "<JIS convertion>:", "J - Convert data from Shift JIS to JIS",
    "<PC charater set>", "PC - Convert from Ansi to IBM PC character set",
    "<Code 128 special>", "B103 - Use Modulus 103 checkdigit for Code 128 barcode",
    "<Top margin>", "TM  -  Use Top Margin Setting",
    "<Data replace>", "-N  -  Replace field data with field NAME (NAME must begin with !)",
    "<Foil Saver>", "HDN<nn>  - Put head down <nn> 0.1mm earlier", "HUP<nn>  - List head up <nn> 0.1mm later",
    "<Counter Display>", "NCC  - Disable counter display setting",
    "<Code 39>", "NBS  - No * in Code39 Human Readable",
    "<Font compatibility>", "SMF  - Make small font sizes for M- and Outline font",
    "Examples:", "4012PM  -A  S  V300  RN DM1", "4412PH  BW  V240  nhpc hdn12  hup25",
};
// clang-format on

class DriverInfoDialog : public RingDialog {
 public:
  DriverInfoDialog(RingState& z, QWidget* parent) : RingDialog(z, "DRIVERINFO", parent) {
    Title("RING DRIVER INFORMATION");
    int row = 0;
    for (const char* line : kInfoLines) layout_->addWidget(new QLabel(Caption(line), this), row++, 0);
    Button(kOk, "OK", row, 0);
  }

 protected:
  bool OnInitDialog() override {
    Centre(this);
    return true;
  }
  void OnCommand(int id, int) override {
    if (id == kOk) done(1);
  }
};

bool HasScreen() { return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr; }

// The engine's list of the ports of the printers that use this driver (request 18).
std::vector<std::string> DriverPorts(RingState& z) {
  std::vector<char> buffer(kPortsBuffer, '\0');
  std::strcpy(buffer.data(), "DRVAUTONICS");
  const int count = int(RingServe(z, SRV_PrinterPorts, ToPrnWord(buffer.data())));
  std::vector<std::string> ports;
  for (std::size_t at = 0; count > 0 && at < buffer.size() && buffer[at];) {
    const std::size_t end = std::min(buffer.size(), at + std::strlen(buffer.data() + at));
    ports.emplace_back(buffer.data() + at, end - at);
    at = end + 1;
  }
  return ports;
}

}  // namespace

std::unique_ptr<DriverDialog> RingMakeDialog(RingState& z, const std::string& name, RingServiceRecord* record,
                                             QWidget* parent) {
  std::unique_ptr<DriverDialog> d;
  if (name == "DRIVERINFO") d = std::make_unique<DriverInfoDialog>(z, parent);
  if (record) {
    if (name == "SERVICE") d = std::make_unique<ServiceDialog>(z, *record, parent);
    if (name == "CALIBRATE") d = std::make_unique<CalibrateDialog>(z, *record, parent);
    if (name == "COMSETUP") d = std::make_unique<ComSetupDialog>(z, *record, parent);
    if (name == "LABELTYPE") d = std::make_unique<LabelTypeDialog>(z, *record, parent);
  }
  if (d) d->Start();
  return d;
}

std::unique_ptr<DriverDialog> RingMakeSelectPort(RingState& z, const std::vector<std::string>& ports,
                                                 QWidget* parent) {
  auto d = std::make_unique<SelectPortDialog>(z, ports, parent);
  d->Start();
  return d;
}

int RingShowDialog(DriverDialog* dialog) { return dialog && HasScreen() ? dialog->exec() : 0; }

int RingDriverInfoDialog(RingState& z) {
  if (!HasScreen()) return 1;
  auto d = RingMakeDialog(z, "DRIVERINFO", nullptr, QApplication::activeWindow());
  RingShowDialog(d.get());
  return 1;
}

int RingServicePanelDialog(RingState& z, void* owner) {
  if (!RingHasServer(z) || !HasScreen()) return 0;
  const std::vector<std::string> ports = DriverPorts(z);
  if (ports.empty()) return 0;
  auto* parent = static_cast<QWidget*>(owner);
  bool allSame = true;
  for (const std::string& p : ports) allSame = allSame && p == ports.front();
  if (allSame) {
    z.servicePort = ports.front();
  } else {
    auto choice = RingMakeSelectPort(z, ports, parent);
    if (RingShowDialog(choice.get()) != 1) return 0;
  }
  RingServiceRecord record;
  auto panel = RingMakeDialog(z, "SERVICE", &record, parent);
  RingShowDialog(panel.get());
  return 0;
}

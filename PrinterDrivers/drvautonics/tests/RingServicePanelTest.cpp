// The service panel as a user goes through it on Qt's offscreen platform: sub-code 161 of
// the loaded module opens the panel for the engine's ports of the driver (the port choice
// first when they differ); each "Change..." dialog sends its command to the chosen port,
// the sent message shows, and leaving the panel keeps the values in "ringrgb.ini".
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

// the engine's headers before Qt's, whose keywords are macros
#include "engine/core/workspace/Stores.h"
#include "engine/core/workspace/Workspace.h"
#include "testsupport/driver/TestPrinterLabel.h"
// clang-format off
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
// clang-format on

#include "PrinterDrivers/drvautonics/RingSettings.h"
#include "PrinterDrivers/framework/codes/DriverCodes.h"
#include "PrinterDrivers/framework/tests/DialogTestApp.h"
#include "testsupport/TempFolder.h"
#include "testsupport/TestPaths.h"

namespace {

// The printers of the driver, one a port.
class DriverPrinters : public IPrinterStore {
 public:
  explicit DriverPrinters(std::vector<std::u16string> ports) : ports_(std::move(ports)) {}
  bool GetSlotTexts(int index, PrinterSlotTexts& texts) const override {
    if (index < 0 || index >= int(ports_.size())) return false;
    texts = {ports_[std::size_t(index)], u"DRVAUTONICS", u"412L", u"ring"};
    return true;
  }

 private:
  std::vector<std::u16string> ports_;
};

QPushButton* Button(QWidget* w, int id) { return w->findChild<QPushButton*>(QString::number(id)); }
template <class T>
T* Control(QWidget* w, int id) {
  return w->findChild<T*>(QString::number(id));
}
// Clicks wait for the step to return: a click that opens a modal window would hold it.
void Click(QPushButton* b) { QMetaObject::invokeMethod(b, &QPushButton::click, Qt::QueuedConnection); }

class RingServicePanel : public testing::Test {
 protected:
  void SetUp() override {
    EnsureDialogTestApp();
    const std::filesystem::path bin = testsupport::BinDir();
    std::filesystem::copy_file(bin / "DrvAutonics.d32", modules.path() / "DrvAutonics.d32");
    std::ofstream(modules.path() / "OvMaster.ini") << "[Orvane]\nSetupFiles=" << settings.path().string() << "\n";
  }
  void TearDown() override {
    if (loaded) label.printer.FreeLabelDriver(nullptr);
  }
  // The module for printers on these ports, in the language of the engine's two letters.
  void Load(const std::vector<std::filesystem::path>& ports, char first = 'e', char second = 'n') {
    std::vector<std::u16string> names;
    for (const auto& p : ports) names.push_back(p.u16string());
    workspace.SetStores(std::make_unique<DriverPrinters>(names), nullptr);
    label.workspace = &workspace;
    label.formatValues[0] = std::uint16_t(first);
    label.formatValues[1] = std::uint16_t(second);
    label.printer.SetDriverFolder(modules.path());
    ASSERT_EQ(label.printer.LoadLabelDriver(u"DrvAutonics", nullptr), 1) << label.printer.LastError();
    loaded = true;
    // a model of the family with a panel
    static const char16_t kModel[] = u"412L";
    label.printer.IO_GetPrinterName(reinterpret_cast<PrnWord>(kModel), subcode::DriverParameters, 0);
  }

  // Opens the panel (sub-code 161) and runs `step` on each modal window as it comes to the
  // front, with its name and how often it came; message boxes are answered here and their
  // texts kept by name. The panel's answer.
  using Step = std::function<void(QWidget* w, const std::string& name, int seen)>;
  PrnWord Run(const Step& step) {
    QWidget* last = nullptr;
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, &driver, [&] {
      QWidget* w = QApplication::activeModalWidget();
      if (!w || w == last) return;
      last = w;
      const std::string name = w->objectName().toStdString();
      const int seen = ++shown[name];
      // a dialog whose OK shows a message comes to the front again for a moment before it
      // closes: count the windows opened apart from how often they came to the front
      if (std::none_of(windows.begin(), windows.end(), [w](const QPointer<QWidget>& p) { return p == w; })) {
        windows.emplace_back(w);
        ++opened[name];
      }
      // a window that comes round again and again went wrong: everything is closed
      if (seen > 5) {
        stuck.push_back(name);
        QMetaObject::invokeMethod(qobject_cast<QDialog*>(w), &QDialog::reject, Qt::QueuedConnection);
        return;
      }
      if (auto* box = qobject_cast<QMessageBox*>(w)) {
        messages[name] += box->windowTitle().toStdString() + "|" + box->text().toStdString();
        QMetaObject::invokeMethod(box, &QDialog::accept, Qt::QueuedConnection);
        return;
      }
      titles[name] = w->windowTitle().toStdString();
      const QPoint off = w->frameGeometry().center() - QGuiApplication::primaryScreen()->availableGeometry().center();
      if (std::abs(off.x()) > 2 || std::abs(off.y()) > 2) offCentre.push_back(name);  // rounding apart
      step(w, name, seen);
    });
    driver.start(10);
    const PrnWord answer = label.printer.IO_GetPrinterName(0, subcode::ServiceDialog, 0);
    driver.stop();
    return answer;
  }
  RingServiceRecord Kept() const {
    RingServiceRecord kept;
    RingReadServiceSettings(settings.path(), kept);
    return kept;
  }

  testsupport::TempFolder modules, settings, out;
  CWorkspace workspace;
  testsupport::TestPrinterLabel label;
  bool loaded = false;
  std::map<std::string, int> shown, opened;
  std::vector<QPointer<QWidget>> windows;
  std::map<std::string, std::string> titles, messages;
  std::vector<std::string> stuck;
  std::vector<std::string> offCentre;  // windows not in the middle of the work area
};

TEST_F(RingServicePanel, CalibrationThroughThePanel) {
  const std::filesystem::path port = out.path() / "service.prn";
  Load({port});
  bool refusedShort = false, tookWhole = false;
  std::string lengthShown;
  EXPECT_EQ(Run([&](QWidget* w, const std::string& name, int seen) {
              if (name == "SERVICE") {
                if (seen == 1) lengthShown = Control<QLineEdit>(w, 509)->text().toStdString();
                // first the calibration, then, once it was sent, Quit
                Click(Button(w, seen == 1 ? 502 : 1));
              } else if (name == "CALIBRATE" && seen == 1) {
                auto* length = Control<QLineEdit>(w, 521);
                length->setText(QStringLiteral("9.9"));
                refusedShort = !Button(w, 1)->isEnabled();
                length->setText(QStringLiteral("450"));
                tookWhole = Button(w, 1)->isEnabled();
                Click(Button(w, 1));
              }
            }),
            0u);
  EXPECT_TRUE(stuck.empty());
  EXPECT_EQ(shown["SERVICE"], 2);
  EXPECT_EQ(opened["CALIBRATE"], 1);
  EXPECT_EQ(lengthShown, "10.0");  // the defaults: 100 tenths of a millimetre
  EXPECT_TRUE(refusedShort);
  EXPECT_TRUE(tookWhole);
  EXPECT_EQ(testsupport::ReadAll(port), "HPA(0,450.0)\r\n");
  EXPECT_EQ(messages["RINGSERVICESENT"], "OK|Calibration command sent\nPlease check printer");
  EXPECT_EQ(Kept().hpLength, 4500);
}

// The serial-line and label-type dialogs: OK only while every list has a choice; the
// 1-based codes of the choices go out, the panel shows them, and they are kept.
TEST_F(RingServicePanel, SerialLineAndLabelType) {
  struct Case {
    int button;
    const char* dialog;
    std::vector<std::pair<int, int>> choices;  // list id, index
    const char* command;
    const char* sent;
    std::vector<std::pair<int, const char*>> panel;  // value field, text shown after
  } const cases[] = {
      {503,
       "COMSETUP",
       {{540, 2}, {541, 1}, {542, 1}, {543, 1}, {544, 1}},
       "SRS(3,2,2,2,2)\r\n",
       "OK|Comport setup sent\nPlease check printer",
       {{505, "19200,Even,7,2"}, {510, "Xon/Xoff"}}},
      {504,
       "LABELTYPE",
       {{560, 1}, {561, 1}},
       "MDU(2,2)\r\n",
       "OK|Label type sent\nPlease check printer",
       {{506, "Continuous"}, {507, "No"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dialog);
    const std::filesystem::path port = out.path() / (std::string(c.dialog) + ".prn");
    Load({port});
    bool refusedPartial = false;
    std::map<int, std::string> after;
    EXPECT_EQ(Run([&](QWidget* w, const std::string& name, int seen) {
                if (name == "SERVICE") {
                  if (seen == 2)
                    for (const auto& [field, text] : c.panel)
                      after[field] = Control<QLineEdit>(w, field)->text().toStdString();
                  Click(Button(w, seen == 1 ? c.button : 1));
                } else if (name == c.dialog && seen == 1) {
                  // a list without a choice holds OK back
                  auto* first = Control<QComboBox>(w, c.choices.front().first);
                  first->setCurrentIndex(-1);
                  refusedPartial = !Button(w, 1)->isEnabled();
                  for (const auto& [list, index] : c.choices) Control<QComboBox>(w, list)->setCurrentIndex(index);
                  EXPECT_TRUE(Button(w, 1)->isEnabled());
                  Click(Button(w, 1));
                }
              }),
              0u);
    EXPECT_TRUE(stuck.empty());
    EXPECT_EQ(opened[c.dialog], 1);
    EXPECT_TRUE(refusedPartial);
    EXPECT_EQ(testsupport::ReadAll(port), c.command);
    EXPECT_EQ(messages["RINGSERVICESENT"], c.sent);
    for (const auto& [field, text] : c.panel) EXPECT_EQ(after[field], text) << field;
    label.printer.FreeLabelDriver(nullptr);
    loaded = false;
    shown.clear();
    opened.clear();
    messages.clear();
  }
  const RingServiceRecord kept = Kept();
  EXPECT_EQ(kept.speed, 3);
  EXPECT_EQ(kept.dataLength, 2);
  EXPECT_EQ(kept.parity, 2);
  EXPECT_EQ(kept.stopBits, 2);
  EXPECT_EQ(kept.control, 2);
  EXPECT_EQ(kept.labelType, 2);
  EXPECT_EQ(kept.labelSkip, 0);
}

// A port that cannot be opened: the message names it, the dialog stays open, and nothing
// is kept as changed.
TEST_F(RingServicePanel, APortThatCannotBeOpenedKeepsTheDialogOpen) {
  const std::filesystem::path port = out.path() / "no such folder" / "service.prn";
  Load({port});
  int sendsTried = 0;
  EXPECT_EQ(Run([&](QWidget* w, const std::string& name, int seen) {
              if (name == "SERVICE") {
                Click(Button(w, seen == 1 ? 504 : 1));
              } else if (name == "LABELTYPE") {
                // after the error the same dialog comes back to the front: then Quit
                Click(Button(w, ++sendsTried == 1 ? 1 : 2));
              }
            }),
            0u);
  EXPECT_TRUE(stuck.empty());
  EXPECT_EQ(sendsTried, 2);
  EXPECT_EQ(messages["RINGSERVICEPORT"], "Error|Cannot open port: " + port.string());
  EXPECT_EQ(messages.count("RINGSERVICESENT"), 0u);
  EXPECT_FALSE(std::filesystem::exists(settings.path() / kRingRgbFile));
}

// Printers on two ports (one of them twice): the choice lists each port once, OK with an
// empty text only beeps, the chosen port gets the commands and is offered first next time;
// Cancel opens no panel.
TEST_F(RingServicePanel, ThePortChoice) {
  const std::filesystem::path first = out.path() / "first.prn", second = out.path() / "second.prn";
  Load({first, second, first});
  std::vector<std::string> listed;
  std::string offered;
  bool refusedEmpty = false;
  EXPECT_EQ(Run([&](QWidget* w, const std::string& name, int seen) {
              if (name == "SELECTPORT") {
                auto* list = Control<QComboBox>(w, 580);
                for (int i = 0; i < list->count(); ++i) listed.push_back(list->itemText(i).toStdString());
                offered = list->currentText().toStdString();
                list->setEditText(QString());
                Button(w, 1)->click();  // an empty choice: the dialog stays
                refusedEmpty = w->isVisible() && QApplication::activeModalWidget() == w;
                list->setCurrentIndex(1);
                Click(Button(w, 1));
              } else if (name == "SERVICE") {
                Click(Button(w, seen == 1 ? 502 : 1));
              } else if (name == "CALIBRATE" && seen == 1) {
                Click(Button(w, 1));
              }
            }),
            0u);
  EXPECT_TRUE(stuck.empty());
  EXPECT_EQ(listed, (std::vector<std::string>{first.string(), second.string()}));
  EXPECT_EQ(offered, first.string());
  EXPECT_TRUE(refusedEmpty);
  EXPECT_TRUE(offCentre.empty()) << offCentre.front();
  EXPECT_EQ(testsupport::ReadAll(second), "HPA(0,10.0)\r\n");
  EXPECT_FALSE(std::filesystem::exists(first));

  shown.clear();
  EXPECT_EQ(Run([&](QWidget* w, const std::string& name, int) {
              if (name == "SELECTPORT") {
                offered = Control<QComboBox>(w, 580)->currentText().toStdString();
                Click(Button(w, 2));
              }
            }),
            0u);
  EXPECT_EQ(offered, second.string());
  EXPECT_EQ(shown.count("SERVICE"), 0u);
}

// The variants of the engine's language: every service dialog under the prefix, with its
// captions, in the middle of the work area; the list and message texts from the driver's table (Japanese, or English but
// for texts 1000 to 1007 in the traditional Chinese variant).
TEST_F(RingServicePanel, TheLanguagesVariants) {
  struct Case {
    char first, second;
    std::string prefix;
    std::map<std::string, std::string> titles;
    const char* labelType;  // the panel's label type (text 1009)
    const char* parity;     // COMSETUP's first parity (text 1012)
  } const cases[] = {
      {'j', 'a', "JAP",
       {{"SERVICE", "400L シリーズ サービスパネル"}, {"CALIBRATE", "ラベルの測長"}, {"COMSETUP", "Comポート設定"},
        {"LABELTYPE", "用紙タイプ/スキップ"}},
       "ダイカット", "無し"},
      {'t', 'w', "TWA",
       {{"SERVICE", "400L 系列服務面板"}, {"CALIBRATE", "標籤校正"}, {"COMSETUP", "通訊埠設定"},
        {"LABELTYPE", "標籤類型/跳過"}},
       "Die Cut", "None"},
      {'c', 'h', "CHI",
       {{"SERVICE", "400L Series Service Panel"}, {"CALIBRATE", "Calibration of label"},
        {"COMSETUP", "Comport setup"}, {"LABELTYPE", "Label Type/Skip"}},
       "Die Cut", "None"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prefix);
    Load({out.path() / "variant.prn"}, c.first, c.second);
    std::string labelType, parity;
    const int buttons[] = {502, 503, 504, 1};
    EXPECT_EQ(Run([&](QWidget* w, const std::string& name, int seen) {
                if (name == c.prefix + "SERVICE") {
                  if (seen == 1) labelType = Control<QLineEdit>(w, 506)->text().toStdString();
                  Click(Button(w, buttons[std::min(seen, 4) - 1]));
                  return;
                }
                if (name == c.prefix + "COMSETUP") parity = Control<QComboBox>(w, 542)->itemText(0).toStdString();
                Click(Button(w, 2));  // Quit
              }),
              0u);
    EXPECT_TRUE(stuck.empty());
    EXPECT_TRUE(offCentre.empty()) << offCentre.front();
    for (const auto& [name, title] : c.titles) EXPECT_EQ(titles[c.prefix + name], title) << name;
    EXPECT_EQ(labelType, c.labelType);
    EXPECT_EQ(parity, c.parity);
    label.printer.FreeLabelDriver(nullptr);
    loaded = false;
    shown.clear();
    titles.clear();
  }
}

}  // namespace

// Printing picked records from the main window through the real label engine (the print
// server program) on the catalogue's ZPL printer, whose port is the ZPL printer model: the
// print set-up chooses selected records with counts typed per record, the viewer picks two,
// and the printer receives exactly those labels in those quantities, read back by the
// independent ZPL renderer and zxing-cpp.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

#include <fstream>
#include <map>

#include "asciisrv/core/tests/ChannelTestSupport.h"
#include "asciisrv/core/tests/EngineBoxLabel.h"
#include "asciisrv/dialogs/MainWindow.h"
#include "asciisrv/dialogs/PrintCommand.h"
#include "asciisrv/dialogs/RecordViewer.h"
#include "asciisrv/dialogs/tests/DialogTestSupport.h"
#include "engine/labelengine/tests/EngineInstallation.h"
#include "printserver/tests/CatalogueSlots.h"
#include "printserver/tests/RunningServer.h"
#include "testsupport/RuntimeFolder.h"
#include "ui/list/AutoListCtrl.h"
#include "ui/tests/UiTestApp.h"

using namespace asciisrv;

namespace {

namespace fs = std::filesystem;

TEST(AsciiRecordPrintEngine, ThePickedRecordsPrintInTheirChosenQuantities) {
  uitest::EnsureApp();
  testsupport::RuntimeFolder runtime;
  testsupport::ZplPrinterPeer peer;
  enginetest::Installation engine;
  engine.SetSlot(1, "DrvZpl", peer.PortName(), printservertest::CatalogueSlotParameters("ZPL printer 203 dpi"));
  printservertest::RunningServer server(engine);
  asciitest::SaveBoxLabel(engine.port, true);
  printservertest::FramedClient c(engine.port);
  const int dots = std::atoi(c.Request("GETDOTSPR10MM").value_or("0").c_str());
  ASSERT_GT(dots, 0);

  asciitest::InjectedTicks ticks;
  DesignerChannel channel(asciitest::Module(), ticks.Pause());
  ChannelSettings link;
  link.address = u"127.0.0.1";
  link.port = engine.port;
  link.designerPath = u"/nowhere/OVN";
  link.doNotStart = true;
  ASSERT_TRUE(channel.Open(link));

  testsupport::TempFolder tmp;
  fs::create_directories(tmp / "in");
  ServerSetup setup;
  setup.useIpCommunication = 1;
  setup.showDataFileInMainScreen = 1;
  setup.file.dataDir = asciitest::W(tmp / "in");
  setup.file.dataFile = u"*.txt";
  setup.file.labelDir = asciitest::W(server.Data());
  setup.file.labelName = u"Box.lblu";
  setup.file.charEncoding = static_cast<std::int32_t>(CharEncoding::Utf8);
  setup.file.fields = {FieldSetup{u"ITEM"}, FieldSetup{u"CODE"}, FieldSetup{u"COUNT", FieldKind::NoLabels}};
  setup.file.dataFieldCount = 3;
  std::ofstream(tmp / "in" / "orders.txt") << "BOLT;4001;2\nNUT;4002;3\nPIN;4003;1\n";

  asciitest::English english;
  const TextSource text = english.Source();
  MainWindow::Options options;
  MainWindow window(setup, channel, text, options);
  window.onExit = [] {};
  window.SetSetupCommand(FrameCommand::Print,
                         [&] { RunPrintSetup(window, setup, channel, asciitest::W(tmp / "asciisrv.ini"), text); });
  window.show();
  QCoreApplication::processEvents();
  for (int round = 0; round < 20 && window.View().Records().size() != 3; ++round) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
    ticks.now += 500;
    window.Tick();
  }
  ASSERT_EQ(window.View().Records().size(), 3u);

  int rounds = 0;
  QTimer poll;
  poll.setInterval(10);
  QWidget* last = nullptr;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (++rounds > 3000 && modal) modal->close();
    if (!modal || modal == last) return;
    last = modal;
    if (auto* choose = dynamic_cast<PrintSetupDialog*>(modal)) {
      choose->Selection()->setCurrentIndex(2);
      choose->Quantity()->setCurrentIndex(1);  // typed per record
      choose->Labels()->setValue(2);
      choose->OkButton()->click();
    } else if (auto* pick = dynamic_cast<RecordViewer*>(modal)) {
      for (int record : {0, 2}) {
        const int row = pick->RowOf(record);
        pick->List()->SetChecked(row, true);
        pick->List()->onCheckToggled(record, row, 1);
      }
      pick->List()->SetItemText(pick->RowOf(2), pick->CountColumn(), "3");
      pick->OkButton()->click();
    }
  });
  poll.start();
  window.PrintButton()->click();
  poll.stop();
  ASSERT_TRUE(channel.WaitUntilIdle());
  EXPECT_TRUE(peer.WaitForConnectionsEnded(peer.Connections(), 20000));
  EXPECT_EQ(peer.RefusalText(), "");
  std::map<std::pair<std::string, std::string>, int> labels;
  for (const asciitest::Printed& p : asciitest::ReadBack(peer, dots)) labels[{p.text, p.symbol}] += p.quantity;
  const std::map<std::pair<std::string, std::string>, int> expected{{{"BOLT", "4001"}, 2}, {{"PIN", "4003"}, 6}};
  EXPECT_EQ(labels, expected) << peer.Received();
  window.Exit();
}

}  // namespace

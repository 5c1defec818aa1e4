// The label set-up over TCP/IP against the real label engine's TCP server (the print server
// program): the designer's folder and label files fill the dialog, and the preview is the
// engine's picture of the chosen label, framed in black.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>

#include "asciisrv/dialogs/LabelSetupDialog.h"
#include "asciisrv/dialogs/tests/DialogTestSupport.h"
#include "engine/labelengine/tests/EngineInstallation.h"
#include "printserver/tests/FramedClient.h"
#include "printserver/tests/RunningServer.h"
#include "testsupport/RuntimeFolder.h"
#include "testsupport/TempFolder.h"
#include "ui/tests/UiTestApp.h"

using namespace asciisrv;

namespace {

TEST(AsciiLabelPreviewEngine, TheDesignersLabelsFillTheListAndThePreviewIsItsFramedPicture) {
  uitest::EnsureApp();
  testsupport::RuntimeFolder runtime;
  enginetest::Installation engine;
  printservertest::RunningServer server(engine);
  {
    printservertest::FramedClient c(engine.port);
    ASSERT_TRUE(c.Connected());
    ASSERT_EQ(c.Request("CREATELABEL Tag.lblu 1 DrvZpl 1 600 300 1 1 0 0 0 0"), "1");
    ASSERT_EQ(c.Request("SAVELABELWAIT 0 Tag.lblu"), "1");
  }
  DesignerChannel channel(std::filesystem::path(testsupport::BinDir()) / "CmdLink.so");
  ChannelSettings s;
  s.address = u"127.0.0.1";
  s.port = engine.port;
  s.designerPath = u"/nowhere/OVN";
  s.doNotStart = true;
  ASSERT_TRUE(channel.Open(s));

  testsupport::TempFolder tmp;
  ServerSetup setup;
  setup.useIpCommunication = 1;
  setup.file.labelDir = u"/somewhere/else";
  asciitest::English english;
  LabelSetupDialog d(setup, asciitest::W(tmp / "asciisrv.dqz"), &channel, english.Source());
  EXPECT_EQ(std::filesystem::path(d.Folder()->text().toStdString()), server.Data());
  ASSERT_EQ(d.Labels()->count(), 1);
  EXPECT_EQ(d.Labels()->itemText(0).toStdString(), "Tag.lblu");
  EXPECT_TRUE(d.Preview()->pixmap().isNull());
  d.Labels()->setCurrentIndex(0);
  const QImage picture = d.Preview()->pixmap().toImage();
  ASSERT_FALSE(picture.isNull());
  ASSERT_GT(picture.width(), 10);
  ASSERT_GT(picture.height(), 10);
  bool framed = true;
  auto dark = [&](int x, int y) { return qGray(picture.pixel(x, y)) < 64; };
  for (int x = 0; x < picture.width(); ++x) framed = framed && dark(x, 0) && dark(x, picture.height() - 1);
  for (int y = 0; y < picture.height(); ++y) framed = framed && dark(0, y) && dark(picture.width() - 1, y);
  EXPECT_TRUE(framed);
  // inside the frame the empty label is light
  EXPECT_FALSE(dark(picture.width() / 2, picture.height() / 2));
  channel.Close();
}

}  // namespace

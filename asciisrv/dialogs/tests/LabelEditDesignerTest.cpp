// Edit Label against the designer program itself, started on the offscreen platform over
// its command pipe, with the label the engine saved in the designer's label folder.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTimer>

#include <fstream>
#include <string>
#include <vector>

#include "asciisrv/core/tests/ChannelTestSupport.h"
#include "asciisrv/core/tests/DesignerBeside.h"
#include "asciisrv/dialogs/LabelSetupDialog.h"
#include "asciisrv/dialogs/tests/DialogTestSupport.h"
#include "ui/tests/UiTestApp.h"

using namespace asciisrv;

namespace {

namespace fs = std::filesystem;

std::string Said(const fs::path& file) {
  std::ifstream in(file);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs `run` while every modal window that opens is recorded and closed (bounded).
std::vector<std::string> ModalsWhile(const std::function<void()>& run) {
  std::vector<std::string> seen;
  int rounds = 0;
  QTimer poll;
  poll.setInterval(20);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    ++rounds;
    if (!modal) return;
    seen.push_back(modal->windowTitle().toStdString());
    modal->close();
  });
  poll.start();
  run();
  poll.stop();
  EXPECT_LT(rounds, 3000);
  return seen;
}

// The designer takes the label to edit; a label the user left unchanged there asks nothing,
// is not saved again and stays the set-up's choice.
TEST(AsciiLabelEditDesigner, AnUnchangedLabelComesBackWithoutAQuestion) {
  uitest::EnsureApp();
  asciitest::DesignerBeside d;
  asciitest::English english;
  DesignerChannel channel(asciitest::Module());
  ChannelSettings link;
  link.designerPath = asciitest::W(d.folder / "OVN");
  link.idleTimeoutSeconds = 30;
  ASSERT_TRUE(channel.Open(link)) << Said(d.engine.tmp / "designer.log");
  ServerSetup setup = d.inst.Orders();
  const fs::path labels = d.engine.DataHome() / "orvane";
  setup.file.labelDir = asciitest::W(labels);
  setup.file.labelName = u"Box.lblu";
  const std::string saved = Said(labels / "Box.lblu");
  ASSERT_FALSE(saved.empty());
  QWidget frame;  // the main window, out of the way while the designer edits
  frame.show();
  LabelSetupDialog dialog(setup, asciitest::W(d.inst.setup / "asciisrv.dqz"), &channel, english.Source(), &frame);
  ASSERT_EQ(dialog.Labels()->currentText().toStdString(), "Box.lblu");
  ASSERT_TRUE(dialog.EditLabel()->isEnabled());
  const std::vector<std::string> modals = ModalsWhile([&] { dialog.EditLabel()->click(); });
  EXPECT_TRUE(modals.empty()) << testing::PrintToString(modals);
  EXPECT_TRUE(frame.isVisible());
  EXPECT_EQ(dialog.Labels()->currentText().toStdString(), "Box.lblu");
  EXPECT_EQ(Said(labels / "Box.lblu"), saved);
  channel.Close();
}

}  // namespace

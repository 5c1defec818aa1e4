// BarcodeEngine.so as a host loads it: fnBarcodeDlg shows the viewer from its own module,
// which is mapped only once the dialog is asked for.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <string>

#include "modules/barcode/BarcodeEngine/BarcodeEngine.h"
#include "platform/module/Module.h"
#include "testsupport/TestPaths.h"

namespace {

bool Mapped(const std::string& file) {
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line))
    if (line.size() >= file.size() && line.compare(line.size() - file.size(), file.size(), file) == 0) return true;
  return false;
}

TEST(ViewerModule, LoadedOnlyWhenTheViewerIsAskedFor) {
  if (!QCoreApplication::instance()) {
    static int argc = 1;
    static char arg0[] = "viewer_tests";
    static char* argv[] = {arg0, nullptr};
    new QApplication(argc, argv);
  }
  std::string error;
  const auto engine =
      plat::OpenWithSymbols(std::filesystem::path(testsupport::BinDir()) / "BarcodeEngine.so", {"fnBarcodeDlg"}, &error);
  ASSERT_NE(engine, nullptr) << error;
  EXPECT_FALSE(Mapped("/BarcodeViewer.so"));

  // the dialog is closed as soon as it is up; its type list shows it is the viewer
  int types = -1;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!dialog) return;
    if (auto* list = dialog->findChild<QComboBox*>()) types = list->count();
    dialog->reject();
  });
  poll.start(10);
  const auto run = reinterpret_cast<decltype(&fnBarcodeDlg)>(engine->symbols[0]);
  EXPECT_EQ(run(nullptr), 0);  // closed without a copy
  poll.stop();
  EXPECT_EQ(types, 19);
  EXPECT_TRUE(Mapped("/BarcodeViewer.so"));
}

}  // namespace

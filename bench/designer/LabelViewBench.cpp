// The designer's label view over a label of 500 fields (texts, barcodes, boxes) at zoom 2:
// a scroll step by one page, served from the cached picture, against one full drawing of
// the same label through the engine into a picture, measured in alternating rounds in the
// same run. Prints the time of each and their ratio (goal: a scroll step costs at most a
// tenth of a full drawing).
#include <QApplication>
#include <QScrollBar>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "bench/common/Interleaved.h"
#include "designer/shell/DesignerStartup.h"
#include "designer/shell/LabelDocuments.h"
#include "designer/shell/LabelView.h"
#include "designer/shell/MainFrame.h"
#include "designer/shell/NewSetupStores.h"
#include "designer/shell/WindowProfile.h"
#include "engine/label/model/Field.h"
#include "engine/label/model/Label.h"
#include "engine/printing/stores/PrinterConfig.h"
#include "engine/printing/stores/Printers.h"
#include "engine/printing/stores/WorkspaceStores.h"
#include "platform/file/FileIO.h"

namespace fs = std::filesystem;

namespace {

constexpr int kFields = 500;
constexpr int kSteps = 100;

void Write(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  char pattern[] = "/tmp/ovnviewbench-XXXXXX";
  const fs::path root = ::mkdtemp(pattern);
  setenv("XDG_STATE_HOME", (root / "state").c_str(), 1);
  // an installation of its own: program folder, root file, language, a new setup
  Write(root / "program" / "OvnRoot.ini", "[Orvane]\r\nSetupFiles=" + (root / "setup").string() + "\r\n");
  fs::create_symlink(fs::path(OVN_BIN_DIR) / "OvnEng.lng", root / "program" / "OvnEng.lng");
  fs::create_directories(root / "setup");
  fs::copy_file(fs::path(OVN_SOURCE_DIR) / "data" / "setup" / "Ovn.ini", root / "setup" / "Ovn.ini");
  if (!designer::MakeNewSetupStores(root / "setup")) return 1;

  int result = 0;
  {
    designer::DesignerStartup state;
    state.executable = root / "program" / "OVN";
    state.message = [](const designer::TaskMessage&) { return designer::kResultOk; };
    if (!designer::RunStartup(state)) return 1;
    state.workspace.WS_SetDllPath(plat::WideFromPath(OVN_BIN_DIR).c_str());
    clsPrinterConfig* printer = PrintersOf(state.workspace)->GetPrinterByIndex(0, 1);
    printer->SetIndex(0);
    printer->SetDriverName(u"DrvZpl");
    printer->SetPort(u"FILE:");
    designer::WindowProfile profile(QString::fromStdString((root / "Orvane7.ini").string()), "/opt/ovn/OVN");
    {
      designer::CMainFrame frame(state, profile);
      auto* docs = new designer::LabelDocuments(frame, state, profile);
      frame.resize(1000, 800);
      frame.show();
      designer::COVNDoc* doc = docs->NewDocument();
      CLabel* label = doc ? doc->Label() : nullptr;
      if (!label) return 1;
      label->Record().width = 2000;
      label->Record().height = 3000;
      const int kinds[] = {kFieldText, kFieldBarcode, kFieldRectangle};
      for (int i = 0; i < kFields; ++i) {
        CField* f = label->GetNewFieldFromType(kinds[i % 3]);
        if (!f) continue;
        const int x = 20 + (i % 10) * 195, y = 20 + (i / 10) * 59;
        f->Record().box = RECT{x, y, x + 180, y + 50};
        label->AddFieldEx(f, 0, 0);
      }
      label->NewLabelSizeExEx(1, 0, 0);
      designer::COVNView* view = doc->View();
      view->SetZoom(2);
      view->repaint();
      int direction = 1;
      auto scroll = [&] {
        QScrollBar* bar = view->verticalScrollBar();
        if (bar->value() >= bar->maximum()) direction = -1;
        if (bar->value() <= bar->minimum()) direction = 1;
        bar->triggerAction(direction > 0 ? QAbstractSlider::SliderPageStepAdd : QAbstractSlider::SliderPageStepSub);
        view->viewport()->repaint();
      };
      auto draw = [&] {
        view->LabelChanged();
        (void)view->CachedPicture();
      };
      const benchutil::Interleaved m = benchutil::MeasureInterleaved(draw, scroll, 1, 9);
      // the scroll steps of the task, timed whole
      const double steps = benchutil::NanosPerCall(scroll, kSteps);
      std::printf("LabelViewBench: %d fields at zoom 2, %d page scroll steps: %.3f ms a step, a full drawing %.3f ms\n",
                  kFields, kSteps, steps / 1e6, m.aNanos / 1e6);
      std::printf("LabelViewBench: scroll step / full drawing = %.4f (goal: at most 0.1) %s\n", m.ratio,
                  m.ratio <= 0.1 ? "met" : "NOT met");
      result = m.ratio <= 0.1 ? 0 : 2;
      delete docs;
    }
    designer::RunShutdown(state);
  }
  std::error_code ec;
  fs::remove_all(root, ec);
  return result == 2 ? 0 : result;
}

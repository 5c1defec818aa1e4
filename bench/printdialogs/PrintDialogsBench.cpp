// 10,000 labels of a ten-field label printed into a file port by the ZPL driver, through the
// label's print command with the designer's answers to the job (the progress window shown
// offscreen, events pumped between labels, input held back), against the same job with no
// host at all, measured in alternating rounds of the same run. The goal: at most 10 % more.
#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "bench/common/Interleaved.h"
#include "designer/datadialogs/DialogHost.h"
#include "designer/labeldialogs/print/PrintHost.h"
#include "designer/shell/DesignerStartup.h"
#include "engine/core/hostif/GuiIf.h"
#include "engine/core/util/WideText.h"
#include "engine/label/model/Label.h"
#include "engine/printing/driver/PrinterBinding.h"
#include "engine/label/tests/LabelSetupFolder.h"
#include "engine/printing/job/PrintLabel.h"
#include "platform/file/FileIO.h"
#include "testsupport/driver/TestPrinterLabel.h"
#include "testsupport/label/TestPrintFields.h"

namespace fs = std::filesystem;

namespace {

constexpr int kLabels = 10000;
constexpr int kFields = 10;
constexpr int kRounds = 3;

struct Job {
  Job(labeltest::SetupFolder& setup, designer::print::PrintHost* host) : printing(host) {
    printer.printer.SetDriverFolder(OVN_BIN_DIR);
    if (printer.printer.LoadLabelDriver(u"DrvZpl", nullptr) != 1) throw std::runtime_error("DrvZpl not loaded");
    CGuiIf* gui = host ? new CGuiIf(&Answer, reinterpret_cast<HostWord>(this)) : nullptr;
    label = std::make_unique<CLabel>(gui, nullptr, &setup.ws, &setup.setup);
    label->SetDriver(&binding);
    label->Data().formatDefined = 1;
    tagLABEL_NEW& r = label->Record();
    ovn::CopyStringW(r.printerName, u"DrvZpl", kPrinterNameChars);
    r.columns = r.rows = 1;
    r.width = 800;
    r.height = 600;
    for (int i = 0; i < kFields; ++i) {
      auto* f = new testsupport::TestPrintField(label.get(), testsupport::TestPrintField::kText,
                                                u"F" + std::u16string(1, char16_t(u'0' + i)),
                                                RECT{20, 20 + 50 * i, 700, 60 + 50 * i});
      // numbered per label by the engine: every label is drawn and sent
      f->counter = i == 0 ? 1 : 0;
      f->serialOk = 0;
      label->AddField(f, 0, 0);
    }
    view.resize(400, 300);
    view.show();
  }
  static HostWord Answer(int code, tagHOSTBLOCK* block, HostWord user) {
    auto* job = reinterpret_cast<Job*>(user);
    if (!job->label) return 0;  // the label's own notices while it is made
    const auto answer = job->printing->Answer(*job->label, &job->view, code, block);
    return answer ? *answer : 0;
  }
  int Print() {
    tagPRINT_JOB& j = label->Data().job;
    j.externalPrint = 1;
    j.externalQuantity = kLabels;
    j.lastPrinterOfSet = 1;
    j.labelsSent = 0;
    label->DoPrintCommand(0, nullptr, nullptr, 0);
    return j.labelsSent;
  }
  designer::print::PrintHost* printing;
  testsupport::TestPrinterLabel printer;
  CPrinterBinding binding{printer.printer};
  std::unique_ptr<CLabel> label;
  QWidget view;
};

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication application(argc, argv);
  labeltest::SetupFolder setup({{0, u"DrvZpl"}});
  if (!setup.opened) {
    std::fprintf(stderr, "PrintDialogsBench: the stores did not open\n");
    return 1;
  }
  const fs::path port = setup.tmp.path() / "job.prn";
  setup.Slot(0)->SetPort(plat::WideFromPath(port));
  designer::DesignerStartup state;
  designer::DialogHost host(state);
  designer::print::PrintHost printing(host);
  Job designerJob(setup, &printing), engineJob(setup, nullptr);
  int status = 0;
  try {
    auto engine = [&] {
      if (engineJob.Print() != kLabels) throw std::runtime_error("the engine's job lost labels");
    };
    auto designer = [&] {
      if (designerJob.Print() != kLabels) throw std::runtime_error("the designer's job lost labels");
    };
    const benchutil::Interleaved m = benchutil::MeasureInterleaved(engine, designer, 1, kRounds);
    std::printf("PrintDialogsBench: %d labels of %d fields into a file port: with the progress window and event "
                "pumping %.0f ms, anchor: the engine alone %.0f ms; ratio %.3f (goal at most 1.10)\n",
                kLabels, kFields, m.bNanos / 1e6, m.aNanos / 1e6, m.ratio);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "PrintDialogsBench: %s\n", e.what());
    status = 1;
  }
  return status;
}

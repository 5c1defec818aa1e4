// A label printed by the print server program through the spooler driver to a private CUPS
// queue that records its jobs: what the queue got, as pdfinfo, pdfimages and poppler read it.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/labelengine/tests/EngineInstallation.h"
#include "printserver/tests/FramedClient.h"
#include "printserver/tests/RunningServer.h"
#include "testsupport/TempFolder.h"
#include "testsupport/barcode/Decoders.h"
#include "testsupport/cups/PdfPages.h"
#include "testsupport/cups/PrivateCups.h"

namespace printservertest {

struct SpooledPages {
  std::vector<testsupport::PdfPageSize> sizes;
  std::vector<testsupport::PdfImage> images;
  std::vector<testsupport::GreyImage> pages;  // rendered at the dpi asked
};

// Slot 1 is the spooler driver with `parameters` on the queue; `prepare` sets up the
// installation before the server starts, `make` makes the label's fields on the label of
// width x length (0.1 mm) the client created. The label is printed once.
inline SpooledPages PrintThroughSpooler(const std::string& parameters, int width, int length, int dpi,
                                        const std::function<void(FramedClient&)>& make,
                                        const std::function<void(enginetest::Installation&)>& prepare = {}) {
  SpooledPages out;
  testsupport::TempFolder tmp;
  testsupport::PrivateCups cups(tmp);
  cups.Start();
  cups.AddRecordingQueue("labels");
  cups.SetDefault("labels");
  {
    enginetest::Installation inst;
    inst.SetSlot(1, "DrvWindows", "labels", parameters);
    if (prepare) prepare(inst);
    RunningServer server(inst);
    FramedClient c(inst.port);
    EXPECT_EQ(c.Request("CREATELABEL page.lblu 1 DrvWindows 1 " + std::to_string(width) + " " +
                        std::to_string(length) + " 1 1 0 0 0 0"),
              "1");
    make(c);
    EXPECT_EQ(c.Execute("OPENPRINT"), "1");
    EXPECT_EQ(c.Execute("PRINT 1"), "1");
  }
  EXPECT_TRUE(cups.WaitDone("labels")) << cups.Log();
  const auto jobs = cups.Jobs("labels");
  EXPECT_EQ(jobs.size(), 1u);
  if (jobs.empty()) return out;
  std::filesystem::path pdf = cups.Output("labels");
  pdf += "." + std::to_string(jobs[0].id);
  out.sizes = testsupport::PdfPageSizes(pdf);
  out.images = testsupport::PdfImages(pdf);
  out.pages = testsupport::RenderPdf(pdf, dpi, tmp.path());
  cups.Stop();
  return out;
}

}  // namespace printservertest

// The labeller's port shared with a print job of another process: the job takes it from
// the monitoring panel, prints, and hands it back; monitoring goes on with its clock.
#include <gtest/gtest.h>

#include "testsupport/ChildProcess.h"
#include "tools/etipackutil/program/StatusWindow.h"
#include "tools/etipackutil/program/tests/PanelOnLine.h"

namespace {

using EtipackPortSharing = PanelOnLine;

TEST_F(EtipackPortSharing, AJobOfAnotherProcessTakesThePortFromTheMonitorAndGivesItBack) {
  panel->Command(etipack::kOpenStatus);
  auto* w = dynamic_cast<etipack::StatusWindow*>(panel->OpenWindow());
  ASSERT_TRUE(w);
  w->StartMonitoring();
  ASSERT_TRUE(Until([&] { return w->MonitorSeconds() >= 1; }));
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  testsupport::ChildProcess job({(std::filesystem::path(testsupport::BinDir()) / ".." / "tests" / "etipack_job_printer").string(),
                                 testsupport::BinDir(), (tables.path() / "OvnPorts.ini").string()});
  ASSERT_TRUE(job.Started());
  // the job reaches the labeller only through a port the panel gave up
  const int before = w->MonitorSeconds();
  ASSERT_TRUE(Until([&] { return peer.Model().printed.size() == 1; }));
  EXPECT_EQ(peer.Model().refusals, std::vector<std::string>());
  EXPECT_EQ(job.ReadLine(), "printed");
  job.Wait();
  // monitoring goes on with the time it had, and polls again
  ASSERT_TRUE(Until([&] { return w->Monitoring(); }));
  EXPECT_GE(w->MonitorSeconds(), before);
  const std::size_t asked = Lines().size();
  EXPECT_TRUE(Until([&] { return Lines().size() > asked + 6; }));
  EXPECT_TRUE(panel->Port().IsOpen());
  EXPECT_TRUE(boxes.empty()) << boxes.front();
  w->StopMonitoring();
}

}  // namespace

// The spooler kind against a private CUPS scheduler: a raw queue whose device is a file.
#include <gtest/gtest.h>

#include <string>

#include "PrinterDrivers/framework/PortNames.h"
#include "PrinterDrivers/framework/portrec/PortRec.h"
#include "testsupport/TempFolder.h"
#include "testsupport/cups/PrivateCups.h"

namespace {

class PortRecSpooler : public ::testing::Test {
 protected:
  void SetUp() override {
    // Points the port table into the temporary folder, so the test does not depend on a table of
    // the machine it runs on.
    SetPortTableFile(tmp_ / "OvnPorts.ini");
    // A fatal failure inside a helper ends only that helper; this macro makes it end SetUp as
    // well.
    ASSERT_NO_FATAL_FAILURE(cups_.Start());
    ASSERT_NO_FATAL_FAILURE(cups_.AddQueue("raw_ship"));
  }
  void TearDown() override {
    cups_.Stop();
    SetPortTableFile({});
  }
  testsupport::TempFolder tmp_;
  // Built from tmp_, so it must stay declared after it: members are constructed in order and
  // destroyed in reverse.
  testsupport::PrivateCups cups_{tmp_};
};

TEST_F(PortRecSpooler, RawJobDeliversExactlyItsBytesUnderTheLabelsName) {
  std::string data(70000, '\0');
  // i * 31 alone would repeat every 256 bytes. Adding i / 977 shifts the values by one after each
  // 977 bytes, so lost or swapped blocks show up.
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 31 + i / 977);
  PortRec* r = PortRecOpenDefault("raw_ship", "/data/Labels/ship.v2.lbl", 0, nullptr);
  ASSERT_TRUE(r) << cups_.Log();
  EXPECT_EQ(PortRecGetKind(r), PORTREC_Spooler);
  std::string queue, device, uri;
  // The port is asked for in capitals and the queue's own spelling comes back.
  EXPECT_TRUE(FindSpoolerPrinterForPort("RAW_SHIP", &queue));
  EXPECT_EQ(queue, "raw_ship");
  EXPECT_TRUE(FindDeviceForPort("raw_ship", "SHIP", &device, &uri));
  EXPECT_EQ(device, "raw_ship");
  // The queue exists, but its name does not contain "other", so the required text alone causes the
  // refusal.
  EXPECT_FALSE(FindDeviceForPort("raw_ship", "other", &device, &uri));
  EXPECT_EQ(PortRecStartPage(r), 1);
  EXPECT_EQ(PortRecWrite(r, data.data(), data.size()), data.size());
  char answer[8];
  EXPECT_EQ(PortRecRead(r, answer, sizeof answer), 0);  // no back channel
  EXPECT_EQ(PortRecBytesWaiting(r), 0);
  EXPECT_EQ(PortRecEndPage(r), 1);
  EXPECT_EQ(PortRecEndDoc(r), 1);
  // Null means that the record is freed and r must not be used again; only then is the queue's
  // output awaited.
  EXPECT_EQ(PortRecFinish(r), nullptr);

  ASSERT_TRUE(cups_.WaitDone("raw_ship")) << cups_.Log();
  const auto jobs = cups_.Jobs("raw_ship");
  ASSERT_EQ(jobs.size(), 1u);
  // The title comes from the job's path: the folder and the last extension are gone, and the
  // remaining dot has become an underscore.
  EXPECT_EQ(jobs[0].title, "ship_v2");
  EXPECT_TRUE(testsupport::ReadAll(cups_.Output("raw_ship")) == data);
  const std::string lpstat = testsupport::RunCommand("lpstat -v raw_ship");
  EXPECT_NE(lpstat.find(cups_.Output("raw_ship").string()), std::string::npos) << lpstat;
}

}  // namespace

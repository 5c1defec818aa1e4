// The labeller's state as the engine asks it (sub-codes 182, 183, 186), answered from what
// the labeller on COM1 or on a loopback TCP port says to ENQ and to its alarm registers.
#include <algorithm>

#include "PrinterDrivers/drvrs485/tests/Rs485DriverFixture.h"
#include "testsupport/etipack/LabellerTcpPeer.h"

namespace {

using testsupport::LabellerModel;

struct StatusCase {
  const char* what;
  std::function<void(LabellerModel&)> state;
  PrnWord status, foil;
};

// flags of a register, as its reply gives them: "1000" "0100" "0010" "0001"
const StatusCase kStatusCases[] = {
    {"ready", [](LabellerModel&) {}, 0, 32767},
    {"printing", [](LabellerModel& m) { m.state = LabellerModel::State::kPrinting; }, 0, 32767},
    {"paused", [](LabellerModel& m) { m.state = LabellerModel::State::kPaused; }, 0, 32767},
    {"end of foil", [](LabellerModel& m) { m.alarms[1] = "0010"; }, 0, 0},
    {"foil broken", [](LabellerModel& m) { m.alarms[1] = "0001"; }, 0, 0},
    {"end of paper prealarm", [](LabellerModel& m) { m.alarms[3] = "1000"; }, 0, 0},
    {"end of paper", [](LabellerModel& m) { m.alarms[0] = "1000"; }, 6, 32767},
    {"missing label", [](LabellerModel& m) { m.alarms[0] = "0100"; }, 7, 32767},
    {"printhead raised", [](LabellerModel& m) { m.alarms[1] = "1000"; }, 8, 32767},
    {"guillotine", [](LabellerModel& m) { m.alarms[2] = "0100"; }, 10, 32767},
    {"end of foil prealarm", [](LabellerModel& m) { m.alarms[3] = "0100"; }, 6, 32767},
    {"W without a register", [](LabellerModel& m) { m.enqAnswers = {'W'}; }, 1, 32767},
    {"silent", [](LabellerModel& m) { m.answers = false; }, 2, 32767},
};

TEST_F(Rs485DriverTest, TheEngineReadsTheLabellersStateOnItsSerialLine) {
  for (const StatusCase& c : kStatusCases) {
    SCOPED_TRACE(c.what);
    peer.Change([&](LabellerModel& m) {
      m = LabellerModel();
      c.state(m);
    });
    Setup(u"nd F");
    EXPECT_EQ(Function(subcode::Alarm), c.status);
    peer.Change([&](LabellerModel& m) { m.enqAnswers.clear(); });
    EXPECT_EQ(Function(subcode::RibbonLength), c.foil);
    EXPECT_EQ(Function(subcode::MaxRibbonLength), 32767);
    EXPECT_EQ(Refused(peer.Model()), "");
  }
  // the registers are asked in the service form, ESC "?a0n" CR
  const std::string all = peer.Received();
  EXPECT_NE(all.find("\x1b?a01\r\x1b?a03\r"), std::string::npos) << testing::PrintToString(all);
}

// A simulated labeller's canned replies are for printing: the engine's question goes to
// the line.
TEST_F(Rs485DriverTest, SimulationStillAsksTheLineForTheEngine) {
  peer.Change([](LabellerModel& m) { m.alarms[0] = "1000"; });
  // model F set up: the settings line asks nothing, so no answer waits on the line
  Setup(u"nd si F");
  EXPECT_EQ(Function(subcode::Alarm), 6);
}

TEST_F(Rs485DriverTest, TheEngineReadsTheLabellersStateOverTcp) {
  testsupport::LabellerTcpPeer tcp;
  const std::string number = std::to_string(tcp.Port());
  const std::u16string port = u"IP:127.0.0.1:" + std::u16string(number.begin(), number.end());
  for (const StatusCase& c : kStatusCases) {
    if (std::string_view(c.what) == "silent") continue;  // a closed TCP peer is another case
    SCOPED_TRACE(c.what);
    tcp.Change([&](LabellerModel& m) {
      m = LabellerModel();
      c.state(m);
    });
    Setup(u"nd F", port);
    EXPECT_EQ(Function(subcode::Alarm), c.status);
    tcp.Change([&](LabellerModel& m) { m.enqAnswers.clear(); });
    EXPECT_EQ(Function(subcode::RibbonLength), c.foil);
  }
}

// Nothing listens: the port does not open, and the engine hears "unknown".
TEST_F(Rs485DriverTest, AStatusWithoutALabellerIsUnknown) {
  Setup(u"nd F ipst200", u"IP:127.0.0.1:9");
  EXPECT_EQ(Function(subcode::Alarm), PrnWord(-1));
  EXPECT_EQ(Function(subcode::RibbonLength), 32767);
}

}  // namespace

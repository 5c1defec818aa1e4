// The printer functions every driver answers alike from the session's words.
#include <gtest/gtest.h>

#include "PrinterDrivers/framework/DriverFrame.h"
#include "PrinterDrivers/framework/DriverRecords.h"
#include "PrinterDrivers/framework/SessionFunctions.h"

namespace {

int Old(int, PrnWord) { return 7; }
int New(int, PrnWord, PrnWord) { return 8; }

TEST(SessionFunctions, EngineEntriesIntoTheSession) {
  PRNIO_SESSION s{};
  EXPECT_EQ((prnfn::Server<prnanswer::kYes>({&s, subcode::ServerFunction, reinterpret_cast<PrnWord>(&Old)})), 1);
  EXPECT_EQ(s.pServer, &Old);
  EXPECT_EQ((prnfn::Server<prnanswer::kNo>({&s, subcode::ServerFunction, 0})), 0);
  EXPECT_EQ(s.pServer, nullptr);

  PRNIO_SERVERENTRY entry;
  entry.serverEx = &New;
  entry.object = 42;
  EXPECT_TRUE(prnfn::StoreServerEntry({&s, subcode::ServerEntry, ToPrnWord(&entry)}));
  EXPECT_EQ(s.pServerEx, &New);
  EXPECT_EQ(s.serverObject, 42);
  // no record: the entries stay, and a driver answers as its table says
  EXPECT_FALSE(prnfn::StoreServerEntry({&s, subcode::ServerEntry, 0}));
  EXPECT_EQ((prnfn::ServerEntry<prnanswer::kYes>({&s, subcode::ServerEntry, 0})), 1);
  EXPECT_EQ(s.pServerEx, &New);
}

TEST(SessionFunctions, HostRecordAndReleaseWithoutAPort) {
  PRNIO_SESSION s{};
  EXPECT_EQ(prnfn::KeepPortOpen({&s, subcode::KeepPortOpen, 1234}), 1);
  EXPECT_EQ(prnfn::ReleasePorts({&s, subcode::ReleasePort, 0}), 1);
}

}  // namespace

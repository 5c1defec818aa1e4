// Emptying queues of a private CUPS scheduler whose jobs are held, checked with lpstat.
#include <gtest/gtest.h>

#include <string>

#include "setup/queuecancel/QueueCancel.h"
#include "testsupport/TempFolder.h"
#include "testsupport/cups/PrivateCups.h"

namespace {

using testsupport::RunCommand;
using testsupport::ShellQuote;

class QueueCancel : public ::testing::Test {
 protected:
  void SetUp() override {
    cups_.Start();
    cups_.AddQueue("held");
    cups_.AddQueue("other");
    cups_.AddQueue("empty");
    file_ = tmp_.Write("label.txt", "^XA^FDlabel^FS^XZ");
  }
  // Queues a job that waits until released.
  void Hold(const std::string& queue) {
    int status = 0;
    const std::string said = RunCommand("lp -H hold -d " + ShellQuote(queue) + " " + ShellQuote(file_.string()) +
                                            " 2>&1",
                                        &status);
    ASSERT_EQ(status, 0) << said;
  }
  // What `lpstat -o` lists for the queue: one line a job not yet done.
  int Waiting(const std::string& queue) {
    const std::string out = RunCommand("lpstat -o " + ShellQuote(queue) + " 2>&1");
    int lines = 0;
    for (char c : out) lines += c == '\n';
    return lines;
  }

  testsupport::TempFolder tmp_;
  testsupport::PrivateCups cups_{tmp_};
  std::filesystem::path file_;
};

TEST_F(QueueCancel, HeldJobsAreAllCancelled) {
  for (int i = 0; i < 3; ++i) Hold("held");
  Hold("other");
  ASSERT_EQ(Waiting("held"), 3);
  EXPECT_EQ(PRN_CancelAllPrintJobs("held"), 1);
  EXPECT_EQ(Waiting("held"), 0) << RunCommand("lpstat -o held 2>&1");
  // Nothing of them printed, and the other queue keeps its job.
  EXPECT_EQ(testsupport::ReadAll(cups_.Output("held")), "");
  EXPECT_EQ(Waiting("other"), 1);
  // An empty queue is emptied just as well.
  EXPECT_EQ(PRN_CancelAllPrintJobs("empty"), 1);
  EXPECT_EQ(PRN_CancelAllPrintJobs("held"), 1);
}

TEST_F(QueueCancel, UnknownOrUnusableNamesChangeNothing) {
  Hold("held");
  const std::string tooLong(kQueueNameMax + 1, 'h');
  for (const char* name : {"nosuchqueue", "", tooLong.c_str(), static_cast<const char*>(nullptr)}) {
    SCOPED_TRACE(name ? name : "(null)");
    EXPECT_EQ(PRN_CancelAllPrintJobs(name), 0);
  }
  EXPECT_EQ(Waiting("held"), 1);
}

}  // namespace

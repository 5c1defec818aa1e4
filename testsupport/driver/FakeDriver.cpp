// A driver module with the block entry: it hands every block to the test's sink.
#include "platform/module/Export.h"
#include "testsupport/driver/FakeDriverPlugin.h"

namespace {
struct Session {
  int check = 0x5A5A;
};
}  // namespace

OVN_EXPORT PrnWord PrnIOfunction(PRNIO_BLOCK* block) {
  if (!block) return 0;
  PrnWord answer = fakedriver::Take(int(block->code), false, block->session, block->arg);
  if (block->code == PRNIO_OpenSession && answer) block->session = ToPrnWord(new Session);
  if (block->code == PRNIO_CloseSession) delete FromPrnWord<Session>(block->session);
  return answer;
}

OVN_EXPORT const PrnSubCodeSet* PrnAnsweredSubCodes() {
  auto* sink = fakedriver::Sink();
  return sink ? sink->Answered() : nullptr;
}

// The module skeleton a driver declares: what its operations table holds, how its sessions
// open and close with their state, and the built-in session's state and output.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PrinterDrivers/shared/DriverModule.h"

namespace drvmoduletest {

std::vector<std::string> gEvents;

struct TestState {
  PRNIO_SESSION* session = nullptr;
  DriverOutput out{};
  int ready = 0;
};
struct TestSession {
  PRNIO_SESSION base;
  TestState* state;
};
TestState& State(PRNIO_SESSION* s) { return *reinterpret_cast<TestSession*>(s)->state; }

struct PlainState {
  PRNIO_SESSION* session = nullptr;
};
struct PlainSession {
  PRNIO_SESSION base;
  PlainState* state;
};

int Write(const void*, int count, PRNIO_SESSION*) { return count; }
PrnWord Text(PRNIO_SESSION*, const PrnWord*) { return 7; }
PrnWord Line(PRNIO_SESSION*, const PrnWord*) { return 8; }
void Opened(TestSession& s) {
  s.base.factor = 203;
  gEvents.push_back("opened");
}
void CleanUp(PRNIO_SESSION* s) { gEvents.push_back("clean-up with state " + std::to_string(State(s).ready)); }
void Ready(TestState& z) { z.ready = 42; }
void UseTable(DriverOps& ops) { ops.operation[PRNIO_GetPrinterName] = &Line; }

constexpr DriverOperation kOperations[] = {
    {PRNIO_pText, &AnswerOne<Text>, &Text},
    {PRNIO_pLine, &Line},
};
constexpr DriverModuleDef<TestSession> kDef{
    .builtinFactor = 118,
    .operations = kOperations,
    .usePrinterFunction = &UseTable,
    .write = &Write,
    .opened = &Opened,
    .cleanUp = &CleanUp,
    .closedNone = 1,
    .builtinReady = &Ready,
};
using Module = DriverModule<TestSession, kDef>;

constexpr DriverModuleDef<PlainSession> kPlainDef{.operations = kOperations};
using PlainModule = DriverModule<PlainSession, kPlainDef>;

TEST(DriverModuleSkeleton, OperationsGoByCodeWithTheOrdinalEntriesOwnWhereGiven) {
  const DriverOps& ops = Module::Ops();
  const PrnWord args[8] = {};
  ASSERT_NE(ops.operation[PRNIO_pText], nullptr);
  EXPECT_EQ(ops.operation[PRNIO_pText](nullptr, args), 1);  // the block code answers a fixed 1
  EXPECT_EQ(ops.ordinalOperation[PRNIO_pText], &Text);
  EXPECT_EQ(ops.operation[PRNIO_pLine], &Line);
  EXPECT_EQ(ops.ordinalOperation[PRNIO_pLine], nullptr);
  EXPECT_EQ(ops.operation[PRNIO_GetPrinterName], &Line);  // the printer-function table's
  EXPECT_EQ(ops.operation[PRNIO_pBarCode], nullptr);
  EXPECT_EQ(&Module::Ops(), &ops);
}

TEST(DriverModuleSkeleton, TheBuiltinSessionIsReadyAndBoundBeforeTheFirstCall) {
  const DriverOps& ops = Module::Ops();
  EXPECT_EQ(ops.builtinSession, Module::Builtin());
  EXPECT_EQ(Module::Builtin()->factor, 118);
  EXPECT_EQ(Module::BuiltinState().session, Module::Builtin());
  EXPECT_EQ(Module::BuiltinState().ready, 42);
  EXPECT_EQ(Module::BuiltinState().out.session, Module::Builtin());
  EXPECT_EQ(Module::BuiltinState().out.write, &Write);
}

TEST(DriverModuleSkeleton, ASessionOpensWithItsStateAndClosesAfterTheCleanUp) {
  gEvents.clear();
  const DriverOps& ops = Module::Ops();
  PRNIO_SESSION* s = ops.openSession();
  ASSERT_NE(s, nullptr);
  EXPECT_NE(s, Module::Builtin());
  TestState& z = State(s);
  EXPECT_EQ(z.session, s);
  EXPECT_EQ(z.out.session, s);
  EXPECT_EQ(z.out.write, &Write);
  EXPECT_EQ(z.ready, 0);  // only the built-in state is made ready
  EXPECT_EQ(s->factor, 203);
  z.ready = 5;
  EXPECT_EQ(ops.closeSession(s), 1);
  EXPECT_EQ(ops.closeSession(nullptr), 1);  // the definition's answer for no session
  EXPECT_EQ(gEvents, (std::vector<std::string>{"opened", "clean-up with state 5"}));
}

TEST(DriverModuleSkeleton, AStateWithoutOutputOpensAndClosesWithoutHooks) {
  const DriverOps& ops = PlainModule::Ops();
  EXPECT_EQ(ops.builtinSession, PlainModule::Builtin());
  EXPECT_EQ(PlainModule::BuiltinState().session, PlainModule::Builtin());
  EXPECT_EQ(ops.processAttach, nullptr);
  PRNIO_SESSION* s = ops.openSession();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(reinterpret_cast<PlainSession*>(s)->state->session, s);
  EXPECT_EQ(ops.closeSession(s), 1);
  EXPECT_EQ(ops.closeSession(nullptr), 0);
}

}  // namespace drvmoduletest

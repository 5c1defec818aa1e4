// The skeleton every printer driver module declares once: its built-in session and state
// (the record the ordinal entries work on), sessions opened and closed with a state of
// their own, its operations by code, its printer-function table and its module hooks. A
// driver writes a constexpr DriverModuleDef of its session record, names the module
// `DriverModule<Session, kDef>` by a name of its own (`ZplDriverModule`) and hands its
// Ops() to OVN_DRIVER_MODULE. The framework README shows a new driver's first file.
#pragma once
#include <filesystem>
#include <span>
#include <type_traits>

#include "PrinterDrivers/framework/DriverFrame.h"
#include "PrinterDrivers/shared/DriverOutput.h"
#include "PrinterDrivers/shared/StateSession.h"

// An operation of the driver and, where its ordinal entry answers otherwise than its block
// code, the ordinal entry's own (DriverOps::ordinalOperation).
struct DriverOperation {
  int code;
  PrnOperation operation;
  PrnOperation ordinal = nullptr;
};

template <class Session>
struct DriverModuleDef {
  using State = std::remove_pointer_t<decltype(Session::state)>;
  int builtinFactor = 100;  // the built-in session's dots per 100 label units
  std::span<const DriverOperation> operations;
  void (*usePrinterFunction)(DriverOps& ops) = nullptr;  // the driver's sub-code table
  OutputWriteProc write = nullptr;                       // where the output goes; null: the session's port
  void (*opened)(Session& session) = nullptr;            // a new session, its state bound
  void (*cleanUp)(PRNIO_SESSION* session) = nullptr;     // before a session's state goes
  PrnWord closedNone = 0;                                // the answer to closing no session
  int (*processAttach)(const std::filesystem::path& moduleFile) = nullptr;
  void (*processDetach)() = nullptr;
  void (*builtinReady)(State& state) = nullptr;  // when the operations are made, before the first call
  bool builtinOutput = true;                     // the built-in session's output is bound too
};

// An operation whose block code answers a fixed 1, whatever the operation's own result.
template <PrnOperation kOperation>
PrnWord AnswerOne(PRNIO_SESSION* s, const PrnWord* a) {
  kOperation(s, a);
  return 1;
}

namespace drvmodule {
// Whether a hook of the definition is given: asked in a constant expression, so that a hook
// the definition names costs no test at run time.
template <class F>
constexpr bool Given(F hook) {
  return hook != nullptr;
}
}  // namespace drvmodule

template <class Session, const DriverModuleDef<Session>& kDef>
class DriverModule {
 public:
  using State = typename DriverModuleDef<Session>::State;

  static State& BuiltinState() { return builtinState_; }
  static PRNIO_SESSION* Builtin() { return &builtin_.base; }
  static const DriverOps& Ops() {
    static const DriverOps ops = Make();
    return ops;
  }

 private:
  static constexpr bool kHasOutput = requires(State& s) { s.out; };

  static PRNIO_SESSION* Open() {
    Session* s = nullptr;
    if constexpr (kHasOutput) {
      s = OpenStateSession<Session>(kDef.write);
    } else {
      s = AllocSession<Session>();
      if (!s) return nullptr;
      s->state = new (std::nothrow) State;
      if (!s->state) {
        FreeSessionRecord(&s->base);
        return nullptr;
      }
      s->state->session = &s->base;
    }
    if (!s) return nullptr;
    if constexpr (drvmodule::Given(kDef.opened)) kDef.opened(*s);
    return &s->base;
  }

  static PrnWord Close(PRNIO_SESSION* session) {
    if (!session) return kDef.closedNone;
    return CloseStateSession<Session, &CleanUp>(session);
  }
  static void CleanUp(PRNIO_SESSION* session) {
    if constexpr (drvmodule::Given(kDef.cleanUp)) kDef.cleanUp(session);
  }

  static DriverOps Make() {
    DriverOps ops;
    ops.openSession = &Open;
    ops.closeSession = &Close;
    for (const DriverOperation& o : kDef.operations) {
      ops.operation[o.code] = o.operation;
      if (o.ordinal) ops.ordinalOperation[o.code] = o.ordinal;
    }
    if constexpr (drvmodule::Given(kDef.usePrinterFunction)) kDef.usePrinterFunction(ops);
    ops.processAttach = kDef.processAttach;
    ops.processDetach = kDef.processDetach;
    if constexpr (drvmodule::Given(kDef.builtinReady)) kDef.builtinReady(builtinState_);
    builtinState_.session = &builtin_.base;
    if constexpr (kHasOutput)
      if (kDef.builtinOutput) BindDriverOutput(&builtinState_.out, &builtin_.base, kDef.write);
    ops.builtinSession = &builtin_.base;
    return ops;
  }

  inline static State builtinState_;
  inline static Session builtin_{{nullptr, 0, 0, 0, nullptr, nullptr, 0, kDef.builtinFactor}, &builtinState_};
};

// The session of a driver that keeps its working state beside the frame's record: the
// record `T` begins with `base` and holds `state`, a pointer to the driver's state, which
// knows its session and holds the driver's latched output `out`.
#pragma once
#include <new>
#include <type_traits>

#include "PrinterDrivers/shared/DriverOutput.h"
#include "PrinterDrivers/shared/SharedOperations.h"

// A new record with a new state bound to it and to its output; null, with nothing left
// allocated, when either cannot be had.
template <class T>
T* OpenStateSession(OutputWriteProc write = nullptr) {
  T* s = AllocSession<T>();
  if (!s) return nullptr;
  s->state = new (std::nothrow) std::remove_pointer_t<decltype(T::state)>;
  if (!s->state) {
    FreeSessionRecord(&s->base);
    return nullptr;
  }
  s->state->session = &s->base;
  BindDriverOutput(&s->state->out, &s->base, write);
  return s;
}

// `PRNIO_CloseSession` of such a session: the driver's clean-up, then its state and the record.
template <class T, void (*kCleanUp)(PRNIO_SESSION* session)>
PrnWord CloseStateSession(PRNIO_SESSION* session) {
  return CloseDriverSession(session, [](PRNIO_SESSION* s) {
    kCleanUp(s);
    delete reinterpret_cast<T*>(s)->state;
  });
}

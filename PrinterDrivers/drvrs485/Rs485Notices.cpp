// The holder's side of the hand-over: a listener on the holder's own notice socket, made by
// the dialogs module (the notices become Qt events posted to the holder's window).
#include "PrinterDrivers/drvrs485/Rs485Driver.h"
#include "PrinterDrivers/framework/dialogs/DialogsModule.h"

namespace {
using Listen = void* (*)(PrnWord owner, std::string* name);
using Stop = void (*)(void* listener);
}  // namespace

bool Rs485ListenForNotices(Rs485State& z, PrnWord owner) {
  if (z.noticeListener && z.noticeOwner == owner) return true;
  Rs485StopNotices(z);
  const auto listen = reinterpret_cast<Listen>(DriverDialogsEntry(kRs485DialogsModule, "Rs485Dialogs_Listen"));
  if (!listen) return false;
  z.noticeListener = listen(owner, &z.noticeName);
  z.noticeOwner = z.noticeListener ? owner : 0;
  return z.noticeListener != nullptr;
}

void Rs485StopNotices(Rs485State& z) {
  if (!z.noticeListener) return;
  if (const auto stop =
          reinterpret_cast<Stop>(LoadedDriverDialogsEntry(kRs485DialogsModule, "Rs485Dialogs_StopListening")))
    stop(z.noticeListener);
  z.noticeListener = nullptr;
  z.noticeOwner = 0;
  z.noticeName.clear();
}

#include "PrinterDrivers/shared/RowProgress.h"

#include <algorithm>

#include "PrinterDrivers/framework/ServerCodes.h"
#include "PrinterDrivers/shared/HostCallback.h"

namespace {
constexpr int kLargePicture = 100;
}

RowProgress::RowProgress(const PRNIO_SESSION* session, bool localPort, int rows, int width)
    : session_(session),
      rows_(rows),
      tenth_(std::max(rows / 10, 1)),
      shown_(localPort && (rows > kLargePicture || width > kLargePicture) && HasDriverHostCallback(session)) {
  if (shown_) CallDriverHostCallback(SRV_StartBitmapStatus, PrnWord(rows), session_);
}

RowProgress::~RowProgress() {
  if (shown_) CallDriverHostCallback(SRV_EndBitmapStatus, 0, session_);
}

void RowProgress::Sent(int done) {
  if (shown_ && (done % tenth_ == 0 || done == rows_)) CallDriverHostCallback(SRV_UpdateBitmapStatus, PrnWord(done), session_);
}

// The words shown for a file the printer did not get.
#pragma once
#include <QString>

#include "tools/mzr/core/Diagnostics.h"
#include "tools/mzr/program/MzrTexts.h"

namespace mzr {

inline QString SendFailure(FileSend result, const QString& file) {
  switch (result) {
    case FileSend::Sent:
      return {};
    case FileSend::CannotOpen:
      return Text("SEND_NOT_FOUND").arg(file);
    case FileSend::TooBig:
      return Text("SEND_TOO_BIG").arg(file);
    case FileSend::CannotRead:
      return Text("SEND_CANNOT_READ").arg(file);
    case FileSend::WriteFailed:
      return Text("SEND_WRITE_FAILED").arg(file);
  }
  return {};
}

}  // namespace mzr

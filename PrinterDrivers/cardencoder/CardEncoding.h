// One card's lock data into whatever card is in the field: Mifare Classic through the
// application directory, the Ultralight family through its fixed page layout, SKIDATA tags
// through their dated entries. Reports never carry a key or the lock code, only its length.
#pragma once
#include <string>
#include <string_view>

#include "PrinterDrivers/cardencoder/BlockTransport.h"
#include "PrinterDrivers/cardencoder/CardKeys.h"

namespace cardenc {

bool IsUltralightType(int cardType);
bool IsSkidataType(int cardType);

struct EncodeRequest {
  std::string_view cardData = {};  // holds "MAD:" or "MAD4:" and a MAD text
  std::string_view lockCode = {};  // the lock code from position 24
  std::string_view endDate = {};   // YYYYMMDD..., for SKIDATA tags
  bool timeLox = false;
  bool hasLockRecord = false;
};

struct EncodeResult {
  bool ok = false;
  std::string message;  // empty on success
};

EncodeResult EncodeCardData(BlockTransport& t, const CardKeys& keys, const EncodeRequest& request,
                            TransportTraits traits = {});
// Pages 4 to 31: the lock code, the marker page and the lock records.
bool EncodeUltralightLockData(BlockTransport& t, std::string_view lockCode, std::string_view cardData);

}  // namespace cardenc

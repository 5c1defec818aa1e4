// The names of the card driver's words, the keys of DrvCardPrint.atx.
#pragma once
#include "PrinterDrivers/framework/util/DriverTexts.h"

// clang-format off
#define CARD_TEXTS(X) \
  X(IDS_CARD_TITLE, 100) \
  X(IDS_CARD_NO_READER, 101) \
  X(IDS_CARD_ENCODE_FAILED, 102) \
  X(IDS_CARD_ITEM_LOST, 103) \
  X(IDS_CARD_INSERT_QUESTION, 104) \
  X(IDS_CARD_QUIT, 105) \
  X(IDS_CARD_STOP, 106) \
  X(IDS_CARD_ERROR, 107)
// clang-format on

enum CardTextId { CARD_TEXTS(DRIVER_TEXT_NAME) };

// The text of that number from DrvCardPrint.atx beside the module; empty without it.
std::string CardMessageText(int id);

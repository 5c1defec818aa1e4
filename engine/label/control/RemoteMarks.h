// What remote commands keep in a label's data block: the print-session marks that the
// print job reads, the cancel flags, and settings a driving program gave.
#pragma once
#include <cstdint>

#include "platform/memory/GlobalMem.h"

constexpr int kRibbonTextChars = 520;
constexpr int kDefaultServerChars = 200;

struct tagREMOTE_MARKS {
  std::int32_t printQuantity;
  std::int32_t externalPrint;
  std::uint16_t noSame;  // same-label count
  std::int32_t printCommand;
  std::int32_t newJob;
  std::int32_t endJob;
  std::int32_t firstLabel;
  std::int32_t setByAlias;
  std::int32_t portChanged;
  std::int32_t printerChanged;
  std::int32_t printCancelled;  // set by the print job when a job was cancelled
  std::int32_t keepCancel;
  std::int32_t keepOutputOpen;
  std::int32_t nesting;  // raised while a remote handler works inside the label
  std::int32_t renderingMode;
  char16_t ribbonText[kRibbonTextChars];
  char16_t defaultServer[kDefaultServerChars];
  char16_t defaultTopic[kDefaultServerChars];
  // The view state that data requests keep.
  std::int32_t doubleSidedView;  // 0, 1 or 2
  std::int32_t paintLock;        // repaints held back while above 0
  std::int32_t noDbErrorMessage;
  std::int32_t xOffset, yOffset;  // the label's offsets a driving program gave
  // An image still being fetched in chunks: the block and the bytes not handed out yet.
  plat::HGLOBAL pendingImage;
  std::uint32_t pendingBytes;
  std::int32_t stringEnumCursor;  // the next field a property-text enumeration looks at
};

// The label's data block: one cleared block that the label's member objects and its fields
// read and write. The label owns it; every member gets a pointer to it.
#pragma once
#include <cstdint>

#include "engine/label/model/LabelFileSettings.h"
#include "engine/label/model/LabelRecords.h"
#include "engine/label/printer/PrintJobState.h"
#include "engine/label/control/RemoteMarks.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/memory/GlobalMem.h"

class CLabel;
class CWorkspace;
struct tagINIFILE_SETUPDATA;

// The print run's counts, kept by the print job.
struct tagPRINT_STATE {
  std::int32_t printedCount;   // labels printed so far
  std::int32_t startOffset;
  std::int32_t explicitStep;   // 0: none
  std::int32_t repeat;         // the repeat flag
  std::int32_t totalQuantity;
  std::int32_t constantData;   // database data stays the same during the run
  std::int32_t printCounter;
  std::int32_t printLimit;
};

// The counter step of the label that follows `printed` labels of the run: the explicit step
// when one is set and the repeat flag is clear, else `printed` plus the start offset.
inline std::int64_t CounterStepAfter(const tagPRINT_STATE& p, std::int64_t printed) {
  return p.explicitStep && !p.repeat ? std::int64_t(p.explicitStep) : printed + p.startOffset;
}

struct tagLABEL_DATA {
  CWorkspace* workspace;
  tagINIFILE_SETUPDATA* setup;
  CLabel* label;
  std::int32_t labelNumber;
  std::int32_t formatDefined;
  std::int32_t busy;
  std::int32_t sizeReentry;
  RECT viewRect;
  RECT labelRect;  // device units
  // The second rectangle: the label rectangle kept here while a bitmap of a given size is
  // drawn into a window of that size, empty otherwise.
  RECT secondRect;
  tagLABEL_NEW rec;
  tagLABEL_EXTRAINFO extra;
  std::int16_t printerIndex;  // 0 not chosen yet, 100 and above none
  POINT viewOrigin;
  POINT viewOriginScaled;
  // The date and time of the last date expansion (the print time the escapes are expanded by).
  SYSTEMTIME printTime;
  std::int32_t codePage;  // of 8-bit driver texts, 0 the ANSI code page
  // Drawing and editing state the label's operations share.
  std::int32_t mouseAction;
  std::int32_t printing;
  std::int32_t noDisplay;        // the label shows nothing while set
  std::int32_t holdViewUpdates;  // view updates held back while set
  std::int32_t multiUpFlushing;  // the multi-up page is being flushed
  std::int32_t smallColorTable;  // a colour table of fewer than 16 entries counts as empty
  std::int32_t selectionCount;
  std::int32_t noPrinter;
  std::int32_t printOptions[8];
  tagPRINT_STATE printState;
  tagPRINT_JOB job;  // the print job and the print command
  std::int32_t contentChanged;   // a field's content changed while it took data from a source
  std::int32_t dependencyPass;   // a dependency pass is running
  // A field asks the running refresh to refresh it once more; cleared when that is done.
  std::int32_t refreshAgain;
  // The running refresh's zero-filled scratch block, made when a field first asks for it
  // (CLabel::RefreshScratch); null outside a refresh.
  plat::HGLOBAL refreshScratch;
  char16_t otherFieldFormats[1000];  // formats built from other fields while printing
  tagREMOTE_MARKS remote;
  tagLABEL_FILE_SETTINGS file;
};

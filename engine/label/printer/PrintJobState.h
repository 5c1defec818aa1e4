// The part of a label that its print job works in: quantities, cuts, the marks of a running
// job and pass, and the print command's own flags. Cleared with the label's data block.
#pragma once
#include <cstdint>

class CField;

constexpr int kPrintTextChars = 260;
constexpr int kReplyNameChars = 200;
constexpr int kPrinterSetBytes = 13;

struct tagPRINT_JOB {
  // The print command.
  std::int32_t printBusy;       // a print command runs; a second one waits
  std::int32_t testPrintRunning, testPrinting;
  std::int32_t rewindMark;      // the next refresh starts the records from the first
  std::int32_t firstJobMark;    // the next print job is the first one
  std::int32_t keptOpenSession, openMultiUpPage;
  std::int32_t jobCounter;
  // The job.
  std::int32_t jobBusy, printingActive, passBusy, inPrintLabel, externalDevice;
  std::int32_t externalPrint, externalQuantity, externalKeepMode;
  std::int32_t quantity, quantityCopy, lastRecord;
  std::int32_t skipCount;
  std::int16_t blankLabels, blankLabelsCopy, pendingBlanks;
  std::int32_t cancelled, stopRequest;
  std::int32_t outputAborted;  // the host already had the driver drop its output (sub-code 58)
  std::uint8_t printerSet[kPrinterSetBytes];  // bit n%8 of byte n/8 for slot n
  std::int32_t lastPrinterOfSet, printerSetPass;
  std::int32_t portOverride, appendToFile;
  char16_t overridePort[kPrintTextChars];
  std::int32_t dataSetPrint, databasePrint, pageByPage, blankRoundPending, lastPassOfSeries, seriesOfPasses;
  std::int32_t firstPass, morePassesFollow, printerSerialises, collectMultiUp, counterUpdateMode, savePending;
  std::int32_t printerSettingsChanged, keepLabelCount, driverTextFetched, printDialogShown;
  std::int32_t collectNewCommand, collectPassStarted, jobPerLabel;
  std::int32_t passesDone, labelsBeforePass;
  std::int32_t cutAfterNo, cutAfterPrint, cutAfterEach, cutAfterRecord;
  char16_t replyServer[kReplyNameChars], replyTopic[kReplyNameChars];
  // Chosen by the host's print dialog: 0 no records, 1 records by source, 2 host selection.
  std::int32_t databaseMode, recordSource;
  // The pass.
  std::int32_t remoteSessionLabel, quantityWasZero, passRunning;
  // Set from a pass's start to its end, also while multi-up pages are collected (when
  // passRunning is cleared): global counters take their values label by label then.
  std::int32_t passDrawing;
  std::int32_t labelsRemaining;  // as wide as quantity: a job of more than 32,767 labels prints them all
  std::int32_t labelsPrinted, labelOnPage, recordsAdvanced, databaseError, hasDatabaseFields;
  std::int32_t databaseErrorShown;  // a database message went out in this job
  std::int32_t fieldsTotal, fieldsDone, notPageFull;
  std::int32_t gs1SerialField;
  CField* gs1SerialFieldPtr;
  // serialFlags: the bits of countingreason::Bit (engine/core/labelif/CountingReasons.h)
  std::int32_t printerCounters, serialFlags, cannotSerialise;
  // The counter settings handed to the driver (sub-code 13): group size, step, 1 when set
  // counting is off, 0, five words of the job's own, the counter type last. Filled by the
  // last counter computed or checked.
  std::intptr_t counterSettings[10];
  // Set while a counter text field defines a printer-side counter in counterSettings.
  std::int32_t printerCounterDefined;
  std::int32_t realDbBitmap1, realDbBitmap2;
  std::uint8_t printOption;
  std::int32_t labelOffsetX, labelOffsetY;
  // Labels the driver confirmed as gone to the printer (their label's or job's end took).
  std::int32_t labelsSent;
  // Labels of passes whose port stays open for the next pass: they count once that port
  // closed without a loss, and never when the job fails.
  std::int32_t labelsPending;
  std::int32_t outputFailed;  // a label or a job's end did not reach the printer: the job failed
  std::int32_t labelsIncomplete;  // labels held back because a field could not print: the job failed
  char16_t driverText[kPrintTextChars];
  std::int32_t noStatusWindow;
  std::int32_t blankStage;  // the blank labels after a job: drawn with no fields
  std::int32_t passCounter;  // -1 after a stopped pass: the next pass prints nothing
  // Set while a series of passes draws counters label by label: the labels take their
  // values from their place in the job, and the counters move once, at the series' end,
  // by the labels that reached the printer.
  std::int32_t countersAtSeriesEnd;
};

// Event codes of the two host interfaces.
#pragma once

namespace appif {
enum Code : int {
  kLabelCreated = 0,
  kGetActiveLabel = 3,
  kLabelDeleted = 4,
  kCommandLabel = 5,
  kMayOpenDatabaseConnection = 6,
  kPrint = 7,
  kPrintDone = 8,
  kCancelPrint = 9,
  kShowMainWindow = 10,
  kActivateLabel = 11,
  kQuit = 12,
  kRefreshLabelView = 13,
  kRibbonReset = 14,
  kFlipLabel = 15,
  kLabelCreatedSinceScreen = 16,
  kMainWindowState = 19,
  kAskBeforeRedraw = 20,
  kSetPreventQuitMessage = 21,
  kSetLanguage = 22,
  kCreateNewLabel = 26,
  kHostEvent28 = 28,
  kHostEvent29 = 29,
  kHostEvent30 = 30,
  kSetClientName = 31,
  kExecuteCommand = 32,
  kRequestData = 33,
  kOpenLabelFile = 34,
  kPrinterConfiguration = 35,
  kDisplayDatabaseError = 36,
  kMayShowDatabaseError = 37,
  kShowDatabaseErrorText = 38,
  kLabelFormat = 40,
  kFieldsChanged = 42,
  kSelectionCleared = 43,
  kSetFieldStatusText = 45,
  kSelectionChanged = 47,
  kShowFieldMessage = 48,
  kMainWindow = 49,
  kLabelMenu = 50,
  kPrinterSelected = 51,
  kViewRotation = 52,
  kFieldsCleared = 53,
  kSkipRefresh = 56,
  kOperatorMode = 57,
  kConfirmOpenLabel = 58,
  kOpenRefused = 59,
  kAskYesNo = 60,
  kPrintJob = 61,
  kWriteStart = 63,
  kWriteEnd = 64,
  kIpClientCount = 66,
  kIpClientData = 67,
  kIpCommand = 68,  // a remote client's command
  kIpRequest = 69,  // a remote client's request, with the reply buffer and its length
  kIpSendCommand = 70,
  kIpRequestData = 71,
  kMenuCommand = 72,  // a client's menu command for the designer's main window
  kPrintError = 103,  // a driver's print error, when the job reports to its host
};
constexpr int kAnswerNo = 7;
constexpr int kAnswerYes = 6;
constexpr int kErrorIconStyle = 16;
constexpr int kIpReplySize = 32767;
}  // namespace appif

namespace guiif {
enum Code : int {
  kLabelCreated = 0,
  kBeforeFieldChange = 3,
  kDrawNotify = 12,
  kEditDithering = 17,
  kSetFieldProperty = 19,
  kDisplayErrorMessage = 20,
  kUpdateFieldInfoInTreeView = 21,
  kEditLabel = 22,
  kUpdateTitle = 23,
  kSetLabelModified = 24,
  kDriverLoaded = 25,
  kRedrawLabelView = 26,
  kNotifyPrintStart = 27,
  kStatusWindowOpen = 28,  // asks whether the print status window is open
  kCloseStatusWindow = 29,
  kObjectsDrawn = 30,
  kPrintStateReset = 31,  // also the end of a print job
  kActivatePrintStatus = 32,
  kStartBitmapPrintStatus = 33,
  kUpdateBitmapPrintStatus = 34,
  kEndBitmapPrintStatus = 35,
  kPrintJobStart = 36,
  kPrintSeries = 37,  // word 0: 1 starts a series of passes, 0 ends it
  kSetPrintProgressPos = 38,
  kSetPrintCountText = 39,
  kOpenPrintStatusWindow = 40,
  kSetPrintProgressRange = 41,
  kUpdatePrintStatus = 42,
  kPrintSeriesEnd = 43,
  kTestCancelPrint = 44,
  kRecordListStart = 45,
  kRecordEntry = 46,
  kAfterFirstEntry = 47,
  kLabelDrawn = 48,
  kSaveLabel = 49,
  kChoosePrinter = 50,
  kGetFieldUnderMouse = 51,
  kCloseLabel = 52,
  kNoPrinter = 53,
  kSidesChanged = 55,
  kFieldsMoved = 56,  // also: the selection turned
  kViewWidthFits = 57,
  kViewHeightFits = 58,
  kViewWidthExceeds = 59,
  kViewHeightExceeds = 60,
  kViewportOriginX = 61,
  kViewportOriginY = 62,
  kCentreReference = 63,
  kAskSmallAngle = 64,
  kGetMultiDatasetData = 65,
  kPrintDialog = 66,
  kShowVariablePrintScreen = 67,
  kSelectPrinterForLabel = 68,
  kConfirmPrinterForLabel = 69,
};
}  // namespace guiif

// Events of the action log (`CAppIf::LogEvent`), each with the text it logs.
namespace logevent {
enum Code : int {
  kLabelNotOpened = 1,  // a remote client's label file did not open; logged with the invalid-format text
  kInvalidLabelFormat = 2,
  kCannotConnect = 101,
  kCouldNotConnectToPort = 102,
  kPrintLabelIoError = 103,
  kNoMatchingPrinter = 104,
  kNoPrintersDefined = 105,
  kWrongFieldName = 994,
  kDataError = 995,
  kTimeout = 998,
  kNotConnected = 999,
};
}  // namespace logevent

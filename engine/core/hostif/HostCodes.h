// Event codes of the two host interfaces.
#pragma once

namespace appif {
enum Code : int {
  kLabelCreated = 0,
  kGetActiveLabel = 3,
  kLabelDeleted = 4,
  kCommandLabel = 5,
  kMayOpenDatabaseConnection = 6,
  kShowMainWindow = 10,
  kActivateLabel = 11,
  kRefreshLabelView = 13,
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
  kDisplayDatabaseError = 36,
  kShowDatabaseErrorText = 38,
  kSetFieldStatusText = 45,
  kSelectionChanged = 47,
  kShowFieldMessage = 48,
  kPrinterSelected = 51,
  kFieldsCleared = 53,
  kConfirmOpenLabel = 58,
  kAskYesNo = 60,
  kPrintJob = 61,
  kIpClientCount = 66,
  kIpClientData = 67,
  kIpSendCommand = 70,
  kIpRequestData = 71,
};
constexpr int kAnswerNo = 7;
constexpr int kAnswerYes = 6;
constexpr int kErrorIconStyle = 16;
constexpr int kIpReplySize = 32767;
}  // namespace appif

namespace guiif {
enum Code : int {
  kLabelCreated = 0,
  kSetFieldProperty = 19,
  kDisplayErrorMessage = 20,
  kUpdateFieldInfoInTreeView = 21,
  kSetLabelModified = 24,
  kRedrawLabelView = 26,
  kNotifyPrintStart = 27,
  kStartBitmapPrintStatus = 33,
  kUpdateBitmapPrintStatus = 34,
  kSetPrintProgressPos = 38,
  kSetPrintCountText = 39,
  kOpenPrintStatusWindow = 40,
  kSetPrintProgressRange = 41,
  kUpdatePrintStatus = 42,
  kTestCancelPrint = 44,
  kGetFieldUnderMouse = 51,
  kCloseLabel = 52,
  kViewWidthFits = 57,
  kViewHeightFits = 58,
  kViewWidthExceeds = 59,
  kViewHeightExceeds = 60,
  kViewportOriginX = 61,
  kViewportOriginY = 62,
  kGetMultiDatasetData = 65,
  kShowVariablePrintScreen = 67,
  kSelectPrinterForLabel = 68,
  kConfirmPrinterForLabel = 69,
};
}  // namespace guiif

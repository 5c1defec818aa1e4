// Host notices and driver sub-codes of the print job.
#pragma once

namespace print {
// GUI host notices sent by code.
constexpr int kNoticeStatusWindowOpen = 28;
constexpr int kNoticeCloseStatusWindow = 29;
constexpr int kNoticeEnd = 31;
constexpr int kNoticeJobStart = 36;
constexpr int kNoticeSeries = 37;
constexpr int kNoticeSeriesEnd = 43;
constexpr int kNoticeRecordListStart = 45;
constexpr int kNoticeRecordEntry = 46;
constexpr int kNoticeAfterFirstEntry = 47;
constexpr int kNoticePrintDialog = 66;
// Application host queries.
constexpr int kAppNoLabelView = 20;
// Action log events.
constexpr int kLogCollectFailed = 102;
constexpr int kLogFieldFailed = 103;
// Driver sub-codes.
constexpr int kSubNextBand = 7;
constexpr int kSubBitmapRect = 19;
constexpr int kSubPrinterCounters = 23;
constexpr int kSubDriverParameters = 30;
constexpr int kSubPort = 35;
constexpr int kSubDriverText = 37;
constexpr int kSubDate = 46;
constexpr int kSubSensor = 60;
constexpr int kSubFoilSaver = 65;
constexpr int kSubAdjustBoth = 70;
constexpr int kSubTrackText = 72;
constexpr int kSubRepeatsBitmaps = 74;
constexpr int kSubDatabaseField = 76;
constexpr int kSubMediaType = 96;
constexpr int kSubPrintMode = 97;
constexpr int kSubPageSize = 98;
constexpr int kSubColour = 100;
constexpr int kSubQuantity = 107;
constexpr int kSubFieldPrints = 113;
constexpr int kSubColourBitmaps = 117;
constexpr int kSubPagesPerJob = 120;
constexpr int kSubFieldName = 128;
constexpr int kSubFirstPass = 133;
constexpr int kSubAdjust1 = 137;
constexpr int kSubAdjust2 = 138;
constexpr int kSubNewCommand = 148;
constexpr int kSubKeepPortOpen = 170;
constexpr int kSubReleasePort = 171;
constexpr int kSubSide = 172;
constexpr int kSubBeforeField = 176;
constexpr int kSubRfid = 214;
constexpr int kSubNegativeBitmaps = 215;
constexpr int kSubExtraInfo = 217;
constexpr int kSubFieldRect = 222;
constexpr int kSubCutAtStart = 224;
constexpr int kSubFieldText1 = 247;
constexpr int kSubFieldText2 = 248;
// Capability bits of sub-code 1.
constexpr unsigned kCapCounters = 0x40;
constexpr unsigned kCapBanding = 0x10;
constexpr unsigned kCapSpooler = 0x8000;
constexpr unsigned kCapFieldTexts = 0x800000;
}  // namespace print

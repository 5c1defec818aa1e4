#include "designer/shell/RibbonLayout.h"

#include "designer/shell/CommandIds.h"

namespace designer {
namespace {

using namespace cmd;
using K = ui::RibbonKind;

constexpr ui::RibbonRow B(int command, int text, int pair, int index, int parent = 0) {
  return {K::Button, parent, command, text, pair, index};
}
constexpr ui::RibbonRow Check(int command, int text, int parent = 0) { return {K::CheckBox, parent, command, text, 0, -1}; }
constexpr ui::RibbonRow Panel(int text, int icon) { return {K::Panel, 0, 0, text, 0, icon}; }
constexpr ui::RibbonRow Category(int text, int small, int large) { return {K::Category, 0, 0, text, small, large}; }

constexpr ui::RibbonRow kLayout[] = {
    // application menu
    B(kNewLabel, 10128, 440, 0),
    B(kNewLabelItem, 10120, 478, 0, kNewLabel),
    B(kNewFromTemplate, 10124, 478, 1, kNewLabel),
    B(kOpenLabel, 10132, 440, 1),
    B(kOpenLabelItem, 10136, 482, 0, kOpenLabel),
    B(kOpenTemplate, 10140, 482, 1, kOpenLabel),
    B(kSave, 10144, 440, 2),
    B(kSaveAs, 10148, 440, 3),
    B(kSaveAsItem, 10152, 484, 0, kSaveAs),
    B(kSaveAsTemplate, 10160, 484, 2, kSaveAs),
    B(kCloseLabel, 10116, 440, 4),
    B(kLabelFormat, 10212, 440, 5),
    B(kPrintGroup, 10244, 416, 6),
    B(kPrint, 10224, 416, 6, kPrintGroup),
    B(kTestPrint, 10398, 430, 0, kPrintGroup),
    B(kStopPrint, 10364, 430, 1, kPrintGroup),
    B(kDriverService, 10108, 440, 10),
    B(kLabelImage, 10112, 440, 6),
    B(kImageCopy, 10088, 486, 0, kLabelImage),
    B(kImageCopyFramed, 10092, 486, 1, kLabelImage),
    B(kImageSave, 10248, 486, 2, kLabelImage),
    B(kImageSaveFramed, 10316, 486, 3, kLabelImage),
    B(kLanguage, 10324, 440, 7),
    {K::RecentFiles, 0, 0, 755, 0, 300},
    {K::MainButton, 0, kPrinterConfig, 10280, 0, 11},
    {K::MainButton, 0, kProgramSetup, 10284, 0, 8},
    {K::MainButton, 0, kExit, 10276, 0, 9},

    // home
    Category(10064, 416, 417),
    Panel(18003, 0),
    B(kPaste, 10232, 416, 3),
    B(kCut, 10096, 416, 0),
    B(kCopy, 10084, 416, 1),
    B(kUndo, 10410, 416, 4),
    B(kRedo, 10264, 416, 5),
    Panel(18006, 1),
    B(kPrintGroup, 10244, 416, 6),
    B(kPrint, 10224, 416, 6, kPrintGroup),
    B(kTestPrint, 10398, 430, 0, kPrintGroup),
    B(kStopPrint, 10364, 430, 1, kPrintGroup),
    Panel(18005, 2),
    B(kNewText, 10402, 416, 7),
    B(kNewTextItem, 10228, 416, 7, kNewText),
    B(kNewCounterText, 10048, 418, 1, kNewText),
    B(kNewMultiText, 10216, 418, 0, kNewText),
    B(kNewRichText, 10260, 418, 2, kNewText),
    B(kNewBarcode, 10056, 416, 8),
    B(kNewBarcodeItem, 10052, 416, 8, kNewBarcode),
    B(kNewCounterBarcode, 10040, 420, 1, kNewBarcode),
    B(kTwoDimensional, 10000, 420, 0, kNewBarcode),
    B(kNewDataMatrix, 10100, 420, 0, kTwoDimensional),
    B(kNewPdf417, 10236, 422, 0, kTwoDimensional),
    B(kNewCodablock, 10076, 422, 1, kTwoDimensional),
    B(kNewQrCode, 10252, 422, 2, kTwoDimensional),
    B(kNewMaxiCode, 10208, 422, 3, kTwoDimensional),
    B(kNewGraphic, 10172, 416, 9),
    B(kShapes, 10328, 416, 10),
    B(kNewRectangle, 10256, 424, 0, kShapes),
    B(kNewLine, 10184, 424, 1, kShapes),
    B(kNewCircle, 10072, 424, 2, kShapes),
    B(kNewMagStripe, 10200, 416, 11),
    B(kNewRfid, 10272, 416, 12),
    Panel(18004, 3),
    B(kAlignGroup, 10008, 416, 13),
    B(kAlignLeft, 10020, 426, 0, kAlignGroup),
    B(kAlignHCentre, 10016, 426, 1, kAlignGroup),
    B(kAlignRight, 10024, 426, 2, kAlignGroup),
    B(kAlignTop, 10032, 426, 3, kAlignGroup),
    B(kAlignVCentre, 10036, 426, 4, kAlignGroup),
    B(kAlignBottom, 10012, 426, 5, kAlignGroup),
    Check(kAlignToLabel, 10028, kAlignGroup),
    B(kRotateSelected, 10296, 416, 14),
    B(kRotateSelectedItem, 10288, 428, 0, kRotateSelected),
    B(kRotateAll, 10292, 428, 1, kRotateSelected),
    B(kRotateSmall, 10304, 428, 2, kRotateSelected),
    B(kRotateLabel, 10300, 428, 3, kRotateSelected),
    B(kTurnLabel, 10418, 428, 4, kRotateSelected),
    B(kFieldOrder, 10442, 416, 15),
    B(kOrderToEnd, 10454, 32843, 0, kFieldOrder),
    B(kOrderLater, 10446, 32843, 1, kFieldOrder),
    B(kOrderEarlier, 10450, 32843, 2, kFieldOrder),
    B(kOrderToStart, 10458, 32843, 3, kFieldOrder),
    B(kLockGroup, 10196, 416, 16),
    B(kLockSelected, 10192, 432, 0, kLockGroup),
    B(kLockAll, 10188, 432, 1, kLockGroup),
    B(kUnlockAll, 10414, 432, 2, kLockGroup),

    // data
    Category(10060, 436, 437),
    Panel(18000, 4),
    B(kFirstRecord, 10164, 474, 0),
    B(kPrevRecord, 10240, 474, 1),
    B(kNextRecord, 10220, 474, 2),
    B(kLastRecord, 10180, 474, 3),
    B(kTableViewer, 10320, 474, 4),
    Panel(18002, 5),
    B(kDbConnections, 10080, 436, 0),
    Panel(18001, 6),
    B(kFormulas, 10168, 436, 1),
    B(kFormattingRules, 10462, 436, 2),
    B(kMakeFixed, 10204, 436, 3),
    B(kCounterInfo, 10044, 436, 4),
    B(kLabelVersions, 10470, 436, 5),

    // view
    Category(10068, 438, 439),
    Panel(18010, 7),
    B(kZoomIn, 10426, 438, 1),
    B(kZoomOut, 10430, 438, 0),
    B(kZoomWhole, 10438, 438, 2),
    B(kZoomActual, 10434, 438, 3),
    Panel(18007, 8),
    B(kViewTurn90, 10312, 438, 4),
    B(kViewTurn180, 10308, 438, 5),
    B(kViewNoTurn, 10268, 438, 6),
    B(kBothSides, 10406, 438, 7),
    B(kFrontBack, 10348, 438, 8),
    Panel(18008, 9),
    Check(kShowRuler, 10344),
    Check(kShowGrid, 10340),
    Check(kShowBorders, 10336),
    Check(kShowDbMarkers, 10332),
    Panel(18009, 10),
    B(kWindowList, 10422, 438, 9),
    B(kPanes, 10104, 438, 10),
    Check(kPaneFieldList, 10356, kPanes),
    Check(kPaneFieldStatus, 10360, kPanes),
    Check(kPaneDatabase, 10352, kPanes),

    // tab row
    {K::TabButton, 0, kLooks, 10378, 0, 13},
    B(kLookBlue, 10390, 0, -1, kLooks),
    B(kLookBlack, 10386, 0, -1, kLooks),
    B(kLookSilver, 10394, 0, -1, kLooks),
    B(kLookAqua, 10382, 0, -1, kLooks),
    {K::TabButton, 0, kAbout, 10004, 0, 12},
    {K::TabButton, 0, kHelp, 10176, 0, 11},
    {K::End, 0, 0, 0, 0, 0},
};

}  // namespace

std::span<const ui::RibbonRow> RibbonLayout() { return kLayout; }

}  // namespace designer

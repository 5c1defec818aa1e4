/*
 * Describes the ribbon's whole structure as constant rows that the small helpers below put
 * together at compile time. Two things carry the structure: the order of the rows, which alone
 * ties a panel to its category and a button to its panel, and the parent command, which hangs a
 * row under a drop-down button. Moving a row can therefore put it into another panel without any
 * other change. The pair and index numbers are turned into icons by RibbonPictures::RowImage,
 * which reads them differently for each kind of row.
 */
#include "designer/shell/RibbonLayout.h"

#include "designer/shell/CommandIds.h"
#include "engine/core/language/EngineTextIds.h"

namespace designer {
namespace {

using namespace cmd;
using K = ui::RibbonKind;

// A button row. The parent comes last in the arguments but second in the row, so that top-level
// buttons can leave it out; 0 means no parent. The pair is the number of a small strip listed in
// kImagePairs and the index counts its pictures from 0: kCopy with 416 and 1 gets x = 16 to 31 of
// strip 416 and x = 32 to 63 of strip 417. A button without a picture passes pair 0 and index -1.
constexpr ui::RibbonRow B(int command, int text, int pair, int index, int parent = 0) {
  return {K::Button, parent, command, text, pair, index};
}
// A check box row, which carries no picture: pair 0 and index -1 say so, and RowImage answers a
// null icon for this kind in any case. Like a button it can stand directly in a panel, as
// kShowRuler does with parent 0, or inside a drop-down, as kAlignToLabel does under kAlignGroup.
constexpr ui::RibbonRow Check(int command, int text, int parent = 0) { return {K::CheckBox, parent, command, text, 0, -1}; }
// A panel heading, with neither command nor parent. The pair stays 0 because RowImage takes panel
// icons from strip kPanelImages; the icon number is the index in it, so icon 3 is cut from x = 48
// to 63. That strip has small pictures only, so a panel icon has no 32 pixel version.
constexpr ui::RibbonRow Panel(int text, int icon) { return {K::Panel, 0, 0, text, 0, icon}; }
// A category heading. Its two strip numbers travel in the fields that other rows use for pair and
// index, so the last field is a strip number here and not a picture position: home carries 416 and
// 417. Code that reads the index must look at the kind first; RowImage gives a null icon for a
// category.
constexpr ui::RibbonRow Category(int text, int small, int large) { return {K::Category, 0, 0, text, small, large}; }

// A child names its parent by command, not by position, and stands after the parent's row.
// Drop-downs can nest: kNewDataMatrix hangs under kTwoDimensional, which hangs under kNewBarcode.
// A command is no unique key, because kPrintGroup and its three children stand both in the
// application menu and on the home category; a search by command alone finds the first of them. A
// button with a new pair needs that pair in kImagePairs too, or it shows no picture. MainButton
// rows index strip 440 and TabButton rows strip 443, so their pair stays 0.
constexpr ui::RibbonRow kLayout[] = {
    // application menu
    B(kNewLabel, engtext::IDSR_FILENEW_GROUP, 440, 0),
    B(kNewLabelItem, engtext::IDSR_FILENEW_EMPTY, 478, 0, kNewLabel),
    B(kNewFromTemplate, engtext::IDSR_FILENEW_FROMTEMPLATE, 478, 1, kNewLabel),
    B(kOpenLabel, engtext::IDSR_FILEOPEN_GROUP, 440, 1),
    B(kOpenLabelItem, engtext::IDSR_FILEOPEN_LABEL, 482, 0, kOpenLabel),
    B(kOpenTemplate, engtext::IDSR_FILEOPEN_TEMPLATE, 482, 1, kOpenLabel),
    B(kSave, engtext::IDSR_FILESAVE, 440, 2),
    B(kSaveAs, engtext::IDSR_FILESAVEAS_GROUP, 440, 3),
    B(kSaveAsItem, engtext::IDSR_FILESAVEAS_LABEL, 484, 0, kSaveAs),
    B(kSaveAsTemplate, engtext::IDSR_FILESAVEAS_TEMPLATE, 484, 2, kSaveAs),
    B(kCloseLabel, engtext::IDSR_FILECLOSE, 440, 4),
    B(kLabelFormat, engtext::IDSR_MODIFYFORMAT, 440, 5),
    B(kPrintGroup, engtext::IDSR_PRINT_GROUP, 416, 6),
    B(kPrint, engtext::IDSR_PRINT, 416, 6, kPrintGroup),
    B(kTestPrint, engtext::IDSR_TESTPRINT, 430, 0, kPrintGroup),
    B(kStopPrint, engtext::IDSR_STOPPRINT, 430, 1, kPrintGroup),
    B(kDriverService, engtext::IDSR_DRIVERSERVICEPANEL, 440, 10),
    B(kLabelImage, engtext::IDSR_EXPORT, 440, 6),
    B(kImageCopy, engtext::IDSR_COPYLABEL, 486, 0, kLabelImage),
    B(kImageCopyFramed, engtext::IDSR_COPYLABEL_FRAME, 486, 1, kLabelImage),
    B(kImageSave, engtext::IDSR_SAVELABELBITMAP, 486, 2, kLabelImage),
    B(kImageSaveFramed, engtext::IDSR_SAVELABELBITMAP_FRAME, 486, 3, kLabelImage),
    B(kLanguage, engtext::IDSR_SETLANGUAGE, 440, 7),
    {K::RecentFiles, 0, 0, engtext::IDS_RIBBON_RECENTLABELS, 0, 300},
    {K::MainButton, 0, kPrinterConfig, engtext::IDSR_RIBBON_PRINTERCONFIG, 0, 11},
    {K::MainButton, 0, kProgramSetup, engtext::IDSR_RIBBON_SETUP, 0, 8},
    {K::MainButton, 0, kExit, engtext::IDSR_RIBBON_EXIT, 0, 9},

    // home
    Category(engtext::IDSR_CAT_HOME, 416, 417),
    Panel(engtext::IDSR_PANEL_HOME_CLIPBOARD, 0),
    B(kPaste, engtext::IDSR_PASTE, 416, 3),
    B(kCut, engtext::IDSR_CUT, 416, 0),
    B(kCopy, engtext::IDSR_COPY, 416, 1),
    B(kUndo, engtext::IDSR_UNDO, 416, 4),
    B(kRedo, engtext::IDSR_REDO, 416, 5),
    Panel(engtext::IDSR_PANEL_HOME_PRINT, 1),
    B(kPrintGroup, engtext::IDSR_PRINT_GROUP, 416, 6),
    B(kPrint, engtext::IDSR_PRINT, 416, 6, kPrintGroup),
    B(kTestPrint, engtext::IDSR_TESTPRINT, 430, 0, kPrintGroup),
    B(kStopPrint, engtext::IDSR_STOPPRINT, 430, 1, kPrintGroup),
    Panel(engtext::IDSR_PANEL_HOME_FIELD, 2),
    B(kNewText, engtext::IDSR_TEXT_GROUP, 416, 7),
    B(kNewTextItem, engtext::IDSR_TEXT, 416, 7, kNewText),
    B(kNewCounterText, engtext::IDSR_AUTOTEXT, 418, 1, kNewText),
    B(kNewMultiText, engtext::IDSR_MULTITEXT, 418, 0, kNewText),
    B(kNewRichText, engtext::IDSR_RTFTEXT, 418, 2, kNewText),
    B(kNewBarcode, engtext::IDSR_BARCODE_GROUP, 416, 8),
    B(kNewBarcodeItem, engtext::IDSR_BARCODE, 416, 8, kNewBarcode),
    B(kNewCounterBarcode, engtext::IDSR_AUTOBAR, 420, 1, kNewBarcode),
    B(kTwoDimensional, engtext::IDSR_2DBAR, 420, 0, kNewBarcode),
    B(kNewDataMatrix, engtext::IDSR_DATAMATRIX, 420, 0, kTwoDimensional),
    B(kNewPdf417, engtext::IDSR_PDF417, 422, 0, kTwoDimensional),
    B(kNewCodablock, engtext::IDSR_CODABLOCKF, 422, 1, kTwoDimensional),
    B(kNewQrCode, engtext::IDSR_QRCODE, 422, 2, kTwoDimensional),
    B(kNewMaxiCode, engtext::IDSR_MAXICODE, 422, 3, kTwoDimensional),
    B(kNewGraphic, engtext::IDSR_GRAPHIC, 416, 9),
    B(kShapes, engtext::IDSR_SHAPES, 416, 10),
    B(kNewRectangle, engtext::IDSR_RECTANGLE, 424, 0, kShapes),
    B(kNewLine, engtext::IDSR_LINE, 424, 1, kShapes),
    B(kNewCircle, engtext::IDSR_CIRCLE, 424, 2, kShapes),
    B(kNewMagStripe, engtext::IDSR_MAGSTRIPE, 416, 11),
    B(kNewRfid, engtext::IDSR_RFID, 416, 12),
    Panel(engtext::IDSR_PANEL_HOME_EDIT, 3),
    B(kAlignGroup, engtext::IDSR_ALIGN, 416, 13),
    B(kAlignLeft, engtext::IDSR_ALIGN_LEFT, 426, 0, kAlignGroup),
    B(kAlignHCentre, engtext::IDSR_ALIGN_HORCENTER, 426, 1, kAlignGroup),
    B(kAlignRight, engtext::IDSR_ALIGN_RIGHT, 426, 2, kAlignGroup),
    B(kAlignTop, engtext::IDSR_ALIGN_TOP, 426, 3, kAlignGroup),
    B(kAlignVCentre, engtext::IDSR_ALIGN_VERCENTER, 426, 4, kAlignGroup),
    B(kAlignBottom, engtext::IDSR_ALIGN_BOTTOM, 426, 5, kAlignGroup),
    Check(kAlignToLabel, engtext::IDSR_ALIGN_TOLABEL, kAlignGroup),
    B(kRotateSelected, engtext::IDSR_ROTATEGRP, 416, 14),
    B(kRotateSelectedItem, engtext::IDSR_ROTATE, 428, 0, kRotateSelected),
    B(kRotateAll, engtext::IDSR_ROTATEALL, 428, 1, kRotateSelected),
    B(kRotateSmall, engtext::IDSR_ROTATESMALL, 428, 2, kRotateSelected),
    B(kRotateLabel, engtext::IDSR_ROTATELABEL, 428, 3, kRotateSelected),
    B(kTurnLabel, engtext::IDSR_UPSIDEDOWN, 428, 4, kRotateSelected),
    B(kFieldOrder, engtext::IDSR_MOVEGRP, 416, 15),
    B(kOrderToEnd, engtext::IDSR_MOVETOP, 32843, 0, kFieldOrder),
    B(kOrderLater, engtext::IDSR_MOVEUP, 32843, 1, kFieldOrder),
    B(kOrderEarlier, engtext::IDSR_MOVEDOWN, 32843, 2, kFieldOrder),
    B(kOrderToStart, engtext::IDSR_MOVEBOTTOM, 32843, 3, kFieldOrder),
    B(kLockGroup, engtext::IDSR_LOCKTHISGRP, 416, 16),
    B(kLockSelected, engtext::IDSR_LOCKTHIS, 432, 0, kLockGroup),
    B(kLockAll, engtext::IDSR_LOCKFIELDS, 432, 1, kLockGroup),
    B(kUnlockAll, engtext::IDSR_UNLOCKFIELDS, 432, 2, kLockGroup),

    // data
    Category(engtext::IDSR_CAT_DATA, 436, 437),
    Panel(engtext::IDSR_PANEL_DATA_DATABASEBROWSE, 4),
    B(kFirstRecord, engtext::IDSR_FIRSTRECORD, 474, 0),
    B(kPrevRecord, engtext::IDSR_PREVRECORD, 474, 1),
    B(kNextRecord, engtext::IDSR_NEXTRECORD, 474, 2),
    B(kLastRecord, engtext::IDSR_LASTRECORD, 474, 3),
    B(kTableViewer, engtext::IDSR_SEARCHRECORDS, 474, 4),
    Panel(engtext::IDSR_PANEL_DATA_EXTERNALDATA, 5),
    B(kDbConnections, engtext::IDSR_CONNECTIONS, 436, 0),
    Panel(engtext::IDSR_PANEL_DATA_DATATOOLS, 6),
    B(kFormulas, engtext::IDSR_FORMULASETUP, 436, 1),
    B(kFormattingRules, engtext::IDSR_DATAFORMATTING, 436, 2),
    B(kMakeFixed, engtext::IDSR_MAKEALLFIELDSFIXED, 436, 3),
    B(kCounterInfo, engtext::IDSR_AUTONUMINFO, 436, 4),
    B(kLabelVersions, engtext::IDSR_LABELVERSIONHANDLING, 436, 5),

    // view
    Category(engtext::IDSR_CAT_VIEW, 438, 439),
    Panel(engtext::IDSR_PANEL_VIEW_ZOOM, 7),
    B(kZoomIn, engtext::IDSR_ZOOMIN, 438, 1),
    B(kZoomOut, engtext::IDSR_ZOOMOUT, 438, 0),
    B(kZoomWhole, engtext::IDSR_ZOOMTOALL, 438, 2),
    B(kZoomActual, engtext::IDSR_ZOOMTO100, 438, 3),
    Panel(engtext::IDSR_PANEL_VIEW_ROTATION, 8),
    B(kViewTurn90, engtext::IDSR_ROTATEVIEW90, 438, 4),
    B(kViewTurn180, engtext::IDSR_ROTATEVIEW180, 438, 5),
    B(kViewNoTurn, engtext::IDSR_REMOVEVIEWROTATION, 438, 6),
    B(kBothSides, engtext::IDSR_TOGGLESIDES, 438, 7),
    B(kFrontBack, engtext::IDSR_SHOWBOTHSIDES, 438, 8),
    Panel(engtext::IDSR_PANEL_VIEW_SHOWHIDE, 9),
    Check(kShowRuler, engtext::IDSR_SHOW_RULER),
    Check(kShowGrid, engtext::IDSR_SHOW_GRID),
    Check(kShowBorders, engtext::IDSR_SHOW_FIELDBORDERS),
    Check(kShowDbMarkers, engtext::IDSR_SHOW_DBFIELDMARKERS),
    Panel(engtext::IDSR_PANEL_VIEW_WINDOW, 10),
    B(kWindowList, engtext::IDSR_WINDOWTITLECASCADE, 438, 9),
    B(kPanes, engtext::IDSR_DOCKINGWINDOWS, 438, 10),
    Check(kPaneFieldList, engtext::IDSR_SHOWWINDOW_FIELDLIST, kPanes),
    Check(kPaneFieldStatus, engtext::IDSR_SHOWWINDOW_FIELDSTATUS, kPanes),
    Check(kPaneDatabase, engtext::IDSR_SHOWWINDOW_DATABASE, kPanes),

    // tab row
    {K::TabButton, 0, kLooks, engtext::IDSR_STYLE_MENU, 0, 13},
    B(kLookBlue, engtext::IDSR_STYLEBLUE, 0, -1, kLooks),
    B(kLookBlack, engtext::IDSR_STYLEBLACK, 0, -1, kLooks),
    B(kLookSilver, engtext::IDSR_STYLESILVER, 0, -1, kLooks),
    B(kLookAqua, engtext::IDSR_STYLEAQUA, 0, -1, kLooks),
    {K::TabButton, 0, kAbout, engtext::IDSR_ABOUT, 0, 12},
    {K::TabButton, 0, kHelp, engtext::IDSR_HELP, 0, 11},
    {K::End, 0, 0, 0, 0, 0},
};

}  // namespace

// The span looks at a constant with static storage, so callers may keep it and pointers to its
// rows for as long as the program runs. Its size counts the End row, so a loop over the span has
// to stop at or skip that kind.
std::span<const ui::RibbonRow> RibbonLayout() { return kLayout; }

}  // namespace designer

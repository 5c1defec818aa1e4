#include "designer/shell/CommandTable.h"

#include <algorithm>

#include "designer/shell/CommandIds.h"
#include "engine/core/language/EngineTextIds.h"

namespace designer {
namespace {

using namespace cmd;

constexpr CommandInfo Row(int id, int text, Rule rule, bool beeps = false) { return {id, text, rule, id, beeps}; }
// A second number of a command: its own text (0 when it has no element), the rule and the
// action of the first.
constexpr CommandInfo Same(int id, int runs, int text, Rule rule, bool beeps = false) {
  return {id, text, rule, runs, beeps};
}

constexpr CommandInfo kCommands[] = {
    Row(kCut, engtext::IDSR_CUT, Rule::U3),
    Same(kStdCut, kCut, 0, Rule::U3),
    Row(kCopy, engtext::IDSR_COPY, Rule::U3),
    Same(kStdCopy, kCopy, 0, Rule::U3),
    Row(kPaste, engtext::IDSR_PASTE, Rule::U4),
    Same(kStdPaste, kPaste, 0, Rule::U4),
    Row(kDelete, 0, Rule::None),
    Row(kUndo, engtext::IDSR_UNDO, Rule::U5),
    Same(kStdUndo, kUndo, 0, Rule::U5),
    Row(kRedo, engtext::IDSR_REDO, Rule::U6),
    Same(kStdRedo, kRedo, 0, Rule::U6),
    Row(kPrintGroup, engtext::IDSR_PRINT_GROUP, Rule::U2, true),
    Same(kPrintGroupAlt, kPrintGroup, 0, Rule::U2, true),
    Row(kPrint, engtext::IDSR_PRINT, Rule::U2, true),
    Same(kPrintAlt, kPrint, 0, Rule::U2, true),
    Same(kPrintInternal, kPrint, 0, Rule::U2, true),
    Row(kTestPrint, engtext::IDSR_TESTPRINT, Rule::U1, true),
    Same(kTestPrintAlt, kTestPrint, 0, Rule::U1, true),
    Row(kStopPrint, engtext::IDSR_STOPPRINT, Rule::U2, true),
    Same(kStopPrintAlt, kStopPrint, 0, Rule::U2, true),
    Row(kDriverService, engtext::IDSR_DRIVERSERVICEPANEL, Rule::U8),
    Row(kNewText, engtext::IDSR_TEXT_GROUP, Rule::U1),
    Same(kNewTextItem, kNewText, engtext::IDSR_TEXT, Rule::U1),
    Row(kNewMultiText, engtext::IDSR_MULTITEXT, Rule::U1),
    Row(kNewCounterText, engtext::IDSR_AUTOTEXT, Rule::U1),
    Row(kNewRichText, engtext::IDSR_RTFTEXT, Rule::U1),
    Row(kNewBarcode, engtext::IDSR_BARCODE_GROUP, Rule::U1),
    Same(kNewBarcodeItem, kNewBarcode, engtext::IDSR_BARCODE, Rule::U1),
    Row(kNewCounterBarcode, engtext::IDSR_AUTOBAR, Rule::U1),
    Row(kTwoDimensional, engtext::IDSR_2DBAR, Rule::U1),
    Row(kNewPdf417, engtext::IDSR_PDF417, Rule::U1),
    Row(kNewDataMatrix, engtext::IDSR_DATAMATRIX, Rule::U1),
    Row(kNewCodablock, engtext::IDSR_CODABLOCKF, Rule::U1),
    Row(kNewQrCode, engtext::IDSR_QRCODE, Rule::U1),
    Row(kNewMaxiCode, engtext::IDSR_MAXICODE, Rule::U1),
    Row(kNewGraphic, engtext::IDSR_GRAPHIC, Rule::U1),
    Row(kShapes, engtext::IDSR_SHAPES, Rule::U1),
    Row(kNewRectangle, engtext::IDSR_RECTANGLE, Rule::U1),
    Row(kNewLine, engtext::IDSR_LINE, Rule::U1),
    Row(kNewCircle, engtext::IDSR_CIRCLE, Rule::U1),
    Row(kNewMagStripe, engtext::IDSR_MAGSTRIPE, Rule::U9Stripe),
    Row(kNewRfid, engtext::IDSR_RFID, Rule::U9Rfid),
    Row(kAlignGroup, engtext::IDSR_ALIGN, Rule::U1),
    Row(kAlignLeft, engtext::IDSR_ALIGN_LEFT, Rule::Always),
    Row(kAlignTop, engtext::IDSR_ALIGN_TOP, Rule::Always),
    Row(kAlignRight, engtext::IDSR_ALIGN_RIGHT, Rule::Always),
    Row(kAlignBottom, engtext::IDSR_ALIGN_BOTTOM, Rule::Always),
    Row(kAlignHCentre, engtext::IDSR_ALIGN_HORCENTER, Rule::Always),
    Row(kAlignVCentre, engtext::IDSR_ALIGN_VERCENTER, Rule::Always),
    Row(kAlignToLabel, engtext::IDSR_ALIGN_TOLABEL, Rule::U23),
    Row(kRotateSelected, engtext::IDSR_ROTATEGRP, Rule::U1),
    Row(kRotateSelectedItem, engtext::IDSR_ROTATE, Rule::U3),
    Row(kRotateAll, engtext::IDSR_ROTATEALL, Rule::U10),
    Row(kRotateSmall, engtext::IDSR_ROTATESMALL, Rule::U11),
    Row(kRotateLabel, engtext::IDSR_ROTATELABEL, Rule::U10),
    Row(kTurnLabel, engtext::IDSR_UPSIDEDOWN, Rule::U10),
    Row(kLockSelected, engtext::IDSR_LOCKTHIS, Rule::U3, true),
    Row(kLockGroup, engtext::IDSR_LOCKTHISGRP, Rule::U1, true),
    Row(kLockAll, engtext::IDSR_LOCKFIELDS, Rule::U10, true),
    Row(kUnlockAll, engtext::IDSR_UNLOCKFIELDS, Rule::U12),
    Row(kDbConnections, engtext::IDSR_CONNECTIONS, Rule::U1, true),
    Row(kFormulas, engtext::IDSR_FORMULASETUP, Rule::U13),
    Row(kMakeFixed, engtext::IDSR_MAKEALLFIELDSFIXED, Rule::U1),
    Row(kCounterInfo, engtext::IDSR_AUTONUMINFO, Rule::U14, true),
    Row(kNextRecord, engtext::IDSR_NEXTRECORD, Rule::Always),
    Row(kLastRecord, engtext::IDSR_LASTRECORD, Rule::Always),
    Row(kPrevRecord, engtext::IDSR_PREVRECORD, Rule::Always),
    Row(kFirstRecord, engtext::IDSR_FIRSTRECORD, Rule::Always),
    Row(kTableViewer, engtext::IDSR_SEARCHRECORDS, Rule::Always),
    Row(kZoomIn, engtext::IDSR_ZOOMIN, Rule::U2),
    Row(kZoomOut, engtext::IDSR_ZOOMOUT, Rule::U2),
    Row(kZoomWhole, engtext::IDSR_ZOOMTOALL, Rule::U2),
    Row(kZoomActual, engtext::IDSR_ZOOMTO100, Rule::U2),
    Row(kViewTurn90, engtext::IDSR_ROTATEVIEW90, Rule::U2),
    Row(kViewTurn180, engtext::IDSR_ROTATEVIEW180, Rule::U2),
    Row(kViewNoTurn, engtext::IDSR_REMOVEVIEWROTATION, Rule::U2),
    Row(kBothSides, engtext::IDSR_TOGGLESIDES, Rule::U15),
    Row(kFrontBack, engtext::IDSR_SHOWBOTHSIDES, Rule::U15),
    Row(kShowRuler, engtext::IDSR_SHOW_RULER, Rule::U16Ruler),
    Row(kShowGrid, engtext::IDSR_SHOW_GRID, Rule::U16Grid),
    Row(kShowBorders, engtext::IDSR_SHOW_FIELDBORDERS, Rule::U16Borders),
    Row(kShowDbMarkers, engtext::IDSR_SHOW_DBFIELDMARKERS, Rule::U16Markers),
    Row(kWindowList, engtext::IDSR_WINDOWTITLECASCADE, Rule::Always),
    Row(kPanes, engtext::IDSR_DOCKINGWINDOWS, Rule::Always),
    Row(kPaneFieldStatus, engtext::IDSR_SHOWWINDOW_FIELDSTATUS, Rule::U17FieldStatus),
    Row(kPaneFieldList, engtext::IDSR_SHOWWINDOW_FIELDLIST, Rule::U17FieldList),
    Row(kPaneDatabase, engtext::IDSR_SHOWWINDOW_DATABASE, Rule::U17Database),
    Row(kNewLabel, engtext::IDSR_FILENEW_GROUP, Rule::U18),
    Same(kNewLabelItem, kNewLabel, engtext::IDSR_FILENEW_EMPTY, Rule::U18),
    Row(kNewFromTemplate, engtext::IDSR_FILENEW_FROMTEMPLATE, Rule::Always),
    Row(kOpenLabel, engtext::IDSR_FILEOPEN_GROUP, Rule::Always),
    Same(kOpenLabelItem, kOpenLabel, engtext::IDSR_FILEOPEN_LABEL, Rule::Always),
    Row(kOpenTemplate, engtext::IDSR_FILEOPEN_TEMPLATE, Rule::Always),
    Row(kSave, engtext::IDSR_FILESAVE, Rule::U1),
    Same(kSaveInternal, kSave, 0, Rule::U1),
    Row(kSaveAs, engtext::IDSR_FILESAVEAS_GROUP, Rule::U1),
    Same(kSaveAsItem, kSaveAs, engtext::IDSR_FILESAVEAS_LABEL, Rule::U1),
    Row(kSaveAsTemplate, engtext::IDSR_FILESAVEAS_TEMPLATE, Rule::U1),
    Row(kSaveOldFormat, 0, Rule::U1),
    Row(kCloseLabel, engtext::IDSR_FILECLOSE, Rule::U2),
    Row(kLabelFormat, engtext::IDSR_MODIFYFORMAT, Rule::U1),
    Row(kLabelVersions, engtext::IDSR_LABELVERSIONHANDLING, Rule::U19),
    Row(kLabelImage, engtext::IDSR_EXPORT, Rule::U2),
    Row(kImageCopy, engtext::IDSR_COPYLABEL, Rule::U2),
    Row(kImageCopyFramed, engtext::IDSR_COPYLABEL_FRAME, Rule::U2),
    Row(kImageSave, engtext::IDSR_SAVELABELBITMAP, Rule::U2),
    Row(kImageSaveFramed, engtext::IDSR_SAVELABELBITMAP_FRAME, Rule::U2),
    Row(kLanguage, engtext::IDSR_SETLANGUAGE, Rule::U18),
    Row(kHelp, engtext::IDSR_HELP, Rule::None),
    Row(kAbout, engtext::IDSR_ABOUT, Rule::None),
    Row(kPrinterConfig, engtext::IDSR_RIBBON_PRINTERCONFIG, Rule::U20),
    Row(kProgramSetup, engtext::IDSR_RIBBON_SETUP, Rule::U20),
    Row(kExit, engtext::IDSR_RIBBON_EXIT, Rule::Always),
    Row(kLooks, engtext::IDSR_STYLE_MENU, Rule::Always),
    Row(kLookBlue, engtext::IDSR_STYLEBLUE, Rule::U21Blue),
    Row(kLookBlack, engtext::IDSR_STYLEBLACK, Rule::U21Black),
    Row(kLookSilver, engtext::IDSR_STYLESILVER, Rule::U21Silver),
    Row(kLookAqua, engtext::IDSR_STYLEAQUA, Rule::U21Aqua),
    Row(kFieldOrder, engtext::IDSR_MOVEGRP, Rule::U2),
    Row(kOrderLater, engtext::IDSR_MOVEUP, Rule::U22, true),
    Row(kOrderEarlier, engtext::IDSR_MOVEDOWN, Rule::U22, true),
    Row(kOrderToEnd, engtext::IDSR_MOVETOP, Rule::U22, true),
    Row(kOrderToStart, engtext::IDSR_MOVEBOTTOM, Rule::U22, true),
    Row(kFormattingRules, engtext::IDSR_DATAFORMATTING, Rule::Always),
    Row(kRedrawLabel, 0, Rule::None),
    Row(kCloseAuxWindow, 0, Rule::None),
    Row(kPrintForClient, 0, Rule::None),
};

CommandUpdate Enabled(bool on) { return {on, std::nullopt}; }
CommandUpdate Checked(std::optional<bool> enabled, bool on) { return {enabled, on}; }

}  // namespace

CommandUpdate EvaluateRule(Rule rule, const CommandState& s) {
  const bool free = !s.editLock;
  const bool editable = free && s.hasLabel;
  switch (rule) {
    case Rule::None:
      return {};
    case Rule::Always:
      return Enabled(true);
    case Rule::U1:
      return Enabled(editable);
    case Rule::U2:
      return Enabled(s.hasLabel);
    case Rule::U3:
      return Enabled(editable && s.selectedFields > 0);
    case Rule::U4:
      return Enabled(editable && s.clipboardHasFieldsOrPicture);
    case Rule::U5:
      return Enabled(editable && s.canUndo);
    case Rule::U6:
      return Enabled(editable && s.canRedo);
    case Rule::U8:
      return Enabled(s.hasLabel && s.driverServiceItem);
    case Rule::U9Stripe:
      return Enabled(editable && s.driverMagStripe);
    case Rule::U9Rfid:
      return Enabled(editable && s.driverRfid);
    case Rule::U10:
      return Enabled(editable && s.fields > 0);
    case Rule::U11:
      return Enabled(editable && s.smallRotationPossible);
    case Rule::U12:
      return Enabled(editable && s.lockedFields > 0);
    case Rule::U13:
      return Enabled(free);
    case Rule::U14:
      return Enabled(editable && s.hasCounterField);
    case Rule::U15:
      return Enabled(s.hasLabel && s.doubleSided);
    case Rule::U16Ruler:
      return Checked(s.hasLabel, s.showRuler);
    case Rule::U16Grid:
      return Checked(s.hasLabel, s.showGrid);
    case Rule::U16Borders:
      return Checked(s.hasLabel, s.showBorders);
    case Rule::U16Markers:
      return Checked(s.hasLabel, s.showDbMarkers);
    case Rule::U17FieldStatus:
      return Checked(true, s.fieldStatusPaneVisible);
    case Rule::U17FieldList:
      return Checked(true, s.fieldListPaneVisible);
    case Rule::U17Database:
      return Checked(true, s.databasePaneVisible);
    case Rule::U18:
      return Enabled(free);
    case Rule::U19:
      return Enabled(s.labelVersionsEnabled && free && !s.secondRestriction && s.hasLabel && s.labelHasVersions);
    case Rule::U20:
      return Enabled(free && !s.secondRestriction);
    case Rule::U21Blue:
      return Checked(std::nullopt, s.look == 215);
    case Rule::U21Black:
      return Checked(std::nullopt, s.look == 216);
    case Rule::U21Silver:
      return Checked(std::nullopt, s.look == 217);
    case Rule::U21Aqua:
      return Checked(std::nullopt, s.look == 218);
    case Rule::U22:
      return Enabled(free && s.selectedFields == 1 && s.fields > 1);
    case Rule::U23:
      return Checked(true, s.alignToLabel);
  }
  return {};
}

std::span<const CommandInfo> CommandTable() { return kCommands; }

const CommandInfo* FindCommand(int id) {
  const auto it = std::find_if(std::begin(kCommands), std::end(kCommands), [id](const CommandInfo& c) { return c.id == id; });
  return it == std::end(kCommands) ? nullptr : &*it;
}

}  // namespace designer

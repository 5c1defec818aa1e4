#include "designer/shell/CommandTable.h"

#include <algorithm>

#include "designer/shell/CommandIds.h"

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
    Row(kCut, 10096, Rule::U3),
    Same(kStdCut, kCut, 0, Rule::U3),
    Row(kCopy, 10084, Rule::U3),
    Same(kStdCopy, kCopy, 0, Rule::U3),
    Row(kPaste, 10232, Rule::U4),
    Same(kStdPaste, kPaste, 0, Rule::U4),
    Row(kDelete, 0, Rule::None),
    Row(kUndo, 10410, Rule::U5),
    Same(kStdUndo, kUndo, 0, Rule::U5),
    Row(kRedo, 10264, Rule::U6),
    Same(kStdRedo, kRedo, 0, Rule::U6),
    Row(kPrintGroup, 10244, Rule::U2, true),
    Same(kPrintGroupAlt, kPrintGroup, 0, Rule::U2, true),
    Row(kPrint, 10224, Rule::U2, true),
    Same(kPrintAlt, kPrint, 0, Rule::U2, true),
    Same(kPrintInternal, kPrint, 0, Rule::U2, true),
    Row(kTestPrint, 10398, Rule::U1, true),
    Same(kTestPrintAlt, kTestPrint, 0, Rule::U1, true),
    Row(kStopPrint, 10364, Rule::U2, true),
    Same(kStopPrintAlt, kStopPrint, 0, Rule::U2, true),
    Row(kDriverService, 10108, Rule::U8),
    Row(kNewText, 10402, Rule::U1),
    Same(kNewTextItem, kNewText, 10228, Rule::U1),
    Row(kNewMultiText, 10216, Rule::U1),
    Row(kNewCounterText, 10048, Rule::U1),
    Row(kNewRichText, 10260, Rule::U1),
    Row(kNewBarcode, 10056, Rule::U1),
    Same(kNewBarcodeItem, kNewBarcode, 10052, Rule::U1),
    Row(kNewCounterBarcode, 10040, Rule::U1),
    Row(kTwoDimensional, 10000, Rule::U1),
    Row(kNewPdf417, 10236, Rule::U1),
    Row(kNewDataMatrix, 10100, Rule::U1),
    Row(kNewCodablock, 10076, Rule::U1),
    Row(kNewQrCode, 10252, Rule::U1),
    Row(kNewMaxiCode, 10208, Rule::U1),
    Row(kNewGraphic, 10172, Rule::U1),
    Row(kShapes, 10328, Rule::U1),
    Row(kNewRectangle, 10256, Rule::U1),
    Row(kNewLine, 10184, Rule::U1),
    Row(kNewCircle, 10072, Rule::U1),
    Row(kNewMagStripe, 10200, Rule::U9Stripe),
    Row(kNewRfid, 10272, Rule::U9Rfid),
    Row(kAlignGroup, 10008, Rule::U1),
    Row(kAlignLeft, 10020, Rule::Always),
    Row(kAlignTop, 10032, Rule::Always),
    Row(kAlignRight, 10024, Rule::Always),
    Row(kAlignBottom, 10012, Rule::Always),
    Row(kAlignHCentre, 10016, Rule::Always),
    Row(kAlignVCentre, 10036, Rule::Always),
    Row(kAlignToLabel, 10028, Rule::U23),
    Row(kRotateSelected, 10296, Rule::U1),
    Row(kRotateSelectedItem, 10288, Rule::U3),
    Row(kRotateAll, 10292, Rule::U10),
    Row(kRotateSmall, 10304, Rule::U11),
    Row(kRotateLabel, 10300, Rule::U10),
    Row(kTurnLabel, 10418, Rule::U10),
    Row(kLockSelected, 10192, Rule::U3, true),
    Row(kLockGroup, 10196, Rule::U1, true),
    Row(kLockAll, 10188, Rule::U10, true),
    Row(kUnlockAll, 10414, Rule::U12),
    Row(kDbConnections, 10080, Rule::U1, true),
    Row(kFormulas, 10168, Rule::U13),
    Row(kMakeFixed, 10204, Rule::U1),
    Row(kCounterInfo, 10044, Rule::U14, true),
    Row(kNextRecord, 10220, Rule::Always),
    Row(kLastRecord, 10180, Rule::Always),
    Row(kPrevRecord, 10240, Rule::Always),
    Row(kFirstRecord, 10164, Rule::Always),
    Row(kTableViewer, 10320, Rule::Always),
    Row(kZoomIn, 10426, Rule::U2),
    Row(kZoomOut, 10430, Rule::U2),
    Row(kZoomWhole, 10438, Rule::U2),
    Row(kZoomActual, 10434, Rule::U2),
    Row(kViewTurn90, 10312, Rule::U2),
    Row(kViewTurn180, 10308, Rule::U2),
    Row(kViewNoTurn, 10268, Rule::U2),
    Row(kBothSides, 10406, Rule::U15),
    Row(kFrontBack, 10348, Rule::U15),
    Row(kShowRuler, 10344, Rule::U16Ruler),
    Row(kShowGrid, 10340, Rule::U16Grid),
    Row(kShowBorders, 10336, Rule::U16Borders),
    Row(kShowDbMarkers, 10332, Rule::U16Markers),
    Row(kWindowList, 10422, Rule::Always),
    Row(kPanes, 10104, Rule::Always),
    Row(kPaneFieldStatus, 10360, Rule::U17FieldStatus),
    Row(kPaneFieldList, 10356, Rule::U17FieldList),
    Row(kPaneDatabase, 10352, Rule::U17Database),
    Row(kNewLabel, 10128, Rule::U18),
    Same(kNewLabelItem, kNewLabel, 10120, Rule::U18),
    Row(kNewFromTemplate, 10124, Rule::Always),
    Row(kOpenLabel, 10132, Rule::Always),
    Same(kOpenLabelItem, kOpenLabel, 10136, Rule::Always),
    Row(kOpenTemplate, 10140, Rule::Always),
    Row(kSave, 10144, Rule::U1),
    Same(kSaveInternal, kSave, 0, Rule::U1),
    Row(kSaveAs, 10148, Rule::U1),
    Same(kSaveAsItem, kSaveAs, 10152, Rule::U1),
    Row(kSaveAsTemplate, 10160, Rule::U1),
    Row(kSaveOldFormat, 0, Rule::U1),
    Row(kCloseLabel, 10116, Rule::U2),
    Row(kLabelFormat, 10212, Rule::U1),
    Row(kLabelVersions, 10470, Rule::U19),
    Row(kLabelImage, 10112, Rule::U2),
    Row(kImageCopy, 10088, Rule::U2),
    Row(kImageCopyFramed, 10092, Rule::U2),
    Row(kImageSave, 10248, Rule::U2),
    Row(kImageSaveFramed, 10316, Rule::U2),
    Row(kLanguage, 10324, Rule::U18),
    Row(kHelp, 10176, Rule::None),
    Row(kAbout, 10004, Rule::None),
    Row(kPrinterConfig, 10280, Rule::U20),
    Row(kProgramSetup, 10284, Rule::U20),
    Row(kExit, 10276, Rule::Always),
    Row(kLooks, 10378, Rule::Always),
    Row(kLookBlue, 10390, Rule::U21Blue),
    Row(kLookBlack, 10386, Rule::U21Black),
    Row(kLookSilver, 10394, Rule::U21Silver),
    Row(kLookAqua, 10382, Rule::U21Aqua),
    Row(kFieldOrder, 10442, Rule::U2),
    Row(kOrderLater, 10446, Rule::U22, true),
    Row(kOrderEarlier, 10450, Rule::U22, true),
    Row(kOrderToEnd, 10454, Rule::U22, true),
    Row(kOrderToStart, 10458, Rule::U22, true),
    Row(kFormattingRules, 10462, Rule::Always),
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

// The main window's commands once: for each command number its ribbon text number, the rule
// that enables it (or sets its check mark), the command whose action it runs, and whether
// it beeps when no label is open. The rules are functions over one snapshot of the state,
// so every command is enabled exactly when it can act.
#pragma once
#include <optional>
#include <span>

namespace designer {

enum class Rule {
  None,    // no update rule: the command stays as it is
  Always,  // always enabled
  U1, U2, U3, U4, U5, U6, U8, U9Stripe, U9Rfid, U10, U11, U12, U13, U14, U15,
  U16Ruler, U16Grid, U16Borders, U16Markers,
  U17FieldStatus, U17FieldList, U17Database,
  U18, U19, U20,
  U21Blue, U21Black, U21Silver, U21Aqua,
  U22, U23,
};

// What the update rules read. One snapshot is taken whenever the state changes.
struct CommandState {
  bool hasLabel = false;
  // Set for print only and read only; with print only the second restriction is set too.
  bool editLock = false;
  bool secondRestriction = false;
  int selectedFields = 0;
  int fields = 0;
  int lockedFields = 0;
  bool hasCounterField = false;
  bool canUndo = false;
  bool canRedo = false;
  bool clipboardHasFieldsOrPicture = false;
  bool smallRotationPossible = false;
  bool doubleSided = false;
  bool driverServiceItem = false;  // the driver added its service item (250) to the menu
  bool driverMagStripe = false;
  bool driverRfid = false;
  bool showRuler = false, showGrid = false, showBorders = false, showDbMarkers = false;
  bool fieldStatusPaneVisible = false, fieldListPaneVisible = false, databasePaneVisible = false;
  int look = 218;
  bool alignToLabel = false;
  bool labelVersionsEnabled = false;  // `[LabelFormat] EnableLabelVersions`
  bool labelHasVersions = false;

  bool operator==(const CommandState&) const = default;
};

struct CommandUpdate {
  std::optional<bool> enabled;  // none: left as it is
  std::optional<bool> checked;  // none: no check mark rule
};

CommandUpdate EvaluateRule(Rule rule, const CommandState& state);

struct CommandInfo {
  int id;
  int text;        // ribbon text number; 0 when the command has no element
  Rule rule;
  int runs;        // the command whose action this one runs (itself for most)
  bool beepsWithoutLabel;
};

std::span<const CommandInfo> CommandTable();
// The row of the number, or null.
const CommandInfo* FindCommand(int id);

}  // namespace designer

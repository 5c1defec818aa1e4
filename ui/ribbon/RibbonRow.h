// One row of a ribbon's static layout table. The table is walked once to build the ribbon;
// every text is a text number N of the owner's language (label N, key tip N + 1, tooltip
// N + 2, description N + 3), so no text is fixed in the program.
#pragma once

namespace ui {

enum class RibbonKind : int {
  Panel = 100,        // a panel of the current category; `index`: its icon in the panel strip
  Category = 101,     // a tab; `pair` and `index`: its small and large image strips
  Button = 102,       // a button; `pair` and `index`: its image (-1 or no pair: none)
  RecentFiles = 104,  // the application menu's recent-file list; `index`: its width
  CheckBox = 105,     // a check box, no image
  TabButton = 106,    // a button at the right end of the tab row; `index`: its icon
  MainButton = 107,   // a button at the bottom of the application menu; `index`: its icon
  End = 199,
};

struct RibbonRow {
  RibbonKind kind;
  int parent;   // the command whose sub-item this row is; 0 for a top-level row
  int command;  // 0 for categories, panels and the recent-file list
  int text;
  int pair;
  int index;
};

}  // namespace ui

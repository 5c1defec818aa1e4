// The host's menus and lists as drivers use them in their printer functions: the word is an
// IDriverMenu* or IDriverList* (DriverWindowWords.h); each helper answers false, doing
// nothing, for a word that is none. Driver texts are 8-bit (ANSI) and widened here.
#pragma once
#include <string_view>

#include "PrinterDrivers/framework/PrnIO.h"

// The menu item a driver adds for its service dialog.
constexpr int kDriverServiceItem = 250;

// Sub-codes that name a menu together with a value (the bar-width menu and its barcode type,
// the style menu and its printer font) get a pointer to this record: the word-packed form
// cannot hold a 64-bit menu word.
struct PRNIO_MENUVALUE {
  PrnWord menu;  // IDriverMenu*
  PrnWord value;
};

// The bar-width menu of sub-code 25: the menu, the barcode type, the ratio, the counter flag
// and the window its commands go to (IDriverCommands*).
struct PRNIO_WIDTHMENU {
  PrnWord menu;
  PrnWord type;
  PrnWord ratio;
  PrnWord counter;
  PrnWord window;
};

// Enables or greys out every item with this id, in the menu and its submenus; false when the
// word is not a menu or no item has the id.
bool EnableDriverMenuItem(PrnWord menu, int id, bool enable);
// Checks or unchecks every item with this id in the same way.
bool CheckDriverMenuItem(PrnWord menu, int id, bool check);
bool HasDriverMenuItem(PrnWord menu, int id);
bool IsDriverMenuItemChecked(PrnWord menu, int id);
// The command posted to the host's window (IDriverCommands); false when the word is none.
bool PostDriverCommand(PrnWord window, int command);
// A new item at the end of the menu; false when the word is not a menu.
bool AppendDriverMenuItem(PrnWord menu, int id, std::string_view text);
bool AppendDriverMenuSeparator(PrnWord menu);
// Removes every item with this id; false when none had it.
bool RemoveDriverMenuItem(PrnWord menu, int id);

// The control with the id in the host's dialog (IDriverControls); false when the word is no
// such dialog or it has no control with the id.
bool EnableDriverControl(PrnWord dialog, int id, bool enable);
bool CheckDriverControl(PrnWord dialog, int id, bool check);

// Empties the list; false when the word is not a list.
bool ClearDriverList(PrnWord list);
// Appends an entry with its item data; false when the word is not a list.
bool AddDriverListEntry(PrnWord list, std::string_view text, PrnWord data = 0);
// The index of the selected entry; -1 without one or when the word is not a list.
int SelectedDriverListEntry(PrnWord list);

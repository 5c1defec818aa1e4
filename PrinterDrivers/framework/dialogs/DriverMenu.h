// The host's menus as drivers see them (sub-codes that enable or grey out menu items): a menu
// word is the host's QMenu, and an item is an action whose object name is its numeric command
// id, as dialog controls carry theirs.
#pragma once
#include "PrinterDrivers/framework/PrnIO.h"

// Sub-codes that name a menu together with a value (the bar-width menu and its barcode type,
// the style menu and its printer font) get a pointer to this record: the word-packed form
// cannot hold a 64-bit menu.
struct PRNIO_MENUVALUE {
  PrnWord menu;
  PrnWord value;
};

// Enables or greys out every item with this id, in the menu and its submenus; false when the
// word is not a menu or no item has the id.
bool EnableDriverMenuItem(PrnWord menu, int id, bool enable);
// Checks or unchecks every item with this id in the same way.
bool CheckDriverMenuItem(PrnWord menu, int id, bool check);

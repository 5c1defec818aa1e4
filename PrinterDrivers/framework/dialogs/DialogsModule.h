// A driver's dialogs live in a module of their own beside the driver (they need Qt Widgets,
// which a driver that only prints never maps): the module is loaded from the driver's
// folder when its first dialog is shown, and stays loaded.
#pragma once

// The entry point `symbol` of `module` ("DplDialogs.so"), or null when the module or the
// entry point is missing.
void* DriverDialogsEntry(const char* module, const char* symbol);

// The same entry point only when the module is already loaded: what the dialogs made (a
// page) is dropped through it, and a driver that never showed one loads nothing to drop.
void* LoadedDriverDialogsEntry(const char* module, const char* symbol);

// A driver's dialogs live in a module of their own beside the driver (they need Qt Widgets,
// which a driver that only prints never maps): the module is loaded from the driver's
// folder when its first dialog is shown, and stays loaded.
#pragma once

// True in a host with a screen: a widget application, told by its class name, so that only
// QtCore is needed to ask.
bool DriverHasScreen();

// The entry point `symbol` of `module` ("DplDialogs.so"), or null when the module or the
// entry point is missing.
void* DriverDialogsEntry(const char* module, const char* symbol);

// The same entry point only when the module is already loaded: what the dialogs made (a
// page) is dropped through it, and a driver that never showed one loads nothing to drop.
void* LoadedDriverDialogsEntry(const char* module, const char* symbol);

// A driver's options page through its dialogs module: the request's answer (0 when the
// module or its entry point is missing), and dropping the page it made (nothing to do when
// the driver never made one).
template <class Answer, class State, class Record>
Answer RequestDialogsPage(const char* module, const char* symbol, State& z, const Record* record) {
  using Request = Answer (*)(State&, const Record*);
  const auto request = reinterpret_cast<Request>(DriverDialogsEntry(module, symbol));
  return request ? request(z, record) : Answer(0);
}
template <class State>
void DropDialogsPage(const char* module, const char* symbol, State& z) {
  if (!z.paramsHolder) return;
  using Drop = void (*)(State&);
  if (const auto drop = reinterpret_cast<Drop>(LoadedDriverDialogsEntry(module, symbol))) drop(z);
}

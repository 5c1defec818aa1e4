#include "PrinterDrivers/framework/dialogs/DriverMenu.h"

#include "PrinterDrivers/framework/dialogs/DriverWindowWords.h"
#include "platform/text/Codepage.h"

namespace {
IDriverMenu* Menu(PrnWord w) { return DriverWindowOf<IDriverMenu>(w); }
IDriverList* List(PrnWord w) { return DriverWindowOf<IDriverList>(w); }
}  // namespace

bool EnableDriverMenuItem(PrnWord menu, int id, bool enable) {
  IDriverMenu* m = Menu(menu);
  return m && m->Enable(id, enable);
}

bool EnableDriverControl(PrnWord dialog, int id, bool enable) {
  IDriverControls* d = DriverWindowOf<IDriverControls>(dialog);
  return d && d->Enable(id, enable);
}

bool CheckDriverControl(PrnWord dialog, int id, bool check) {
  IDriverControls* d = DriverWindowOf<IDriverControls>(dialog);
  return d && d->Check(id, check);
}

bool CheckDriverMenuItem(PrnWord menu, int id, bool check) {
  IDriverMenu* m = Menu(menu);
  return m && m->Check(id, check);
}

bool HasDriverMenuItem(PrnWord menu, int id) {
  IDriverMenu* m = Menu(menu);
  return m && m->Has(id);
}

bool IsDriverMenuItemChecked(PrnWord menu, int id) {
  IDriverMenu* m = Menu(menu);
  return m && m->IsChecked(id);
}

bool PostDriverCommand(PrnWord window, int command) {
  IDriverCommands* w = DriverWindowOf<IDriverCommands>(window);
  if (w) w->Post(command);
  return w != nullptr;
}

bool AppendDriverMenuItem(PrnWord menu, int id, std::string_view text) {
  IDriverMenu* m = Menu(menu);
  if (!m) return false;
  m->Append(id, plat::AnsiToUtf16(text));
  return true;
}

bool AppendDriverMenuSeparator(PrnWord menu) {
  IDriverMenu* m = Menu(menu);
  if (!m) return false;
  m->AppendSeparator();
  return true;
}

bool RemoveDriverMenuItem(PrnWord menu, int id) {
  IDriverMenu* m = Menu(menu);
  return m && m->Remove(id);
}

bool ClearDriverList(PrnWord list) {
  IDriverList* l = List(list);
  if (!l) return false;
  l->Clear();
  return true;
}

bool AddDriverListEntry(PrnWord list, std::string_view text, PrnWord data) {
  IDriverList* l = List(list);
  if (!l) return false;
  l->Add(plat::AnsiToUtf16(text), data);
  return true;
}

int SelectedDriverListEntry(PrnWord list) {
  IDriverList* l = List(list);
  return l ? l->Selected() : -1;
}

#include "engine/printing/stores/Printers.h"

#include <string>

#include "engine/core/util/OvnUtil.h"
#include "platform/text/Codepage.h"

namespace {

constexpr const char16_t* kTable = u"Printers";

std::u16string Number(int n) {
  std::string s = std::to_string(n);
  return std::u16string(s.begin(), s.end());
}

bool CreatePrintersTable(CSql3If& db) {
  // Four untyped columns without key or defaults, as older files have them.
  return db.SQL3_ExecuteQuery(u"CREATE TABLE IF NOT EXISTS \"Printers\" (AppName, Number, KeyName, KeyValue);") != 0;
}

std::u16string ModelOf(const std::u16string& parameters) {
  std::size_t blank = parameters.find(u' ');
  return blank == std::u16string::npos ? parameters : parameters.substr(0, blank);
}

// Texts compared as they are read into 100-character buffers.
std::u16string Cut100(const std::u16string& text) { return text.substr(0, 99); }

}  // namespace

clsPrinters::clsPrinters(CSql3Engine* engine, const std::u16string& fileName)
    : store_(engine, fileName, kTable, CreatePrintersTable) {
  for (int i = 0; i < kSlots; ++i) printers_[i].SetIndex(i);
}

clsPrinters::~clsPrinters() { store_.CloseDatabase(); }

int clsPrinters::ReadSettingsFrom(CSql3If& db, clsPrinterConfig& definition) {
  int slot = definition.GetIndex();
  if (slot < 0) return 0;
  definition.Clear();
  CSql3If::StringList row;
  int rows = 0;
  SQL3_SelectionHandle h = db.SQL3_ReadFirstRecord(row, kTable, {u"KeyName", u"KeyValue"}, {u"AppName", u"Number"},
                                                   {u"Config", Number(slot)}, 0);
  // A select that fails is no empty slot: the stored definitions could not be read.
  if (!h && db.SQL3_GetLastError(nullptr, 0) != 0) return 0;
  while (h) {
    definition.SetValueFromDbString(row);
    ++rows;
    h = db.SQL3_ReadNextRecord(h, row);
  }
  if (rows > 0) definition.SetReadFromDatabase();
  return 1;
}

int clsPrinters::ReadSettingsForPrinter(clsPrinterConfig& definition) {
  if (definition.GetIndex() < 0) return 0;
  int state = store_.DatabaseSetOpen(1);
  if (state < 0) {
    definition.Clear();
    return 0;
  }
  int ok = ReadSettingsFrom(store_.Db(), definition);
  store_.DatabaseResetOpen(state);
  return ok;
}

int clsPrinters::LoadPrinters() {
  int state = store_.DatabaseSetOpen(1);
  if (state < 0) return 0;
  int ok = 1;
  for (auto& p : printers_) ok &= ReadSettingsForPrinter(p);
  store_.DatabaseResetOpen(state);
  return ok;
}

int clsPrinters::DeleteSettingsForPrinter(int slot) {
  CSql3If::Repeated remove(store_.Db(), "DELETE FROM \"Printers\" WHERE AppName = 'Config' AND Number = ?;");
  return remove.Run({std::to_string(slot)});
}

int clsPrinters::WriteSettingsForPrinter(clsPrinterConfig* definition) {
  if (!definition) return 0;
  if (!definition->HasChanged()) return 1;
  int state = store_.DatabaseSetOpen(0);
  if (state < 0) return 0;
  CSql3If& db = store_.Db();
  // One transaction per definition: a failed row leaves the stored definition as it was.
  bool ok = RunInTransaction(db, [&] {
    if (!DeleteSettingsForPrinter(definition->GetIndex())) return false;
    if (!definition->IsValid()) return true;
    CSql3If::StringList keys, values;
    definition->GetValuesToArrays(keys, values);
    CSql3If::Repeated insert(db,
                             "INSERT INTO \"Printers\" (AppName,Number,KeyName,KeyValue) VALUES ('Config', ?, ?, ?);");
    const std::string slot = std::to_string(definition->GetIndex());
    for (std::size_t i = 0; i < keys.size(); ++i)
      if (!insert.Run({slot, plat::Utf16ToUtf8(keys[i]), plat::Utf16ToUtf8(values[i])})) return false;
    return true;
  });
  if (ok) definition->ClearChanged();
  store_.DatabaseResetOpen(state);
  return ok ? 1 : 0;
}

int clsPrinters::SavePrinters() {
  int state = store_.DatabaseSetOpen(0);
  if (state < 0) {
    store_.DatabaseResetOpen(state);
    return 0;
  }
  int ok = 1;
  for (auto& p : printers_) {
    if (!WriteSettingsForPrinter(&p)) ok = 0;
  }
  store_.DatabaseResetOpen(state);
  return ok;
}

clsPrinterConfig* clsPrinters::GetPrinterByIndex(int index, int anyState) {
  if (index < 0 || index >= kSlots) return nullptr;
  clsPrinterConfig& p = printers_[index];
  return (anyState || p.IsValid()) ? &p : nullptr;
}

bool clsPrinters::GetSlotTexts(int index, PrinterSlotTexts& texts) const {
  if (index < 0 || index >= kSlots || !printers_[index].IsValid()) return false;
  const clsPrinterConfig& p = printers_[index];
  texts = {p.Port(), p.DriverName(), p.DriverParameters(), p.Description()};
  return true;
}

int clsPrinters::DeletePrinterAtIndex(int index) {
  if (index < 0 || index >= kSlots) return 0;
  clsPrinterConfig& p = printers_[index];
  bool wasValid = p.IsValid();
  p.Clear();
  if (wasValid) p.SetChanged();
  return 1;
}

void clsPrinters::Swap(int i, int j) {
  if (i < 0 || i >= kSlots || j < 0 || j >= kSlots) return;
  clsPrinterConfig temp = printers_[i];
  printers_[i] = printers_[j];
  printers_[j] = temp;
  printers_[i].SetIndex(i);
  printers_[j].SetIndex(j);
  printers_[i].SetChanged();
  printers_[j].SetChanged();
}

clsPrinterConfig* clsPrinters::GetPrinterByAlias(const std::u16string& alias) {
  for (auto& p : printers_) {
    if (p.IsValid() && ovn::CompareNoCase(p.Description(), alias) == 0) return &p;
  }
  return nullptr;
}

clsPrinterConfig* clsPrinters::GetFirstPrinterForDriver(const std::u16string& driverName, int startSlot) {
  std::u16string name = DriverNamesEqual(driverName, u"NOVEXX") ? u"AVERY" : driverName;
  if (startSlot >= kSlots) return nullptr;
  for (int i = startSlot < 0 ? 0 : startSlot; i < kSlots; ++i) {
    clsPrinterConfig& p = printers_[i];
    if (!p.IsValid()) continue;
    if (DriverNamesEqual(p.DriverName(), name) || DriverNamesEqual(p.DriverName(), u"L" + name)) return &p;
  }
  return nullptr;
}

int clsPrinters::GetFirstPrinterIndexForDriver(const std::u16string& driverName) {
  for (int i = 0; i < kSlots; ++i) {
    const clsPrinterConfig& p = printers_[i];
    if (!p.IsValid()) continue;
    const std::u16string& own = p.DriverName();
    if (DriverNamesEqual(own, driverName)) return i;
    if ((own[0] == u'L' || own[0] == u'l') && DriverNamesEqual(own.substr(1), driverName)) return i;
  }
  return -1;
}

int clsPrinters::SearchForMatchingDriver(const std::u16string& driverName, const std::u16string& modelAndParameters,
                                         int& firstSlot, int& modelMatched) {
  firstSlot = -1;
  const std::u16string wantedDriver = Cut100(driverName);
  const std::u16string wantedParams = Cut100(modelAndParameters);
  const std::u16string wantedModel = ModelOf(wantedParams);
  for (int i = 0; i < kSlots; ++i) {
    const clsPrinterConfig& p = printers_[i];
    if (!p.IsValid() || Cut100(p.DriverName()) != wantedDriver) continue;
    if (firstSlot < 0) firstSlot = i;
    std::u16string params = Cut100(p.DriverParameters());
    if (ovn::CompareNoCase(params, wantedParams) == 0) return i;
    if (ovn::CompareNoCase(ModelOf(params), wantedModel) == 0) {
      modelMatched = 1;
      firstSlot = i;
    }
  }
  return -1;
}

int clsPrinters::GetNoPrintersDefined() const {
  int n = 0;
  for (const auto& p : printers_) n += p.IsValid() ? 1 : 0;
  return n;
}

int clsPrinters::GetFirstFreePrinterPosition() const {
  for (const auto& p : printers_) {
    if (!p.IsValid()) return p.GetIndex();
  }
  return -1;
}

int clsPrinters::ConvertToPhysicalPrinterNumberAdjustForEmpty(int n) const {
  if (n < 0) return n;
  for (int i = 0; i < kSlots; ++i) {
    if (printers_[i].IsValid() && n-- == 0) return i;
  }
  return -1;
}

int clsPrinters::ValidateDatabase() {
  int state = store_.DatabaseSetOpen(1);
  store_.DatabaseResetOpen(state);
  return state >= 0 ? 1 : 0;
}

int clsPrinters::GetPasswords(char16_t* changeBuffer, int changeSize, char16_t* exitBuffer, int exitSize) {
  ovn::CopyStringW(changeBuffer, u"", changeSize);
  ovn::CopyStringW(exitBuffer, u"", exitSize);
  int state = store_.DatabaseSetOpen(1);
  if (state < 0) return 0;
  int found = 0;
  CSql3If::StringList row;
  SQL3_SelectionHandle h =
      store_.Db().SQL3_ReadFirstRecord(row, kTable, {u"KeyName", u"KeyValue"}, {u"AppName"}, {u"Password"}, 0);
  while (h) {
    if (row.size() >= 2 && row[0] == u"ChangePSW") {
      ovn::CopyStringW(changeBuffer, row[1].c_str(), changeSize);
      found = 1;
    } else if (row.size() >= 2 && row[0] == u"ExitPSW") {
      ovn::CopyStringW(exitBuffer, row[1].c_str(), exitSize);
      found = 1;
    }
    h = store_.Db().SQL3_ReadNextRecord(h, row);
  }
  store_.DatabaseResetOpen(state);
  return found;
}

int clsPrinters::RemovePasswords() {
  int state = store_.DatabaseSetOpen(0);
  if (state < 0) return 0;
  int ok = store_.Db().SQL3_ExecuteQuery(u"DELETE FROM \"Printers\" WHERE AppName = 'Password';");
  store_.DatabaseResetOpen(state);
  return ok;
}

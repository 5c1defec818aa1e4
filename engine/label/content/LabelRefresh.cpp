// The label's refresh of its fields before a label is shown or printed, its bookkeeping of
// database fields and connection names, and the global counters in "constant.ini".
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/hostif/AppIf.h"
#include "engine/core/hostif/GuiIf.h"
#include "engine/core/hostif/HostCodes.h"
#include "engine/core/setup/SetupBlock.h"
#include "platform/text/WideStrings.h"
#include "engine/core/util/WideText.h"
#include "engine/core/workspace/LabelTools.h"
#include "engine/core/workspace/Workspace.h"
#include "engine/label/content/Depend.h"
#include "engine/label/model/Field.h"
#include "engine/label/model/FieldList.h"
#include "engine/label/model/Label.h"
#include "engine/label/content/LabelDbValues.h"
#include "engine/printing/driver/LabelDriver.h"
#include "engine/label/files/LabelFileIO.h"
#include "engine/label/control/LabelRemoteLink.h"
#include "engine/label/content/NewDb.h"
#include "platform/file/FileIO.h"
#include "engine/label/printer/LabelJob.h"
#include "platform/gdi/Gdi.h"
#include "platform/ini/FileLock.h"

namespace {
constexpr int kConnectionNameChars = 100;
constexpr int kLabelRefreshValueChars = 300;
constexpr int kScratchChars = 65536;
constexpr std::size_t kRefreshScratchBytes = 65534;

std::u16string Bounded(const char16_t* text, int size) {
  int n = 0;
  while (n < size && text[n]) ++n;
  return std::u16string(text, n);
}

// The barcode field types take zeros, the text and barcode types lose their line ends.
bool ZeroPadType(int type) { return type == kFieldBarcode || type == kFieldAutonumBarcode; }
bool TextType(int type) {
  return type == kFieldText || type == kFieldBarcode || type == kFieldAutonumText || type == kFieldAutonumBarcode;
}

// "@name" takes conversation 1; "@1name" to "@3name" the conversation of the digit.
bool ServerColumnOf(const char16_t* name, int& conversation, std::u16string& column) {
  if (!name || name[0] != u'@') return false;
  if (name[1] >= u'1' && name[1] <= u'3') {
    conversation = name[1] - u'0';
    column = name + 2;
  } else {
    conversation = 1;
    column = name + 1;
  }
  return true;
}
}  // namespace

int CLabel::RefreshLabel(int mode) {
  const int modified = modified_;
  const int printing = data_.printing, held = data_.holdViewUpdates;
  // the fields take their values as for a print, and the view waits for all of them
  data_.printing = 1;
  data_.holdViewUpdates = 1;
  if (remoteLink_) remoteLink_->BindLabel(*this);
  locRefreshLabel(mode);
  data_.printing = printing;
  data_.holdViewUpdates = held;
  modified_ = modified;
  if (gui_) gui_->SetLabelModified(modified);
  return 1;
}

void CLabel::locRefreshLabel(int mode) {
  if (app_ && app_->Send(appif::kSkipRefresh, nullptr)) return;
  if (refreshBusy_) {
    CLabelTools::MyMessageBeep(0);
    return;
  }
  // the fields refresh without a context when none can be made
  if (!refreshDC_) refreshDC_ = CreateCompatibleDC(nullptr);
  const HDC dc = refreshDC_;
  const int saved = dc ? SaveDC(dc) : 0;
  depend_->UpdateAllAutofieldDependencies();
  depend_->UpdateAllDependencies(0);
  printLabel_->pCheckIfPrinterCanSerial(&data_.rec, nullptr);
  if (!data_.job.databasePrint && remoteLink_ && CheckIfDatabaseFieldOnLabel(0)) {
    databaseOpen_ = remoteLink_->OpenDataBaseServers(*this);
    if (databaseOpen_ && mode == 1) databaseOpen_ = remoteLink_->RewindDatabases(*this);
    if (databaseOpen_ && mode == 0) remoteLink_->NextDatabaseRecord(*this);
  }
  refreshBusy_ = 1;
  data_.refreshScratch = nullptr;
  FillAllDBfieldsFromFieldNames();
  const bool twoSided = (data_.rec.flags & kLabelDoubleSided) != 0;
  fieldList_->FillCurrentTable();
  for (int i = 0; CField* f = GetFieldAt(i); ++i) {
    if (!f->IsValidField()) continue;
    Printer().PageSide(twoSided && f->IsFieldOnBackSide() ? 1 : 0);
    f->RefreshField(dc);
    if (data_.refreshAgain) {
      f->RefreshField(dc);
      data_.refreshAgain = 0;
    }
  }
  ConvertUpperCaseFieldsToUpperCase();
  plat::GlobalFree(std::exchange(data_.refreshScratch, nullptr));
  refreshBusy_ = 0;
  // what a field selected or set goes with the refresh
  if (saved) RestoreDC(dc, saved);
}

plat::HGLOBAL CLabel::RefreshScratch() {
  // made for the fields that use it: most never do, and a label is refreshed for every
  // record it prints
  if (refreshBusy_ && !data_.refreshScratch) data_.refreshScratch = plat::GlobalAlloc(plat::GHND, kRefreshScratchBytes);
  return refreshBusy_ ? data_.refreshScratch : nullptr;
}

int CLabel::DoRefreshLabel(int mode) {
  const int result = RefreshLabel(mode);
  ++refreshCount_;
  return result;
}

int CLabel::myRefreshLabel(int mode) {
  if (remoteLink_) remoteLink_->BindLabel(*this);
  locRefreshLabel(mode);
  return 1;
}

void CLabel::RestoreVariableFields() {
  if (!variablesChanged_) return;
  fieldList_->FillCurrentTable();
  for (int i = 0; CField* f = GetFieldAt(i); ++i) f->RestoreContent();
  variablesChanged_ = 0;
  if (data_.printing) return;
  RefreshLabel(-1);
  ++refreshCount_;
  if (!(app_ && app_->Send(appif::kAskBeforeRedraw, nullptr)) && !paintBlocked_ && gui_)
    gui_->Send(guiif::kRedrawLabelView, nullptr);
}

int CLabel::CheckIfDatabaseFieldOnLabel(int second) {
  const int wanted = second ? 2 : 1;
  for (CField* f = fieldList_->FldGetFirstField(); f; f = fieldList_->FldGetNextField(f)) {
    if (!f->IsValidField()) continue;
    if (f->GetDatabaseNumber() == wanted) return 1;
    if (!second && f->FieldName()[0] == u'@') return 1;
  }
  return 0;
}

int CLabel::GetFirstDatabaseServerFromFields() {
  for (CField* f = fieldList_->FldGetFirstField(); f; f = fieldList_->FldGetNextField(f)) {
    if (!f->IsValidField()) continue;
    const int n = f->GetDatabaseNumber();
    if (n == 1 || n == 2) return n;
  }
  for (CField* f = fieldList_->FldGetFirstField(); f; f = fieldList_->FldGetNextField(f)) {
    if (!f->IsValidField()) continue;
    if (TextType(f->Record().fieldType) && f->FieldName()[0] == u'@' && f->FieldName()[1] == u'1') return 1;
  }
  return 0;
}

int CLabel::FillAllDBfieldsFromFieldNames() {
  if (!remoteLink_) return 1;
  const bool twoSided = (data_.rec.flags & kLabelDoubleSided) != 0;
  for (CField* f = fieldList_->FldGetFirstField(); f; f = fieldList_->FldGetNextField(f)) {
    if (!f->IsValidField() || f->GetFieldDataType() == kDataFixed) continue;
    int conversation = 0;
    std::u16string column;
    if (!ServerColumnOf(f->FieldName(), conversation, column)) continue;
    Printer().PageSide(twoSided && f->IsFieldOnBackSide() ? 1 : 0);
    if (!remoteLink_->IsOpenDBconnection(conversation)) continue;
    std::u16string value;
    const int answer = remoteLink_->RequestData(conversation, column, value);
    if (answer < 0) {
      // the fields of this label keep no value of an earlier record
      if (dbValues_->Source()) {
        // reported as the fields' own database values are: once per print job
        dbValues_->DisplayDatabaseError(view_.viewWindow, conversation, answer, column.c_str());
      } else {
        if (gui_) gui_->DisplayErrorMessage((u"@" + column).c_str());
        if (app_) app_->LogEvent(logevent::kPrintLabelIoError, column.c_str());
      }
      return 0;
    }
    if (value.size() > std::size_t(kLabelRefreshValueChars)) value.resize(kLabelRefreshValueChars);
    std::vector<char16_t> content(kScratchChars, 0), format(kScratchChars, 0);
    f->GetFieldContentAndFormat(content.data(), format.data(), 0);
    value = FitServerValue(std::move(value), std::char_traits<char16_t>::length(format.data()), f->Record().fieldType);
  }
  return 1;
}

std::u16string CLabel::FitServerValue(std::u16string value, std::size_t length, int fieldType) {
  value = CLabelDbValues::FitToFormat(std::move(value), length, ZeroPadType(fieldType));
  if (TextType(fieldType)) std::erase_if(value, [](char16_t c) { return c == u'\r' || c == u'\n'; });
  return value;
}

int CLabel::OpenOwnDbConnection() {
  char16_t name[kConnectionNameChars + 1] = {};
  GetOdbcConnectionNameFromLabel(name, nullptr);
  if (!name[0]) return 0;
  if (!Records().HasSession()) Db_Init(workspace_ ? workspace_->MainDataDir().c_str() : u"");
  return Db_OpenConnection(name) != 0 ? 1 : 0;
}

int CLabel::OpenOdbcConnection() {
  if (!remoteLink_) {
    if (!odbcOpen_ && app_ && app_->MayOpenDatabaseConnection(2)) odbcOpen_ = OpenOwnDbConnection();
    databaseOpen_ = odbcOpen_;
    return databaseOpen_;
  }
  if (!remoteLink_->IsOpenDBconnection(2)) {
    // the connection belongs to the label the host works on, which need not be this one
    CLabel* active = remoteLink_->BindActiveLabel();
    if (!remoteLink_->IsOpenDBconnection(2) && app_ && app_->MayOpenDatabaseConnection(2))
      remoteLink_->OpenLabelConnection(active ? *active : *this);
  }
  databaseOpen_ = remoteLink_->IsOpenDBconnection(2) ? 1 : 0;
  return databaseOpen_;
}

void CLabel::CloseOdbcConnection() {
  if (remoteLink_) {
    CLabel* active = remoteLink_->BindActiveLabel();
    if (remoteLink_->IsOpenDBconnection(2)) remoteLink_->CloseLabelConnection(active ? *active : *this);
  }
  if (odbcOpen_) {
    odbcOpen_ = 0;
    Db_CloseConnection();
  }
  databaseOpen_ = 0;
}

void CLabel::ReopenOdbcConnection() {
  if (databaseOpen_) return;
  CloseOdbcConnection();
  OpenOdbcConnection();
}

void CLabel::UpdateDBFields() {
  int changed = 0;
  for (CField* f = fieldList_->FldGetFirstField(); f; f = fieldList_->FldGetNextField(f))
    if (f->IsValidField() && f->GetFieldDataType() != kDataFixed) changed |= f->UpdateDatabaseFieldAfterPrint() ? 1 : 0;
  if (changed && !data_.printing && !(app_ && app_->Send(appif::kAskBeforeRedraw, nullptr)) && !paintBlocked_ && gui_)
    gui_->Send(guiif::kRedrawLabelView, nullptr);
}

int CLabel::MakeDatabaseFieldsLocal(int) {
  for (CField* f = fieldList_->FldGetFirstField(); f; f = fieldList_->FldGetNextField(f)) f->SetFieldToFixedData();
  return 1;
}

int CLabel::UpdateCounterFields(int count) {
  int changed = 0;
  fieldList_->FillCurrentTable();
  for (int i = 0; CField* f = GetFieldAt(i); ++i)
    if (f->UpdateCounter(count, 0)) changed = 1;
  return changed;
}

bool CLabel::LabelHasGlobalCounters() {
  for (CField* f = fieldList_->FldGetFirstField(); f; f = fieldList_->FldGetNextField(f))
    if (f->IsValidField() && f->IsCountField() && f->IsGlobalCounter()) return true;
  return false;
}

std::u16string CLabel::GlobalCounterFile() {
  std::u16string folder;
  if (setupBlock_ && setupBlock_->FormulaPath[0]) folder = setupBlock_->FormulaPath;
  if (folder.empty() && workspace_) folder = workspace_->MainDataDir();
  // never the current folder: without a data folder there is no counter file
  if (folder.empty()) return {};
  if (folder.back() != u'/') folder += u'/';
  return folder + u"constant.ini";
}

int CLabel::SaveGlobalCountersInIniFile(const char16_t* path, std::chrono::milliseconds wait) {
  if (!path || !*path || !LabelHasGlobalCounters()) return 1;
  // one writer at a time across processes; each write replaces the file by a rename
  plat::IniFileLock lock(path, wait);
  if (!lock.Held()) {
    CounterFileLocked();
    return 0;
  }
  fieldList_->FillCurrentTable();
  for (int i = 0; CField* f = GetFieldAt(i); ++i) f->SaveGlobalCounter(path, i);
  return 1;
}

int CLabel::GetGlobalCountersFromIniFile(const char16_t* path, std::chrono::milliseconds wait) {
  if (!path || !*path || !LabelHasGlobalCounters()) return 1;
  plat::IniFileLock lock(path, wait);
  if (!lock.Held()) {
    CounterFileLocked();
    return 0;
  }
  fieldList_->FillCurrentTable();
  for (int i = 0; CField* f = GetFieldAt(i); ++i) f->GetGlobalFieldCounterFromIniFile(path, i);
  return 1;
}

void CLabel::CounterFileLocked() {
  if (app_) app_->ShowFieldMessage(u"the global counters could not be taken: the constants file stays locked", u"");
}

void CLabel::GetOdbcConnectionNameFromLabel(char16_t* name, const tagLABEL_EXTRAINFO* info) {
  if (!name) return;
  const tagLABEL_EXTRAINFO& e = info ? *info : data_.extra;
  if (e.connectionName[0]) {
    ovn::CopyStringW(name, e.connectionName, kConnectionNameChars + 1);
    return;
  }
  std::u16string joined = Bounded(e.dbServer[2], kServerNameChars) + Bounded(e.dbTopic[2], kServerNameChars);
  ovn::CopyStringW(name, joined.c_str(), kConnectionNameChars + 1);
}

void CLabel::PutOdbcConnectionNameIntoLabel(const char16_t* name, tagLABEL_EXTRAINFO* info) {
  tagLABEL_EXTRAINFO& e = info ? *info : data_.extra;
  char16_t before[kConnectionNameChars + 1] = {};
  GetOdbcConnectionNameFromLabel(before, &e);
  ovn::CopyStringW(e.connectionName, name ? name : u"", kConnectionNameChars + 1);
  if (std::u16string(before) != e.connectionName) {
    modified_ = 1;
    if (gui_) gui_->SetLabelModified(1);
  }
}

void CLabel::GetExternalDbConnectionNamesFromLabel(char16_t* server, char16_t* topic, const tagLABEL_EXTRAINFO* info) {
  const tagLABEL_EXTRAINFO& e = info ? *info : data_.extra;
  if (server) ovn::CopyStringW(server, e.dbServer[kLabelServerPair], kServerNameChars);
  if (topic) ovn::CopyStringW(topic, e.dbTopic[kLabelServerPair], kServerNameChars);
}

void CLabel::PutExternalDbConnectionNamesIntoLabel(const char16_t* server, const char16_t* topic,
                                                   tagLABEL_EXTRAINFO* info) {
  tagLABEL_EXTRAINFO& e = info ? *info : data_.extra;
  if (server) ovn::CopyStringW(e.dbServer[kLabelServerPair], server, kServerNameChars);
  if (topic) ovn::CopyStringW(e.dbTopic[kLabelServerPair], topic, kServerNameChars);
}

// In the form the file has (a SQLite label keeps its versions and comments); a file not
// yet written takes the form new saves take.
int CLabel::SaveAfterPrint() {
  if (!fileName_[0]) return 0;
  std::error_code ec;
  const bool exists = std::filesystem::is_regular_file(plat::PathFromWide(fileName_), ec);
  if (exists ? SQLite_IsLabelFile(fileName_, 0) > 0 : sqliteLabelFiles_ != 0)
    return SQLite_MainSaveLabelFile(fileName_) ? 1 : 0;
  return FileIO().doSaveLabel(fileName_, 1) == 0 ? 1 : 0;
}

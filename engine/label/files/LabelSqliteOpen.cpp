// Opening a SQLite label file into the label: the version to open, the printer kept in the
// file matched against the configured ones, then the label block, the driver, the
// variables and the fields.
#include <algorithm>
#include <filesystem>

#include "engine/core/autosave/AutoSave.h"
#include "engine/core/hostif/AppIf.h"
#include "engine/core/hostif/HostCodes.h"
#include "engine/core/labelconfig/LabelPropTable.h"
#include "engine/core/language/EngineTextIds.h"
#include "engine/core/pages/ColRow.h"
#include "platform/text/WideStrings.h"
#include "engine/core/util/WideText.h"
#include "engine/core/workspace/Workspace.h"
#include "engine/label/files/DbFileIO.h"
#include "engine/label/files/LabelFileStore.h"
#include "engine/label/model/Label.h"
#include "engine/printing/driver/LabelDriver.h"
#include "engine/label/files/LabelFileIO.h"
#include "engine/label/content/LabelVariablesIO.h"
#include "engine/core/setup/SetupBlock.h"
#include "engine/core/sql/Sql3If.h"
#include "engine/printing/stores/Passwords.h"
#include "engine/printing/stores/PrinterConfig.h"
#include "engine/printing/stores/Printers.h"
#include "engine/printing/stores/WorkspaceStores.h"
#include "platform/WinMath.h"
#include "platform/file/FileIO.h"

namespace {

constexpr int kAnswerYes = 6;
constexpr int kLabelSqliteOpenNameChars = 260;
constexpr int kParameterChars = 500;

// Variables by type, the label's own before the global ones, then by name.
bool VariableBefore(const CLabelVariable* a, const CLabelVariable* b) {
  const CLabelVariable_Common* x = a->GetCommonVariable();
  const CLabelVariable_Common* y = b->GetCommonVariable();
  const int tx = x ? x->GetType() : 0, ty = y ? y->GetType() : 0;
  if (tx != ty) return tx < ty;
  const int gx = x ? x->GetGlobal() : 0, gy = y ? y->GetGlobal() : 0;
  if (gx != gy) return gx < gy;
  std::u16string_view nx = a->GetName(), ny = b->GetName();
  return plat::LstrCmp(nx.substr(0, 199), ny.substr(0, 199)) < 0;
}

std::u16string Describe(const clsPrinterConfig& c) {
  return c.Description().empty() ? c.DriverName() : c.Description();
}

bool LabelSqliteOpenFileExists(const char16_t* path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(plat::PathFromWide(path), ec);
}

}  // namespace

int LabelFileStore::IsOperatorMode() { return App() && App()->Send(appif::kOperatorMode, nullptr) ? 1 : 0; }

// A file's own bytes tell its form: a SQLite label file opens whatever the switch, which
// only chooses the form new saves take.
int LabelFileStore::SQLite_IsLabelFile(const char16_t* path, int upgrade) {
  const int n = File().GetNoLabelVersionsCheckOK(path, upgrade);
  File().CloseLabelFile();
  if (n <= 0 && !File().Refusal().empty()) {
    label_->ReportRefusedLabelFile(path, File().Refusal());
    return -1;
  }
  return n;
}

int LabelFileStore::SQLite_IsOKfile(const char16_t* path, int flag) {
  if (!path || !LabelSqliteOpenFileExists(path)) return 0;
  return SQLite_IsLabelFile(path, !flag);
}

void LabelFileStore::SQLite_ReloadLabelVariables() {
  label_->VariablesIO().VAR_ReadVariablesFromLabelFileAndGlobalFile(0, 1);
  std::vector<CLabelVariable*>& variables = label_->Variables();
  if (variables.size() >= 2) std::stable_sort(variables.begin(), variables.end(), VariableBefore);
}

// 1 matched or accepted, 0 refused (the file is closed then when `closed` is set).
int LabelFileStore::MatchFilePrinter(const char16_t* path, bool& closed) {
  const clsPrinterConfig& file = *filePrinterConfig_;
  clsPrinters* printers = Workspace() ? PrintersOf(*Workspace()) : nullptr;
  int candidate = -1, candidateFound = 0;
  if (printers) {
    const int slot = printers->SearchForMatchingDriver(file.DriverName().substr(0, 100),
                                                       file.DriverParameters().substr(0, 100), candidate,
                                                       candidateFound);
    if (slot >= 0) {
      matchedPrinter_ = slot;
      return 1;
    }
  }
  if (candidateFound) {
    char16_t loaded[kLabelSqliteOpenNameChars + 1] = {};
    label_->Printer().PrinterName(loaded, 0);
    label_->LoadPrinterDriverIfNeeded(loaded, file.DriverName().c_str(), file.DriverParameters().c_str(), label_->LabelMenu(), 1);
    if (label_->Printer().PrinterMatch()) {
      matchedPrinter_ = candidate;
      return 1;
    }
  }
  if (!Gui()) {
    if (App()) App()->LogEvent(logevent::kNoMatchingPrinter, path);
    File().CloseLabelFile();
    closed = true;
    return 0;
  }
  const int choice = Gui()->SelectPrinterForLabel(candidate);
  int answer = 1;
  char16_t text[256] = {};
  switch (choice) {
    case -1:
      return 0;
    case 0: {
      const clsPrinterConfig* config = label_->SlotConfig(candidate);
      if (!config) {
        File().CloseLabelFile();
        closed = true;
        return 0;
      }
      if (Workspace()) Workspace()->Language().LoadTextString(engtext::IDS_CHANGEPRINTERSETUP, text, 256);
      answer = Gui()->ConfirmPrinterForLabel(1, text, Describe(*config).c_str(), candidate);
      break;
    }
    case 1:
      if (Workspace()) Workspace()->Language().LoadTextString(engtext::IDS_ADD, text, 256);
      answer = Gui()->ConfirmPrinterForLabel(0, text, Describe(file).c_str(), -1);
      break;
    default:
      answer = Gui()->ConfirmPrinterForLabel(1, u"", u"", -1);
      break;
  }
  if (answer == 0) {
    File().CloseLabelFile();
    closed = true;
    return 0;
  }
  return 1;
}

int LabelFileStore::ChooseVersionToOpen(int count) {
  int version = count - 1;
  const int released = File().GetHighestReleaseVersion();
  const tagINIFILE_SETUPDATA* s = label_->GetSetupBlock();
  if (released < 0 || !s || !s->EnableLabelVersions || !s->ManualLabelVersions) return version;
  if (IsOperatorMode()) return released;
  if (released >= count - 1) return version;
  std::vector<std::u16string> rows;
  std::u16string question;
  if (File().GetLabelVersions(rows, released) == 1 && !rows.empty()) {
    std::vector<std::u16string> parts;
    ovn::SplitString(parts, rows.front(), u'\t');
    if (parts.size() > 4) question = parts[4];
  }
  const int answer = App() ? App()->AskYesNo(question.c_str()) : 7;
  return answer == kAnswerYes ? version : released;
}

int LabelFileStore::SQLite_DoMainOpenLabelFile(const char16_t* path) {
  label_->ColRow().ColRow_SetPrintHeadPos(0);
  label_->ColRow().ColRow_SetStartSubLabel(0);
  if (IsOperatorMode()) {
    clsPasswords* passwords = Workspace() ? PasswordsOf(*Workspace()) : nullptr;
    if (passwords && passwords->GetOpenPrompt() && (!App() || App()->ConfirmOpenLabel() < 1)) {
      if (App()) App()->Send(appif::kOpenRefused, nullptr);
      return 0;
    }
  }
  const int count = File().GetNoLabelVersionsCheckOK(path, 1);
  if (count <= 0) return 0;
  const int version = ChooseVersionToOpen(count);
  std::string text;
  if (!File().IsOkLabelFile(version) || !File().GetTextLabelImage(version, 1, text)) {
    File().CloseLabelFile();
    return 0;
  }
  // Variables whose settings cannot be read would open with their defaults, and the next
  // save would keep those.
  if (CSql3If* db = File().Database())
    if (const std::u16string why = CLabelVariablesIO::UnreadableSettings(*db); !why.empty()) {
      File().CloseLabelFile();
      label_->ReportRefusedLabelFile(path, why);
      return 0;
    }
  SQLite_LoadPrinterConfigFromLabelFile();
  matchedPrinter_ = -1;
  bool closed = false;
  const int accepted = filePrinterConfig_ ? MatchFilePrinter(path, closed) : 1;
  if (closed) return 0;
  SQLite_ReloadLabelVariables();
  File().CloseLabelFile();
  if (text.empty() || !accepted) return 0;
  // A field of a kind without a class would vanish from the label and from its next save.
  if (const std::vector<std::string> kinds = label_->UnbuildableFieldKinds(text.c_str()); !kinds.empty()) {
    std::string list;
    for (const std::string& k : kinds) list += (list.empty() ? "" : ", ") + k;
    label_->ReportUnbuildableFieldKinds(path, list);
    return 0;
  }

  openedVersion_ = version;
  versionCount_ = count;
  label_->StringToLabelFormat(text.c_str(), -1, 0, 0, nullptr);
  data_->formatDefined = 1;

  data_->printerIndex = 0;
  if (!label_->GetDefaultPrinterPortEx(data_->rec)) {
    if (!(Workspace() && Workspace()->remoteStart) && (!Gui() || Gui()->Send(guiif::kChoosePrinter, nullptr) != 1))
      return 0;
    const clsPrinterConfig* config = label_->SlotConfig(data_->printerIndex);
    label_->SetLabelPropText(labelprop::kPrinterName, config ? config->DriverName() : std::u16string());
  }
  if (const clsPrinterConfig* config = label_->SlotConfig(data_->rec.printerNumber)) {
    char16_t name[kLabelSqliteOpenNameChars + 1] = {};
    ovn::CopyStringW(name, config->DriverName().c_str(), kLabelSqliteOpenNameChars);
    const std::u16string parameters = config->DriverParameters().substr(0, kParameterChars);
    label_->LoadPrinterDriverIfNeeded(name, label_->LabelPropText(labelprop::kPrinterName).c_str(), parameters.c_str(), label_->LabelMenu(), 1);
  }
  label_->MultiUpResetPageState();
  label_->GetDefaultPrinterPortEx(data_->rec);
  label_->SetPrinterParametersEx(data_->rec);
  label_->SetPaperSizeToPrinter(data_->rec, &data_->extra);
  data_->codePage = label_->Printer().CodePage();
  // The text was rebuilt from the file with its byte blocks in hex: nothing in it may name
  // a live block of this process.
  label_->StringToLabelFields(text.c_str(), 0);
  data_->job.rewindMark = 1;
  label_->SetLabelFileName(path);
  // The label is what the file holds: an open is no change (as for the binary form), so
  // that a save without change adds no version.
  label_->SetLabelModified(0);
  return 1;
}

int LabelFileStore::SQLite_MainOpenLabelFile(const char16_t* path) {
  if (!path) return 0;
  CAutoSave& autoSave = label_->AutoSave();
  recoveryOffered_ = 0;
  if (autoSave.IsOn() && !autoSave.IsSaving()) {
    // The requested file is what opens; a newer copy of an interrupted run is only offered.
    recoveryOffered_ = autoSave.RecoveryOffered(path);
    if (autoSave.FileName() != path) autoSave.vEraseAutoSaveFile();
    autoSave.vSetAutoSaveFileName(path);
  }
  if (!SQLite_DoMainOpenLabelFile(path)) return 0;
  label_->SetDoubleSidedLabel(label_->Printer().PageSide(1) != 0);
  return 1;
}

int LabelFileStore::RawOpenLabelFile(const char16_t* path, int logFailure) {
  int ok = 0;
  const int versions = SQLite_IsLabelFile(path, 0);
  if (versions > 0) {
    ok = SQLite_MainOpenLabelFile(path);
  } else if (versions == 0) {
    int unicode = data_->file.unicodeFile;
    ok = label_->FileIO().OpenLabel(path, unicode, label_->LabelMenu(), 0) == 1 ? 1 : 0;
    data_->file.unicodeFile = unicode;
  }
  if (!ok && logFailure && App()) App()->LogEvent(logevent::kInvalidLabelFormat, path);
  return ok;
}

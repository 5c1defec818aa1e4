// The global engine state of a process: installation paths, the set-up block, the SQLite
// engine and the printer model catalogue, the printer and password stores (opened by the printing floor), the language
// texts, the label tools, the print log and the host interface. One workspace exists per
// process; every label reaches these through it. It owns stores and handles, so it is
// never copied.
#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/fonts/TTfont.h"
#include "engine/core/graphics/Jpg.h"
#include "engine/core/graphics/Rotate.h"
#include "engine/core/labelconfig/LabelConfig.h"
#include "engine/core/language/Language.h"
#include "engine/core/printlog/Log.h"
#include "engine/core/sql/Sql3Engine.h"
#include "engine/core/sql/Sql3If.h"
#include "engine/core/workspace/LabelTools.h"
#include "engine/core/workspace/Stores.h"
#include "engine/core/workspace/WorkspaceFormula.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/gdi/Owned.h"

class CAppIf;
struct tagINIFILE_SETUPDATA;

class CWorkspace {
 public:
  static constexpr int kPathChars = 260;
  static constexpr int kPrefixChars = 100;

  CWorkspace();
  virtual ~CWorkspace();
  CWorkspace(const CWorkspace&) = delete;
  CWorkspace& operator=(const CWorkspace&) = delete;

  int WS_Init(void* moduleInstance, tagINIFILE_SETUPDATA* setup, CAppIf* host);

  // Setters keep at most 259 characters; getters copy at most `size` characters with
  // the terminator.
  void WS_SetIniFilePath(const char16_t* path);
  void WS_GetIniFilePath(char16_t* buffer, int size) const;
  void WS_SetProgramLoadPath(const char16_t* path);
  void WS_GetProgramLoadPath(char16_t* buffer, int size) const;
  void WS_SetDllPath(const char16_t* path);
  void WS_GetDllPath(char16_t* buffer, int size) const;
  void SetMainDataDir(const char16_t* folder);
  const std::u16string& IniFilePath() const { return iniFilePath_; }
  const std::u16string& ProgramLoadPath() const { return programLoadPath_; }
  const std::u16string& DllPath() const { return dllPath_; }
  const std::u16string& MainDataDir() const { return mainDataDir_; }

  int IsPrinterDbOpen() const { return printerDbOpen_; }
  void SetPrinterDbOpen(int open) { printerDbOpen_ = open; }
  // The key of SQLite label files: `LabelFileKey` in section `Orvane` of the root settings
  // file, else the default that every installation shares (it opens files made elsewhere).
  // It is a secret: never traced or logged.
  const char16_t* Get_SQLite_LabelPassword() const { return labelFileKey.c_str(); }
  static const char16_t* DefaultLabelFileKey();
  // The coding key of the reversible password form that older installations wrote: the
  // password store needs it to take such values over. `PasswordCodingKey` in section
  // `Orvane` of the root settings file names another; without it the default serves.
  static const char16_t* DefaultPasswordCodingKey();
  static std::u16string PasswordCodingKeyFromRootFile(const std::u16string& rootIniFile);
  // The engine settings of the root settings file that the start-up reads with the
  // folders: the password coding key, the label-file key and the SQLite busy timeout.
  void ApplyRootSettings(const std::u16string& rootIniFile);

  // The action-log lock: every writer of the action log holds it for each access.
  void GetAccessToDbLog() { actionLogLock_.lock(); }
  void ReleaseAccessToDbLog() { actionLogLock_.unlock(); }
  std::mutex* ActionLogLock() { return &actionLogLock_; }

  // The printing floor opens the stores and hands them over; the workspace owns them.
  void SetStores(std::unique_ptr<IPrinterStore> printers, std::unique_ptr<IPasswordStore> passwords);
  // The default label properties per printer, kept beside the printer store.
  CLabelConfig* LabelConfig() const { return labelConfig_.get(); }
  void SetLabelConfig(std::unique_ptr<CLabelConfig> store);
  // The formulas every label computes with; made and loaded by the start-up, null before.
  IWorkspaceFormula* Formula() const { return formula_.get(); }
  void SetFormula(std::unique_ptr<IWorkspaceFormula> formula) { formula_ = std::move(formula); }
  // The date settings, day names and shift codes every label expands with; made and loaded
  // by the start-up, null before. Labels read it only (each expansion works on a copy).
  IWorkspaceDates* Dates() const { return dates_.get(); }
  void SetDates(std::unique_ptr<IWorkspaceDates> dates) { dates_ = std::move(dates); }

  // The name of the last database field that a database server did not know; written by
  // the threads of every session, so it is kept under a lock.
  void SetMissingFieldName(const std::u16string& name);
  std::u16string MissingFieldName() const;

  // The tag-data merge entry of the outside module bound at start-up (null without it): the
  // field's tag record and the variable data; 0 for success.
  using TagMergeFunction = int (*)(void* tagRecord, const char16_t* variableData);
  TagMergeFunction TagMergeVariableData() const { return tagMerge_; }
  void SetTagMergeVariableData(TagMergeFunction entry) { tagMerge_ = entry; }

  // The handler of the drivers' request 19 that the host installs (null: none, and the
  // request answers 0): the printer asked and the driver's parameter; its result goes back.
  using DriverRequestFunction = std::intptr_t (*)(void* printer, std::intptr_t parameter);
  DriverRequestFunction DriverRequestHandler() const { return driverRequest_; }
  void SetDriverRequestHandler(DriverRequestFunction handler) { driverRequest_ = handler; }

  // The pictures that fields share and the default fixed font, made by the start-up; the
  // workspace owns them and deletes one it replaces.
  enum SharedBitmap { kBitmapRfid = 0, kBitmapRfidGray = 1, kBitmapPlaceholder = 2, kSharedBitmaps = 3 };
  HBITMAP SharedBitmapHandle(int which) const;
  void SetSharedBitmap(int which, HBITMAP bitmap);
  HFONT DefaultFixedFont() const { return fixedFont_; }
  void SetDefaultFixedFont(HFONT font);

  // Lists the printer slots for remote clients, one call per slot; 0 past the last slot.
  // `size` is the buffer's size in bytes.
  int EnumConfigData(char* buffer, int size, int* index) const;
  int ExEnumConfigData(char* buffer, int size, int* index) const;
  // The first valid slot from `first` on whose driver name matches; -1 when none.
  int CalcPrinterIndexFromDriverName(int first, const char16_t* driverName) const;
  void GetGraphicFileDirectory(char16_t* buffer, int size) const;
  // Adds ".bmp", ".jpg" or ".pcx" when the name has no extension and such a file exists.
  void FileAddBitmapExt(std::u16string& name) const;
  static int V6_CharSetToCodePage(std::uint8_t charSet);
  static void RemoveDriverFiletypeFromString(std::u16string& text);

  CLanguage& Language() { return language_; }
  CLabelTools& LabelTools() { return labelTools_; }
  CLog& Log() { return log_; }
  CTTfontCommon& Fonts() { return fonts_; }
  CJpg& Jpg() { return jpg_; }
  // The two rotation objects that the optional barcode module wrappers share.
  CRotate& Rotate(int which) { return which == 0 ? rotate_ : rotateSecond_; }
  CSql3Engine& SqlEngine() { return sqlEngine_; }
  CSql3If& PrinterCatalog() { return printerCatalog_; }
  IPrinterStore* Printers() const { return printers_.get(); }
  IPasswordStore* Passwords() const { return passwords_.get(); }
  tagINIFILE_SETUPDATA* SetupBlock() const { return setup_; }
  CAppIf* HostInterface() const { return host_; }
  void* ModuleInstance() const { return moduleInstance_; }

  int createdLabel = 0;
  int sqliteLabelFilesWithoutKey = 0;
  // `SQLiteLabelFiles` in section `Orvane` of the root settings file, a number (non-zero:
  // on); off without it. One of the two switches of SqliteLabelFilesOn.
  int sqliteLabelFiles = 0;
  // Labels are saved as SQLite label files: `Config` of section `Options` of the set-up is
  // the configuration code 7956, or the root file's switch above is on.
  int SqliteLabelFilesOn() const;
  int remoteStart = 0;
  int externalProgram = 0;  // a driving program controls the labels
  int quitRequested = 0;
  int printedLabels = 0;  // since the last OPENPRINT
  std::atomic<int> statusPolled{0};  // a driving program asked for the print status
  // Printer slots whose printer takes no bytes while a job waits on it: set and cleared
  // from the job's thread, read by the status requests of other connections.
  bool PrinterNotReading(int slot) const {
    return slot >= 0 && slot < int(printerNotReading_.size()) && printerNotReading_[std::size_t(slot)].load() > 0;
  }
  void SetPrinterNotReading(int slot, bool notReading) {
    if (slot < 0 || slot >= int(printerNotReading_.size())) return;
    printerNotReading_[std::size_t(slot)] += notReading ? 1 : -1;  // jobs of several labels on one slot
  }
  int preventQuit = 0;
  int printerStatusMode = 0;
  // Raw printer commands and driver parameter changes from remote clients:
  // `AllowRemotePrinterCommands` in section `Orvane` of the root settings file; off without it.
  int remotePrinterCommands = 0;
  // Printer slots changed by remote clients (DEVICE with a new port), which every session
  // then prints through: `AllowRemotePrinterChanges` in section `Orvane`; off without it.
  int remotePrinterChanges = 0;
  // Ports on other machines a remote client may name (`RemotePrinterPorts`, a list such as
  // "IP:10.0.0.5:9100, IP:labels2:9100"); none without it.
  std::vector<std::u16string> remotePrinterPorts;
  char16_t decimalSeparator = 0;
  char16_t thousandsSeparator = 0;
  std::u16string instancePrefix;                                  // at most 99 characters
  std::u16string graphicsFolder;                                  // empty unless the host sets it
  std::u16string passwordCodingKey = DefaultPasswordCodingKey();  // handed to the password store
  std::u16string labelFileKey = DefaultLabelFileKey();

 private:
  // The SQLite engine comes first so that it outlives every database that uses it.
  CSql3Engine sqlEngine_;
  CLanguage language_;
  CLabelTools labelTools_;
  CTTfontCommon fonts_;
  CJpg jpg_;
  CRotate rotate_{nullptr, nullptr};
  CRotate rotateSecond_{nullptr, nullptr};
  CLog log_;
  CSql3If printerCatalog_;
  std::u16string iniFilePath_;
  std::u16string programLoadPath_;
  std::u16string dllPath_;
  std::array<std::atomic<int>, 101> printerNotReading_{};
  void* moduleInstance_ = nullptr;
  std::u16string mainDataDir_;
  std::unique_ptr<IPrinterStore> printers_;
  std::unique_ptr<IPasswordStore> passwords_;
  std::unique_ptr<CLabelConfig> labelConfig_;
  std::unique_ptr<IWorkspaceFormula> formula_;
  std::unique_ptr<IWorkspaceDates> dates_;
  mutable std::mutex missingFieldLock_;
  std::u16string missingField_;
  TagMergeFunction tagMerge_ = nullptr;
  DriverRequestFunction driverRequest_ = nullptr;
  plat::gdi::OwnedBitmap sharedBitmaps_[kSharedBitmaps];
  plat::gdi::OwnedFont fixedFont_;
  int printerDbOpen_ = 0;
  tagINIFILE_SETUPDATA* setup_ = nullptr;
  CAppIf* host_ = nullptr;
  std::mutex actionLogLock_;
};

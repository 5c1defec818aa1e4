// The steps of the designer's start-up, in order, and what undoes each.
#include <filesystem>
#include <optional>

#include "designer/datadialogs/RuleTexts.h"
#include "designer/shell/DesignerLanguage.h"
#include "designer/shell/DesignerStartup.h"
#include "engine/label/barcode/SymbolModules.h"
#include "engine/core/hostif/AppIf.h"
#include "engine/core/setup/DefaultLabelFolder.h"
#include "engine/core/util/OvnUtil.h"
#include "engine/label/content/Formula.h"
#include "engine/label/content/WorkspaceDates.h"
#include "engine/labelengine/EngineResources.h"
#include "engine/printing/stores/WorkspaceStores.h"
#include "engine/remote/ExternProg.h"
#include "platform/file/FileIO.h"
#include "designer/shell/DesignerTextIds.h"
#include "platform/ini/Profile.h"
#include "platform/memory/Heap.h"
#include "platform/module/Module.h"
#include "platform/runtime/NamedLock.h"
#include "platform/text/Codepage.h"
#include "designer/shell/LocaleMeasurement.h"
#include "platform/trace/Trace.h"

namespace designer {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kHeapSize = 0x100000;

bool MakeHeap(DesignerStartup& s) {
  s.heap = plat::HeapCreate(kHeapSize);
  return s.heap != nullptr;
}
void DestroyHeap(DesignerStartup& s) {
  if (s.heap) plat::HeapDestroy(s.heap);
  s.heap = nullptr;
}

bool ParseLine(DesignerStartup& s) {
  s.programFolder = s.executable.parent_path();
  s.switches = ParseCommandLine(s.commandLine);
  // A refused prefix is said, and the start goes on without one.
  if (!s.switches.refusedPrefix.empty())
    ShowStartupMessage(
        s, FillIn(ShippedEnglishText(s.programFolder, text::IDS_STARTUP_PREFIXREFUSED), {s.switches.refusedPrefix}));
  return true;
}

// The setup folder option, else `[Orvane] SetupFiles` of the root file. Without either the
// start ends: files of the current folder are never taken for the setup.
bool FindSetupFolder(DesignerStartup& s) {
  s.setupFolder = s.switches.setupFolder;
  if (s.setupFolder.empty())
    s.setupFolder = plat::Utf8ToUtf16(plat::ini::Get((s.programFolder / "OvnRoot.ini").string(), "Orvane", "SetupFiles"))
                        .substr(0, 260);
  return !s.setupFolder.empty();
}

bool NameSettingsFile(DesignerStartup& s) {
  s.startupDone = true;
  s.settingsFile = ovn::CombinePath(u"Ovn.ini", s.setupFolder);
  return true;
}

// A client's SETLANGUAGE switches through the designer's own language.
int SwitchLanguage(const char16_t* code, HostWord user) {
  auto* s = FromWord<DesignerStartup>(user);
  if (!code) return 0;
  if (s->switchLanguage) return s->switchLanguage(code);
  return s->language && s->language->ChangeLanguage(code) ? 1 : 0;
}

// The designer's hooks: its application interface is the workspace's host.
bool PublishHost(DesignerStartup& s) {
  s.app = std::make_unique<CAppIf>(&s.workspace, &s.setup);
  s.app->SetLanguageSwitch(SwitchLanguage, ToWord(&s));
  CWorkspace& ws = s.workspace;
  ws.WS_Init(nullptr, &s.setup.Data(), s.app.get());
  ws.WS_SetProgramLoadPath(plat::WideFromPath(s.programFolder).c_str());
  ws.WS_SetDllPath(plat::WideFromPath(s.programFolder).c_str());
  ws.WS_SetIniFilePath(s.settingsFile.c_str());
  ws.SetMainDataDir(s.setupFolder.c_str());
  ws.ApplyRootSettings(plat::WideFromPath(s.programFolder / "OvnRoot.ini"));
  ws.instancePrefix = s.switches.instancePrefix;
  s.language = std::make_unique<DesignerLanguage>(ws, s.setup, s.programFolder);
  return true;
}

bool ReadSettings(DesignerStartup& s) {
  s.setup.ReadSetupFromFile(s.settingsFile.c_str(), s.setupFolder.c_str(), 0);
  // units the user never chose follow the locale's measurement system
  if (plat::ini::GetW(s.settingsFile, u"VIEW", u"Metric").empty())
    if (const std::optional<bool> metric = LocaleMeasuresMetric()) s.setup.Data().Metric = *metric ? 1 : 0;
  // the file dialogs open where the user's labels are kept, not in the program's folder
  setupdefaults::FillDefaultLabelFolder(s.setup);
  s.settingsRead = true;
  s.dsBridgePath = s.setup.Data().DsBridgePath;
  return true;
}

bool LoadSqlite(DesignerStartup& s) {
  const std::u16string library =
      CSql3Engine::LibraryPathFromRootFile(plat::WideFromPath(s.programFolder / "OvnRoot.ini"));
  return s.workspace.SqlEngine().SQL3_OpenDatabaseEngine(library.c_str(), 0) != 0;
}
void UnloadSqlite(DesignerStartup& s) { s.workspace.SqlEngine().SQL3_CloseDatabaseEngine(); }

bool MakeStoreObjects(DesignerStartup& s) {
  s.configFolder = s.setup.Data().ConfigFileDirectory;
  if (s.configFolder.empty()) s.configFolder = s.setupFolder;
  MakeStores(s.workspace, s.configFolder);
  return true;
}
void DeleteStores(DesignerStartup& s) {
  s.workspace.SetLabelConfig(nullptr);
  s.workspace.SetStores(nullptr, nullptr);
}

// The file must be there: the store would make a missing one, and a designer started on
// the wrong folder must not go on with new empty databases.
bool TestConfigDatabase(DesignerStartup& s) {
  std::error_code ec;
  if (!fs::is_regular_file(plat::PathFromWide(ovn::CombinePath(u"Ovn.dbc", s.configFolder)), ec)) return false;
  clsPrinters* printers = PrintersOf(s.workspace);
  return printers && printers->ValidateDatabase();
}

bool ReadPasswords(DesignerStartup& s) { return ReadStorePasswords(s.workspace, s.configFolder) != 0; }

bool ReadPrinters(DesignerStartup& s) {
  clsPrinters* printers = PrintersOf(s.workspace);
  return printers && printers->LoadPrinters();
}

// The printer model catalogue must open; it is opened again when it is needed.
bool TestCatalogue(DesignerStartup& s) {
  CWorkspace& ws = s.workspace;
  const std::u16string catalogue = ovn::CombinePath(u"OvnPrinters.dta", s.setupFolder);
  std::error_code ec;
  if (!fs::is_regular_file(plat::PathFromWide(catalogue), ec)) return false;
  const int opened = ws.PrinterCatalog().SQL3_OpenDatabase(&ws.SqlEngine(), catalogue.c_str(), 1, 0, u"", 0);
  if (opened) ws.PrinterCatalog().SQL3_CloseDatabase();
  ws.SetPrinterDbOpen(0);
  return opened != 0;
}

bool LoadLanguage(DesignerStartup& s) {
  if (s.language->LoadLanguageFile()) return true;
  return s.language->SelectLanguage(s.chooseLanguage, true);
}
void UnloadLanguage(DesignerStartup& s) { s.workspace.Language().UnloadLanguage(); }

bool WriteProductName(DesignerStartup& s) {
  s.programTitle = BuildProgramTitle();
  if (!plat::ini::SetW(s.settingsFile, u"ProductInfo", u"Name", s.programTitle))
    plat::Trace("OVN", "[ProductInfo] Name could not be written");
  return true;
}

// No splash for a remote start; a printer-configuration-only start shows none either, but
// the start-up still waits for its close as for any other.
bool StartSplash(DesignerStartup& s) {
  if (s.switches.remoteStart) return true;
  s.splashStarted = true;
  s.splashRunning = true;
  s.splashCloseRequested = false;
  if (!s.switches.printerConfigOnly && s.splash.show) s.splash.show(s.programTitle, s.language->Text(text::IDS_LOADING));
  return true;
}

bool EndSplash(DesignerStartup& s) {
  CloseSplash(s);
  return true;
}

// Only texts the language file has replace a menu's own words.
void AddMenuText(std::vector<MenuText>& list, int id, std::u16string text) {
  if (!text.empty()) list.push_back({id, std::move(text)});
}

struct CommandText {
  int command;
  int text;
};
constexpr CommandText kNewFieldCommands[] = {
    {160, text::IDSR_TEXT}, {165, text::IDSR_MULTITEXT}, {161, text::IDSR_BARCODE}, {162, text::IDSR_GRAPHIC}};
// the field pop-up's alignment sub-menus, known by their texts' numbers
constexpr int kFieldPopupItems[] = {text::IDS_ALIGN, text::IDSR_ALIGN_TOLABEL};
constexpr CommandText kFieldPopupCommands[] = {{124, text::IDSR_COPY}, {125, text::IDSR_PASTE}, {123, text::IDSR_CUT}};

bool PrepareMenus(DesignerStartup& s) {
  StartupMenus& m = s.menus;
  m.newFieldTitle = s.language->Text(text::IDS_NEW);
  for (const CommandText& c : kNewFieldCommands) AddMenuText(m.newFieldCommands, c.command, s.language->MenuText(c.text));
  for (int t : kFieldPopupItems) AddMenuText(m.fieldPopupItems, t, s.language->Text(t));
  for (const CommandText& c : kFieldPopupCommands)
    AddMenuText(m.fieldPopupCommands, c.command, s.language->MenuText(c.text));
  return true;
}
void ForgetMenus(DesignerStartup& s) { s.menus = StartupMenus(); }

bool PrepareLookMenu(DesignerStartup& s) {
  s.menus.looks = {{215, u"Blue Style"}, {216, u"Black Style"}, {217, u"Silver Style"}, {218, u"Aqua Style"}};
  return true;
}
void ForgetLookMenu(DesignerStartup& s) { s.menus.looks.clear(); }

bool OpenFonts(DesignerStartup& s) {
  s.workspace.Fonts().OpenFonts();
  return true;
}

bool InitFormula(DesignerStartup& s) {
  CFormula::InitWorkspaceFormula(s.workspace);
  return true;
}
void EndFormula(DesignerStartup& s) { s.workspace.SetFormula(nullptr); }

bool RegisterFields(DesignerStartup&) {
  guiless::RegisterFieldTypes();
  return true;
}

// Each module is taken only with all its entry points; a missing one is silent.
bool BindModules(DesignerStartup& s) {
  symbols::BindEncoderModules(s.programFolder);
  s.workspace.SetDriverRequestHandler(&symbols::QrSegmentsRequest);
  s.workspace.Jpg().jpgInit(s.programFolder / plat::ModuleFileName("JpegIO.dll"), &s.workspace.Language());
  return true;
}
void UnbindModules(DesignerStartup& s) {
  s.workspace.SetDriverRequestHandler(nullptr);
  symbols::UnbindEncoderModules();
  s.workspace.Jpg().jpgExit();
}

// Silent when missing: tag data is then edited as plain hex.
bool BindTagEncoder(DesignerStartup& s) {
  s.tagEncoder.Bind(s.programFolder, s.language.get());
  return true;
}
void UnbindTagEncoder(DesignerStartup& s) { s.tagEncoder.Unbind(); }

bool InitDates(DesignerStartup& s) {
  InitWorkspaceDates(s.workspace);
  return true;
}
void EndDates(DesignerStartup& s) { s.workspace.SetDates(nullptr); }

bool LoadPictures(DesignerStartup& s) {
  guiless::LoadSharedPictures(s.workspace);
  return true;
}
void DeletePictures(DesignerStartup& s) { guiless::DeleteSharedPictures(s.workspace); }

bool MakeControlFont(DesignerStartup& s) {
  guiless::CreateDefaultFixedFont(s.workspace);
  return true;
}
void DeleteControlFont(DesignerStartup& s) { s.workspace.SetDefaultFixedFont(nullptr); }

// Held open, not owned: a second designer with the same prefix starts as well. The two
// hand-over locks are taken by this (the main) thread and kept.
bool OpenInstanceLock(DesignerStartup& s) {
  s.instanceLock = std::make_unique<plat::NamedLock>(plat::Utf16ToUtf8(s.switches.instancePrefix) + "Orvane_Mutex");
  if (!s.instanceLock->KeepOpen()) plat::Trace("OVN", "the instance lock could not be made");
  s.handOver = std::make_unique<HandOver>();
  s.handOver->document.lock();
  s.handOver->dataRequest.lock();
  return true;
}
void CloseInstanceLock(DesignerStartup& s) {
  if (s.handOver) {
    s.handOver->dataRequest.unlock();
    s.handOver->document.unlock();
    s.handOver.reset();
  }
  s.instanceLock.reset();
}

bool MakeHandOverEvent(DesignerStartup& s) {
  if (s.handOver) s.handOver->event = std::make_unique<plat::Event>(false, false);
  return true;
}
void CloseHandOverEvent(DesignerStartup& s) {
  if (s.handOver) s.handOver->event.reset();
}

bool TakeProgramTitle(DesignerStartup& s) {
  s.programTitle = BuildProgramTitle();
  return true;
}

bool TakeRemoteFlag(DesignerStartup& s) {
  if (!s.switches.remoteStart) s.switches.remoteStart = s.switches.w64;
  return true;
}

bool LoadShiftCodes(DesignerStartup& s) {
  LoadWorkspaceShiftCodes(s.workspace);
  return true;
}

bool LogStart(DesignerStartup& s) {
  s.workspace.Log().LogStartOrStop(1);
  return true;
}
void LogStop(DesignerStartup& s) { s.workspace.Log().LogStartOrStop(0); }

bool ConvertOldConnections(DesignerStartup& s) {
  if (!plat::ini::GetInt(plat::Utf16ToUtf8(s.settingsFile), "Options", "NewDbIf", 0)) return true;
  // a host without a converter is told that nothing was converted
  std::unique_ptr<IDsBridgeConverter> converter = s.makeConverter ? s.makeConverter() : nullptr;
  s.conversion = ConvertDsBridgeSettings(s.dsBridgePath, converter.get(), s.message,
                                         [&s](int number) { return s.language->Text(number); });
  return true;
}

constexpr StartupStep kSteps[] = {
    {StepId::Heap, "private heap", MakeHeap, DestroyHeap},
    {StepId::CommandLine, "command line", ParseLine, nullptr},
    {StepId::SetupFolder, "setup folder", FindSetupFolder, nullptr},
    {StepId::SettingsFile, "settings file", NameSettingsFile, nullptr},
    {StepId::Host, "host", PublishHost, nullptr},
    {StepId::Settings, "settings", ReadSettings, nullptr},
    // before the first message that carries language texts
    {StepId::Language, "language", LoadLanguage, UnloadLanguage},
    {StepId::Sqlite, "SQLite", LoadSqlite, UnloadSqlite},
    {StepId::Stores, "stores", MakeStoreObjects, DeleteStores},
    {StepId::ConfigDatabase, "configuration database", TestConfigDatabase, nullptr},
    {StepId::Passwords, "passwords", ReadPasswords, nullptr},
    {StepId::Printers, "printers", ReadPrinters, nullptr},
    {StepId::Catalogue, "printer catalogue", TestCatalogue, nullptr},
    {StepId::ProductName, "product name", WriteProductName, nullptr},
    {StepId::Splash, "splash", StartSplash, nullptr},
    {StepId::Menus, "menus", PrepareMenus, ForgetMenus},
    {StepId::Fonts, "fonts", OpenFonts, nullptr},
    {StepId::Formula, "formula constants", InitFormula, EndFormula},
    {StepId::FieldTypes, "field types", RegisterFields, nullptr},
    {StepId::Modules, "modules", BindModules, UnbindModules},
    {StepId::TagEncoder, "tag encoder", BindTagEncoder, UnbindTagEncoder},
    {StepId::Dates, "dates", InitDates, EndDates},
    {StepId::Pictures, "pictures", LoadPictures, DeletePictures},
    {StepId::ControlFont, "control font", MakeControlFont, DeleteControlFont},
    {StepId::InstanceLock, "instance lock", OpenInstanceLock, CloseInstanceLock},
    {StepId::CloseSplash, "splash closed", EndSplash, nullptr},
    {StepId::RemoteFlag, "remote flag", TakeRemoteFlag, nullptr},
    {StepId::ProgramTitle, "program title", TakeProgramTitle, nullptr},
    {StepId::ShiftCodes, "shift codes", LoadShiftCodes, nullptr},
    {StepId::LookMenu, "application-look menu", PrepareLookMenu, ForgetLookMenu},
    {StepId::PrintLog, "print log", LogStart, LogStop},
    {StepId::HandOverEvent, "hand-over event", MakeHandOverEvent, CloseHandOverEvent},
    {StepId::Conversion, "connection conversion", ConvertOldConnections, nullptr},
};

bool OpenCommandPipeStep(DesignerStartup& s) {
  s.commandPipe = std::make_unique<CExternProg>();
  s.commandPipe->SetAppIf(s.app.get());
  s.commandPipe->OpenNamedPipe();
  // Another designer with the same instance prefix serves that name: this one is told.
  if (!s.commandPipe->IsPipeServing() && s.message) {
    TaskMessage m;
    m.caption = s.programTitle;
    m.text = FillIn(s.language ? s.language->Text(text::IDS_STARTUP_PIPEINUSE) : std::u16string(), {s.programTitle});
    m.icon = kIconInformation;
    s.shown.push_back(m);
    s.message(m);
  }
  return true;
}
// Its clients are let go and their threads joined before the stores and SQLite close.
void CloseCommandPipe(DesignerStartup& s) {
  s.commandPipe->CloseNamedPipe();
  s.commandPipe->SetAppIf(nullptr);
  s.commandPipe.reset();
}

constexpr StartupStep kPipeStep = {StepId::CommandPipe, "command pipe", OpenCommandPipeStep, CloseCommandPipe};

}  // namespace

std::span<const StartupStep> DesignerStartupSteps() { return kSteps; }

std::u16string BuildProgramTitle() { return kProgramTitle; }

void OpenCommandPipe(DesignerStartup& state) {
  if (!state.startupDone || state.commandPipe) return;
  kPipeStep.run(state);
  state.undoList.push_back(&kPipeStep);
}

}  // namespace designer

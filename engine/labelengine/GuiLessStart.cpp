#include "engine/labelengine/GuiLessStart.h"

#include "engine/label/barcode/SymbolModules.h"
#include "engine/core/setup/DefaultLabelFolder.h"
#include "engine/core/setup/SetupData.h"
#include "engine/core/util/OvnUtil.h"
#include "engine/core/workspace/Workspace.h"
#include "engine/label/content/Formula.h"
#include "engine/label/content/WorkspaceDates.h"
#include "engine/labelengine/EngineResources.h"
#include "engine/printing/stores/PrinterConfig.h"
#include "engine/printing/stores/Printers.h"
#include "engine/printing/stores/WorkspaceStores.h"
#include "platform/file/FileIO.h"
#include "platform/ini/Profile.h"
#include "platform/runtime/NamedLock.h"
#include "platform/runtime/RuntimeDir.h"
#include "platform/text/Codepage.h"
#include "platform/trace/Trace.h"

namespace guiless {
namespace {

// Closes the catalogue when this workspace holds it open; 1 when a handle was closed.
int ClosePrinterCatalog(CWorkspace& ws) {
  int closed = 0;
  if (ws.IsPrinterDbOpen() && ws.PrinterCatalog().IsOpen()) closed = ws.PrinterCatalog().SQL3_CloseDatabase();
  ws.SetPrinterDbOpen(0);
  return closed ? 1 : 0;
}

// Until a client or the settings configure printer slot 0, it is the ZPL driver printing
// into a file of the user's data folder, so that a new installation prints at once.
void DefaultSlotZero(CWorkspace& ws, const std::filesystem::path& dataFolder) {
  clsPrinters* printers = PrintersOf(ws);
  if (!printers) return;
  const clsPrinterConfig* zero = printers->GetPrinterByIndex(0);
  if (zero && zero->IsValid()) return;
  std::filesystem::path folder = dataFolder;
  if (folder.empty()) {
    const std::optional<std::filesystem::path> data = plat::DataDir();
    if (!data) return;
    folder = *data;
  }
  clsPrinterConfig* slot = printers->GetPrinterByIndex(0, 1);
  if (!slot) return;
  slot->SetIndex(0);
  slot->SetDriverName(kDefaultDriver);
  // the model word gives the driver the printer's resolution; without it the driver would take
  // its first model row's
  slot->SetModelAndParams(kDefaultModel, u"");
  slot->SetPort(plat::WideFromPath(folder / kDefaultPrintFile));
  // kept in the store, so that a client that reads the configuration again still finds it
  if (!printers->SavePrinters()) plat::Trace("LabelEngine", "the default printer slot 0 could not be saved");
}

}  // namespace

RootSettings ReadRootFile(const std::filesystem::path& programFolder) {
  const std::string root = (programFolder / "OvnRoot.ini").string();
  RootSettings s;
  s.setupFolder = plat::Utf8ToUtf16(plat::ini::Get(root, "Orvane", "SetupFiles", "")).substr(0, 260);
  s.moduleFolder = plat::Utf8ToUtf16(plat::ini::Get(root, "Orvane", "DllPath", "")).substr(0, 260);
  if (s.moduleFolder.empty()) s.moduleFolder = plat::WideFromPath(programFolder);
  const std::string address = plat::ini::Get(root, "Orvane", "IpServerAddress", "");
  if (!address.empty()) s.address = address;
  const int port = plat::ini::GetInt(root, "Orvane", "IpServerPort", COVNipServer::kEnginePort);
  if (port > 0 && port <= 65535) s.port = port;
  const int clients = plat::ini::GetInt(root, "Orvane", "IpServerMaxClients", ipnet::kDefaultMaxClients);
  if (clients > 0) s.maxClients = clients;
  return s;
}

bool Start(tagOVPROGRAM_FEATURES& state, const RootSettings& root, const std::filesystem::path& rootFile,
           IpStartCallback callback, std::intptr_t user, std::string& error) {
  CWorkspace& ws = *state.workspace;
  CSetupData& setup = *state.setup;
  const std::u16string setupFolder = root.setupFolder;
  std::u16string configFolder = setup.Data().ConfigFileDirectory;
  if (configFolder.empty()) configFolder = setupFolder;
  const std::filesystem::path dataFolder = setupdefaults::FillDefaultLabelFolder(setup);

  if (!ws.SqlEngine().SQL3_OpenDatabaseEngine(
          CSql3Engine::LibraryPathFromRootFile(plat::WideFromPath(rootFile)).c_str(), 0)) {
    error = kNoSqlite;
    return false;
  }
  state.sqliteLoaded = true;

  // The printer and password stores; the printer store is read whole (all 100 slots).
  state.storesMade = true;
  if (!OpenStores(ws, configFolder)) {
    clsPrinters* printers = PrintersOf(ws);
    error = printers && printers->ValidateDatabase() ? kNoConfiguration : kNoPrinterDb;
    return false;
  }
  DefaultSlotZero(ws, dataFolder);
  // what saves killed in an earlier run left beside the label files
  const std::u16string labelFolder = setup.Data().LabelDirectory;
  if (!labelFolder.empty()) plat::RemoveStaleTemporariesIn(plat::PathFromWide(labelFolder));

  // The printer model catalogue must open; it is opened again by whoever needs it.
  if (ws.IsPrinterDbOpen()) {
    error = kNoCatalogue;
    return false;
  }
  const std::u16string catalogue = ovn::CombinePath(u"OvnPrinters.dta", setupFolder);
  const int opened = ws.PrinterCatalog().SQL3_OpenDatabase(&ws.SqlEngine(), catalogue.c_str(), 1, 0, u"", 0);
  ws.SetPrinterDbOpen(opened);
  if (!opened) {
    error = kNoCatalogue;
    return false;
  }
  ClosePrinterCatalog(ws);

  if (!ws.LabelTools().InitLanguage()) {
    error = kNoLanguage;
    return false;
  }
  // the date settings, day names and shift codes of the settings file
  InitWorkspaceDates(ws);
  // the formula constants of "constant.ini" in the formula folder
  CFormula::InitWorkspaceFormula(ws);
  // The workspace's font list is left closed: nothing the server runs reads it (text fields
  // list the faces themselves when a label file needs them) and its readers open it when
  // they find it empty, so a start does not spend its time listing every installed face.
  // the field types label files may hold, and the symbol modules of the module folder
  RegisterFieldTypes();
  symbols::BindEncoderModules(plat::PathFromWide(root.moduleFolder));
  ws.SetDriverRequestHandler(&symbols::QrSegmentsRequest);
  ws.Jpg().jpgInit(plat::PathFromWide(root.moduleFolder) / plat::ModuleFileName("JpegIO.dll"), &ws.Language());
  state.modulesBound = true;
  // The merge module is loaded by its full path: the process's current folder is shared by
  // the client threads and stays as it is.
  state.tagMerge = BindTagMerge(ws, plat::PathFromWide(root.moduleFolder));
  state.resourcesMade = true;
  LoadSharedPictures(ws);
  CreateDefaultFixedFont(ws);

  // The instance object: held open (not owned) while the server runs, so that other
  // programs can tell that an instance exists.
  std::string lockName = plat::Utf16ToUtf8(ws.instancePrefix) + "Orvane_Mutex";
  state.instanceLock = std::make_unique<plat::NamedLock>(lockName);
  if (!state.instanceLock->KeepOpen()) plat::Trace("LabelEngine", "the instance object could not be made");
  LoadWorkspaceShiftCodes(ws);

  ws.Log().LogStartOrStop(1);
  state.startLogged = true;

  // The simulated external-program fields, read before the first client can ask for them.
  state.simulatedFields.ReadExtProgSimulateFields(ws, setup.Data(), plat::PathFromWide(setupFolder));

  auto server = std::make_unique<COVNipServer>(&ws);
  server->SetSetupData(&setup);
  server->SetSimulatedFields(&state.simulatedFields);
  server->SetStartCallback(callback, user);
  IpServerSettings settings;
  settings.address = root.address;
  settings.maxClients = root.maxClients;
  server->SetSettings(settings);
  if (!server->StartServer(root.port, 1, reinterpret_cast<HostWord>(&state))) {
    error = "Cannot start the TCP server on " + root.address + ":" + std::to_string(root.port);
    return false;
  }
  state.server = std::move(server);
  return true;
}

void Stop(tagOVPROGRAM_FEATURES& state) {
  CWorkspace& ws = *state.workspace;
  if (state.server) {
    state.server->StopServer();
    state.server.reset();
  }
  if (state.startLogged) ws.Log().LogStartOrStop(0);
  state.startLogged = false;
  ClosePrinterCatalog(ws);
  ws.SetFormula(nullptr);
  ws.SetDates(nullptr);
  if (state.storesMade) ws.SetStores(nullptr, nullptr);
  state.storesMade = false;
  if (state.sqliteLoaded) ws.SqlEngine().SQL3_CloseDatabaseEngine();
  state.sqliteLoaded = false;
  state.instanceLock.reset();
  if (state.resourcesMade) DeleteSharedPictures(ws);
  if (state.modulesBound) {
    ws.SetDriverRequestHandler(nullptr);
    symbols::UnbindEncoderModules();
    ws.Jpg().jpgExit();
  }
  state.modulesBound = false;
  UnbindTagMerge(ws, state.tagMerge);
  if (state.resourcesMade) ws.SetDefaultFixedFont(nullptr);
  state.resourcesMade = false;
}

}  // namespace guiless

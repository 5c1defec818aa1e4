// The start-up and shut-down of the engine as a print server without a user interface:
// root and settings files, SQLite, the stores, the printer model catalogue, the language,
// fonts, the instance lock, the print log and the TCP server, undone in reverse order.
#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/remote/ExtProgSimulateData.h"
#include "engine/remote/IpServer.h"
#include "platform/module/Module.h"
#include "platform/runtime/NamedLock.h"

class CSetupData;
class CWorkspace;

// What a running server holds; made by the start, freed by the stop.
struct tagOVPROGRAM_FEATURES {
  std::unique_ptr<COVNipServer> server;
  CWorkspace* workspace = nullptr;
  CSetupData* setup = nullptr;
  std::unique_ptr<plat::NamedLock> instanceLock;
  std::unique_ptr<plat::Module> tagMerge;  // the tag-data merge module, null when absent
  CExtProgSimulateData simulatedFields;
  bool sqliteLoaded = false;
  bool storesMade = false;
  bool startLogged = false;
  bool modulesBound = false;
  bool resourcesMade = false;
};

namespace guiless {

// The texts of failed steps, as the host receives them.
inline constexpr char kMissingWorkSpace[] = "Corrupt installation. Missing WorkSpace";
inline constexpr char kNoSqlite[] = "Cannot Open SQLite Database Engine";
inline constexpr char kNoPrinterDb[] = "Cannot Open SQLite Printer Database. Program will terminate";
inline constexpr char kNoConfiguration[] = "Cannot read Orvane Configuration file. Program will terminate";
inline constexpr char kNoCatalogue[] = "Could not open Printer Database. Program will terminate";
inline constexpr char kNoLanguage[] = "Cannot load language. Server will terminate";
inline constexpr char kNotStarted[] = " - Server could not start";

// Printer slot 0 until one is configured: this driver with the model word of the
// catalogue's "ZPL printer 203 dpi" (a 203 dpi thermal printer), printing into this file of
// the user's data folder.
inline constexpr char16_t kDefaultDriver[] = u"DrvZpl";
inline constexpr char16_t kDefaultModel[] = u"ZT410_8";
inline constexpr char kDefaultPrintFile[] = "printer0.zpl";

struct RootSettings {
  std::u16string setupFolder;
  std::u16string moduleFolder;
  std::string address = "127.0.0.1";  // `IpServerAddress`
  int port = COVNipServer::kEnginePort;  // `IpServerPort`
  int maxClients = ipnet::kDefaultMaxClients;  // `IpServerMaxClients`: connections served at once
};

// Section `Orvane` of "OvnRoot.ini" in the program folder.
RootSettings ReadRootFile(const std::filesystem::path& programFolder);

// The steps after the settings are read; false with the failed step's text.
bool Start(tagOVPROGRAM_FEATURES& state, const RootSettings& root, const std::filesystem::path& rootFile,
           IpStartCallback callback, std::intptr_t user, std::string& error);
// Undoes what exists, in reverse order.
void Stop(tagOVPROGRAM_FEATURES& state);

}  // namespace guiless

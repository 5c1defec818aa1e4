// The session of one TCP client while the engine runs without a host: its own command
// interpreter, set-up data copy, application interface and action log session, and the
// label it works on. The application interface's host function serves the engine objects'
// questions for that client.
#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/hostif/HostBlock.h"
#include "engine/remote/IpSessionLabels.h"
#include "platform/runtime/ThreadStop.h"

class CAppIf;
class CExternProg;
class CLabel;
class COVNipServer;
class CSetupData;
class CWorkspace;

// The print job of a session as far as the server's stop reaches it: once the server stops
// no job starts, and whatever the session's thread waits on while it handles a message (a
// job's port and passes, a port kept open and its close) sees the stop on that thread; the
// stopping thread only raises it, and it is never lowered.
struct IpSessionJob {
  plat::StopSignal stop;
};

struct IpClientSession {
  CExternProg* interpreter = nullptr;  // also its labels' link to the driving program
  CLabel* currentLabel = nullptr;  // owned by the session
  CSetupData* setup = nullptr;
  CWorkspace* workspace = nullptr;
  CAppIf* app = nullptr;
  COVNipServer* server = nullptr;
  HostWord serverState = 0;
  std::u16string clientName;  // at most 300 characters
  // The current label's driver host, and those of labels that went away on their own.
  IpSessionPrinterPtr printer;
  std::vector<IpSessionPrinterPtr> retired;
  IpSessionJob job;
};

HostWord IpClientAppCallback(int code, tagHOSTBLOCK* block, HostWord session);

// What a connection owns for its session; destroyed in the order that keeps every
// pointer valid while it is used (label, interpreter, interface, set-up copy).
class IpSessionObjects {
 public:
  static constexpr std::size_t kClientNameChars = 300;

  IpSessionObjects(CWorkspace* workspace, const CSetupData* global, COVNipServer* server, HostWord serverState,
                   std::uint32_t logId);
  ~IpSessionObjects();
  IpSessionObjects(const IpSessionObjects&) = delete;
  IpSessionObjects& operator=(const IpSessionObjects&) = delete;

  IpClientSession& Session() { return session_; }
  CExternProg& Interpreter() { return *interpreter_; }
  CAppIf& App() { return *app_; }

 private:
  std::unique_ptr<CSetupData> setup_;
  std::unique_ptr<CAppIf> app_;
  std::unique_ptr<CExternProg> interpreter_;
  std::unique_ptr<IpSessionLabelServices> services_;
  IpClientSession session_;
};

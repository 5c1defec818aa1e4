#include "engine/labelengine/LabelEngine.h"

#include <mutex>

#include "engine/core/setup/SetupData.h"
#include "engine/core/workspace/Workspace.h"
#include "engine/labelengine/GuiLessStart.h"
#include "engine/remote/IpTrace.h"
#include "platform/file/FileIO.h"
#include "platform/module/EntryGuard.h"
#include "platform/module/Module.h"
#include "platform/text/Codepage.h"

namespace {

constexpr char kModule[] = "LabelEngine";

// The process's workspace and set-up data, made at the first call of an entry point (the
// library does nothing while it is only loaded).
struct Engine {
  Engine() {
    setup.MakeNewDynamicIniFileTable();
  }
  CSetupData setup;
  CWorkspace workspace;
  std::mutex startStop;  // start and stop never overlap
  std::unique_ptr<tagOVPROGRAM_FEATURES> state;
};

Engine& TheEngine() {
  static Engine engine;
  return engine;
}

void Report(OvnStartCallback callback, std::intptr_t user, const std::string& text) {
  if (callback) callback(1, reinterpret_cast<std::intptr_t>(text.c_str()), user);
}

int Start(OvnStartCallback callback, std::intptr_t user) {
  Engine& e = TheEngine();
  std::lock_guard lock(e.startStop);
  if (e.state) return 0;
  const std::filesystem::path library = plat::ModuleFileContaining(reinterpret_cast<const void*>(&OVNDLL_StartIpListener));
  const std::filesystem::path programFolder = library.parent_path();
  const guiless::RootSettings root = guiless::ReadRootFile(programFolder);
  if (root.setupFolder.empty()) {
    Report(callback, user, guiless::kMissingWorkSpace);
    return 0;
  }
  CWorkspace& ws = e.workspace;
  const std::u16string settingsFile = plat::WideFromPath(plat::PathFromWide(root.setupFolder) / "Ovn.ini");
  ws.WS_Init(nullptr, &e.setup.Data(), nullptr);
  ws.WS_SetProgramLoadPath(plat::WideFromPath(programFolder).c_str());
  ws.WS_SetDllPath(root.moduleFolder.c_str());
  ws.WS_SetIniFilePath(settingsFile.c_str());
  ws.SetMainDataDir(root.setupFolder.c_str());
  ws.ApplyRootSettings(plat::WideFromPath(programFolder / "OvnRoot.ini"));
  e.setup.ReadSetupFromFile(settingsFile.c_str(), root.setupFolder.c_str(), 0);

  auto state = std::make_unique<tagOVPROGRAM_FEATURES>();
  state->workspace = &ws;
  state->setup = &e.setup;
  // the trace lines meant for the host go to its callback as code 1
  iptrace::SetNotify([callback, user](std::string_view text) { Report(callback, user, std::string(text)); });
  std::string error;
  if (!guiless::Start(*state, root, programFolder / "OvnRoot.ini", callback, user, error)) {
    iptrace::SetNotify({});
    guiless::Stop(*state);
    Report(callback, user, error + guiless::kNotStarted);
    return 0;
  }
  e.state = std::move(state);
  return 1;
}

int Stop() {
  Engine& e = TheEngine();
  std::lock_guard lock(e.startStop);
  if (!e.state) return 0;
  guiless::Stop(*e.state);
  e.state.reset();
  iptrace::SetNotify({});
  return 1;
}

}  // namespace

OVN_EXPORT int OVNDLL_StartIpListener(OvnStartCallback callback, std::intptr_t user) {
  return plat::GuardEntry(kModule, "OVNDLL_StartIpListener", 0, [&] { return Start(callback, user); });
}

OVN_EXPORT int OVNDLL_StopIpListener() {
  return plat::GuardEntry(kModule, "OVNDLL_StopIpListener", 0, [] { return Stop(); });
}

OVN_EXPORT CSetupData* OVNDLL_GetSetupDataClass() {
  return plat::GuardEntry(kModule, "OVNDLL_GetSetupDataClass", static_cast<CSetupData*>(nullptr),
                          [] { return &TheEngine().setup; });
}

OVN_EXPORT CWorkspace* OVNDLL_GetWorkspaceClass() {
  return plat::GuardEntry(kModule, "OVNDLL_GetWorkspaceClass", static_cast<CWorkspace*>(nullptr),
                          [] { return &TheEngine().workspace; });
}

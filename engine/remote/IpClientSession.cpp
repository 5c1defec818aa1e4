#include "engine/remote/IpClientSession.h"

#include <cstring>

#include "engine/core/hostif/AppIf.h"
#include "engine/core/hostif/HostCodes.h"
#include "engine/core/setup/SetupData.h"
#include "engine/core/workspace/Workspace.h"
#include "engine/label/model/Label.h"
#include "engine/printing/stores/WorkspaceStores.h"
#include "engine/remote/DbConversations.h"
#include "engine/remote/ExternProg.h"
#include "engine/remote/IpServer.h"
#include "platform/memory/GlobalMem.h"
#include "platform/text/Codepage.h"

namespace {

constexpr int kClientRequestLimit = 0x1000000;
constexpr int kOpenLabelFile = 34;  // the session's own code: word 0 names the file (UTF-16)

// The interface's own behaviour without a host, for the codes the session answers that way.
CAppIf PlainInterface(const IpClientSession& s) { return CAppIf(s.workspace, s.setup); }

}  // namespace

HostWord IpClientAppCallback(int code, tagHOSTBLOCK* block, HostWord sessionWord) {
  auto* s = FromWord<IpClientSession>(sessionWord);
  if (!s) return 0;
  const HostWord* w = block ? block->w : nullptr;
  switch (code) {
    case appif::kGetActiveLabel:
    case appif::kCommandLabel:
      return ToWord(static_cast<ILabel*>(s->currentLabel));
    case appif::kLabelDeleted:
      // the current label tells that it is going away (the word is 0 or the label): the
      // session no longer owns it and will not delete it again
      if (s->currentLabel && (!w || !w[0] || FromWord<ILabel>(w[0]) == static_cast<ILabel*>(s->currentLabel)))
        ipsession::ForgetLabel(*s, s->currentLabel);
      return 0;
    case appif::kMayOpenDatabaseConnection:
    case appif::kAskBeforeRedraw:
    case appif::kConfirmOpenLabel:
      return 1;
    case appif::kPrint:
      return ipsession::PrintCurrent(*s);
    case appif::kRefreshLabelView:
      if (s->currentLabel) PlainInterface(*s).RefreshLabelView(s->currentLabel);
      return 0;
    case appif::kFlipLabel:
      if (s->currentLabel) PlainInterface(*s).FlipLabel(s->currentLabel);
      return 0;
    case appif::kCreateNewLabel:
      return ToWord(static_cast<ILabel*>(
          ipsession::CreateLabel(*s, w ? FromWord<const tagBASIC_LABEL_DATA>(w[0]) : nullptr)));
    case kOpenLabelFile: {
      const char16_t* file = w ? FromWord<const char16_t>(w[0]) : nullptr;
      if (!file) return 0;
      return ToWord(static_cast<ILabel*>(ipsession::OpenLabelFile(*s, file)));
    }
    case appif::kSetClientName: {
      const char* text = w ? FromWord<const char>(w[0]) : nullptr;
      s->clientName = text ? plat::Utf8ToUtf16(text) : std::u16string();
      if (s->clientName.size() > IpSessionObjects::kClientNameChars)
        s->clientName.resize(IpSessionObjects::kClientNameChars);
      return 0;
    }
    case appif::kExecuteCommand:
      return w && s->interpreter ? s->interpreter->ServerExecute(FromWord<const char>(w[0])) : 0;
    case appif::kRequestData: {
      if (!w || !s->interpreter) return 0;
      auto* reply = FromWord<char>(w[1]);
      auto* memory = FromWord<plat::HGLOBAL>(w[3]);
      // the buffer's own size when the caller gives it, never more than the request limit
      const int limit = w[7] > 0 && w[7] < kClientRequestLimit ? int(w[7]) : kClientRequestLimit;
      const int result =
          s->interpreter->ServerRequest(FromWord<const char>(w[0]), reply, limit, memory, FromWord<int>(w[4]), 0);
      if ((!memory || !*memory) && reply && w[2]) *FromWord<int>(w[2]) = int(std::strlen(reply)) + 1;
      return result;
    }
    case appif::kIpClientData:
      if (w && s->interpreter) s->interpreter->PassOtherIpChannelToMainChannel(w[0]);
      return 1;
    case appif::kIpSendCommand:
      return w && s->server ? s->server->IP_SendCommandToServer(w[0], FromWord<const char>(w[1])) : 0;
    case appif::kIpRequestData:
      return w && s->server ? s->server->IP_RequestDataFromServer(w[0], FromWord<const char>(w[1]),
                                                                   FromWord<char>(w[2]), int(w[3]))
                            : 0;
    default:
      return 0;
  }
}

IpSessionObjects::IpSessionObjects(CWorkspace* workspace, const CSetupData* global, COVNipServer* server,
                                   HostWord serverState, std::uint32_t logId)
    : setup_(std::make_unique<CSetupData>()) {
  if (global) {
    setup_->Data() = global->Data();
    setup_->GetRuleVector() = const_cast<CSetupData*>(global)->GetRuleVector();
  }
  setup_->MakeNewDynamicIniFileTable();
  session_.setup = setup_.get();
  session_.workspace = workspace;
  session_.server = server;
  session_.serverState = serverState;
  app_ = std::make_unique<CAppIf>(workspace, setup_.get(), &IpClientAppCallback, ToWord(&session_));
  session_.app = app_.get();
  interpreter_ = std::make_unique<CExternProg>();
  interpreter_->SetAppIf(app_.get());
  session_.interpreter = interpreter_.get();
  interpreter_->SetLabelsOwnedAlone(true);
  services_ = std::make_unique<IpSessionLabelServices>(session_);
  interpreter_->SetLabelServices(services_.get());
  if (workspace && workspace->SqlEngine().IsBound()) app_->SetActionLog(MakeActionLog(*workspace, logId));
}

IpSessionObjects::~IpSessionObjects() {
  ipsession::Release(session_);
  // the conversations this session opened end with it
  interpreter_->Conversations().TerminateServerConversations();
  interpreter_->SetLabelServices(nullptr);
  services_.reset();
  interpreter_.reset();
  app_.reset();
  setup_.reset();
}

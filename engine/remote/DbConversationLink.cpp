#include "engine/remote/DbConversationLink.h"

#include "engine/core/hostif/AppIf.h"
#include "engine/remote/DbConversations.h"
#include "engine/remote/ExternProg.h"

namespace {
constexpr int kValueChars = 32766;
}  // namespace

int CDbConversationLink::SendCommandToClient(CLabel&, const std::string& text, const std::u16string&,
                                             const std::u16string&) {
  if (owner_.HasIpChannel()) {
    CAppIf* app = owner_.AppIf();
    return app && app->IpSendCommand(owner_.IpChannel(), text.c_str()) ? 1 : 0;
  }
  CDbConversations& c = owner_.Conversations();
  if (!c.OpenConnectionToNamedPipeServer(1)) return 0;
  return c.SendCommandToDBserver(1, text.c_str()) == 0 ? 1 : 0;
}

int CDbConversationLink::OpenDataBaseServers(CLabel& label) { return owner_.Conversations().OpenDataBaseServers(label); }

int CDbConversationLink::RewindDatabases(CLabel&) { return owner_.Conversations().RewindDatabases(); }

int CDbConversationLink::NextDatabaseRecord(CLabel&) { return owner_.Conversations().NextDatabaseRecord(); }

void CDbConversationLink::CloseDataBaseServers(CLabel&) { owner_.Conversations().CloseDataBaseServers(); }

int CDbConversationLink::IsOpenDBconnection(int conversation) {
  return owner_.Conversations().IsOpenDBconnection(conversation);
}

int CDbConversationLink::RequestData(int conversation, const std::u16string& column, std::u16string& value) {
  return owner_.Conversations().RequestDataFromDBserverEx(conversation, column, value, kValueChars, 1);
}

int CDbConversationLink::RequestDataFromDBserver(CLabel&, int database, const char16_t* column, std::u16string& value) {
  return owner_.Conversations().RequestDataFromDBserverEx(database, column ? column : u"", value, kValueChars, 1);
}

void CDbConversationLink::DisplayDatabaseError(CLabel&, void*, int database, int code, const char16_t* column) {
  owner_.Conversations().DisplayDatabaseError(database, code, column ? column : u"");
}

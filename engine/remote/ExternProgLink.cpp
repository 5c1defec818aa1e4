// The interface as the link of the labels it drives: notices to the driving program, the
// database server conversations the labels' fields need, and their database values.
#include <algorithm>

#include "engine/core/hostif/AppIf.h"
#include "engine/core/util/WideText.h"
#include "engine/label/model/Label.h"
#include "engine/remote/DbConversations.h"
#include "engine/remote/ExternProg.h"

namespace {
// A value of an "@" field, as long as a field's scratch copy takes.
constexpr int kServerValueBytes = 32766;
// A column's value for the label's driver, before the driver's record cuts it.
constexpr int kDriverValueChars = 4000;
// The answer to a notice to a database server, read and dropped.
constexpr int kToldReplyChars = 80;
// Column names a database server lists at the most.
constexpr std::size_t kMostColumnNames = 1000;

// The label's names of its driving program, exchanged for a while with others.
class SwappedServerNames {
 public:
  SwappedServerNames(CLabel& label, const std::u16string& server, const std::u16string& topic) : extra_(label.Extra()) {
    std::copy_n(extra_.dbServer[kLabelServerPair], kServerNameChars, savedServer_);
    std::copy_n(extra_.dbTopic[kLabelServerPair], kServerNameChars, savedTopic_);
    ovn::CopyStringW(extra_.dbServer[kLabelServerPair], server.c_str(), kServerNameChars);
    ovn::CopyStringW(extra_.dbTopic[kLabelServerPair], topic.c_str(), kServerNameChars);
  }
  ~SwappedServerNames() {
    std::copy_n(savedServer_, kServerNameChars, extra_.dbServer[kLabelServerPair]);
    std::copy_n(savedTopic_, kServerNameChars, extra_.dbTopic[kLabelServerPair]);
  }
  SwappedServerNames(const SwappedServerNames&) = delete;
  SwappedServerNames& operator=(const SwappedServerNames&) = delete;

 private:
  tagLABEL_EXTRAINFO& extra_;
  char16_t savedServer_[kServerNameChars] = {};
  char16_t savedTopic_[kServerNameChars] = {};
};
}  // namespace

int CExternProg::SendCommandToClient(CLabel& label, const std::string& text, const std::u16string& server,
                                     const std::u16string& topic) {
  if (HasIpChannel()) return app_ && app_->IpSendCommand(IpChannel(), text.c_str()) ? 1 : 0;
  CDbConversations& db = Conversations();
  if (!db.IsOpenDBconnection(1)) {
    SwappedServerNames names(label, server, topic);
    const bool allowed = !app_ || !app_->HasHost() || app_->MayOpenDatabaseConnection(1);
    if (!allowed || db.localOpenDBconnection(1, &label) != 0) return 0;
  }
  return db.SendCommandToDBserver(1, text.c_str()) == 0 ? 1 : 0;
}

int CExternProg::OpenDataBaseServers(CLabel& label) { return Conversations().OpenDataBaseServers(label); }

int CExternProg::RewindDatabases(CLabel&) { return Conversations().RewindDatabases(); }

int CExternProg::NextDatabaseRecord(CLabel&) { return Conversations().NextDatabaseRecord(); }

void CExternProg::CloseDataBaseServers(CLabel&) { Conversations().CloseDataBaseServers(); }

int CExternProg::CloseNamedPipeConnection(int kind) { return Conversations().CloseNamedPipeConnection(kind); }

int CExternProg::DatabaseColumnForDriver(CLabel&, bool byName, int number, std::u16string& name,
                                         std::u16string& value) {
  value.clear();
  if (!byName) name.clear();
  CDbConversations& db = Conversations();
  // the database server's conversation, else the active label's own records
  int kind = 0;
  for (int k : {1, 2})
    if (OpenDBconnection(k) == 0) {
      kind = k;
      break;
    }
  if (!kind) return 0;
  if (!byName) {
    if (number < 1 || !db.EnumDBfieldNames(1, kind, name)) return 0;
    for (int i = 1; i < number; ++i)
      if (!db.EnumDBfieldNames(0, kind, name)) return 0;
  }
  return db.getDataBaseDataField(kind, name, value, kDriverValueChars);
}

int CExternProg::OpenLabelConnection(CLabel& label) { return Conversations().localOpenDBconnection(2, &label); }

void CExternProg::CloseLabelConnection(CLabel& label) { Conversations().CloseNamedPipeConnection(2, &label); }

int CExternProg::TellDatabaseServer(int conversation, const std::u16string& request) {
  if (conversation != 1 && conversation != 2) return 0;
  CDbConversations& db = Conversations();
  if (!db.IsOpenDBconnection(conversation) && OpenDBconnection(conversation) != 0) return 0;
  std::u16string reply;
  return db.RequestDataFromDBserverEx(conversation, request, reply, kToldReplyChars, 0) == CDbConversations::kFailed ? 0 : 1;
}

std::vector<std::u16string> CExternProg::ColumnNames(int conversation) {
  std::vector<std::u16string> names;
  if (conversation != 1 && conversation != 2) return names;
  CDbConversations& db = Conversations();
  std::u16string name;
  // a server that never ends its list is cut off
  for (int first = 1; names.size() < kMostColumnNames && db.EnumDBfieldNames(first, conversation, name); first = 0)
    names.push_back(name);
  return names;
}

int CExternProg::RequestData(int conversation, const std::u16string& column, std::u16string& value) {
  return Conversations().RequestDataFromDBserverEx(conversation, column, value, kServerValueBytes, 1);
}

int CExternProg::RequestDataFromDBserver(CLabel& label, int database, const char16_t* column, std::u16string& value) {
  value.clear();
  if (!column) return CDbConversations::kFailed;
  CDbConversations& db = Conversations();
  db.lastRequestedField = column;
  // the asking label's own record set, whichever label is active
  if (database == CLabelDbValues::kRecordSet)
    return label.DbValues().RequestFromRecordSet(column, value, kFieldValueBytes, 1);
  int error = 0;
  return db.RequestDataFromDBserver(database, column, value, kFieldValueBytes, &error);
}

void CExternProg::DisplayDatabaseError(CLabel& label, void*, int database, int code, const char16_t* column) {
  Conversations().DisplayDatabaseError(&label, database, code, column ? column : u"");
}

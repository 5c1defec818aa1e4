#include "engine/remote/DbConversations.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>

#include "engine/core/hostif/AppIf.h"
#include "engine/core/hostif/HostCodes.h"
#include "engine/core/setup/SetupBlock.h"
#include "engine/core/workspace/Workspace.h"
#include "engine/label/model/FieldList.h"
#include "engine/label/model/Label.h"
#include "engine/label/content/LabelDbValues.h"
#include "engine/label/content/NewDb.h"
#include "engine/remote/ExtProgSimulateData.h"
#include "engine/remote/ExternProg.h"
#include "platform/pipe/PipeClient.h"
#include "platform/pipe/PipeFrame.h"
#include "platform/text/Codepage.h"
#include "platform/trace/Trace.h"

namespace {

constexpr char kEndOfData[] = "E\bO\bF\b";
// Tells the driver which side the next field is on: 1 for the back of a two-sided label.

int FieldSide(CLabel& label, const CField& field) {
  return (label.Record().flags & kLabelDoubleSided) && field.IsFieldOnBackSide() ? 1 : 0;
}

// Kind 0 is the driving program's conversation, the same as kind 1.
int SharedKind(int kind) { return kind == 0 ? 1 : kind; }

bool AllowedNameChar(char16_t c) {
  return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'_' || c == u'-';
}

std::u16string Limited(const char16_t* text, std::size_t chars) {
  std::u16string s(text, std::find(text, text + chars, u'\0'));
  return s;
}

}  // namespace

CDbConversations& CExternProg::Conversations() {
  if (!conversations_) conversations_ = std::make_shared<CDbConversations>(*this);
  return *conversations_;
}

CDbConversations::~CDbConversations() = default;

std::string CDbConversations::PipeName(const std::u16string& server, const std::u16string& topic) {
  if (server.empty() || topic.empty()) return {};
  for (const std::u16string* part : {&server, &topic})
    for (char16_t c : *part)
      if (!AllowedNameChar(c)) return {};
  return plat::Utf16ToUtf8(server) + "_" + plat::Utf16ToUtf8(topic);
}

void CDbConversations::ServerAndTopic(int kind, std::u16string& server, std::u16string& topic, CLabel* label) {
  server.clear();
  topic.clear();
  CWorkspace* ws = owner_.Workspace();
  if (ws && (ws->remoteStart || !ws->instancePrefix.empty())) {
    server = ws->instancePrefix + u"LabelServer";
    topic = ws->instancePrefix + u"LabelData";
    return;
  }
  if (!label) label = owner_.MyGetCurrentLabelPointer();
  if (label) {
    const int pair = kind >= 3 ? 2 : kLabelServerPair;
    server = Limited(label->Extra().dbServer[pair], kServerNameChars);
    topic = Limited(label->Extra().dbTopic[pair], kServerNameChars);
  }
  if (server.empty()) {
    const tagREMOTE_MARKS& marks = owner_.CurrentData().remote;
    server = Limited(marks.defaultServer, kDefaultServerChars);
    topic = Limited(marks.defaultTopic, kDefaultServerChars);
  }
  if (server.empty()) server = u"LabelServer";
  if (topic.empty()) topic = u"LabelData";
}

bool CDbConversations::SimulatorAllowed() const {
  CAppIf* app = owner_.AppIf();
  const tagINIFILE_SETUPDATA* setup = app ? app->GetSetupDataBlock() : nullptr;
  return setup && setup->Config == kConfigCode && setup->AllowExternalProgSimulator &&
         setup->EnableExternalProgSimulator && simulated_ && simulated_->Fld_GetNoFields() > 0;
}

CDbConversations::Conversation* CDbConversations::First(int kind) {
  const int k = SharedKind(kind);
  for (auto& c : table_)
    if (c.kind == k) return &c;
  return nullptr;
}

int CDbConversations::IsOpenDBconnection(int kind) const {
  if (kind >= 0 && kind <= 2) return open_[kind] > 0;
  return std::find(otherOpen_.begin(), otherOpen_.end(), kind) != otherOpen_.end();
}

int CDbConversations::localOpenDBconnection(int kind, CLabel* label) {
  if (kind < 0) return kFailed;
  if (kind == 2) {
    // the label's own record source through its database connection
    if (!label) label = owner_.MyGetCurrentLabelPointer();
    if (!label || !label->OpenOwnDbConnection()) return kFailed;
    open_[2] = 1;
    return 0;
  }
  if (!owner_.HasIpChannel()) {
    if (int(table_.size()) >= kMaxConversations) return kFailed;
    std::u16string server, topic;
    ServerAndTopic(kind, server, topic, label);
    const std::string name = PipeName(server, topic);
    if (name.empty()) {
      plat::Trace("remote", "a database server name outside [A-Za-z0-9_-] was refused");
      return kFailed;
    }
    // A server that is busy is waited for; one whose pipe does not exist is not (the wait
    // would hold every print of a client without a server).
    const auto socket = plat::PipeSocketPath(name);
    std::error_code ec;
    auto client = socket && std::filesystem::exists(*socket, ec) ? plat::PipeClient::Connect(name, connectWait) : nullptr;
    if (!client) {
      if ((kind == 0 || kind == 1) && SimulatorAllowed()) {
        simulatedData = 1;
        walk_ = 0;
        ++open_[kind];
        return 0;
      }
      return kFailed;
    }
    table_.push_back(Conversation{SharedKind(kind), std::move(client)});
  }
  if (kind <= 2)
    ++open_[kind];
  else
    otherOpen_.push_back(kind);
  unicodeData = 0;
  std::u16string answer;
  if (RequestDataFromDBserverEx(kind, u"__IsUnicodeData", answer, 100, 1) > 0 && answer == u"1") unicodeData = 1;
  return 0;
}

int CDbConversations::CloseNamedPipeConnection(int kind, CLabel* label) {
  if (kind == 1) {
    if (open_[1] > 0 && --open_[1] > 0) return 0;
  } else if (kind >= 0 && kind <= 2) {
    open_[kind] = 0;
  } else {
    auto it = std::find(otherOpen_.begin(), otherOpen_.end(), kind);
    if (it != otherOpen_.end()) otherOpen_.erase(it);
  }
  if (kind == 2) {
    if (!label) label = owner_.MyGetCurrentLabelPointer();
    if (!label) return kFailed;
    label->Db_CloseConnection();
    return 0;
  }
  if (kind == 0 && open_[1] > 0) return 0;  // the same conversation still serves kind 1
  const int k = SharedKind(kind);
  auto it = std::find_if(table_.begin(), table_.end(), [k](const auto& c) { return c.kind == k; });
  if (it == table_.end()) {
    if (simulatedData && k == 1) {
      simulatedData = 0;
      return 0;
    }
    return kFailed;
  }
  it->client->Close();
  table_.erase(it);
  return 0;
}

void CDbConversations::CloseDataBaseServers() {
  if (!open_[0] && !open_[1] && !open_[2] && otherOpen_.empty()) return;  // nothing to close
  if (CLabel* label = owner_.MyGetCurrentLabelPointer())
    if (label->Data().remote.keepOutputOpen) return;
  for (int kind : {0, 1, 2}) {
    if (!open_[kind]) continue;
    if (kind == 1) open_[1] = 1;  // at once, whatever the count
    CloseNamedPipeConnection(kind);
    open_[kind] = 0;
  }
  // the further conversations ("@3" fields) are opened once and end with the others
  while (!otherOpen_.empty()) CloseNamedPipeConnection(otherOpen_.front());
}

void CDbConversations::TerminateServerConversations() {
  for (auto& c : table_) c.client->Close();
  table_.clear();
  std::fill(std::begin(open_), std::end(open_), 0);
  otherOpen_.clear();
  simulatedData = 0;
}

int CDbConversations::SendCommandToDBserver(int kind, const char* text) {
  if (!text) return kFailed;
  if (kind == 2) {
    CLabel* label = owner_.MyGetCurrentLabelPointer();
    if (std::strcmp(text, "GOTO TOP") == 0) return label && label->Db_ReadFirstRecord() ? 0 : kNoData;
    if (std::strcmp(text, "SKIP") == 0) return label && label->Db_ReadNextRecord() ? 0 : kNoData;
    return 0;
  }
  if (owner_.HasIpChannel()) {
    CAppIf* app = owner_.AppIf();
    return app && app->IpSendCommand(owner_.IpChannel(), text) ? 0 : kFailed;
  }
  if (Conversation* c = First(kind)) return c->client->SendCommand(text) == 0 ? 0 : kFailed;
  return simulatedData ? 0 : kFailed;
}

int CDbConversations::AnswerFromSimulation(const std::u16string& fieldName, std::u16string& value) {
  value.clear();
  if (fieldName == u"__1Name" || fieldName == u"__2Name") {
    if (fieldName == u"__1Name") walk_ = 0;
    const CExtProgSimulatedDbField* f = simulated_ ? simulated_->Fld_GetField(walk_) : nullptr;
    if (!f) return kNoData;
    ++walk_;
    value = f->name;
    return int(value.size());
  }
  const CExtProgSimulatedDbField* f = simulated_ ? simulated_->Find(fieldName) : nullptr;
  if (!f) return kNoSuchField;
  value = f->value;
  return int(value.size());
}

int CDbConversations::RequestFromRecordSource(const std::u16string& fieldName, std::u16string& value,
                                              int valueLength, int trimBlanks) {
  value.clear();
  CLabel* label = owner_.MyGetCurrentLabelPointer();
  if (!label) return kFailed;
  return label->DbValues().RequestFromRecordSet(fieldName, value, valueLength, trimBlanks);
}

int CDbConversations::AskServer(int kind, const std::string& name, std::string& answer) {
  answer.clear();
  if (owner_.HasIpChannel()) {
    CAppIf* app = owner_.AppIf();
    if (!app) return kFailed;
    std::string buffer(kAnswerBuffer, '\0');
    const int n = app->IpRequestData(owner_.IpChannel(), name.c_str(), buffer.data());
    if (n <= 0) return kNoData;
    answer.assign(buffer.data(), std::size_t(std::min(n, kAnswerBuffer - 1)));
    return 0;
  }
  Conversation* c = First(kind);
  if (!c) return kFailed;
  if (c->client->Request(name, answer) < 0) return kNoData;
  if (answer.size() > std::size_t(kAnswerBuffer - 1)) answer.resize(kAnswerBuffer - 1);
  return 0;
}

int CDbConversations::RequestDataFromDBserverEx(int kind, const std::u16string& fieldName, std::u16string& value,
                                                int valueLength, int trimBlanks) {
  value.clear();
  if (simulatedData && (kind == 0 || kind == 1)) return AnswerFromSimulation(fieldName, value);
  const std::string name = unicodeData ? plat::Utf16ToUtf8(fieldName) : plat::Utf16ToAnsi(fieldName);
  if (name.size() > kMaxFieldNameBytes) return kFailed;  // never asks for another (cut) name
  if (kind == 2) return RequestFromRecordSource(fieldName, value, valueLength, trimBlanks);
  std::string answer;
  if (int r = AskServer(kind, name, answer); r < 0) return r;
  answer = answer.substr(0, answer.find('\0'));
  if (answer.empty() || answer[0] == '0') return kNoSuchField;
  std::string bytes = answer.substr(1, valueLength < 0 ? 0 : std::size_t(valueLength));
  if (bytes == kEndOfData) return kNoData;
  if (trimBlanks)
    while (!bytes.empty() && bytes.back() == ' ') bytes.pop_back();
  value = unicodeData ? plat::Utf8ToUtf16(bytes) : plat::AnsiToUtf16(bytes);
  return int(value.size());
}

int CDbConversations::RequestDataFromDBserver(int kind, const std::u16string& fieldName, std::u16string& value,
                                              int valueLength, int* errorOut) {
  const int r = RequestDataFromDBserverEx(kind, fieldName, value, valueLength, 1);
  if (errorOut && r < 0) *errorOut = 1;
  return r;
}

int CDbConversations::myRequestDataFromDBserver(int kind, const std::u16string& fieldName, std::u16string& value,
                                                int valueLength, const std::u16string& pattern, int zeroFill,
                                                int* errorOut) {
  value.clear();
  CLabel* label = owner_.MyGetCurrentLabelPointer();
  if (!label) return 0;
  int r;
  if (fieldName == CLabelDbValues::kFakeColumn) {
    // the label's test value stands in for a request
    value = label->DbValues().PatchText();
    if (valueLength >= 0 && value.size() > std::size_t(valueLength)) value.resize(std::size_t(valueLength));
    r = int(value.size());
  } else {
    lastRequestedField = fieldName;
    r = RequestDataFromDBserver(kind, fieldName, value, valueLength, errorOut);
  }
  if (r < 0) return r;
  value = CLabelDbValues::FitToFormat(std::move(value), pattern.size(), zeroFill);
  return int(value.size());
}

int CDbConversations::RewindDatabases() {
  for (int kind : {0, 1, 2}) {
    if (!open_[kind] || (kind == 0 && open_[1])) continue;  // kinds 0 and 1 share one conversation
    if (int r = SendCommandToDBserver(kind, "GOTO TOP"); r < 0) {
      DisplayDBerr(kind, r);
      return 0;
    }
  }
  walk_ = 0;
  return 1;
}

int CDbConversations::NextDatabaseRecord() {
  for (int kind : {0, 1, 2}) {
    if (!open_[kind] || (kind == 0 && open_[1])) continue;
    if (int r = SendCommandToDBserver(kind, "SKIP"); r < 0) {
      DisplayDBerr(kind, r);
      return r;
    }
  }
  return 0;
}

int CDbConversations::OpenConnectionToNamedPipeServer(int kind) {
  if (IsOpenDBconnection(kind)) return 1;
  CAppIf* app = owner_.AppIf();
  // without a host, opening is allowed
  const bool allowed = !app || !app->HasHost() || app->MayOpenDatabaseConnection(kind);
  if (allowed && localOpenDBconnection(kind) == 0) return 1;
  if (app) app->LogEvent(logevent::kCannotConnect, u"");
  ShowDBerror(kind, 832, u"");
  return 0;
}

int CDbConversations::OpenSingleDbConnection(int kind) {
  if (kind == 0 || kind == 255) return 1;
  return OpenConnectionToNamedPipeServer(kind);
}

int CDbConversations::EnumDBfieldNames(int first, int kind, std::u16string& name) {
  name.clear();
  if (first && !IsOpenDBconnection(kind)) {
    CAppIf* app = owner_.AppIf();
    const bool allowed = !app || !app->HasHost() || app->MayOpenDatabaseConnection(kind);
    if (!allowed || localOpenDBconnection(kind) != 0) return 0;
  }
  if (RequestDataFromDBserverEx(kind, first ? u"__1Name" : u"__2Name", name, 100, 1) <= 0) {
    name.clear();
    return 0;
  }
  return 1;
}

void CDbConversations::ShowDBerror(int kind, int textNumber, const std::u16string& extra) {
  CAppIf* app = owner_.AppIf();
  CWorkspace* ws = owner_.Workspace();
  std::u16string text = ws ? ws->LabelTools().WtxStr(textNumber) : std::u16string();
  text += u" \r\n\r\n";
  std::u16string server, topic;
  ServerAndTopic(kind, server, topic);
  text += u"\"" + server + u":" + topic + u"\"";
  if (textNumber == 327 && extra.empty() && !lastRequestedField.empty()) text += u" (" + lastRequestedField + u")";
  if (!extra.empty()) text += u" (" + extra + u")";
  const std::u16string title = ws ? ws->LabelTools().WtxStr(235) : std::u16string();
  if (app) app->ShowDatabaseErrorText(0, text.c_str(), title.c_str());
  lastRequestedField.clear();
}

int CDbConversations::OpenDataBaseServers(CLabel& label) {
  CFieldList& list = label.FieldList();
  bool failed = false;
  for (CField* f = list.FldGetFirstField(); f && !failed; f = list.FldGetNextField(f)) {
    const char source = f->GetFieldDataType();
    if (!f->IsValidField() || (f->IsFieldDisabled() && source != 1 && source != 2)) continue;
    label.Printer().PageSide(FieldSide(label, *f));
    const int number = f->GetDatabaseNumber();
    if (number == 0 || number == 255) continue;
    if (!OpenConnectionToNamedPipeServer(number)) failed = true;
  }
  if (failed) {
    CloseDataBaseServers();
    return 0;
  }
  for (CField* f = list.FldGetFirstField(); f; f = list.FldGetNextField(f)) {
    if (!f->IsValidField() || f->IsFieldDisabled()) continue;
    label.Printer().PageSide(FieldSide(label, *f));
    // the text and barcode field types
    const int type = f->Record().fieldType;
    const char16_t* name = f->FieldName();
    if (type != kFieldText && type != kFieldBarcode && type != kFieldAutonumText && type != kFieldAutonumBarcode)
      continue;
    if (name[0] != u'@' || name[1] < u'1' || name[1] > u'3') continue;
    if (!OpenConnectionToNamedPipeServer(name[1] - u'0')) {
      CloseDataBaseServers();
      return 0;
    }
  }
  return 1;
}

int CDbConversations::getDataBaseDataField(int kind, const std::u16string& fieldName, std::u16string& value,
                                           int valueLength) {
  value.clear();
  CAppIf* app = owner_.AppIf();
  CWorkspace* ws = owner_.Workspace();
  const std::u16string title = ws ? ws->LabelTools().WtxStr(235) : std::u16string();
  auto show = [&](int textNumber) {
    const std::u16string text = ws ? ws->LabelTools().WtxStr(textNumber) : std::u16string();
    if (app) app->ShowDatabaseErrorText(0, text.c_str(), title.c_str());
    CloseNamedPipeConnection(kind);
  };
  if (!IsOpenDBconnection(kind)) {
    const bool allowed = !app || !app->HasHost() || app->MayOpenDatabaseConnection(kind);
    if (!allowed || localOpenDBconnection(kind) != 0) {
      show(326);
      return 0;
    }
  }
  const int r = RequestDataFromDBserverEx(kind, fieldName, value, valueLength, 1);
  if (r >= 0) return 1;
  if (r == kNoSuchField && ws) ws->SetMissingFieldName(fieldName);
  show(r == kNoSuchField ? 329 : r == -2 ? 327 : 328);
  return 0;
}

void CDbConversations::DisplayDBerr(int kind, int code) {
  if (code == 0 || code == -3) return;
  const int textNumber = code == kNoSuchField ? 329 : code == kNoData ? 327 : code == -2 ? 236 : 328;
  if (CAppIf* app = owner_.AppIf()) app->DisplayDatabaseError(HostWord(kind), HostWord(textNumber), &owner_);
}

int CDbConversations::DatabaseErrorText(int code) { return DatabaseErrorTextNumber(code); }

void CDbConversations::DisplayDatabaseError(CLabel* label, int kind, int code, const std::u16string& fieldName) {
  const int textNumber = DatabaseErrorText(code);
  if (!textNumber) return;
  if (code == kNoSuchField)
    if (CWorkspace* ws = owner_.Workspace()) ws->SetMissingFieldName(fieldName);
  CAppIf* app = owner_.AppIf();
  if (app) app->LogEvent(1000 + code, fieldName.c_str());
  if (!label) label = owner_.MyGetCurrentLabelPointer();
  tagLABEL_DATA& data = label ? label->Data() : owner_.CurrentData();
  // a label printing a value it could not get stops its job, shown or not
  if (data.job.passRunning) data.job.stopRequest = 1;
  if (data.remote.noDbErrorMessage || data.job.databaseErrorShown) return;
  data.job.databaseErrorShown = 1;
  data.job.databaseError = 1;
  if (app && app->MayShowDatabaseError(HostWord(kind), HostWord(textNumber), &owner_))
    app->DisplayDatabaseError(HostWord(kind), HostWord(textNumber), &owner_);
}

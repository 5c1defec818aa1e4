#include "engine/remote/ExternProg.h"

#include <algorithm>
#include <cstring>
#include <set>

#include "engine/core/hostif/AppIf.h"
#include "engine/core/hostif/GuiIf.h"
#include "engine/core/hostif/HostCodes.h"
#include "engine/core/setup/SetupBlock.h"
#include "engine/core/workspace/LabelTools.h"
#include "engine/core/workspace/Workspace.h"
#include "engine/label/control/PendingPicture.h"
#include "engine/label/model/Label.h"
#include "engine/remote/CommandArgs.h"
#include "engine/remote/CommandTable.h"
#include "engine/remote/DbConversations.h"
#include "engine/remote/LabelFloorServices.h"
#include "engine/remote/RequestHandlers.h"
#include "platform/file/PathInside.h"
#include "platform/file/FileIO.h"
#include "platform/pipe/PipeServer.h"
#include "platform/text/Codepage.h"
#include "platform/trace/Trace.h"

namespace {
std::mutex g_recordsLock;
std::set<tagSERVER_REQUEST_DATA*> g_pending;
std::set<const CExternProg*> g_closing;

// The request's entry and where its arguments start; null for no request of the vocabulary.
const CommandEntry* FindRequest(const char* text, const char** arguments) {
  remotereq::RequestWord split = remotereq::SplitRequestWord(text);
  *arguments = split.arguments;
  if (split.word.size() > kMaxCommandWord) return nullptr;
  const CommandEntry* entry = FindCommand(split.word, CommandKind::kRequest);
  // the status words count only as the whole request, exactly as written
  if (entry && entry->grammar == remotereq::kWholeRequest && std::strcmp(text, entry->word) != 0) return nullptr;
  return entry;
}
}  // namespace

bool tagSERVER_REQUEST_DATA::Register() {
  std::lock_guard lock(g_recordsLock);
  if (g_closing.count(owner)) return false;
  g_pending.insert(this);
  return true;
}

void tagSERVER_REQUEST_DATA::Unregister() {
  std::lock_guard lock(g_recordsLock);
  g_pending.erase(this);
}

bool tagSERVER_REQUEST_DATA::Begin(tagSERVER_REQUEST_DATA* record) {
  std::lock_guard lock(g_recordsLock);
  return g_pending.erase(record) == 1;
}

void tagSERVER_REQUEST_DATA::AbandonAll(const CExternProg* owner) {
  std::lock_guard lock(g_recordsLock);
  g_closing.insert(owner);
  for (auto it = g_pending.begin(); it != g_pending.end();) {
    if ((*it)->owner == owner) {
      (*it)->result = 0;
      (*it)->Complete();
      it = g_pending.erase(it);
    } else {
      ++it;
    }
  }
}

void tagSERVER_REQUEST_DATA::Reopen(const CExternProg* owner) {
  std::lock_guard lock(g_recordsLock);
  g_closing.erase(owner);
}

void tagSERVER_REQUEST_DATA::Complete() {
  {
    std::lock_guard lock(mutex_);
    completed_ = true;
  }
  done_.notify_all();
}

void tagSERVER_REQUEST_DATA::Wait() {
  std::unique_lock lock(mutex_);
  done_.wait(lock, [this] { return completed_; });
}

bool tagSERVER_REQUEST_DATA::WaitTaken(std::chrono::milliseconds limit) {
  {
    std::unique_lock lock(mutex_);
    if (done_.wait_for(lock, limit, [this] { return completed_; })) return true;
  }
  // still waiting for the main thread: withdrawn unless it has begun meanwhile
  if (Begin(this)) {
    result = 0;
    return false;
  }
  Wait();
  return true;
}

CExternProg::CExternProg() : floor_(std::make_unique<CLabelFloorServices>(*this)) {}

CExternProg::~CExternProg() {
  CloseNamedPipe();
  CloseMyLabel(0);
  pendingpicture::Drop(own_.remote);
  if (app_ && app_->GetInterpreter() == this) app_->SetInterpreter(nullptr);
  tagSERVER_REQUEST_DATA::Reopen(this);
}

void CExternProg::SetAppIf(CAppIf* app) {
  if (app_ && app_->GetInterpreter() == this) app_->SetInterpreter(nullptr);
  app_ = app;
  if (app_) app_->SetInterpreter(this);
}

void CExternProg::AdoptLabel(CLabel* label) {
  myLabel_ = label;
  SetLabelContext(label);
  if (label && !label->GetRemoteLink()) label->SetRemoteLink(this);
  if (label && !label->DbValues().Source()) label->DbValues().SetSource(this);
}

namespace {
// The label no longer reaches the interface (it goes, or the interface does).
void Unlink(CLabel* label, CExternProg* link) {
  if (!label) return;
  if (label->GetRemoteLink() == link) label->SetRemoteLink(nullptr);
  if (label->DbValues().Source() == link) label->DbValues().SetSource(nullptr);
}
}  // namespace

void CExternProg::CloseMyLabel(int flag) {
  CLabel* label = myLabel_;
  if (!label) return;
  myLabel_ = nullptr;
  if (context_ == label) SetLabelContext(nullptr);
  // a label that its maker's services own goes through them, never deleted here as well
  if (services_ && services_->CloseOwnLabel(*label, flag)) return;
  Unlink(label, this);
  if (CGuiIf* gui = label->GetGuiIf())
    gui->CloseLabel(label, flag);
  else
    delete label;
}

void* CExternProg::LockGlobalHandle(plat::HGLOBAL block, int* size) {
  if (size) *size = 0;
  if (!block) return nullptr;
  void* p = plat::GlobalLock(block);
  if (p && size) *size = int(std::min<std::size_t>(plat::GlobalSize(block), INT32_MAX));
  return p;
}

int CExternProg::UnlockGlobalHandle(plat::HGLOBAL block) {
  if (!block) return 0;
  plat::GlobalUnlock(block);
  return 1;
}

int CExternProg::GetRealRotation(int rotation) { return remotereq::RealRotation(rotation); }

int CExternProg::GetLabelIoDataType(int dataTypeChar, int secondDatabase, int isFileName) {
  return remotereq::LabelIoDataType(dataTypeChar, secondDatabase, isFileName);
}

void CExternProg::EXTPrinterConfigMode() {
  if (app_) app_->Send(appif::kPrinterConfiguration, nullptr);
}

std::string CExternProg::ShowDibInfo(plat::HGLOBAL block) {
  const auto* p = static_cast<const unsigned char*>(plat::GlobalLock(block));
  if (!p) return {};
  std::string text;
  if (plat::GlobalSize(block) >= 40) {
    std::int32_t w = 0, h = 0, size = 0;
    std::uint16_t bits = 0;
    std::memcpy(&w, p + 4, 4);
    std::memcpy(&h, p + 8, 4);
    std::memcpy(&bits, p + 14, 2);
    std::memcpy(&size, p + 20, 4);
    text = "Dib Info: w=" + std::to_string(w) + ", h=" + std::to_string(h) + ", bit count=" + std::to_string(bits) +
           ", size=" + std::to_string(size);
    plat::Trace("remote", text);
  }
  plat::GlobalUnlock(block);
  return text;
}

int CExternProg::OpenDBconnection(int kind) {
  CDbConversations& db = Conversations();
  if (db.IsOpenDBconnection(kind)) return 0;
  if (app_ && app_->HasHost() && !app_->MayOpenDatabaseConnection(kind)) return -1;
  return db.localOpenDBconnection(kind);
}

int CExternProg::IsOpenDBconnection(int kind) { return Conversations().IsOpenDBconnection(kind); }

int CExternProg::CheckIfDatabaseServerPresentEx(int kind, int closeAgain) {
  CDbConversations& db = Conversations();
  if (kind != 1) {
    // the label's own record set: connected, or connecting under its name (a connection
    // made only for the test is closed again when asked)
    CLabel* label = MyGetCurrentLabelPointer();
    if (label && label->Db_OkConnected()) return 2;
    if (label && label->Extra().connectionName[0] && label->Db_OpenConnection(label->Extra().connectionName)) {
      if (closeAgain) label->Db_CloseConnection();
      return 2;
    }
    if (kind == 2) return 0;
  }
  if (db.IsOpenDBconnection(1)) return 1;
  if (OpenDBconnection(1) != 0) return 0;
  if (closeAgain) db.CloseNamedPipeConnection(1);
  return 1;
}

CWorkspace* CExternProg::Workspace() const { return app_ ? app_->GetWorkspace() : nullptr; }

void CExternProg::SetLabelContext(CLabel* label) {
  context_ = label;
  current_ = label ? &label->Data() : &own_;
}

void CExternProg::ReleaseLabel(ILabel* deleted) {
  CLabel* label = dynamic_cast<CLabel*>(deleted);
  if (!deleted || (label && current_ == &label->Data())) current_ = &own_;
  if (!label) return;
  if (context_ == label) context_ = nullptr;
  if (myLabel_ == label) myLabel_ = nullptr;
}

CLabel* CExternProg::MyGetCurrentLabelPointer() {
  CLabel* label = nullptr;
  if (app_) label = dynamic_cast<CLabel*>(app_->GetActiveLabel());
  if (!label) label = context_;
  if (!label && app_ && app_->HasHost())
    label = dynamic_cast<CLabel*>(FromWord<ILabel>(app_->Send(appif::kCommandLabel, nullptr)));
  return label;
}

CLabel* CExternProg::ConnectToActiveLabel() {
  current_ = &own_;
  CLabel* label = MyGetCurrentLabelPointer();
  if (label) current_ = &label->Data();
  return label;
}

std::filesystem::path CExternProg::LabelFolder() const {
  tagINIFILE_SETUPDATA* setup = app_ ? app_->GetSetupDataBlock() : nullptr;
  if (!setup || !setup->LabelDirectory[0]) return {};
  return plat::PathFromWide(setup->LabelDirectory);
}

std::optional<std::filesystem::path> CExternProg::LabelFileInside(std::string_view utf8Name) const {
  const std::filesystem::path folder = LabelFolder();
  if (folder.empty() || utf8Name.empty()) return std::nullopt;
  return plat::ResolveInside(folder, utf8Name);
}

std::optional<std::filesystem::path> CExternProg::LabelFormInside(std::string_view utf8Name) const {
  std::optional<std::filesystem::path> file = LabelFileInside(utf8Name);
  if (!file || !CLabelTools::IsLabelFormName(plat::WideFromPath(*file))) return std::nullopt;
  return file;
}

// --- Commands ---

int CExternProg::ServerExecute(const char* command) {
  EngineLockHeld engine;
  return RunExecute(command);
}

int CExternProg::RunExecute(const char* text) {
  newFields_.CommandStarts();
  CLabel* label = ConnectToActiveLabel();
  CommandWord split = SplitCommandWord(text);
  const CommandEntry* entry = split.word.size() <= kMaxCommandWord ? FindCommand(split.word) : nullptr;
  if (!entry) return 0;
  CommandCall call{*this, label, *current_, CommandArgs(split.arguments)};
  return entry->handler(call);
}

int CExternProg::ServerRequest(const char* request, char* reply, int limit, plat::HGLOBAL* memory, int* memoryLength,
                               int) {
  if (!request) request = "";
  const char* arguments = nullptr;
  const CommandEntry* entry = FindRequest(request, &arguments);
  int length = 0;
  // a status poll is not held behind other clients' work on shared state
  if (entry && entry->ownStateOnly && labelsAlone_)
    return RunRequest(entry, arguments, reply, limit, memory, memoryLength, &length);
  EngineLockHeld engine;
  return RunRequest(entry, arguments, reply, limit, memory, memoryLength, &length);
}

int CExternProg::RunRequest(const char* text, char* reply, int limit, plat::HGLOBAL* memory, int* memoryLength,
                            int* length) {
  if (!text) text = "";
  const char* arguments = nullptr;
  const CommandEntry* entry = FindRequest(text, &arguments);
  return RunRequest(entry, arguments, reply, limit, memory, memoryLength, length);
}

int CExternProg::RunRequest(const CommandEntry* entry, const char* arguments, char* reply, int limit,
                            plat::HGLOBAL* memory, int* memoryLength, int* length) {
  newFields_.CommandStarts();
  CLabel* label = ConnectToActiveLabel();
  if (memory) *memory = nullptr;
  if (memoryLength) *memoryLength = 0;
  if (!entry) return 0;
  CommandCall call{*this, label, *current_, CommandArgs(arguments)};
  call.reply = reply;
  call.replySize = limit;
  call.block = memory;
  call.blockLength = memoryLength;
  const int result = entry->handler(call);
  if (length && reply && limit > 0) *length = int(strnlen(reply, std::size_t(limit))) + 1;
  return result;
}

void CExternProg::MainServerExecute(tagSERVER_REQUEST_DATA* record) {
  if (!record || !tagSERVER_REQUEST_DATA::Begin(record)) return;
  record->result = record->owner ? record->owner->RunExecute(record->text) : 0;
  record->Complete();
}

void CExternProg::MainServerRequest(tagSERVER_REQUEST_DATA* record) {
  if (!record || !tagSERVER_REQUEST_DATA::Begin(record)) return;
  int length = 0;
  record->result = record->owner ? record->owner->RunRequest(record->text, record->reply, record->replySize,
                                                             record->memory, record->memoryLength, &length)
                                 : 0;
  record->Complete();
}

int CExternProg::ClsNamedPipeExec(const char* text) {
  if (!app_ || !app_->HasHost()) return ServerExecute(text);
  tagSERVER_REQUEST_DATA record;
  record.owner = this;
  record.text = text;
  if (!record.Register()) return 0;
  // A host that takes the call (non-zero) runs it on its main thread and completes it there.
  if (!app_->ExecuteCommand(text, ToWord(&record), ToWord(this), this)) {
    record.Unregister();
    return 0;
  }
  record.WaitTaken(kHandOverLimit);
  return record.result;
}

int CExternProg::ClsNamedPipeDataRequest(const char* text, plat::PipeReply& out) {
  std::unique_ptr<char[]> reply(new char[kReplyLimit]);
  reply[0] = 0;
  int replyLength = 0, memoryLength = 0;
  plat::HGLOBAL memory = nullptr;
  int result = 0;
  if (!app_ || !app_->HasHost()) {
    EngineLockHeld engine;
    result = RunRequest(text, reply.get(), kReplyLimit, &memory, &memoryLength, &replyLength);
  } else {
    tagSERVER_REQUEST_DATA record;
    record.owner = this;
    record.text = text;
    record.reply = reply.get();
    record.replySize = kReplyLimit;
    record.replyLength = &replyLength;
    record.memory = &memory;
    record.memoryLength = &memoryLength;
    if (record.Register() && app_->RequestData(text, reply.get(), kReplyLimit, &replyLength, &memory, &memoryLength,
                                               ToWord(&record), this, this)) {
      record.WaitTaken(kHandOverLimit);
      result = record.result;
    } else {
      record.Unregister();
    }
  }
  if (memory) {
    out.block = true;
    std::size_t size = plat::GlobalSize(memory);
    std::size_t n = memoryLength < 0 ? 0 : std::min<std::size_t>(std::size_t(memoryLength), size);
    if (const void* p = plat::GlobalLock(memory)) {
      out.bytes.assign(static_cast<const char*>(p), n);
      plat::GlobalUnlock(memory);
    }
    plat::GlobalFree(memory);
  } else {
    reply[kReplyLimit - 1] = 0;
    out.bytes.assign(reply.get());
  }
  return result;
}

// --- The pipe ---

std::string CExternProg::PipeName() const {
  std::u16string prefix;
  if (CWorkspace* ws = Workspace()) prefix = ws->instancePrefix;
  std::string p = plat::Utf16ToUtf8(prefix);
  std::string name = p + "ORVANE_" + p + "COMMAND";
  for (char& c : name)
    if (c >= 'a' && c <= 'z') c = char(c - 32);
  return name;
}

int CExternProg::OpenNamedPipe() {
  ConnectToActiveLabel();
  plat::PipeHandlers handlers;
  handlers.execute = [this](const char* text) {
    int result = ClsNamedPipeExec(text);
    // The pipe answers "1" whatever happened; the true result goes to the trace.
    if (!result) plat::Trace("remote", "command " + SplitCommandWord(text).word.substr(0, 40) + " answered 0");
    return result;
  };
  handlers.request = [this](const char* text, plat::PipeReply& reply) { ClsNamedPipeDataRequest(text, reply); };
  handlers.clientCount = [this](int event) {
    if (event == 0) ++clients_;
    if (event == 1) --clients_;
  };
  tagSERVER_REQUEST_DATA::Reopen(this);
  server_ = plat::PipeServer::Open(PipeName(), std::move(handlers));
  if (!server_) plat::Trace("remote", "the command pipe " + PipeName() + " could not be opened");
  pipeOpen_ = 1;
  return server_ ? 1 : 0;
}

void CExternProg::CloseNamedPipe() {
  if (!pipeOpen_) return;
  ConnectToActiveLabel();
  // the conversations opened for the pipe's clients end with it
  Conversations().TerminateServerConversations();
  // Client threads waiting for the main thread are let go first, so that closing from the
  // main thread itself cannot wait on them forever.
  tagSERVER_REQUEST_DATA::AbandonAll(this);
  if (server_) server_->Close();
  server_.reset();
  pipeOpen_ = 0;
}

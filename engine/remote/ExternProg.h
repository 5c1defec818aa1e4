// The object through which other programs control a label: it opens the process's command
// pipe, binds each command and request to the label active when it arrives, and carries it
// out on the right thread: handed to the host's main thread when there is a host (each
// call with its own completion), else on the calling thread under the engine's lock.
#pragma once
#include <atomic>
#include <chrono>
#include <cstdint>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/hostif/CommandInterpreter.h"
#include "engine/core/workspace/EngineLocks.h"
#include "engine/label/model/LabelData.h"
#include "engine/label/content/LabelDbValues.h"
#include "engine/label/control/LabelRemoteLink.h"
#include "engine/remote/NewFieldBook.h"
#include "platform/memory/GlobalMem.h"

class CAppIf;
class CDbConversations;
class CLabel;
class CWorkspace;
struct CommandEntry;
namespace plat {
class PipeServer;
struct PipeReply;
}  // namespace plat

class CExternProg;

// One call handed to the host's main thread. The host gets it with event 32 or 33 (word 1
// for a command, word 5 for a request), passes it to its main thread, which calls
// MainServerExecute or MainServerRequest; the waiting client thread wakes on this record's
// own completion.
struct tagSERVER_REQUEST_DATA {
  CExternProg* owner = nullptr;
  const char* text = nullptr;
  char* reply = nullptr;
  int replySize = 0;
  int* replyLength = nullptr;
  plat::HGLOBAL* memory = nullptr;
  int* memoryLength = nullptr;
  int result = 0;

  void Complete();
  void Wait();
  // Waits at most `limit` for the main thread to take the call up; a call it has not begun
  // by then is withdrawn (false, result 0). A call it has begun is waited for to its end.
  bool WaitTaken(std::chrono::milliseconds limit);
  // Takes the record off the pending list for the main thread; false when it is no longer
  // pending (abandoned because the pipe closed), in which case it must not be touched.
  static bool Begin(tagSERVER_REQUEST_DATA* record);
  // False when the owner's pipe is closing: the call is not handed over.
  bool Register();
  void Unregister();
  // Completes every pending record of the owner with result 0 and refuses new ones.
  static void AbandonAll(const CExternProg* owner);
  static void Reopen(const CExternProg* owner);

 private:
  std::mutex mutex_;
  std::condition_variable done_;
  bool completed_ = false;
};

// The label file operations and the label's print entry that the commands use. The
// interface carries them out through the label model (LabelFloorServices.h) unless the
// program hands it others.
class IRemoteLabelServices {
 public:
  virtual ~IRemoteLabelServices() = default;
  // Saves the label; an empty path saves under its own name. Non-zero on success.
  virtual int SaveLabel(CLabel& label, int flag, const std::filesystem::path& file) = 0;
  // Loads a label file (mode 0 LABEL, 1 LABELF).
  virtual int LoadLabel(const std::filesystem::path& file, int mode) = 0;
  // Prints the label's print quantity.
  virtual int PrintLabel(CLabel& label) = 0;
  virtual int CloseLabel(CLabel& label) = 0;
  // The interface lets go of the label it made: services that own the labels they make
  // close it themselves and answer non-zero; 0 leaves the closing to the interface.
  virtual int CloseOwnLabel(CLabel&, int) { return 0; }
  // Whether the labels it serves are reached by one client alone (drawn and loaded without
  // the engine lock); false where clients share them.
  virtual bool LabelsOfOneClient() const { return false; }
};

// Also the link of the labels it drives to their driving program and database servers:
// the end-of-job notice, the conversations, and the database values of their fields.
class CExternProg : public ICommandInterpreter, public ILabelRemoteLink, public IDatabaseValues {
 public:
  // Largest reply of a data request.
  static constexpr int kReplyLimit = 0x1000000;
  // How long a client's call waits for the host's main thread to take it up.
  static constexpr std::chrono::seconds kHandOverLimit{60};

  CExternProg();
  ~CExternProg() override;
  CExternProg(const CExternProg&) = delete;
  CExternProg& operator=(const CExternProg&) = delete;

  // The application interface points back at this interface as its command interpreter.
  void SetAppIf(CAppIf* app);
  CAppIf* AppIf() const { return app_; }
  CWorkspace* Workspace() const;
  // Null goes back to the label model's own operations.
  void SetLabelServices(IRemoteLabelServices* services) { services_ = services; }
  IRemoteLabelServices* LabelServices() const { return services_ ? services_ : floor_.get(); }
  // Every label this interface reaches is its session's alone and is worked on by the
  // session's one thread: requests about the session's own state need no engine lock.
  void SetLabelsOwnedAlone(bool alone) { labelsAlone_ = alone; }

  // The label used when the host names no active label (null: none).
  void SetLabelContext(CLabel* label);
  // The label this interface made itself (CREATELABEL): it becomes the context label and
  // the interface closes it (through its view host, else by deleting it) when it makes
  // another, when told to, or when it ends. A label without a link of its own is linked
  // to this interface (notices, conversations, database values).
  void AdoptLabel(CLabel* label);
  CLabel* MyLabel() const { return myLabel_; }
  void CloseMyLabel(int flag);
  CLabel* ContextLabel() const { return context_; }
  // Binds to the active label (host event 3, the context label, host event 5) and makes
  // its data block the current one; without a label the interface's own block is current.
  CLabel* ConnectToActiveLabel();
  CLabel* MyGetCurrentLabelPointer();
  tagLABEL_DATA& CurrentData() { return *current_; }
  tagLABEL_DATA& OwnData() { return own_; }

  // The command pipe of this host: ORVANE_COMMAND, each part behind the instance prefix.
  std::string PipeName() const;
  int OpenNamedPipe();
  void CloseNamedPipe();
  int IsPipeOpen() const { return pipeOpen_; }
  int IsPipeServing() const { return server_ != nullptr; }
  int ConnectedClients() const { return clients_.load(); }

  // One command; its result (the pipe answers "1" whatever it is).
  int ServerExecute(const char* command) override;
  // One data request: its reply text, or a block handed out with its length; 1 carried
  // out, 0 unknown or refused (the reply then holds what the request wrote before).
  int ServerRequest(const char* request, char* reply, int limit, plat::HGLOBAL* memory, int* memoryLength,
                    int flags) override;
  // Null: the current label data becomes the own block; a deleted label is also dropped as
  // the context label and as the label this interface made.
  void ReleaseLabel(ILabel* deleted) override;
  // The main-thread side of a handed-over call.
  static void MainServerExecute(tagSERVER_REQUEST_DATA* record);
  static void MainServerRequest(tagSERVER_REQUEST_DATA* record);

  // For programs that take reply blocks through the interface: the block's address and
  // size (null and 0 for a null block), and its release (0 for a null block, else 1).
  static void* LockGlobalHandle(plat::HGLOBAL block, int* size);
  static int UnlockGlobalHandle(plat::HGLOBAL block);
  // A rotation word in degrees, and the data kind reported for a data type character.
  static int GetRealRotation(int rotation);
  static int GetLabelIoDataType(int dataTypeChar, int secondDatabase, int isFileName);
  // Host event 35: the printer configuration mode.
  void EXTPrinterConfigMode();
  // "Dib Info: w=.., h=.., bit count=.., size=.." of a bitmap block, also to the trace.
  static std::string ShowDibInfo(plat::HGLOBAL block);

  // The pipe's callbacks, also callable in-process: the hand-over to the right thread.
  int ClsNamedPipeExec(const char* text);
  int ClsNamedPipeDataRequest(const char* text, plat::PipeReply& reply);

  // The folder label file names from outside must stay in (the label folder of the settings).
  std::filesystem::path LabelFolder() const;
  // The one containment check of every command and request that names a label file: the
  // name (UTF-8; without a folder part it is taken inside the label folder) resolved with
  // its links inside the label folder; nothing when it leads out or there is no folder.
  std::optional<std::filesystem::path> LabelFileInside(std::string_view utf8Name) const;
  // The same for a request that writes, renames or deletes the file: only a label form
  // (CLabelTools::IsLabelFormName, of the file a link leads to as well), never another
  // file the label folder may hold.
  std::optional<std::filesystem::path> LabelFormInside(std::string_view utf8Name) const;

  // The TCP connection that serves as this interface's channel to its driving program
  // (0: none); commands and requests of the engine for that program go over it.
  void PassOtherIpChannelToMainChannel(std::intptr_t channel) { ipChannel_ = channel; }
  std::intptr_t IpChannel() const { return ipChannel_; }
  int HasIpChannel() const { return ipChannel_ != 0; }

  // The conversations with database server programs (made at the first use).
  CDbConversations& Conversations();
  // Database connections as the label and the print job ask for them: 0 when the kind is
  // already open, -1 when the host refuses it, else the result of opening it.
  int OpenDBconnection(int kind) override;
  int IsOpenDBconnection(int kind) override;
  // Whether a source of data answers: kind 1 is opened (when not open yet) and closed again
  // (1 or 0); other kinds first look at the label's own record connection (2 when it is
  // connected; 0 for kind 2 otherwise), then make the kind-1 test.
  int CheckIfDatabaseServerPresentEx(int kind, int closeAgain);
  int CheckIfDatabaseServerPresent() { return CheckIfDatabaseServerPresentEx(0, 1) ? 1 : 0; }

  // The labels' link (ILabelRemoteLink). The notice goes over the TCP application channel
  // when there is one, else to the kind-1 conversation, opened under the server and topic
  // given (the label's own names are put back afterwards); a refused conversation drops
  // the text silently.
  int SendCommandToClient(CLabel& label, const std::string& text, const std::u16string& server,
                          const std::u16string& topic) override;
  int OpenDataBaseServers(CLabel& label) override;
  int RewindDatabases(CLabel& label) override;
  int NextDatabaseRecord(CLabel& label) override;
  void CloseDataBaseServers(CLabel& label) override;
  int CloseNamedPipeConnection(int kind) override;
  int DatabaseColumnForDriver(CLabel& label, bool byName, int number, std::u16string& name,
                              std::u16string& value) override;
  int RequestData(int conversation, const std::u16string& column, std::u16string& value) override;
  std::vector<std::u16string> ColumnNames(int conversation) override;
  int TellDatabaseServer(int conversation, const std::u16string& request) override;
  // The label becomes the bound (context) label.
  void BindLabel(CLabel& label) override { SetLabelContext(&label); }
  CLabel* BindActiveLabel() override { return ConnectToActiveLabel(); }
  int OpenLabelConnection(CLabel& label) override;
  void CloseLabelConnection(CLabel& label) override;
  // The database values of the fields (IDatabaseValues): the value of the column in the
  // current record of conversation `database` (0 counts as 1), at most kFieldValueBytes
  // long; its length, or a negative code from -6 to -1 (no conversation open: -1).
  static constexpr int kFieldValueBytes = 300;
  int RequestDataFromDBserver(CLabel& label, int database, const char16_t* column, std::u16string& value) override;
  // A negative code reported once per print job (CDbConversations::DisplayDatabaseError).
  void DisplayDatabaseError(CLabel& label, void* window, int database, int code, const char16_t* column) override;

  // State the commands keep.
  int printSession = 0;
  int unicode = 0;  // the DEVICE text is UTF-8
  int configCursor = 0;  // the next printer configuration ENUMCONFIGDATA lists
  // JPEG conversion of label images, one at a time.
  std::mutex& ImageLock() { return imageLock_; }
  remotereq::NewFieldBook& NewFields() { return newFields_; }

 private:
  int RunExecute(const char* text);
  int RunRequest(const char* text, char* reply, int limit, plat::HGLOBAL* memory, int* memoryLength, int* length);
  int RunRequest(const CommandEntry* entry, const char* arguments, char* reply, int limit, plat::HGLOBAL* memory,
                 int* memoryLength, int* length);

  CAppIf* app_ = nullptr;
  IRemoteLabelServices* services_ = nullptr;
  std::unique_ptr<IRemoteLabelServices> floor_;
  CLabel* context_ = nullptr;
  CLabel* myLabel_ = nullptr;
  tagLABEL_DATA own_{};
  tagLABEL_DATA* current_ = &own_;
  std::unique_ptr<plat::PipeServer> server_;
  int pipeOpen_ = 0;
  std::atomic<int> clients_{0};
  std::atomic<std::intptr_t> ipChannel_{0};
  std::shared_ptr<CDbConversations> conversations_;
  std::mutex imageLock_;
  remotereq::NewFieldBook newFields_;
  bool labelsAlone_ = false;
};

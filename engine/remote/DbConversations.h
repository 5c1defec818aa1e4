// The conversations of an external-program interface with database server programs: the
// engine is a client of the server's pipe (named server_topic) and asks it for field
// values record by record, moves it with "GOTO TOP" and "SKIP", and sends the driving
// program its notices. A driving program that reached the engine over TCP is served over
// its application channel instead of a pipe. When no server answers, the simulated fields
// may stand in for it.
#pragma once
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "platform/pipe/PipeClient.h"

class CExternProg;
class CExtProgSimulateData;
class CLabel;

class CDbConversations {
 public:
  static constexpr int kMaxConversations = 8;
  static constexpr int kAnswerBuffer = 0x8000;
  static constexpr std::size_t kMaxFieldNameBytes = 200;
  static constexpr int kConfigCode = 7956;
  // Results.
  static constexpr int kFailed = -1;
  static constexpr int kNoData = -5;     // end of data, or the server failed to answer
  static constexpr int kNoSuchField = -6;

  explicit CDbConversations(CExternProg& owner) : owner_(owner) {}
  ~CDbConversations();
  CDbConversations(const CDbConversations&) = delete;
  CDbConversations& operator=(const CDbConversations&) = delete;

  // The list answered from when no server does (not owned; null: none).
  void SetSimulatedFields(const CExtProgSimulateData* fields) { simulated_ = fields; }
  const CExtProgSimulateData* SimulatedFields() const { return simulated_; }

  // 0 when the conversation of that kind is open (or simulated), -1 otherwise. The names
  // come from `label`, else from the active label.
  int localOpenDBconnection(int kind, CLabel* label = nullptr);
  int IsOpenDBconnection(int kind) const;
  // 0, or -1 when no conversation of that kind was open. Kind 2 closes the database
  // connection of `label`, else of the active label.
  int CloseNamedPipeConnection(int kind, CLabel* label = nullptr);
  // Closes kinds 0, 1 and 2 where open (kind 1 whatever its count).
  void CloseDataBaseServers();
  void TerminateServerConversations();
  int OpenConversations() const { return int(table_.size()); }

  // 1 when the kind is open or opens (the host allowing it); else the action log gets
  // event 101, the host the message of text 832, and the result is 0.
  int OpenConnectionToNamedPipeServer(int kind);
  // Kinds 0 and 255 need no conversation.
  int OpenSingleDbConnection(int kind);
  // Opens every conversation the label's fields need: 1 when all are open (also without
  // such fields), 0 when one failed (every conversation is then closed).
  int OpenDataBaseServers(CLabel& label);
  // One value for a caller that shows its own failures: 1 with the value; 0 after the
  // host was shown why (the conversation is closed again).
  int getDataBaseDataField(int kind, const std::u16string& fieldName, std::u16string& value, int valueLength);
  // The message of a failed command or request to the host (event 36): -6 text 329, -5
  // 327, -2 236, other codes 328; 0 and -3 show nothing.
  void DisplayDBerr(int kind, int code);
  // The message of a failed field value of `label` (null: the active label's data), shown
  // at most once per print job, not while the label's database messages are switched off
  // nor when the host answers 0 to event 37; the action log gets 1000 + code. A label
  // whose pass is running is stopped.
  void DisplayDatabaseError(CLabel* label, int kind, int code, const std::u16string& fieldName);
  // The language text of a field value's code, 0 for a code that is not reported.
  static int DatabaseErrorText(int code);
  // The first (first set, opening the kind when needed) or next field name of the server;
  // 1 when a name came back.
  int EnumDBfieldNames(int first, int kind, std::u16string& name);
  // The database message of a text number to the host (event 38), with the names of the
  // conversation; the remembered field name is cleared.
  void ShowDBerror(int kind, int textNumber, const std::u16string& extra);

  // 0 when done; -1 when it failed or no conversation of that kind is open.
  int SendCommandToDBserver(int kind, const char* text);
  // The value's length, or -1, -5 (end of data / no answer), -6 (no such field).
  int RequestDataFromDBserverEx(int kind, const std::u16string& fieldName, std::u16string& value, int valueLength,
                                int trimBlanks);
  int RequestDataFromDBserver(int kind, const std::u16string& fieldName, std::u16string& value, int valueLength,
                              int* errorOut);
  // For the active label: the value padded to the pattern's length (zeros or blanks) or
  // cut to it; its length (0 without an active label).
  int myRequestDataFromDBserver(int kind, const std::u16string& fieldName, std::u16string& value, int valueLength,
                                const std::u16string& pattern, int zeroFill, int* errorOut);
  // "GOTO TOP" or "SKIP" to each open kind (0 and 1 sharing one conversation); the first
  // failure goes to the host (DisplayDBerr, with the kind that failed) and ends the walk:
  // Rewind answers 1 or 0, Next 0 or the code.
  int RewindDatabases();
  int NextDatabaseRecord();

  // The pipe name of a server and topic; empty when either holds a character outside
  // [A-Za-z0-9_-] (such a name would reach outside the conversation's own socket).
  static std::string PipeName(const std::u16string& server, const std::u16string& topic);
  // The names the conversation of that kind connects to: from `label`, else from the
  // active label.
  void ServerAndTopic(int kind, std::u16string& server, std::u16string& topic, CLabel* label = nullptr);

  // How long opening waits for a server to answer.
  std::chrono::milliseconds connectWait{5000};
  int unicodeData = 0;  // the last opened server sends UTF-8
  int simulatedData = 0;
  std::u16string lastRequestedField;

 private:
  struct Conversation {
    int kind;
    std::unique_ptr<plat::PipeClient> client;
  };
  Conversation* First(int kind);
  bool SimulatorAllowed() const;
  int AskServer(int kind, const std::string& name, std::string& answer);
  int AnswerFromSimulation(const std::u16string& fieldName, std::u16string& value);
  int RequestFromRecordSource(const std::u16string& fieldName, std::u16string& value, int valueLength,
                              int trimBlanks);

  CExternProg& owner_;
  const CExtProgSimulateData* simulated_ = nullptr;
  std::vector<Conversation> table_;
  int open_[3] = {};  // kinds 0 to 2; kind 1 counts
  std::vector<int> otherOpen_;  // kinds 3 and above
  int walk_ = 0;  // position of the simulated name walk
};

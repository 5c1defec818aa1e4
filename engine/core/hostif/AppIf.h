// The application interface: how the engine tells its host program what to show, decide
// or carry out. Without a host function every operation takes the engine's own default,
// so the engine also runs with no host at all. Labels hold a plain pointer to it.
#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/hostif/HostBlock.h"
#include "engine/core/workspace/SessionFolder.h"
#include "platform/memory/GlobalMem.h"
#include "platform/runtime/NamedLock.h"

class CAppIf;
class ICommandInterpreter;
class ILabel;
class CGuiIf;
class CSetupData;
class CWorkspace;
class IActionLog;
struct tagBASIC_LABEL_DATA;
struct tagINIFILE_SETUPDATA;

// Makes a label for the default label creation; registered by the label subsystem.
using LabelCreator = ILabel* (*)(CGuiIf* gui, CAppIf* app, CWorkspace* workspace, CSetupData* setup);
// A host program's own switch of its language (a code of three letters); non-zero when loaded.
using LanguageSwitch = int (*)(const char16_t* languageCode, HostWord user);

class CAppIf {
 public:
  CAppIf(CWorkspace* workspace, CSetupData* setup, HostFunction function = nullptr, HostWord user = 0);
  virtual ~CAppIf();
  CAppIf(const CAppIf&) = delete;
  CAppIf& operator=(const CAppIf&) = delete;

  void SetHost(HostFunction function, HostWord user) {
    function_ = function;
    user_ = user;
  }
  bool HasHost() const { return function_ != nullptr; }
  HostWord UserValue() const { return user_; }
  void SetInterpreter(ICommandInterpreter* interpreter) { interpreter_ = interpreter; }
  ICommandInterpreter* GetInterpreter() const { return interpreter_; }
  // The interface owns its action log session.
  void SetActionLog(std::unique_ptr<IActionLog> log);
  IActionLog* GetActionLog() const { return log_.get(); }
  plat::Event& GetEvent() { return event_; }
  // The folder this session takes relative label names from (`CLabelTools::SetCurrDirectory`).
  CSessionFolder& CurrentFolder() { return folder_; }
  CWorkspace* GetWorkspace() const { return workspace_; }
  CSetupData* GetSetupData() const { return setup_; }
  // While the host holds updates, fields neither compose their contents from other fields
  // nor push changed contents to the fields that take them; the host raises and lowers it.
  void SetUpdateHold(int hold) { updateHold_.store(hold != 0); }
  int IsUpdateHeld() const { return updateHold_.load() ? 1 : 0; }

  // Sends a code directly (block may be null); 0 without a host function.
  HostWord Send(int code, tagHOSTBLOCK* block) const;

  int NotifyLabelCreated(ILabel* label);
  ILabel* GetActiveLabel();
  void NotifyLabelDeleted(ILabel* label);
  int MayOpenDatabaseConnection(int connection);
  void ShowMainWindow(int showCommand);
  void ActivateLabel(ILabel* label);
  void RefreshLabelView(ILabel* label);
  void FlipLabel(ILabel* label);
  void SetPreventQuitMessage(const std::u16string* message);
  // Without a host: the language switch the program registered, else loads the language of
  // the code (three letters) and, only when that succeeded, keeps it in the settings.
  int SetLanguage(const char16_t* languageCode);
  void SetLanguageSwitch(LanguageSwitch change, HostWord user) {
    languageSwitch_ = change;
    languageSwitchUser_ = user;
  }
  ILabel* CreateNewLabel(const tagBASIC_LABEL_DATA* data);
  HostWord HostEvent28(char* buffer);
  HostWord HostEvent29();
  HostWord HostEvent30(char16_t* buffer);
  HostWord SetClientName(const char* name);
  int ExecuteCommand(const char* command, HostWord value1, HostWord value2, ICommandInterpreter* interpreter);
  // The reply buffer holds `replySize` bytes; its size travels in w7.
  int RequestData(const char* request, char* reply, int replySize, int* replyLength, plat::HGLOBAL* memory,
                  int* memoryLength, HostWord value, ICommandInterpreter* interpreter,
                  ICommandInterpreter* interpreter2);
  void DisplayDatabaseError(HostWord kind, HostWord code, ICommandInterpreter* interpreter);
  // Asked before a database message goes out (same words as event 36): 0 suppresses it;
  // 0 without a host.
  int MayShowDatabaseError(HostWord kind, HostWord code, ICommandInterpreter* interpreter);
  void ShowDatabaseErrorText(HostWord value, const char16_t* text, const char16_t* title);
  void SetFieldStatusText(int unused, const char16_t* text1, const char16_t* text2);
  int NotifySelectionChanged();
  void ShowFieldMessage(const char16_t* message, const char16_t* fieldName);
  void NotifyPrinterSelected(const char16_t* driver, const char16_t* port, const char16_t* parameters);
  void NotifyFieldsCleared();
  int ConfirmOpenLabel();
  int AskYesNo(const char16_t* question);
  int NotifyPrintJob(HostWord a, HostWord b, HostWord c, HostWord d);
  void NotifyIpClientCount(int count);
  int HandleIpClientData(HostWord message);
  int IpSendCommand(HostWord connection, const char* text);
  int IpRequestData(HostWord connection, const char* request, char* buffer);

  tagINIFILE_SETUPDATA* GetSetupDataBlock() const;
  // Appends the event's language text to the action log; events without a text are not logged.
  int LogEvent(int event, const char16_t* parameter, HostWord unused = 0);
  // The text number of a logged event, 0 for events that are not logged.
  static int EventTextNumber(int event);

  static void SetLabelCreator(LabelCreator creator);

 private:
  HostWord Call(int code, HostWord w0 = 0, HostWord w1 = 0, HostWord w2 = 0, HostWord w3 = 0) const;
  void DefaultRedraw(ILabel* label, bool refresh);
  int DefaultSetLanguage(const char16_t* languageCode);

  CWorkspace* workspace_;
  CSetupData* setup_;
  HostWord user_;
  HostFunction function_;
  plat::Event event_;
  CSessionFolder folder_;
  ICommandInterpreter* interpreter_ = nullptr;
  std::unique_ptr<IActionLog> log_;
  std::atomic<bool> updateHold_{false};
  LanguageSwitch languageSwitch_ = nullptr;
  HostWord languageSwitchUser_ = 0;
};

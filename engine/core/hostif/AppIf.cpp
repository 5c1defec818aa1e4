#include "engine/core/hostif/AppIf.h"

#include <atomic>

#include "engine/core/hostif/CommandInterpreter.h"
#include "engine/core/hostif/GuiIf.h"
#include "engine/core/hostif/HostCodes.h"
#include "engine/core/labelif/ILabel.h"
#include "engine/core/setup/SetupData.h"
#include "engine/core/workspace/Stores.h"

using namespace appif;

namespace {
std::atomic<LabelCreator> g_labelCreator{nullptr};
}

void CAppIf::SetLabelCreator(LabelCreator creator) { g_labelCreator.store(creator); }

CAppIf::CAppIf(CWorkspace* workspace, CSetupData* setup, HostFunction function, HostWord user)
    : workspace_(workspace), setup_(setup), user_(user), function_(function) {}

CAppIf::~CAppIf() {
  if (log_) log_->CloseLoggingFile();
}

void CAppIf::SetActionLog(std::unique_ptr<IActionLog> log) { log_ = std::move(log); }

HostWord CAppIf::Send(int code, tagHOSTBLOCK* block) const { return SendToHost(function_, user_, code, block); }

HostWord CAppIf::Call(int code, HostWord w0, HostWord w1, HostWord w2, HostWord w3) const {
  return CallHost(function_, user_, code, w0, w1, w2, w3);
}

int CAppIf::NotifyLabelCreated(ILabel* label) {
  return function_ ? static_cast<int>(Call(kLabelCreated, ToWord(label))) : 0;
}

ILabel* CAppIf::GetActiveLabel() {
  return function_ ? FromWord<ILabel>(function_(kGetActiveLabel, nullptr, user_)) : nullptr;
}

void CAppIf::NotifyLabelDeleted(ILabel*) {
  if (function_) Call(kLabelDeleted);
}

int CAppIf::MayOpenDatabaseConnection(int connection) {
  return function_ ? static_cast<int>(Call(kMayOpenDatabaseConnection, connection)) : 0;
}

void CAppIf::ShowMainWindow(int showCommand) {
  if (function_) Call(kShowMainWindow, showCommand);
}

void CAppIf::ActivateLabel(ILabel* label) {
  if (function_) Call(kActivateLabel, ToWord(label));
}

void CAppIf::RefreshLabelView(ILabel* label) {
  if (function_) {
    Call(kRefreshLabelView, ToWord(label));
    return;
  }
  DefaultRedraw(label, true);
}

void CAppIf::FlipLabel(ILabel* label) {
  if (function_) {
    Call(kFlipLabel, ToWord(label));
    return;
  }
  if (!label) return;
  label->RotateLabel180(1, 1);
  label->SetModifiedFlag(1);
  if (CGuiIf* gui = label->GetGuiIf()) gui->SetLabelModified(1);
  if (!label->IsNoRedraw()) DefaultRedraw(label, false);
}

void CAppIf::SetPreventQuitMessage(const std::u16string* message) {
  if (function_) Call(kSetPreventQuitMessage, ToWord(message));
}

int CAppIf::SetLanguage(const char16_t* languageCode) {
  if (function_) return static_cast<int>(Call(kSetLanguage, ToWord(languageCode)));
  if (languageSwitch_) return languageSwitch_(languageCode, languageSwitchUser_);
  return DefaultSetLanguage(languageCode);
}

ILabel* CAppIf::CreateNewLabel(const tagBASIC_LABEL_DATA* data) {
  if (function_) return FromWord<ILabel>(Call(kCreateNewLabel, ToWord(data)));
  LabelCreator create = g_labelCreator.load();
  if (!create) return nullptr;
  ILabel* label = create(nullptr, this, workspace_, setup_);
  if (!label) return nullptr;
  if (setup_) label->SetAutoSaveInterval(setup_->Data().AutoSaveInterval);
  label->InitializeLabel(1, data);
  return label;
}

HostWord CAppIf::HostEvent28(char* buffer) {
  if (buffer) buffer[0] = 0;
  return function_ ? Call(kHostEvent28, ToWord(buffer)) : 0;
}

HostWord CAppIf::HostEvent29() { return function_ ? function_(kHostEvent29, nullptr, user_) : 0; }

HostWord CAppIf::HostEvent30(char16_t* buffer) { return function_ ? Call(kHostEvent30, ToWord(buffer)) : 0; }

HostWord CAppIf::SetClientName(const char* name) { return function_ ? Call(kSetClientName, ToWord(name)) : 0; }

int CAppIf::ExecuteCommand(const char* command, HostWord value1, HostWord value2, ICommandInterpreter* interpreter) {
  if (function_) return static_cast<int>(Call(kExecuteCommand, ToWord(command), value1, value2));
  return interpreter ? interpreter->ServerExecute(command) : 0;
}

int CAppIf::RequestData(const char* request, char* reply, int replySize, int* replyLength, plat::HGLOBAL* memory,
                        int* memoryLength, HostWord value, ICommandInterpreter* interpreter,
                        ICommandInterpreter* interpreter2) {
  if (function_) {
    tagHOSTBLOCK block;
    block.w[0] = ToWord(request);
    block.w[1] = ToWord(reply);
    block.w[2] = ToWord(replyLength);
    block.w[3] = ToWord(memory);
    block.w[4] = ToWord(memoryLength);
    block.w[5] = value;
    block.w[6] = ToWord(interpreter);
    block.w[7] = replySize;
    return static_cast<int>(function_(kRequestData, &block, user_));
  }
  if (!interpreter2 || !reply || replySize <= 0) return 0;
  plat::HGLOBAL block = nullptr;
  int blockLength = 0;
  reply[0] = 0;
  // The interpreter is told the buffer's real size.
  int result = interpreter2->ServerRequest(request, reply, replySize, &block, &blockLength, 0);
  if (memory) *memory = block;
  if (memoryLength) *memoryLength = blockLength;
  if (!block && replyLength) *replyLength = static_cast<int>(std::char_traits<char>::length(reply)) + 1;
  return result;
}

void CAppIf::DisplayDatabaseError(HostWord kind, HostWord code, ICommandInterpreter* interpreter) {
  if (function_) Call(kDisplayDatabaseError, kind, code, ToWord(interpreter));
}

int CAppIf::MayShowDatabaseError(HostWord kind, HostWord code, ICommandInterpreter* interpreter) {
  return function_ ? static_cast<int>(Call(kMayShowDatabaseError, kind, code, ToWord(interpreter))) : 0;
}

void CAppIf::ShowDatabaseErrorText(HostWord value, const char16_t* text, const char16_t* title) {
  if (function_) Call(kShowDatabaseErrorText, ToWord(text), ToWord(title), kErrorIconStyle, value);
}

void CAppIf::SetFieldStatusText(int, const char16_t* text1, const char16_t* text2) {
  if (function_) Call(kSetFieldStatusText, 11, ToWord(text1), ToWord(text2));
}

int CAppIf::NotifySelectionChanged() { return function_ ? static_cast<int>(Call(kSelectionChanged)) : 0; }

void CAppIf::ShowFieldMessage(const char16_t* message, const char16_t* fieldName) {
  if (function_) Call(kShowFieldMessage, ToWord(message), ToWord(fieldName));
}

void CAppIf::NotifyPrinterSelected(const char16_t* driver, const char16_t* port, const char16_t* parameters) {
  if (function_) Call(kPrinterSelected, ToWord(driver), ToWord(port), ToWord(parameters));
}

void CAppIf::NotifyFieldsCleared() {
  if (function_) Call(kFieldsCleared, 1);
}

int CAppIf::ConfirmOpenLabel() { return function_ ? static_cast<int>(Call(kConfirmOpenLabel)) : 1; }

int CAppIf::AskYesNo(const char16_t* question) {
  return function_ ? static_cast<int>(Call(kAskYesNo, ToWord(question))) : kAnswerNo;
}

int CAppIf::NotifyPrintJob(HostWord a, HostWord b, HostWord c, HostWord d) {
  return function_ ? static_cast<int>(Call(kPrintJob, a, b, c, d)) : 0;
}

void CAppIf::NotifyIpClientCount(int count) {
  if (function_) Call(kIpClientCount, count);
}

int CAppIf::HandleIpClientData(HostWord message) {
  return function_ ? static_cast<int>(Call(kIpClientData, message)) : 0;
}

int CAppIf::IpSendCommand(HostWord connection, const char* text) {
  return function_ ? static_cast<int>(Call(kIpSendCommand, connection, ToWord(text))) : 0;
}

int CAppIf::IpRequestData(HostWord connection, const char* request, char* buffer) {
  return function_ ? static_cast<int>(Call(kIpRequestData, connection, ToWord(request), ToWord(buffer), kIpReplySize))
                   : 0;
}

tagINIFILE_SETUPDATA* CAppIf::GetSetupDataBlock() const { return setup_ ? &setup_->Data() : nullptr; }

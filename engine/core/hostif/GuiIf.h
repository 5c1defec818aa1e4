// The interface to a label's view. A host makes one on the heap for each label and hands
// it to the label, which owns it from then on. Without a host function every operation
// takes the engine's default.
#pragma once
#include "engine/core/hostif/HostBlock.h"

class ILabel;

class CGuiIf {
 public:
  CGuiIf(HostFunction function = nullptr, HostWord user = 0) : user_(user), function_(function) {}
  virtual ~CGuiIf() = default;
  CGuiIf(const CGuiIf&) = delete;
  CGuiIf& operator=(const CGuiIf&) = delete;

  bool HasHost() const { return function_ != nullptr; }
  HostWord UserValue() const { return user_; }
  // Sends a code directly (block may be null); 0 without a host function.
  HostWord Send(int code, tagHOSTBLOCK* block) const;

  int NotifyLabelCreated(ILabel* label);
  void SetFieldProperty(HostWord id, const char16_t* name, const char16_t* value, HostWord number);
  void DisplayErrorMessage(const char16_t* text);
  void UpdateFieldInfoInTreeView(void* field);
  void SetLabelModified(int modified);
  void NotifyPrintStart(HostWord number);
  int StartBitmapPrintStatus(HostWord value);
  void UpdateBitmapPrintStatus(HostWord value);
  void SetPrintProgressPos(HostWord position);
  void SetPrintCountText(HostWord number);
  int OpenPrintStatusWindow(HostWord a, HostWord b, HostWord c, HostWord d);
  void SetPrintProgressRange(HostWord total);
  int UpdatePrintStatus(HostWord a, HostWord b, HostWord c, HostWord d);
  int TestCancelPrint(HostWord value);
  int GetFieldUnderMouse(HostWord a, HostWord b, HostWord c);
  // Without a host the label is deleted.
  void CloseLabel(ILabel* label, HostWord value);
  int GetMultiDatasetData(HostWord a, HostWord b, HostWord c, HostWord d);
  int ShowVariablePrintScreen(int count);
  int SelectPrinterForLabel(int printer);
  int ConfirmPrinterForLabel(HostWord printer, const char16_t* message, const char16_t* description, HostWord value);

 private:
  HostWord Call(int code, HostWord w0 = 0, HostWord w1 = 0, HostWord w2 = 0, HostWord w3 = 0) const;

  HostWord user_;
  HostFunction function_;
};

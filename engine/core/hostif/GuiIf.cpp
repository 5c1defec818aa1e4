#include "engine/core/hostif/GuiIf.h"

#include "engine/core/hostif/HostCodes.h"
#include "engine/core/labelif/ILabel.h"

HostWord CGuiIf::Send(int code, tagHOSTBLOCK* block) const { return SendToHost(function_, user_, code, block); }

HostWord CGuiIf::Call(int code, HostWord w0, HostWord w1, HostWord w2, HostWord w3) const {
  return CallHost(function_, user_, code, w0, w1, w2, w3);
}

int CGuiIf::NotifyLabelCreated(ILabel* label) {
  return function_ ? static_cast<int>(Call(guiif::kLabelCreated, ToWord(label))) : 1;
}

void CGuiIf::SetFieldProperty(HostWord id, const char16_t* name, const char16_t* value, HostWord number) {
  if (function_) Call(guiif::kSetFieldProperty, id, ToWord(name), ToWord(value), number);
}

void CGuiIf::DisplayErrorMessage(const char16_t* text) {
  if (function_) Call(guiif::kDisplayErrorMessage, ToWord(text));
}

void CGuiIf::UpdateFieldInfoInTreeView(void* field) {
  if (function_) Call(guiif::kUpdateFieldInfoInTreeView, ToWord(field));
}

void CGuiIf::SetLabelModified(int modified) {
  if (function_) Call(guiif::kSetLabelModified, modified);
}

void CGuiIf::NotifyPrintStart(HostWord number) {
  if (function_) Call(guiif::kNotifyPrintStart, number);
}

int CGuiIf::StartBitmapPrintStatus(HostWord value) {
  return function_ ? static_cast<int>(Call(guiif::kStartBitmapPrintStatus, value)) : 0;
}

void CGuiIf::UpdateBitmapPrintStatus(HostWord value) {
  if (function_) Call(guiif::kUpdateBitmapPrintStatus, value);
}

void CGuiIf::SetPrintProgressPos(HostWord position) {
  if (function_) Call(guiif::kSetPrintProgressPos, position);
}

void CGuiIf::SetPrintCountText(HostWord number) {
  if (function_) Call(guiif::kSetPrintCountText, number);
}

int CGuiIf::OpenPrintStatusWindow(HostWord a, HostWord b, HostWord c, HostWord d) {
  return function_ ? static_cast<int>(Call(guiif::kOpenPrintStatusWindow, a, b, c, d)) : 0;
}

void CGuiIf::SetPrintProgressRange(HostWord total) {
  if (function_) Call(guiif::kSetPrintProgressRange, total);
}

int CGuiIf::UpdatePrintStatus(HostWord a, HostWord b, HostWord c, HostWord d) {
  return function_ ? static_cast<int>(Call(guiif::kUpdatePrintStatus, a, b, c, d)) : 0;
}

int CGuiIf::TestCancelPrint(HostWord value) {
  return function_ ? static_cast<int>(Call(guiif::kTestCancelPrint, value)) : 0;
}

int CGuiIf::GetFieldUnderMouse(HostWord a, HostWord b, HostWord c) {
  return function_ ? static_cast<int>(Call(guiif::kGetFieldUnderMouse, a, b, c)) : 0;
}

void CGuiIf::CloseLabel(ILabel* label, HostWord value) {
  if (function_) {
    Call(guiif::kCloseLabel, ToWord(label), value);
    return;
  }
  delete label;
}

int CGuiIf::GetMultiDatasetData(HostWord a, HostWord b, HostWord c, HostWord d) {
  return function_ ? static_cast<int>(Call(guiif::kGetMultiDatasetData, a, b, c, d)) : 0;
}

int CGuiIf::ShowVariablePrintScreen(int count) {
  return function_ ? static_cast<int>(Call(guiif::kShowVariablePrintScreen, count)) : 0;
}

int CGuiIf::SelectPrinterForLabel(int printer) {
  if (function_) return static_cast<int>(Call(guiif::kSelectPrinterForLabel, printer));
  return printer >= 0 ? 0 : -1;
}

int CGuiIf::ConfirmPrinterForLabel(HostWord printer, const char16_t* message, const char16_t* description,
                                   HostWord value) {
  return function_ ? static_cast<int>(
                         Call(guiif::kConfirmPrinterForLabel, printer, ToWord(message), ToWord(description), value))
                   : 1;
}

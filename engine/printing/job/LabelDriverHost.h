// A label's driver host for programs that bind labels to their printer drivers themselves.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "PrinterDrivers/framework/ServerCodes.h"
#include "engine/core/workspace/Workspace.h"
#include "engine/label/barcode/BarTypes.h"
#include "engine/label/control/LabelRemoteLink.h"
#include "engine/label/dates/Dates.h"
#include "engine/label/model/FieldList.h"
#include "engine/label/model/Label.h"
#include "engine/printing/driver/PrinterBinding.h"
#include "engine/printing/driver/Printer.h"
#include "modules/barcode/BarcodeEngine/BarcodeEngine.h"
#include "platform/file/FileIO.h"

namespace remotehost {
constexpr int kTextChars = 260;
}  // namespace remotehost

// A label's driver host (`CPrinter`) and the label's answers to it, for a host that binds
// a label to its printer driver itself (a TCP session, a designer document). The driver
// may call back while it is being unloaded after the label has gone: the label is then
// null and the answers are the neutral ones.
class LabelDriverHost : public IPrinterLabel {
 public:
  // `gui` and `window`: the label's view host and view window (null for labels without a view).
  LabelDriverHost(CLabel* label, ILabelRemoteLink* link, CGuiIf* gui = nullptr, void* window = nullptr)
      : label_(label), link_(link), gui_(gui), window_(window), printer_(this), binding_(printer_) {}
  ~LabelDriverHost() override { printer_.FreeLabelDriver(nullptr); }
  LabelDriverHost(const LabelDriverHost&) = delete;
  LabelDriverHost& operator=(const LabelDriverHost&) = delete;

  void Attach() {
    label_->SetDriver(&binding_);
    label_->SetRemoteLink(link_);
  }
  // Unloads the driver while the label can still answer it, then lets go of the label.
  void Detach() {
    if (!label_) return;
    printer_.FreeLabelDriver(nullptr);
    label_->SetDriver(nullptr);
    label_->SetRemoteLink(nullptr);
    label_ = nullptr;
  }
  // The label is going away on its own: nothing of it is touched any more.
  void Forget() { label_ = nullptr; }
  CLabel* Label() const { return label_; }
  CPrinterBinding& Binding() { return binding_; }

  tagLABEL_PRINTER& PrinterState() override { return state_; }
  CWorkspace* PrinterWorkspace() override { return label_ ? label_->GetWorkspace() : nullptr; }
  int PrinterSlot() override { return label_ ? label_->Data().printerIndex : -1; }
  CGuiIf* PrinterGuiIf() override { return gui_; }
  CAppIf* PrinterAppIf() override { return label_ ? label_->GetAppIf() : nullptr; }
  void* LabelViewWindow() override { return window_; }
  PrnWord LabelPrinterFunction(PrnWord parameter, int subCode, int extra) override {
    return printer_.IO_GetPrinterName(parameter, subCode, extra);
  }
  int ExpandSpecialFields(char16_t* text, int capacity) override {
    return label_ ? label_->ExpandSpecialFields(text, capacity) : 0;
  }
  bool FieldNameAndText(int index, std::u16string& name, std::u16string& text) override {
    if (!label_ || index < 0) return false;
    CField* f = label_->FieldList().FldGetFirstField();
    for (int i = 0; f && i < index; ++i) f = label_->FieldList().FldGetNextField(f);
    if (!f) return false;
    char16_t buffer[remotehost::kTextChars + 1] = {};
    f->GetFieldName(buffer);
    name = buffer;
    const char16_t* content = f->GetFieldContent();
    text = content ? content : u"";
    return true;
  }
  bool DatabaseColumn(bool byName, int number, std::u16string& name, std::u16string& value) override {
    return label_ && link_ && link_->DatabaseColumnForDriver(*label_, byName, number, name, value);
  }
  std::uint32_t ChangeStamp() override { return 0; }
  void SetLabelModified() override {
    if (label_) label_->SetLabelModified(1);
  }
  int HasVariableBitmaps() override { return label_ ? label_->CheckIfLabelHasVariableBitmap() : 0; }
  std::uint16_t FormatValue(int) override { return 0; }
  std::int32_t FormatWord17() override { return 0; }
  std::filesystem::path DateSettingsFile() override {
    CWorkspace* ws = PrinterWorkspace();
    return ws ? plat::PathFromWide(ws->IniFilePath()) : std::filesystem::path();
  }
  // The driver's date buffers from the label's date object (the workspace's), on a copy:
  // the shared object is only read.
  int FillDateBuffer(int code, PrnWord buffer) override {
    const CDates* shared = label_ ? label_->GetDates() : nullptr;
    if (!shared || !buffer) return 0;
    CDates dates = *shared;
    void* block = reinterpret_cast<void*>(buffer);
    switch (code) {
      case SRV_RollOver: dates.vGetRollOverData(static_cast<std::int32_t*>(block)); return 1;
      case SRV_ShiftCodes: dates.vGetShiftCodes(block); return 1;
      case SRV_SpecialNames: dates.vGetSpecialNames(block); return 1;
      default: return 0;
    }
  }
  bool PrintErrorGoesToHost(int stop) override {
    if (stop && label_) label_->Data().job.stopRequest = 1;
    return false;
  }
  void ClearJobStop() override {
    if (label_) label_->Data().job.stopRequest = 0;
  }
  BarcodeDrawing CurrentBarcode() override { return {}; }
  // The symbol length from the barcode module, as the label measures it.
  int BarcodeLength(int type, int moduleWidth, int value, int, int, const std::u16string& data) override {
    const bartypes::BarType* t = bartypes::Find(type);
    if (!t) return 0;
    std::string narrow;
    for (char16_t c : data) narrow += c < 0x80 ? char(c) : '?';
    return OVBar_CalcBarcodeLength(unsigned(t->family), value, moduleWidth, narrow.c_str(), 0, 0, 0, 0);
  }
  SheetLayout RibbonSaverLayout() override { return {}; }
  std::vector<RECT> PrintableFieldBoxes(int, int) override { return {}; }
  std::vector<PrinterVariable> PrinterVariables() override { return {}; }
  // the label's flip byte: the driver prints upside down only when it is set
  SetupValues PrinterSetupValues() override {
    SetupValues v;
    if (label_) v.flip = label_->Extra().flipLabel;
    return v;
  }
  int LabelOptionBit(int bit) override { return (optionBits_ >> bit) & 1; }
  void SetLabelOptionBit(int bit, int on) override {
    optionBits_ = on ? (optionBits_ | (1u << bit)) : (optionBits_ & ~(1u << bit));
  }
  bool DateSettingActive() override { return false; }
  int WhiteColorIndex() override { return 0; }

 private:
  CLabel* label_;
  ILabelRemoteLink* link_;
  CGuiIf* gui_;
  void* window_;
  tagLABEL_PRINTER state_;
  unsigned optionBits_ = 0;
  CPrinter printer_;
  CPrinterBinding binding_;
};


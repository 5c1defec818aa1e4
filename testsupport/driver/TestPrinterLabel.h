// A label for tests of the driver host until the label model exists: it answers the driver
// host's questions from plain members and passes its printer function to the printer.
#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/printing/driver/Printer.h"
#include "engine/printing/driver/PrinterLabel.h"

namespace testsupport {

class TestPrinterLabel : public IPrinterLabel {
 public:
  TestPrinterLabel() : printer(this) {}
  ~TestPrinterLabel() override { printer.FreeLabelDriver(nullptr); }

  tagLABEL_PRINTER& PrinterState() override { return state; }
  CWorkspace* PrinterWorkspace() override { return workspace; }
  int PrinterSlot() override { return slot; }
  CGuiIf* PrinterGuiIf() override { return gui; }
  CAppIf* PrinterAppIf() override { return app; }
  void* LabelViewWindow() override { return viewWindow; }
  PrnWord LabelPrinterFunction(PrnWord parameter, int subCode, int extra) override {
    return printer.IO_GetPrinterName(parameter, subCode, extra);
  }
  int ExpandSpecialFields(char16_t* text, int capacity) override { return expand ? expand(text, capacity, state) : 0; }
  bool FieldNameAndText(int index, std::u16string& name, std::u16string& text) override {
    if (index < 0 || index >= int(fields.size())) return false;
    name = fields[index].first;
    text = fields[index].second;
    return true;
  }
  bool DatabaseColumn(bool byName, int number, std::u16string& name, std::u16string& value) override {
    return databaseColumn ? databaseColumn(byName, number, name, value) : false;
  }
  std::uint32_t ChangeStamp() override { return changeStamp; }
  void SetLabelModified() override { ++modifiedCalls; }
  int HasVariableBitmaps() override { return variableBitmaps; }
  std::uint16_t FormatValue(int which) override {
    ++formatValueAsks;
    return formatValues[which & 1];
  }
  std::int32_t FormatWord17() override { return formatWord17; }
  std::filesystem::path DateSettingsFile() override { return dateSettings; }
  int FillDateBuffer(int code, PrnWord buffer) override { return fillDate ? fillDate(code, buffer) : 0; }
  bool PrintErrorGoesToHost(int stop) override {
    if (stop) stopMark = 1;
    return hostReportsErrors;
  }
  void ClearJobStop() override { stopMark = 0; }
  BarcodeDrawing CurrentBarcode() override { return barcode; }
  int BarcodeLength(int type, int moduleWidth, int value, int option1, int option2,
                    const std::u16string& data) override {
    lengthAsked = {type, moduleWidth, value, option1, option2};
    lengthData = data;
    return int(data.size()) * moduleWidth;
  }
  SheetLayout RibbonSaverLayout() override { return sheet; }
  std::vector<RECT> PrintableFieldBoxes(int colour, int colours) override {
    std::vector<RECT> out;
    for (const auto& [c, box] : boxes)
      if (colours == 1 || c == colour) out.push_back(box);
    return out;
  }
  std::vector<PrinterVariable> PrinterVariables() override { return variables; }
  SetupValues PrinterSetupValues() override { return setup; }
  int LabelOptionBit(int bit) override { return (optionBits >> bit) & 1; }
  void SetLabelOptionBit(int bit, int on) override {
    optionBits = on ? (optionBits | (1u << bit)) : (optionBits & ~(1u << bit));
  }
  bool DateSettingActive() override { return dateSettingActive; }
  int WhiteColorIndex() override { return whiteIndex; }

  tagLABEL_PRINTER state;
  CWorkspace* workspace = nullptr;
  int slot = -1;
  CGuiIf* gui = nullptr;
  CAppIf* app = nullptr;
  void* viewWindow = nullptr;
  std::function<int(char16_t*, int, tagLABEL_PRINTER&)> expand;
  std::vector<std::pair<std::u16string, std::u16string>> fields;
  std::uint32_t changeStamp = 0;
  int modifiedCalls = 0;
  int variableBitmaps = 0;
  std::uint16_t formatValues[2] = {0, 0};
  int formatValueAsks = 0;
  std::int32_t formatWord17 = 0;
  std::filesystem::path dateSettings;
  std::function<int(int, PrnWord)> fillDate;
  std::function<bool(bool, int, std::u16string&, std::u16string&)> databaseColumn;
  int stopMark = 0;
  bool hostReportsErrors = false;
  BarcodeDrawing barcode;
  std::vector<int> lengthAsked;
  std::u16string lengthData;
  SheetLayout sheet;
  std::vector<std::pair<int, RECT>> boxes;  // colour index and box in dots
  std::vector<PrinterVariable> variables;
  SetupValues setup;
  unsigned optionBits = 0;
  bool dateSettingActive = false;
  int whiteIndex = 0;
  CPrinter printer;  // last, so that it goes first
};

}  // namespace testsupport

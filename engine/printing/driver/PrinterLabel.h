// What a label's driver host (`CPrinter`) asks of the label that owns it. The label model
// implements it; tests use the test label of testsupport. Kept apart so that the driver
// host does not need the label model.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "PrinterDrivers/framework/PrnIO.h"
#include "platform/gdi/GdiTypes.h"

class CGuiIf;
class CAppIf;
class CWorkspace;

// The label's printer state record, shared between the label and its `CPrinter`.
struct tagLABEL_PRINTER {
  std::u16string driverPath;  // the last loaded driver file (kept after an unload)
  int driverError = 0;        // set when a load fails or the driver refuses
  PrnWord startUpAnswer = 0;  // the driver's answer to sub-code 254
  int driverWindow = 0;       // the driver draws the label view in a window of its own
  unsigned codePage = 0;      // the printer's code page (sub-code 227); 0: ANSI
  // the date and time used by the last special-field expansion (year 0: none)
  std::uint16_t year = 0, month = 0, dayOfWeek = 0, day = 0, hour = 0, minute = 0, second = 0;
  int printerDateFields = 0;
};

class IPrinterLabel {
 public:
  virtual ~IPrinterLabel() = default;

  virtual tagLABEL_PRINTER& PrinterState() = 0;
  virtual CWorkspace* PrinterWorkspace() = 0;  // may be null in tests
  // The label's printer slot of the workspace, -1 when it has none.
  virtual int PrinterSlot() { return -1; }
  virtual CGuiIf* PrinterGuiIf() = 0;          // null for labels without a view
  virtual CAppIf* PrinterAppIf() = 0;
  virtual void* LabelViewWindow() = 0;  // the label view's window, or null
  // The label-level printer function (`CLabel::GetPrinterName`), which may answer some
  // sub-codes itself before it asks the driver.
  virtual PrnWord LabelPrinterFunction(PrnWord parameter, int subCode, int extra) = 0;

  // Expands the "<<" ... ">>" special fields of a text in place (capacity counts the
  // terminator) and records the date used in the printer state; 1 when one was expanded.
  virtual int ExpandSpecialFields(char16_t* text, int capacity) = 0;
  // The field at that place of the field list: its name and text content; false past the end.
  virtual bool FieldNameAndText(int index, std::u16string& name, std::u16string& text) = 0;
  // Server code 24: a column of the label's database connections (the database server's,
  // else the label's own records), by its name or by its number (1 the first, its name
  // given back); its value in the current record. False when no connection could be made
  // or there is no such column.
  virtual bool DatabaseColumn(bool byName, int number, std::u16string& name, std::u16string& value) = 0;
  virtual std::uint32_t ChangeStamp() = 0;  // the tick count at the last change
  virtual void SetLabelModified() = 0;      // sets the modified flag and tells the view
  virtual int HasVariableBitmaps() = 0;
  // The two 16-bit format values of server code 11, and word 17 of the format record.
  virtual std::uint16_t FormatValue(int which) = 0;
  virtual std::int32_t FormatWord17() = 0;
  // The date settings file holding the "Daycodes" section.
  virtual std::filesystem::path DateSettingsFile() = 0;
  // Server codes 13, 14 and 15: the date roll-over data, the shift codes and the special
  // names of the label's date settings into the driver's buffer; 1 when filled.
  virtual int FillDateBuffer(int code, PrnWord buffer) = 0;
  // A print error of the driver: a non-zero `stop` sets the job's stop mark. True when the
  // job's print state leaves printer errors to the host.
  virtual bool PrintErrorGoesToHost(int stop) = 0;
  // Clears the job's stop mark and the second mark of its print state.
  virtual void ClearJobStop() = 0;
  // The quiet-zone settings of the barcode field being printed and the text the barcode
  // drawer puts in front of the data.
  struct BarcodeDrawing {
    int quietValue = 0, quietEnabled = 0, engineOnly = 0;
    std::u16string prefix;
  };
  virtual BarcodeDrawing CurrentBarcode() = 0;
  // Server code 1: the symbol length in printer dots from the label's barcode length
  // computation (bar type code, module width for both bar widths, the further value, the
  // two option bytes and the data); 0 when it cannot tell.
  virtual int BarcodeLength(int type, int moduleWidth, int value, int option1, int option2,
                            const std::u16string& data) = 0;

  // The sheet of the ribbon saver, in printer dots.
  struct SheetLayout {
    int rows = 1, columns = 1;
    int horizontalPitch = 0, verticalPitch = 0;
    int labelHeight = 0;
    int firstX = 0, firstY = 0;  // the first label's position
  };
  virtual SheetLayout RibbonSaverLayout() = 0;
  // The boxes in printer dots of the printable fields of one colour (all fields when
  // `colours` is 1).
  virtual std::vector<RECT> PrintableFieldBoxes(int colour, int colours) = 0;

  // The label's variables in list order, as the driver gets them (types 1 to 5).
  struct PrinterVariable {
    int type = 0;
    int number = 0;
    std::u16string name, displayName;
    std::int32_t value = 0;  // type 1
    std::u16string prompt, sample;
    std::uint16_t setting16[2] = {0, 0};
    std::uint8_t setting8[2] = {0, 0};
    std::u16string text;  // type 2: the text; 3: the format; 5: the joined text
    std::int32_t counter[6] = {0, 0, 0, 0, 0, 0};
    std::u16string counterText;
  };
  virtual std::vector<PrinterVariable> PrinterVariables() = 0;

  // The label's set-up values that a job sends the driver.
  struct SetupValues {
    std::uint16_t adjustX = 0, adjustY = 0;  // print adjustments
    std::uint8_t skipFlag = 0;               // the driver gets its inverse
    std::uint8_t options[3] = {0, 0, 0};
    std::uint8_t ribbonSaver = 0, headPressure = 0, flip = 0, doubleCut = 0;
    std::uint16_t skipSpeed = 0;
    std::uint16_t sizeFirst = 0, sizeSecond = 0;  // the label size packed for sub-code 147
  };
  virtual SetupValues PrinterSetupValues() = 0;
  // The label's option bits (0: continuous media, 2: dates left to the engine).
  virtual int LabelOptionBit(int bit) = 0;
  virtual void SetLabelOptionBit(int bit, int on) = 0;
  // One of the workspace's two date settings is active.
  virtual bool DateSettingActive() = 0;
  virtual int WhiteColorIndex() = 0;
};

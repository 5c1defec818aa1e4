// The one door through which fields, the label, the job and the designer ask a label's
// printer: each printer function by its name, through the label (which answers some of them
// itself), and the driver host's own questions (date fields, counting, conversions), typed.
// The host keeps the answers that cannot change within a job (the sub-code table's cached
// rows), so a caller asks again rather than keeping one itself.
#pragma once
#include <cstdint>
#include <string_view>

#include "PrinterDrivers/framework/PrnIO.h"
#include "PrinterDrivers/framework/codes/DriverCodes.h"
#include "engine/core/labelif/ILabel.h"
#include "platform/gdi/GdiTypes.h"

class CPrinter;
struct tagBARCODEINFO;
struct tagPRINTERINFO;

// Every printer function by name: `Name(parameter)` or `Name(buffer, parameter)`, as the
// label's printer function takes them. 0 without a label or a driver.
class PrinterQuestions {
 public:
  PrinterQuestions() = default;
  explicit PrinterQuestions(ILabel* label) : label_(label) {}

#define ORVANE_PRINTER_QUESTION(name, ...)                                                       \
  int name(std::intptr_t parameter = 0) const { return Ask(nullptr, subcode::name, parameter); } \
  int name(char16_t* buffer, std::intptr_t parameter) const { return Ask(buffer, subcode::name, parameter); }
  ORVANE_SUB_CODES(ORVANE_PRINTER_QUESTION)
  ORVANE_SUB_CODES_UNLISTED(ORVANE_PRINTER_QUESTION)
  // the second readings the label format pages give some of them
  ORVANE_PRINTER_QUESTION(SensorSupport)
  ORVANE_PRINTER_QUESTION(DefaultSensor)
  ORVANE_PRINTER_QUESTION(DefaultMediaType)
  ORVANE_PRINTER_QUESTION(DefaultPrintMode)
  ORVANE_PRINTER_QUESTION(SendGap)
  ORVANE_PRINTER_QUESTION(SendGapOffset)
#undef ORVANE_PRINTER_QUESTION

  ILabel* Label() const { return label_; }

 protected:
  int Ask(char16_t* buffer, int subCode, std::intptr_t parameter) const {
    return label_ ? label_->GetPrinterName(buffer, subCode, parameter) : 0;
  }

 private:
  ILabel* label_ = nullptr;
};

// A question by name, as `&PrinterQuestions::Palette`, asked `(printer.*question)(buffer,
// parameter)`; a null buffer asks as `Name(parameter)` does.
using Question = int (PrinterQuestions::*)(char16_t* buffer, std::intptr_t parameter) const;

// A label's printer: its questions, typed where the answer is a word of bits or a number of
// its own, and what its driver host answers without the label.
class LabelPrinter : public PrinterQuestions {
 public:
  LabelPrinter() = default;
  LabelPrinter(ILabel* label, CPrinter* host) : PrinterQuestions(label), host_(host) {}

  // sub-code 1 and 91: `prncap::` bits
  std::uint32_t Caps() const { return static_cast<std::uint32_t>(Capabilities()); }
  std::uint32_t Caps2() const { return static_cast<std::uint32_t>(Capabilities2()); }
  bool Can(std::uint32_t capability) const { return (Caps() & capability) != 0; }
  bool Can2(std::uint32_t capability) const { return (Caps2() & capability) != 0; }

  // ---- the driver host's own answers ----
  bool HasHost() const { return host_ != nullptr; }
  CPrinter* Host() const { return host_; }
  // a host with a driver loaded
  bool DriverLoaded() const;
  // whether the loaded driver answers the question of keeping a QR code's option at all
  bool AnswersKeepQrOption() const;
  // 1 when the printer prints the date codes of the text itself (its capability bit says
  // which fields may ask; `force` a font or a flag); the text may be changed in place.
  int SupportsDateField(unsigned short capability, int force, char16_t* text, int size) const;
  int SupportsDateFieldEx(unsigned short capability, int force, char16_t* text, int size) const;
  // the date question would answer 1 without changing the text
  bool WithoutDateCodes(std::u16string_view text) const;
  int SupportsNonNumeric(int value, const char16_t* data) const;
  void ConvertSpecialCharacters(char16_t* text, int size) const;
  // Changes whenever the driver's answers may have changed; 0 without a host.
  std::uint64_t AnswersStamp() const;
  // While the answer to the last true-type font question holds, a number no other answer
  // had; 0 when none holds.
  std::uint64_t KeptTrueTypeStamp() const;
  int BarCodeWidth(int type, int ratio, int moduleWidth, int value, const char16_t* data) const;
  // The barcode services a driver asks of the engine, answered with the engine's own
  // defaults when the label has no host.
  int QuietZones(int typeLetter, int value, int enabled, int engineOnly) const;
  int DrawBarcode(const tagBARCODEINFO& info) const;
  // The set-up record the job sends before its first label, and a job start (a test
  // label of the label format pages); 0 without a host.
  void SendSetupPrinterInfo(tagPRINTERINFO* info) const;
  int StartPrintLabel(const char16_t* port, const char16_t* labelPath, unsigned short copies, int height, int width,
                      unsigned char charTable, unsigned char speed, unsigned char density, unsigned short cut) const;
  // Lets the host's driver go.
  void FreeDriver() const;
  // The capability word the host keeps, when it keeps one: asked without the window.
  bool KeptCapabilities(PrnWord& answer) const;

  // ---- the job's output and measures (0 without a host) ----
  explicit operator bool() const { return host_ != nullptr; }
  int NextLabel() const;
  int EndPrintLabel(unsigned short value) const;
  int BitBlt(int x, int y, void* bitmap) const;
  int Barcode(RECT* box, int type, int w3, int w4, int w5, int w6, int rotation, const char16_t* data,
              std::uint32_t extra) const;
  int Text(RECT* box, const char16_t* text, int attributes, int style, int widthCode, int heightCode, int font,
           int rotation, int spacing, PrnWord dc) const;
  int Rectangle(RECT* box, int thickness, int lineStyle) const;
  int Line(RECT* box, int rotation, int lineStyle) const;
  int Circle(RECT* box, int thickness, int value, int filled, int pen, int fill) const;
  PrnWord FieldFont(PrnWord dc, const char16_t* name, int font, int widthCode, int heightCode, int style, int rotation,
                    int spacing) const;
  void FieldCharStep(PrnWord dc, int font, int widthCode, int heightCode, int style, POINT* out, const char16_t* text,
                     int spacing) const;
  void PrintOrigin(int value, int rotation, RECT* box, int* x, int* y) const;
  int BarCodeHeight(int height, int moduleWidth, int humanReadable) const;
  int PrintMaxWidth() const;
  int PrintMaxHeight() const;

 private:
  CPrinter* host_ = nullptr;
};

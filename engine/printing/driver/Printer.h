// The label engine's host of one printer driver module. Every label owns one: it finds the
// driver file for a driver name, loads it, binds its block entry or its ordinal entries,
// introduces itself to the driver, forwards the engine's driver calls (converting wide
// texts into the driver's 8-bit forms) and serves the driver's requests to the engine.
#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "PrinterDrivers/framework/DriverRecords.h"
#include "PrinterDrivers/framework/PrnIO.h"
#include "PrinterDrivers/framework/codes/DriverCodes.h"
#include "engine/printing/driver/PrinterLabel.h"

namespace plat {
class Module;
}
class CLanguage;

class CPrinter {
 public:
  explicit CPrinter(IPrinterLabel* label = nullptr);
  virtual ~CPrinter();
  CPrinter(const CPrinter&) = delete;
  CPrinter& operator=(const CPrinter&) = delete;

  void SetLabel(IPrinterLabel* label) { label_ = label; }
  IPrinterLabel* Label() const { return label_; }

  // ---- loading ----
  // Loads and starts the driver for a driver name (a plain base name, looked up in the
  // driver folder); 1 on success, 0 on failure. The menu may be null.
  int LoadLabelDriver(const char16_t* name, void* menu);
  // The label calls this in its own destructor, while it can still answer the driver.
  void FreeLabelDriver(void* menu);
  int DriverLoaded() const { return session_ != 0 || ordinal_[40] != nullptr ? 1 : 0; }
  // Whether the loaded driver answers the sub-code at all; a driver without a table of its
  // answers is taken to answer every one.
  int DriverAnswers(int subCode) const {
    return DriverLoaded() && (!answered_.bits || answered_.Answers(subCode)) ? 1 : 0;
  }
  void LetDriverModifyLabelMenu(void* menu);
  // The folder drivers are loaded from: the workspace's "DllPath" unless set here.
  void SetDriverFolder(std::filesystem::path folder) { driverFolder_ = std::move(folder); }
  std::filesystem::path DriverFolder() const;
  // Why the last load failed, for the caller's message; empty after a success.
  const std::string& LastError() const { return lastError_; }
  // The loaded module's file name without its extension: the name printer configurations
  // give the driver by. Empty without a driver.
  std::u16string LoadedDriverName() const;

  // ---- driver calls (codes of the driver interface) ----
  int IO_StartPrintLabel(const char16_t* port, const char16_t* labelPath, unsigned short copies, int height, int width,
                         unsigned char charTable, unsigned char speed, unsigned char density, unsigned short cut);
  // The driver's answer: 0 when the label or the job did not reach the printer whole.
  int IO_NextLabel();
  int IO_EndPrintLabel(unsigned short value);
  int IO_pBitBlt(int x, int y, void* bitmap);
  // The Windows spooler driver takes the destination rectangle whole instead of x and y.
  int IO_pBitBltRect(RECT* destination, void* bitmap);
  int IO_pBarCode(RECT* box, int type, int w3, int w4, int w5, int w6, int rotation, const char16_t* data,
                  std::uint32_t extra);
  int IO_pText(RECT* box, const char16_t* text, int attributes, int style, int widthCode, int heightCode, int font,
               int rotation, int spacing, PrnWord dc);
  int IO_pRectangle(RECT* box, int thickness, int lineStyle);
  int IO_pLine(RECT* box, int rotation, int lineStyle);
  int IO_pCircle(RECT* box, int thickness, int value, int filled, int pen, int fill);
  void IO_ActualToPrinter(RECT* out, const RECT* in);
  void IO_PrinterToActual(RECT* out, const RECT* in);
  void IO_GetPrintOrigin(int value, int rotation, RECT* box, int* x, int* y);
  int IO_GetBarCodeWidth(int type, int ratio, int moduleWidth, int value, const char16_t* data);
  int IO_GetBarCodeHeight(int height, int moduleWidth, int humanReadable);
  void IO_FieldCharStep(PrnWord dc, int font, int widthCode, int heightCode, int style, POINT* out,
                        const char16_t* text, int spacing);
  int IO_GetPrintMaxWidth();
  int IO_GetPrintMaxHeight();
  PrnWord IO_FieldFont(PrnWord dc, const char16_t* name, int font, int widthCode, int heightCode, int style,
                       int rotation, int spacing);
  // The printer-function call: answer cache and text conversions by sub-code. `extra` is
  // the caller's buffer size for sub-codes that convert back, the font value for those that
  // ask sub-code 225.
  PrnWord IO_GetPrinterName(PrnWord parameter, int subCode, int extra);
  // The answer a cached sub-code keeps for this parameter, when one is kept: what
  // IO_GetPrinterName would answer without asking the driver.
  bool StoredAnswer(int subCode, PrnWord parameter, PrnWord& answer) const;
  void ConvertSpecialCharacters(char16_t* text, int size);
  // Before every job: sub-code 260 with null, then the label's printer variables.
  void SendAllPrinterVariables();
  // Fills the record from a label variable; 0 for a type outside 1-5.
  static int ConvertOrvaneVariableToPrinterVariable(const IPrinterLabel::PrinterVariable& variable,
                                                    tagPRINTER_VARIABLE* out);
  // Once per job: the zones of every colour to a printer with a ribbon saver.
  void SendFoilSaverInfoToPrinter();
  // The printer's fonts (code 40), sorted by name without regard to case unless the driver
  // keeps its own order; index 0 starts the list. The value of the font named; 0 at the end.
  int IO_PrinterEnumFonts(char16_t* name, int size, int index);

  // ---- queries of the label and the fields ----
  // Fills the label's part of the record (continuous flag, adjustments, skip flag and option
  // bytes), sends it, then the label's one-byte set-up values and its skip speed.
  void SendSetupPrinterInfo(tagPRINTERINFO* info);
  // 1 when the printer can print the date field of this text itself.
  int PrinterSupportDateField(unsigned short capability, int force, char16_t* text, int size);
  int exPrinterSupportDateField(unsigned short capability, int force, char16_t* text, int size);
  // True when the date question would answer 1 and leave the text as it is: a label to ask
  // for and no date code in what the question reads of the text.
  bool WithoutDateCodes(std::u16string_view text) const;
  int PrinterSupportsPrinterVariables(int fieldType);
  std::uint32_t GetPrnTransparentColor(unsigned char colourIndex);
  int PrinterSupportNonNumeric(int value, const char16_t* data);
  // The printer's largest width and height in label units, at most 1000.
  int GetDefaultLabelWidth();
  int GetDefaultLabelHeight();

  // ---- driver requests ----
  int PrinterServer(int code, PrnWord parameter);
  int pSrvBarcode(const tagBARCODEINFO* info);
  int CheckDataCharAgainstFormatChar(int ch, char16_t format);
  int MakeDateTimeFromLabelFormat(TIMEDATE_struc* out, const char* text);
  // The two quiet zones of a barcode type: before the symbol in the low byte, after it in
  // the high byte.
  int GetQuietZones(int typeLetter, int value, int enabled, int engineOnly);
  // Server code 18 lists exactly these printer slots when the list is not empty.
  void SetPrinterFilter(std::vector<int> filter) { printerFilter_ = std::move(filter); }
  // The engine's entry points for drivers.
  static int pServer(int code, PrnWord parameter);
  static int pServerEx(int code, PrnWord parameter, PrnWord object);

  // Calls one function code with its argument words (numbers, or addresses made words):
  // the block entry with the session, or the code's ordinal entry; 0 when the driver has
  // neither. The words go straight into the block the driver reads.
  template <class... Words>
  PrnWord CallDriver(int code, Words... words) {
    static_assert(sizeof...(Words) <= sizeof(PRNIO_BLOCK::arg) / sizeof(PrnWord), "a block carries ten words");
    static_assert((std::is_integral_v<Words> && ...), "pointers go as words (ToPrnWord)");
    PRNIO_BLOCK block;  // its words start at zero
    block.code = code;
    std::size_t i = 0;
    ((block.arg[i++] = static_cast<PrnWord>(words)), ...);
    return CallDriverBlock(block);
  }

  // Changes whenever the driver's answers may have changed (a driver loaded or let go, new
  // driver parameters, a job started): what callers keep of the driver's
  // answers holds while it stays. Never the same for two hosts.
  std::uint64_t AnswersStamp() const { return answersStamp_; }
  // Changes whenever a driver is loaded or let go (also a load that failed) or is given new
  // parameters: the driver a caller found loaded stays while it stays. Never the same for
  // two hosts.
  std::uint64_t DriverStamp() const { return driverStamp_; }
  // Changes whenever the kept answers are let go (a driver loaded or let go, new driver
  // parameters): what `HeldAnswer` said holds while it stays. Never the same for two hosts.
  const std::uint64_t& KeptStamp() const { return keptStamp_; }
  // The answer to a question asked as a word that stays what it is, whatever the parameter,
  // until the kept answers are let go, when it does: a once-for-all answer the host keeps,
  // or the 0 of a sub-code the session's driver never hears.
  bool HeldAnswer(int subCode, PrnWord& answer) const;
  // While the answer to the last question of a sub-code kept by its text (SubCache::SameText)
  // holds, a number that no other question's answer had; 0 when none holds. A caller that
  // asked that question may keep the answer while the number stays.
  std::uint64_t KeptTextStamp(int subCode) const {
    return keptText_.valid && keptText_.subCode == subCode && keptText_.stamp == answersStamp_ ? keptText_.id : 0;
  }

 private:
  // The sub-codes whose answers the engine keeps (the table's cached rows).
  static constexpr std::size_t kCachedSubCodes = 27;
  struct CacheEntry {
    bool valid = false;
    PrnWord answer = 0;
    PrnWord parameter = 0;
    // whether the stored answer holds for this call: any of a sub-code cached once, else
    // only one stored for the same parameter
    bool Holds(bool once, PrnWord p) const { return valid && (once || parameter == p); }
  };

  // The last question of a sub-code kept by its text (SubCache::SameText) that the driver
  // heard, and its answer.
  struct KeptText {
    bool valid = false;
    int subCode = 0;
    std::uint64_t stamp = 0;  // the answers stamp it was heard under
    std::string heard;
    PrnWord answer = 0;
    std::uint64_t id = 0;  // never the same for two questions heard
    bool Holds(int code, std::uint64_t now, std::string_view text) const {
      return valid && subCode == code && stamp == now && heard == text;
    }
  };

  tagLABEL_PRINTER& State();
  void* EngineModuleHandle() const;
  PrnWord LabelFunction(PrnWord parameter, int subCode, int extra);
  // a driver with a session has every entry
  bool HasEntry(int code) const { return (session_ && prnIO_) || HasOrdinalEntry(code); }
  bool HasOrdinalEntry(int code) const;
  int LoadFile(const std::filesystem::path& path, void* menu);
  int InitializePrinterDriver(void* menu);
  bool InitDriverAddress();
  void ClearDriverFunctionPointers();
  void ClearCache() {
    cache_ = {};
    defaultWidth_ = defaultHeight_ = -1;
    answersStamp_ = NextAnswersStamp();
    keptStamp_ = NextAnswersStamp();
  }
  static std::uint64_t NextAnswersStamp();
  CacheEntry* CacheFor(int subCode);
  // The sub-codes whose parameter is converted on the way in or whose answer text comes back.
  PrnWord ConvertedPrinterFunction(const SubCodeInfo& info, PrnWord parameter, int subCode, int extra,
                                   CacheEntry* cached);
  // The text a sub-code's parameter carries in, its page and its room.
  struct TextIn;
  TextIn TextInFor(const SubCodeInfo& info, PrnWord parameter, int extra);
  // A question with a text going in that the driver says it leaves alone.
  PrnWord UnheardText(const SubCodeInfo& info, PrnWord parameter, int subCode, int extra);
  PrnWord CallPrinterFunction(PrnWord parameter, int subCode);
  // The block call of a printer-function question the driver hears.
  PrnWord BlockPrinterFunction(PrnWord parameter, int subCode);
  // IO_GetPrinterName past its quick answers.
  PrnWord AskPrinterFunction(PrnWord parameter, int subCode, int extra);
  // CallDriver's block, its code and words filled: to the session or the ordinal entry.
  PrnWord CallDriverBlock(PRNIO_BLOCK& block);
  PrnWord CallOrdinalEntry(const PrnIOCodeInfo& info, const PrnWord* words);
  void RefuseText(const std::string& what, unsigned codePage);
  bool Utf8ForFont(int font);
  unsigned PrinterCodePage();
  unsigned TextCodePage(int font);
  std::optional<std::string> TextFor(const char16_t* text, unsigned codePage, std::size_t maxBytes, const char* what);
  // A job start's text in the ANSI page, kept from the last start that converted the same
  // text in the same page: a series starts a job a label or a record with the same port
  // and path. False (and refused) when the page cannot carry it.
  struct JobText {
    std::u16string wide;
    unsigned ansi = 0;
    std::string bytes;
    bool valid = false;
  };
  bool JobTextFor(JobText& kept, std::u16string_view text, const char* what);
  void Refuse(const std::string& why);
  int PrinterPorts(PrnWord parameter);
  int DayCodes(PrnWord parameter);
  int PrintError(int stop);
  // Server code 33: the job's printer stopped taking bytes, or takes them again.
  int PrinterNotReading(bool notReading);
  int DriverLanguageFunction(tagDRIVER_LANGUAGE_PARAMETERS* request);
  // Server code 24: a database column by name (mode 1) or by number into the driver's record.
  int DatabaseFieldRequest(PRNIO_DBFIELDREQUEST* request);

  IPrinterLabel* label_;
  PrnWord session_ = 0;
  // What the session's driver says it answers; empty: it is asked everything.
  PrnSubCodeSet answered_{};
  std::uint32_t pendingColour_ = 0;
  std::array<CacheEntry, kCachedSubCodes> cache_{};
  KeptText keptText_;
  std::uint64_t answersStamp_ = NextAnswersStamp();
  std::uint64_t driverStamp_ = NextAnswersStamp();
  std::uint64_t keptStamp_ = NextAnswersStamp();
  // The driver parameters last given (sub-code 30) and the driver stamp they left: the same
  // text again to the same driver (every pass of a series sends it) changes none of its
  // answers, which are kept.
  std::u16string parameters_;
  std::uint64_t parametersStamp_ = 0;
  std::unique_ptr<plat::Module> module_;
  PrnIOfunctionProc prnIO_ = nullptr;
  std::array<void*, 44> ordinal_{};  // by ordinal number
  PRNIO_SERVERENTRY serverEntry_{};
  std::filesystem::path driverFolder_;
  std::string lastError_;
  std::vector<int> printerFilter_;
  JobText jobPort_, jobPath_;
  struct FontEntry {
    PrnWord value;
    std::u16string name;
  };
  std::vector<FontEntry> fonts_;
  std::unique_ptr<CLanguage> driverLanguage_;
  // the slot told of a printer that takes no bytes, until it takes them again
  int notReadingSlot_ = -1;
  int defaultWidth_ = -1, defaultHeight_ = -1;  // converted once  // the driver's own language texts
  std::size_t nextFont_ = 0;
  bool fontsPassThrough_ = false;
  // The label of tests without a label model.
  tagLABEL_PRINTER ownState_;
};

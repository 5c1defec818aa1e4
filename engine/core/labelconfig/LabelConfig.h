// Default label properties per printer configuration: printer settings of a label saved for
// a printer and taken over by labels made or read for it. They live as rows of the table
// "Printers" of the configuration database (AppName "DefaultLabelProperty", Number the
// printer, KeyName a LABELPROP_ name or the switch "DefaultPropertiesOn"). The database is
// open only while an operation runs.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class CSql3Engine;
class CSql3If;
struct tagLABEL_NEW;
struct tagLABEL_EXTRAINFO;

// What the store asks of a label; the label floor's label root implements it.
class IDefaultPropsLabel {
 public:
  virtual ~IDefaultPropsLabel() = default;
  // The settings the label's printer takes that only some printers have: their rows are
  // stored only for such a printer. Asked of the driver once, with the label's query flag
  // set for the call.
  struct PrinterTakes {
    bool leftMarginOffset = false;
    bool adjust = false;  // start and stop adjustment
  };
  virtual PrinterTakes DefaultPropsPrinterTakes() = 0;
  // The label's member for a label property id, and its texts.
  virtual std::int32_t LabelPropNumber(int id) const = 0;
  virtual void SetLabelPropNumber(int id, std::int32_t number) = 0;
  virtual std::u16string LabelPropText(int id) const = 0;
  virtual void SetLabelPropText(int id, std::u16string_view text) = 0;
  // The value text of a property as the label block writes it (percent forms included).
  virtual int GetSingleLabelPropAsString(int id, char* out) = 0;
  // The label keeps its own record and extra settings aside and takes the given ones (null
  // keeps its own)...
  virtual void SaveCurrentLabelProperties(const tagLABEL_NEW* record, const tagLABEL_EXTRAINFO* extra) = 0;
  // ...and copies them into the given ones before it takes its own back.
  virtual void UnsaveCurrentLabelProperties(tagLABEL_NEW* record, tagLABEL_EXTRAINFO* extra) = 0;
};

class CLabelConfig {
 public:
  static constexpr const char16_t* kAppName = u"DefaultLabelProperty";
  static constexpr const char16_t* kSwitchKey = u"DefaultPropertiesOn";

  CLabelConfig(CSql3Engine* engine, std::u16string databasePath);
  virtual ~CLabelConfig();
  CLabelConfig(const CLabelConfig&) = delete;
  CLabelConfig& operator=(const CLabelConfig&) = delete;

  // Replaces the printer's set by the values of the given records (the label's own when
  // null) and switches it on, in one transaction: 1, or 0 with the previous set kept.
  int SaveDefaultPrinterProperties(int printer, IDefaultPropsLabel& label, tagLABEL_NEW* record,
                                   tagLABEL_EXTRAINFO* extra);
  // Loads a switched-on set into the given records (both given) or else into the label.
  int GetDefaultPrinterProperties(int printer, IDefaultPropsLabel& label, tagLABEL_NEW* record,
                                  tagLABEL_EXTRAINFO* extra);
  int HasDefaultPrinterProperties(int printer);
  // 1 when the switch reads "1"; otherwise 0 and switchedOff (when given) 1 for "0".
  int HasDefaultPrinterPropertiesEx(int printer, int* switchedOff);
  // all: every row of the printer; otherwise an existing set is switched off (kept).
  int ClearDefaultPrinterProperties(int printer, int all);
  int EnableExistingDefaultParameters(int printer);

 private:
  int StartTransaction();
  int CommitTransaction();
  int DB_WritePrinterSetting(std::u16string_view app, int number, std::u16string_view key,
                             std::u16string_view value);
  int DB_GetPrinterSetting(std::u16string_view app, int number, std::u16string_view key, char16_t* out, int size);
  int DeleteRows(int printer, bool switchOnly);
  int ReplaceSwitch(int printer, std::u16string_view value);
  int OpenDatabase(int readOnly);
  int CloseDatabase();
  int DatabaseSetOpen(int readOnly);
  void DatabaseResetOpen(int code);

  std::u16string path_;
  CSql3Engine* engine_;
  std::unique_ptr<CSql3If> db_;
  int open_ = 0;
  int writable_ = 0;
};

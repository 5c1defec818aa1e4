// The first page of a linear barcode field's sheet (`CPrpFldBarcodePage`, dialog 361, tab
// text IDSR_BARCODE): the name and where the data comes from, the symbology with its module width,
// ratio, height and rendering options, the content under its format mask, and the format.
// The symbology, width and ratio are chosen in the page's own copy of "MENU_BARCODE" (the
// printer driver greys what it cannot draw); the Type, Ratio and Width combos mirror it.
// The page writes only the sheet's copy of the field.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "PrinterDrivers/framework/dialogs/DriverWindowWords.h"
#include "designer/datadialogs/BarcodeDialogHooks.h"
#include "designer/datadialogs/LabelPrinter.h"
#include "designer/fieldpages/barcode/SymbologyTable.h"
#include "designer/shell/TaskMessage.h"
#include "ui/sheet/OvnPage.h"

class CFld1DBar;
class DriverMenuValues;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace barcheck {
struct Context;
}
namespace ui {
class LengthStepper;
class SwatchButton;
}  // namespace ui

class QtDriverControls;

namespace designer {

class CDlgDates;
class CDlgShowDBData;
class DataSourceCombo;
class DialogHost;
class FieldEditSession;
class OtherFieldsCombo;
class RecordSource;

class CPrpFldBarcodePage : public ui::OvnPage, public IDriverCommands {
 public:
  static constexpr int kDialogId = 361;
  // Combo ids, as the choice and the synchronisation name them.
  static constexpr int kTypeCombo = 1029, kRatioCombo = 1030, kWidthCombo = 1031;

  CPrpFldBarcodePage(FieldEditSession& session, const DialogHost& host, const BarcodeDialogs& dialogs,
                     barcodepage::Modules modules);
  ~CPrpFldBarcodePage() override;

  void Fill() override;
  void AfterFill() override;
  std::optional<ui::Refusal> Apply() override;

  // The messages of the page (text, caption, icon, buttons); by default the host's box. The
  // answer is the button (6 Yes, 7 No, 1 OK).
  std::function<int(const TaskMessage&)> messages;
  // The columns and values of the label's databases (by default the label's own source).
  void SetRecordSource(RecordSource* source) { records_ = source; }
  // "Get data..." runs the record dialog through this (tests answer it).
  std::function<int(CDlgShowDBData&)> recordRunner;
  // "Dates..." runs the date composer through this (tests answer it).
  std::function<int(CDlgDates&)> datesRunner;

  // --- What the page is made of (tests look at it) ---
  DriverMenuValues& Menu() { return *menu_; }
  QComboBox* TypeCombo() const { return type_; }
  QComboBox* RatioCombo() const { return ratio_; }
  QComboBox* WidthCombo() const { return width_; }
  DataSourceCombo* SourceCombo() const { return source_; }
  OtherFieldsCombo* NameCombo() const { return names_; }
  QWidget* Content() const { return content_; }
  QLineEdit* Format() const { return format_; }
  std::u16string ContentText() const;
  CFld1DBar& Bar() const;
  bool Opening() const { return opening_; }
  // The Intelligent Mail module's panel shows in place of the content.
  bool ImbMode() const { return imbMode_; }
  QWidget* ImbFrame() const { return imbFrame_; }

  // --- Operations (the buttons and combos call them; tests too) ---
  // A choice in combo 1029, 1030 or 1031 (by its text); `opening` for the deferred end.
  void ChooseInCombo(int comboId, bool opening = false);
  // Mirrors the menu in the combos: 0 all three, else the combo the user just used.
  void Synchronise(int comboId);
  // A command the printer driver posts: a bar width (301 to 340) chosen once its printer
  // function has returned, as the user would choose it.
  void Post(int command) override;
  void ChooseWidth(int id);
  void SwitchPrinterBarcode();  // "Use Barcode in Printer"
  void ClickCheckDigit();
  void ClickHibc();
  void ClickApplicationIds();
  void ClickSscc();
  void InsertFnc1();
  void ChangeFormatLength(bool longer);  // "+" and "-"
  void LeaveFormat();                    // kill focus of the format edit
  void LeaveContent();                   // kill focus of the content
  void LiveCheck();                      // a change of the content
  void LeaveHeight();
  void ClickDecimalPoint();
  void ChangeDecimals(int value);
  void ChooseSourceName(const std::u16string& text, bool chosen);
  void ChooseDataType(int entry);
  void GetData();
  void RunDates();
  void Advanced();
  void HibcData();
  void PickColour();
  QColor ButtonColour();  // what the colour button is drawn in
  void FocusStart();   // the start position gets the focus
  void FocusFormat();  // the format edit gets the focus
  void SendContentToImbModule();

 private:
  // Re-entrancy guards owned by the page: a handler works only when its counter was 0.
  struct Reentry {
    explicit Reentry(int& counter) : counter_(counter), first(counter++ == 0) {}
    ~Reentry() { --counter_; }
    Reentry(const Reentry&) = delete;
    Reentry& operator=(const Reentry&) = delete;
    int& counter_;
    const bool first;
  };
  enum Guard {
    kSymbologyGuard,
    kDataTypeGuard,
    kFixedDataGuard,
    kImbGuard,
    kStartGuard,
    kFormatGuard,
    kGuardCount
  };

  // F1 to F12 in the content are its command codes while the symbology takes them, not help.
  bool eventFilter(QObject* watched, QEvent* event) override;
  void Build();
  void ConnectControls();
  const barcodepage::Symbology* Current() const;
  int TypeId() const;
  char16_t DigitChar() const;
  char16_t Code() const;
  barcheck::Context Context() const;
  LabelPrinter Printer() const;
  std::intptr_t MenuWord();
  void TellRecord();
  int Inverts();
  bool Bitmap() const;

  // menu and visibility (BarcodePageMenu.cpp)
  void FillCombos();
  void ApplyTypeDefaults(const barcodepage::Symbology& s, bool opening);
  void FixWidthMenu(int counter);
  void SetWidth(int id);
  void EnableItem(int id, bool enable);
  void CheckDigitRule();
  void AlignmentRule();
  void AdvancedRule();
  void QuietZoneRule();
  void HibcRule(bool opening);
  void InverseRule();
  void PrinterVariableRule();
  void RatioRule(bool opening);
  void DescenderRule();
  void MaskComparison();
  void ColourRefresh();
  void SetCommandKeys(bool on);
  void SetFormatGroupVisible(bool visible);

  // content, format and source (BarcodePageContent.cpp)
  void SetFormatMask(const std::u16string& mask, bool opening);
  void ShowContent(const std::u16string& format, const std::u16string& content);
  void MakeHumanReadableText(const std::u16string& format, const std::u16string& content, bool placeholders,
                             bool writeFormat);
  void ShowLengths();
  void ShowSource();
  void FixedDataStep(char16_t code);
  void SourceSetUp(char16_t code, bool getData, int database);
  void FixedLengthRule();
  void FormatRefresh(bool refill);
  char16_t SelectedFormatChar() const;
  // The value of the source field or formula fetched into sourceValue_; false, with
  // sourceValue_ emptied, for a name that is neither.
  bool FetchSourceValue(const std::u16string& name);
  void PreviewOtherFields(const std::u16string& name, bool rebuildFormat);
  // Format (when asked) and content made from sourceValue_ at the start position.
  void ContentFromSourceValue(bool rebuildFormat);
  void FetchColumn();
  void RebuildFromStart();
  void DeferredEnd();
  // Intelligent Mail mode as the type asks: on for IMB while its module is loaded.
  void RefreshImbMode();
  // Switches the mode; only RefreshImbMode calls it. Leaving runs the format rules again.
  void SetImbMode(bool on);
  // What shows around the module's panel (on) or the content (off).
  void ImbLayout(bool on);
  bool ImbAvailable() const;
  void ImbTyped(const std::string& data);
  void ShowHeight();

  // check digits and apply (BarcodePageApply.cpp)
  std::u16string DriverView(const std::u16string& content);
  // The symbology can take the content, its check digits made where the type has them.
  bool EncodableWithCheckDigits(const std::u16string& content);
  friend struct ApplyRun;
  int Say(int text, int caption, int icon, int buttons);
  int SayText(const std::u16string& text, int caption, int icon, int buttons);

  FieldEditSession& session_;
  const DialogHost& host_;
  BarcodeDialogs dialogs_;
  barcodepage::Modules modules_;
  std::unique_ptr<DriverMenuValues> menu_;
  std::unique_ptr<QtDriverControls> controls_;  // the page's controls as the driver sees them
  std::unique_ptr<RecordSource> ownRecords_;
  RecordSource* records_;
  int guards_[kGuardCount] = {};
  bool opening_ = false;
  bool listsFilled_ = false;
  bool fetching_ = false;
  bool hibcChecked_ = false;
  int defaultDecimals_ = 2;
  std::u16string advancedCaption_;
  std::u16string contentCopy_, formatCopy_;  // AI EAN-128 as typed, with parentheses
  std::u16string sourceValue_;               // the value of the source field or formula
  int lastPaletteSide_ = -1;
  bool imbMode_ = false;
  std::u16string lastImbSent_;  // the content the module was last given

  // Field group
  QLineEdit* name_;
  QCheckBox* printerVariable_;
  QGroupBox* colourGroup_;
  ui::SwatchButton* colour_;
  DataSourceCombo* source_;
  QLabel* namesCaption_;
  OtherFieldsCombo* names_;
  QPushButton* getData_;
  QLabel *startCaption_, *decimalsCaption_;
  QSpinBox *start_, *decimals_;
  QCheckBox *decimalPoint_, *fixedLength_;
  QSpinBox* databaseNumber_;
  QLabel* notUsed_;
  // Appearance group
  QComboBox *type_, *width_, *ratio_;
  QLabel* ratioCaption_;
  ui::LengthStepper* height_;
  QLabel* heightUnit_;
  QPushButton* advanced_;
  QCheckBox *printerBarcode_, *humanReadable_, *inverse_, *mirror_, *skipDescenders_, *keepSize_, *quietZones_,
      *applicationIds_, *sscc_, *checkDigit_, *hibc_;
  QPushButton* hibcData_;
  QGroupBox* alignment_;
  QRadioButton* align_[3];
  QWidget* imbFrame_;
  // Content and Format groups
  QWidget* content_;
  QPushButton* dates_;
  QCheckBox *specify_, *logData_;
  QLabel* contentLength_;
  QGroupBox* formatGroup_;
  QLineEdit* format_;
  QPushButton *plus_, *minus_, *info_, *fnc1_;
  QComboBox* formatChars_;
  QLabel* formatLength_;
};

}  // namespace designer

// The controls every two-dimensional code page shares: the data type combo (1068) on the
// data-source model, the other-fields expression (1570) with its join and preview, the
// content box (1461) with its import and database buttons, "Use Barcode in Printer"
// (1604), "Structured Data" (1608), "Printer variable" (1116) and the colour group
// (3800, 3801).
//
// How a page derives from it:
// - pass its options (dialog id, the sub-code that says the printer draws the symbol, whether
//   it has a printer-variable box) and put its own symbol controls into `SettingsGrid()`;
// - implement `Record()`: where the shared controls read and write the field's record (a
//   page whose data source is stored otherwise overrides `StoredSource`/`StoreSource`);
// - fill its own controls in `FillPage()`, which runs after the shared ones are filled
//   (print as bitmap already decided, colour state run), and check and write in `ApplyPage()`:
//   the base's `Apply` runs the colour state first;
// - react to `ContentEdited()` (every change of the content box, also by the buttons and
//   the other-fields preview), `ContentImported()`, `PrintAsBitmapToggled()` and
//   `DataSourceChanged()`;
// - call `SetContentVerdict` with the reason the content does not fit (OK disabled and the
//   reason beside the content box) or nothing (OK enabled).
#pragma once
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "designer/datadialogs/DataSourceModel.h"
#include "engine/printing/driver/LabelPrinter.h"
#include "ui/sheet/OvnPage.h"

class CField;
class CFldDatamatrix;
class QCheckBox;
class QGridLayout;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace ui {
class SwatchButton;
}

namespace designer {

class DataSourceCombo;
class DialogHost;
class FieldEditSession;
class OtherFieldsCombo;

// Where the shared controls read and write the field's record (pointers into the copy).
struct TwoDRecord {
  char* dataSource = nullptr;
  std::uint8_t* databaseNumber = nullptr;
  std::uint8_t* optionByte = nullptr;   // bit 4 (0x10): the database value is the data itself
  std::span<char16_t> otherFieldNames;  // zero-terminated inside the span
  std::uint8_t* printAsBitmap = nullptr;
  // `dataSource` and `databaseNumber` are needed unless the page overrides StoredSource and
  // StoreSource; any other member a record lacks stays null (or empty) and the controls
  // leave it alone (without `printAsBitmap` "Use Barcode in Printer" is hidden).
};

struct TwoDOptions {
  int dialogId = 0;
  Question nativeSymbol{};  // answers non-zero when the printer draws the symbol itself
  bool printerVariable = false;  // the page shows "Printer variable" (1116)
  const datasource::Codec* codec = nullptr;  // null: fixed, other fields, database 1 and 2
};

// The shared controls' members of the Data Matrix record (the QR Code and PDF417 fields
// keep the same record).
TwoDRecord DatamatrixRecord(CFldDatamatrix& field);

inline constexpr std::uint8_t kTwoDDbValueIsData = 0x10;
inline constexpr int kTwoDExpressionChars = 300;  // the stored other-fields expression
inline constexpr int kTwoDTypedNameChars = 100;   // read from the name combo's edit

// The content as the field stores it, built from the content box's text: lines joined with
// CR LF, an empty line a single blank unless it is the last, no line breaks at the end.
std::u16string TwoDContentFromEdit(std::u16string_view edit);
// The text the content box shows for a stored content (its carriage returns dropped).
std::u16string TwoDEditFromContent(std::u16string_view content);

class TwoDPage : public ui::OvnPage {
 public:
  // `okButton`: the sheet's OK, disabled while the content does not fit (may be null).
  TwoDPage(FieldEditSession& session, const DialogHost& host, const TwoDOptions& options,
           QPushButton* okButton = nullptr);
  ~TwoDPage() override;

  void Fill() final;
  void AfterFill() override;
  std::optional<ui::Refusal> Apply() final;

  // --- the shared controls (tests and derived pages) ---
  DataSourceCombo* SourceCombo() const { return source_; }
  OtherFieldsCombo* NamesCombo() const { return names_; }
  QPlainTextEdit* ContentEdit() const { return content_; }
  QCheckBox* UseBarcodeInPrinter() const { return usePrinter_; }
  QCheckBox* StructuredBox() const { return structured_; }
  QCheckBox* PrinterVariableBox() const { return printerVariable_; }
  QWidget* ColourGroup() const { return colourGroup_; }
  ui::SwatchButton* ColourButton() const { return colour_; }
  QPushButton* OkButton() const { return ok_; }

 protected:
  virtual TwoDRecord Record() = 0;
  virtual void FillPage() {}
  virtual std::optional<ui::Refusal> ApplyPage() = 0;
  virtual void ContentEdited() {}
  // After "Import Textfile..." put the file's text into the content box (ContentEdited has
  // run for it).
  virtual void ContentImported() {}
  virtual void PrintAsBitmapToggled() {}
  virtual void DataSourceChanged() {}

  // The field's stored source and its change (through `Record()` unless overridden).
  virtual datasource::Source StoredSource();
  virtual void StoreSource(datasource::Source source);

  FieldEditSession& Session() const { return session_; }
  const DialogHost& Host() const { return host_; }
  CField& Copy() const;
  const datasource::Codec& Codec() const { return *codec_; }
  QGridLayout* SettingsGrid() const { return settings_; }

  // The content box's text as typed, and as the field stores it.
  std::u16string TypedContent() const;
  std::u16string ContentText() const { return TwoDContentFromEdit(TypedContent()); }
  // Puts a text into the content box (ContentEdited follows unless initialising).
  void ShowContent(std::u16string_view content);

  bool PrintsAsBitmap();
  // Boxes that only a picture has (mirror, inverse): shown while the field prints as a
  // bitmap, else hidden and cleared. Whether it prints as a bitmap.
  bool PictureOnly(std::initializer_list<QCheckBox*> boxes);
  // The colour state: the label's full-palette flag from the field's preprinted flag, the
  // driver told whether the field prints as a bitmap (117), the colour group shown for a
  // palette of more than one colour, a custom RGB colour dropped where the field may not
  // hold one, the swatch redrawn. After a toggle of print as bitmap the field's preprinted
  // flag first takes the label's full-palette flag.
  void ColourState(bool bitmapToggled = false);
  // "Printer variable" shown only while the printer draws the symbol and takes printer
  // variables for this kind (226); cleared when hidden.
  void PrinterVariableRule();

  // Apply's common steps: the data type's source into the field (with the database flag
  // for "#"), the other-fields expression from 1570 for the quotation mark, the printer
  // variable from 1116.
  void TakeDataSource();
  void TakeOtherFieldsExpression();
  void TakePrinterVariable();
  // The empty-content message (text IDS_NOTEXT) and the refusal beside the content box.
  ui::Refusal EmptyContent();

  // OK enabled exactly while there is no reason; the reason stands beside its control (the
  // content box when it names none).
  void SetContentVerdict(const std::optional<ui::Refusal>& reason);

 private:
  void FillCommon();
  void SourceChosen(int entry);
  void NamesChanged(const std::u16string& text);
  void StoreExpression(const std::u16string& text);
  void MarkDatabaseValueIsData(char16_t code);
  void ImportTextFile();
  void MultiTextSetup(bool database);
  void ChooseColour();
  void UsePrinterToggled();

  FieldEditSession& session_;
  const DialogHost& host_;
  TwoDOptions options_;
  const datasource::Codec* codec_;
  QPushButton* ok_;
  DataSourceCombo* source_;
  OtherFieldsCombo* names_;
  QLabel* namesCaption_;
  QGridLayout* settings_;
  QPlainTextEdit* content_;
  QCheckBox* usePrinter_;
  QCheckBox* structured_;
  QCheckBox* printerVariable_;
  QWidget* colourGroup_;
  ui::SwatchButton* colour_;
};

}  // namespace designer

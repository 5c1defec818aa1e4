// The Codablock F field's page: module width, symbols per row, row height and row separator,
// the EAN/UCC mode, "Structured Data", whether line breaks are ignored, and HIBC data from
// the HIBC composer; the symbol's size shown while the user works, "Info" for the symbol's
// parameters. An entry that does not read, or a content the symbol cannot hold, disables
// OK with the reason beside it, and Apply refuses it (the sheet stays open).
#pragma once
#include <optional>

#include "designer/datadialogs/BarcodeDialogHooks.h"
#include "designer/fieldpages/twod/TwoDPage.h"

class CFldCodablock;
class QLineEdit;

namespace ui {
class LengthStepper;
}

namespace designer {

class IntStepper;

class CPrpFldCodablockPage : public TwoDPage {
 public:
  static constexpr int kDialogId = 381;
  CPrpFldCodablockPage(FieldEditSession& session, const DialogHost& host, BarcodeDialogs dialogs,
                       QPushButton* okButton = nullptr);

  IntStepper* ModuleWidth() const { return moduleWidth_; }
  IntStepper* SymbolsPerRow() const { return columns_; }
  ui::LengthStepper* RowHeight() const { return rowHeight_; }
  ui::LengthStepper* Separator() const { return separator_; }
  QLineEdit* SizeDisplay() const { return sizeDisplay_; }

 protected:
  TwoDRecord Record() override;
  void FillPage() override;
  void AfterFill() override;
  std::optional<ui::Refusal> ApplyPage() override;
  void ContentEdited() override { ShowSize(); }

 private:
  CFldCodablock& Cb() const;
  void HibcState();
  // Reads the entries into the field; the refusal names the entry that does not read.
  std::optional<ui::Refusal> Read();
  // Reads the page and shows the symbol's size; the reason when there is no symbol.
  std::optional<ui::Refusal> ShowSize();
  void Compose();
  void Info();

  BarcodeDialogs dialogs_;
  QCheckBox *hibc_, *eanUcc_, *ignoreBreaks_;
  QPushButton *composer_, *info_;
  IntStepper *moduleWidth_, *columns_;
  ui::LengthStepper *rowHeight_, *separator_;
  QLineEdit* sizeDisplay_;
  int shownWidth_ = 0, shownHeight_ = 0;  // the size last shown, each one less than measured
};

}  // namespace designer

// The PDF417 field's page: module width and height, the rows or a fixed number of data
// columns per row, the error-correction level, print by the printer or as a bitmap, mirror
// and inverse, the ISO/IEC 15434 envelope. While the user types, the PDF417 module lays the
// content out and the rows and columns it chooses are shown; an entry out of range
// disables OK with the reason beside it. "Info..." shows the laid-out symbol.
#pragma once
#include <optional>

#include "designer/datadialogs/BarcodeDialogHooks.h"
#include "designer/fieldpages/twod/TwoDPage.h"
#include "modules/barcode/2DBarDll/StackedEnc/StackedEnc.h"

class CFldPDF417;
class QLabel;

namespace designer {

class IntStepper;

class CPrpFldPDF417Page : public TwoDPage {
 public:
  static constexpr int kDialogId = 386;
  CPrpFldPDF417Page(FieldEditSession& session, const DialogHost& host, BarcodeDialogs dialogs,
                    QPushButton* okButton = nullptr);

  IntStepper* ModuleWidth() const { return moduleWidth_; }
  IntStepper* ModuleHeight() const { return moduleHeight_; }
  IntStepper* Rows() const { return rows_; }
  IntStepper* Level() const { return level_; }
  IntStepper* Columns() const { return columns_; }
  QCheckBox* FixedColumns() const { return fixed_; }
  QCheckBox* Mirror() const { return mirror_; }
  QCheckBox* Inverse() const { return inverse_; }
  QPushButton* InfoButton() const { return info_; }
  // The page's working record, as the module laid the content out last.
  const PDFData& Layout() const { return record_; }

 protected:
  TwoDRecord Record() override;
  void FillPage() override;
  void AfterFill() override;
  std::optional<ui::Refusal> ApplyPage() override;
  void ContentEdited() override { LayOut(); }
  void ContentImported() override;
  void PrintAsBitmapToggled() override { MirrorInverseRule(); }
  void DataSourceChanged() override { LayOut(); }

 private:
  CFldPDF417& Pdf() const;
  // The five entries checked into the record; the refusal names the entry.
  std::optional<ui::Refusal> ReadPage();
  // The content as the field keeps it: the edit's lines joined with CR LF.
  std::u16string Content() const;
  void LayOut();
  void ArrangeRowsColumns();
  void FixedToggled();
  void MirrorInverseRule();
  void ShowInfo();

  BarcodeDialogs dialogs_;
  PDFData record_{};
  int layingOut_ = 0;
  IntStepper *moduleWidth_, *moduleHeight_, *rows_, *level_, *columns_;
  QLabel *rowsCaption_, *columnsCaption_;
  QCheckBox *fixed_, *mirror_, *inverse_;
  QPushButton* info_;
};

}  // namespace designer

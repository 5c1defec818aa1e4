// The Data Matrix field's page: symbol mode and size, module width, print by the printer or
// as a bitmap, mirror and inverse, the FNC1 prefix, the ISO/IEC 15434 envelope with its
// issuing agency code, and the symbol's size shown while the user works. A content the
// chosen size or mode cannot hold disables OK with the reason beside the content, and Apply
// refuses it (the sheet stays open).
#pragma once
#include <optional>
#include <string>

#include "designer/fieldpages/twod/TwoDPage.h"
#include "designer/fieldpages/twod/TwoDRules.h"

class CFldDatamatrix;
class QComboBox;
class QLineEdit;

namespace designer {

class IntStepper;

class CPrpFldDatamatrixPage : public TwoDPage {
 public:
  static constexpr int kDialogId = 383;
  CPrpFldDatamatrixPage(FieldEditSession& session, const DialogHost& host, QPushButton* okButton = nullptr);

  QComboBox* SizeList() const { return sizes_; }
  QComboBox* ModeList() const { return modes_; }
  IntStepper* ModuleWidth() const { return moduleWidth_; }
  QLineEdit* SizeDisplay() const { return sizeDisplay_; }
  QLineEdit* AgencyCode() const { return agency_; }
  QCheckBox* Mirror() const { return mirror_; }
  QCheckBox* Inverse() const { return inverse_; }
  QCheckBox* Fnc1() const { return fnc1_; }

 protected:
  TwoDRecord Record() override;
  void FillPage() override;
  void AfterFill() override;
  std::optional<ui::Refusal> ApplyPage() override;
  void ContentEdited() override { ShowSize(); }
  void PrintAsBitmapToggled() override;

 private:
  CFldDatamatrix& Dm() const;
  // The page's settings as the symbol size takes them; nothing when the module width is
  // not a number of 1 or more.
  std::optional<twod::DmSymbol> Symbol(int rotation);
  // Writes the page into the field (content, prefix, envelope, mirror, inverse, module
  // size, mode, forced size); with apply also the box, the expression and the printer
  // variable. The refusal says why the symbol cannot be made.
  std::optional<ui::Refusal> Take(bool apply);
  void ShowSize();
  void SizeChosen();
  void ModeChosen();
  // Why the symbol cannot be made with the size and mode chosen (unturned, no margin).
  std::optional<std::u16string> ChoiceProblem();
  void TakeForcedSize();
  void MirrorInverseRule();

  QCheckBox *mirror_, *inverse_, *fnc1_;
  IntStepper* moduleWidth_;
  QComboBox *sizes_, *modes_;
  QLabel* agencyCaption_;
  QLineEdit *agency_, *sizeDisplay_;
};

}  // namespace designer

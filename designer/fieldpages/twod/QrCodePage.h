// The QR Code field's page: model, error correction, character mode with hex input and the
// manual segment notation, version, module size, print by the printer or as a bitmap,
// inverse, the ISO/IEC 15434 envelope. The content is checked against the character mode
// while the user types (the whole content): OK is disabled with the reason beside the
// content while it does not suit. "Info..." shows the symbol's size.
#pragma once
#include <optional>

#include "designer/datadialogs/BarcodeDialogHooks.h"
#include "designer/fieldpages/twod/TwoDPage.h"
#include "platform/gdi/GdiTypes.h"

class CFldQRCode;
class QComboBox;

namespace designer {

class IntStepper;

class CPrpFldQRCodePage : public TwoDPage {
 public:
  static constexpr int kDialogId = 388;
  CPrpFldQRCodePage(FieldEditSession& session, const DialogHost& host, BarcodeDialogs dialogs,
                    QPushButton* okButton = nullptr);

  QComboBox* ModelList() const { return models_; }
  QComboBox* LevelList() const { return levels_; }
  QComboBox* ModeList() const { return modes_; }
  QComboBox* VersionList() const { return versions_; }
  QCheckBox* HexMode() const { return hex_; }
  QCheckBox* Inverse() const { return inverse_; }
  IntStepper* ModuleSize() const { return moduleSize_; }
  QPushButton* InfoButton() const { return info_; }

 protected:
  TwoDRecord Record() override;
  void FillPage() override;
  void AfterFill() override;
  std::optional<ui::Refusal> ApplyPage() override;
  void ContentEdited() override { CheckContent(); }
  void PrintAsBitmapToggled() override;

 private:
  CFldQRCode& Qr() const;
  // Module size and the three lists into the field; the refusal names the entry.
  std::optional<ui::Refusal> ReadPage();
  void CheckContent();
  void VisibilityRule();
  void KeepMicroOffH();
  void FillVersions();
  void ToManualNotation();
  // The symbol's size in dots through the field's QR Code module; 0 x 0 when none is made.
  SIZE SymbolDots(const std::u16string& content);
  void ShowInfo();

  BarcodeDialogs dialogs_;
  IntStepper* moduleSize_;
  QComboBox *models_, *levels_, *modes_, *versions_;
  QLabel* versionCaption_;
  QCheckBox *hex_, *inverse_;
  QPushButton* info_;
};

}  // namespace designer

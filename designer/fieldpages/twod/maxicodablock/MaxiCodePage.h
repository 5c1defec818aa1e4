// The MaxiCode field's page: the four parts of the symbol (post code, country code, class
// of service, message), each with its own data source, structured append, printing by the
// printer or as a picture, and the colour. The parts are checked while the user types (the
// post code against the forms of its country); OK is enabled only while they pass, with the
// reason beside the part that fails.
#pragma once
#include <array>
#include <optional>
#include <string>

#include "designer/datadialogs/BarcodeDialogHooks.h"
#include "ui/sheet/OvnPage.h"

class CFldMaxiCode;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {
class SwatchButton;
}

namespace designer {

class DataSourceCombo;
class DialogHost;
class FieldEditSession;
class OtherFieldsCombo;

class CPrpFldMaxiCodePage : public ui::OvnPage {
 public:
  static constexpr int kDialogId = 389;
  CPrpFldMaxiCodePage(FieldEditSession& session, const DialogHost& host, BarcodeDialogs dialogs,
                      QPushButton* okButton = nullptr);

  void Fill() override;
  void AfterFill() override;
  std::optional<ui::Refusal> Apply() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // The parts in the field's order (message, post code, country code, class of service).
  struct Part {
    QLineEdit* value;
    DataSourceCombo* type;
    OtherFieldsCombo* name;
    QLabel* typeLabel;
  };
  CFldMaxiCode& Maxi() const;
  bool Structured() const;
  // The part's type changed: its name box shown and filled for the source, hidden for fixed data.
  void PrepareName(int part, const std::u16string& stored);
  void NameChanged(int part, const std::u16string& text, bool chosen);
  void ShowStructured();
  void ShowSymbolControls();
  void ColourState();
  void LimitPostcode();
  void SelectCountry();
  // Checks the controls; with apply, writes the field.
  std::optional<ui::Refusal> Check(bool apply);
  void Refresh();

  FieldEditSession& session_;
  const DialogHost& host_;
  BarcodeDialogs dialogs_;
  QPushButton* ok_;
  std::array<Part, 4> parts_{};
  QCheckBox *structured_, *inPrinter_;
  QLineEdit *symbolNumber_, *symbolCount_;
  QLabel *symbolNumberLabel_, *symbolCountLabel_;
  QGroupBox *postGroup_, *countryGroup_, *classGroup_, *messageGroup_, *colourGroup_;
  QPushButton* selectCountry_;
  ui::SwatchButton* swatch_;
  bool refreshing_ = false;
};

}  // namespace designer

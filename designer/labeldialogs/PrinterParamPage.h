// The printer set-up wizard's second page: the driver parameters and the character table
// of the wizard's record, helped by the loaded driver: its keyword list, its own parameter
// panel placed inside the page (which then owns the parameter text), and its information.
#pragma once
#include <QWizardPage>

#include <functional>
#include <memory>
#include <string>

#include "PrinterDrivers/framework/PrnIO.h"
#include "designer/labeldialogs/PrinterSetupRecord.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;
class QtDriverList;
class QtHostText;

namespace designer {

class IPrinterSetupDriver;
struct PrinterSetupRecord;

class CPrpPrinterParamSetup : public QWizardPage {
 public:
  static constexpr int kDialogId = 489;
  enum Control {
    kParameters = 1139, kParametersCaption = 1140, kCharTable = 1105, kCharTableCaption = 1149,
    kInformation = 1116, kDefaults = 1207, kDriverFrame = 1208,
  };
  // `portList`: the first page's port list as the driver sees it (may be null). `help`
  // shows the manufacturer's help topic; false when it has none.
  CPrpPrinterParamSetup(PrinterSetupRecord& record, IPrinterSetupDriver& driver, QtDriverList* portList,
                        TextOf textOf, QWidget* parent = nullptr);
  ~CPrpPrinterParamSetup() override;

  std::function<bool(const std::u16string& manufacturerId)> manufacturerHelp;
  // The default settings of the slot; the button is hidden while this is empty.
  std::function<void()> defaultSettings;

  // Record driver parameters = the combo's text; character table = the edit's number when
  // it is 0 to 250.
  void StorePage();
  // Closes the driver's panel (sub-code 162 with the close flag) and unloads the driver;
  // each only when open or loaded.
  void CloseDriver();
  // The information button with the keyboard modifiers held.
  void InformationClicked(Qt::KeyboardModifiers modifiers);
  void KeywordChosen(int index);
  // The driver parameters as typed (they reach the record only through Finish).
  std::u16string ParametersText() const;

  bool DriverLoaded() const { return loaded_; }
  bool DriverPanelOpen() const { return panelOpen_; }
  bool Unlocked() const { return unlocked_; }

  void initializePage() override;
  void cleanupPage() override;
  bool validatePage() override;

 private:
  bool LoadDriver();
  void ShowDriverDialog();

  PrinterSetupRecord& record_;
  IPrinterSetupDriver& driver_;
  QtDriverList* portList_;
  TextOf textOf_;
  bool firstActivation_ = true, loaded_ = false, panelOpen_ = false, unlocked_ = false;
  std::u16string previousText_, currentText_;

  QLabel* caption_;
  QComboBox* parameters_;
  QLineEdit* charTable_;
  QLabel* charTableCaption_;
  QToolButton *information_, *defaults_;
  QWidget* frame_;
  std::unique_ptr<QtHostText> parameterText_, charTableText_, captionText_;
};

}  // namespace designer

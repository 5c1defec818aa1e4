// The program set-up sheet `CPrpSetupSheet`: folders, options, format characters, logging,
// label file versions and the password page. The pages change the set-up data in memory;
// the sheet works on a snapshot of it that Cancel puts back, and the settings file is
// written only after OK. Every page checks all of its entries before it stores any.
#pragma once
#include <QString>

#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/setup/SetupBlock.h"
#include "ui/sheet/OvnPage.h"
#include "ui/sheet/OvnSheet.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;

namespace designer {

class DialogHost;
struct DesignerStartup;

namespace print {

class CDlgChangePassword;

// Settings file keys outside the set-up data, written after OK with the rest.
struct PendingKey {
  std::u16string section, key, value;
};

// The default barcode list of the options page, in its order.
struct DefaultBarcodeEntry {
  const char* name;
  int type;
};
extern const DefaultBarcodeEntry kDefaultBarcodes[21];

class CPrpSetupDirectoriesPage : public ui::OvnPage {
 public:
  CPrpSetupDirectoriesPage(DesignerStartup& state, const DialogHost& host, std::vector<PendingKey>& pending);
  void Fill() override;
  std::optional<ui::Refusal> Apply() override;
  QLineEdit* Entry(int id) const;
  // The folder browser of the "..." buttons (tests answer it).
  std::function<QString(const QString& title, const QString& start)> browse;

 private:
  DesignerStartup& state_;
  const DialogHost& host_;
  std::u16string formulaAtOpening_;
};

class CPrpSetupOptionsPage : public ui::OvnPage {
 public:
  CPrpSetupOptionsPage(DesignerStartup& state, const DialogHost& host, std::vector<PendingKey>& pending);
  void Fill() override;
  void AfterFill() override;
  std::optional<ui::Refusal> Apply() override;

 private:
  void ShowResetControls();
  DesignerStartup& state_;
  const DialogHost& host_;
  std::vector<PendingKey>& pending_;
  QListWidget* barcodes_;
  QComboBox* combos_[6];
  QLabel* dayCaption_;
  std::optional<int> chosenBarcode_;
};

class CPrpSetupFormatCharsPage : public ui::OvnPage {
 public:
  CPrpSetupFormatCharsPage(DesignerStartup& state, const DialogHost& host);
  void Fill() override;
  std::optional<ui::Refusal> Apply() override;

 private:
  DesignerStartup& state_;
  const DialogHost& host_;
};

class CPrpSetupLoggingPage : public ui::OvnPage {
 public:
  CPrpSetupLoggingPage(DesignerStartup& state, const DialogHost& host);
  void Fill() override;
  std::optional<ui::Refusal> Apply() override;

 private:
  DesignerStartup& state_;
};

class CPrpSetupLabelVersionsPage : public ui::OvnPage {
 public:
  CPrpSetupLabelVersionsPage(DesignerStartup& state, const DialogHost& host, std::vector<PendingKey>& pending);
  void Fill() override;
  void AfterFill() override;
  std::optional<ui::Refusal> Apply() override;

 private:
  void Refresh();
  DesignerStartup& state_;
  const DialogHost& host_;
  std::vector<PendingKey>& pending_;
  QCheckBox* enable_;
  QRadioButton* automatic_;
  QRadioButton* manual_;
  QLabel* maxCaption_;
  QLineEdit* max_;
  QCheckBox* warning_;
};

class CPrpSetupSheet : public ui::OvnSheet {
 public:
  CPrpSetupSheet(DesignerStartup& state, const DialogHost& host, QWidget* parent = nullptr);
  ~CPrpSetupSheet() override;
  // The modal run: OK writes the settings file (true), Cancel restores the set-up data.
  bool Run();
  // After the sheet closed: true after OK (which wrote the file); Cancel restores (the
  // run's second half).
  bool Finish(bool accepted);
  // OK: the pages apply and the settings file is written; a file that cannot be written
  // is reported and the sheet stays open.
  void accept() override;
  CPrpSetupDirectoriesPage* Directories() const { return directories_; }
  CDlgChangePassword* Passwords() const { return passwords_; }

 private:
  DesignerStartup& state_;
  const DialogHost& host_;
  tagINIFILE_SETUPDATA snapshot_;
  // the settings file as it was: the date change and shift pages write it when applied,
  // and Cancel after a later page refused puts it back
  std::optional<std::string> fileSnapshot_;
  // the password page writes the two prompt flags to the store when applied
  int printPromptAtOpening_ = 0, openPromptAtOpening_ = 0;
  std::vector<PendingKey> pending_;
  CPrpSetupDirectoriesPage* directories_;
  CDlgChangePassword* passwords_ = nullptr;
};

}  // namespace print
}  // namespace designer

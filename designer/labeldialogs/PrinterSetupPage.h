// The printer set-up wizard's first page: the kind of driver (the system's own, through
// manufacturer and model of the printer model catalogue, or the spooler driver), the alias,
// the port type and the port. It edits only the wizard's record.
#pragma once
#include <QColor>
#include <QImage>
#include <QWizardPage>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "designer/labeldialogs/PrinterSetupRecord.h"
#include "designer/labeldialogs/PrinterSetupRules.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QtDriverList;

namespace designer {

struct PrinterSetupRecord;

class CPrpPrinterSetup : public QWizardPage {
 public:
  static constexpr int kDialogId = 488;
  // The page's picture with its pure red ground (red, green and blue within 10 of it in
  // sum) in the colour of the buttons' face.
  static QImage Picture(const QColor& face);
  enum Control {
    kAlias = 1105, kOwnDriver = 1150, kSpoolerDriver = 1151, kInformation = 1152, kManufacturers = 1142,
    kModels = 1144, kPortType = 1163, kQueues = 1146, kSerial = 1190, kIpPrefix = 1176, kAddress = 1189,
    kPortNumber = 1191, kPortNumberCaption = 1192,
  };
  // `catalogue` may be null (nothing to choose from); `description` is the opener's alias.
  CPrpPrinterSetup(PrinterSetupRecord& record, const PrinterModelCatalogue* catalogue, std::u16string description,
                   TextOf textOf, QWidget* parent = nullptr);
  ~CPrpPrinterSetup() override;

  // Run once by the sheet after it opened: the catalogue lists and the record's choice.
  void FillManufacturerList();
  // Commits the page into the record; shows the reason and answers false when incomplete.
  bool CommitPage();
  std::u16string PortText() const;
  PrinterSetupChoice Choice() const;
  // The port list as a driver sees it (the record of sub-code 91).
  QtDriverList& PortListWindow() { return *portListWindow_; }

  bool isComplete() const override;
  bool validatePage() override { return CommitPage(); }

 private:
  void FillModelList();
  void SetPortControls(const std::u16string& port, int portType);
  void UpdateControls();
  void UpdateAlias();
  void PortTypeChosen(int type);
  void DriverKindChosen(bool spooler);
  bool Spooler() const;
  const CatalogueManufacturer* SelectedManufacturer() const;

  PrinterSetupRecord& record_;
  const PrinterModelCatalogue* catalogue_;
  std::u16string description_;
  TextOf textOf_;
  std::vector<CatalogueManufacturer> manufacturers_;
  std::u16string rememberedOwnAlias_, rememberedSpoolerAlias_;
  std::u16string spoolerAliasPart_;
  int openingManufacturer_ = -1;
  bool filling_ = false;

  QLineEdit* alias_;
  QRadioButton *own_, *spooler_;
  QLabel *manufacturerCaption_, *modelCaption_, *reason_;
  QListWidget *manufacturerList_, *modelList_;
  QComboBox *portType_, *queues_, *serial_;
  QLineEdit *ipPrefix_, *address_, *portNumber_;
  QLabel* portNumberCaption_;
  std::unique_ptr<QtDriverList> portListWindow_;
};

}  // namespace designer

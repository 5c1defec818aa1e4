// The RFID field's options page: the encoding options the printer offers (transponder
// position, chip offset, retries, power, the access and kill passwords with the write
// option, the bad tag label text, the tag adjust value); controls for what the driver does
// not offer are hidden. The passwords are typed masked and never shown in the clear.
#pragma once
#include <memory>
#include <optional>

#include "designer/fieldpages/media/RfidCaps.h"
#include "ui/sheet/OvnPage.h"

class CFldRfID;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace designer {

class DialogHost;
class FieldEditSession;
class IntStepper;
class LabelPrinter;

class CPrpFldRfIDoptionsPage : public ui::OvnPage {
 public:
  static constexpr int kDialogId = 392;
  CPrpFldRfIDoptionsPage(FieldEditSession& session, const DialogHost& host);
  ~CPrpFldRfIDoptionsPage() override;

  void Fill() override;
  void AfterFill() override;
  std::optional<ui::Refusal> Apply() override;

 private:
  CFldRfID& Field();
  void AccessRule();
  void ServicePanel();

  FieldEditSession& session_;
  const DialogHost& host_;
  std::unique_ptr<LabelPrinter> printer_;
  std::unique_ptr<media::RfidDriver> driver_;
  media::RfidOptionCaps caps_;
  QLabel *positionLabel_, *positionUnit_, *chipLabel_, *chipUnit_, *retriesLabel_, *labelRetriesLabel_, *powerLabel_,
      *accessLabel_, *killLabel_, *writeLabel_, *voidLabel_, *adjustLabel_;
  QSpinBox *position_, *chip_, *adjust_;
  IntStepper *retries_, *labelRetries_, *power_;
  QLineEdit *access_, *kill_, *voidText_;
  QComboBox* writeOption_;
  QPushButton* service_;
};

}  // namespace designer

// The RFID field's page: where the tag data come from, their format (ASCII, hex digits or
// EPC data composed in the tag encoder module's panel, which the page shows over its
// content edit), the transponder type and the first block to write, and the read test.
// What the printer offers comes from its driver; the data are checked while the user
// types, and OK is enabled only while they pass, with the reason beside the control.
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "ui/sheet/OvnPage.h"

class CFldRfID;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
struct RfidMembers;

namespace designer {

class DataSourceCombo;
class DialogHost;
class IntStepper;
class OtherFieldsCombo;
class FieldEditSession;
class LabelPrinter;
struct TagEncoderBinding;

namespace media {
class EpcPanel;
class RfidDriver;
}  // namespace media

class CPrpFldRfIDPage : public ui::OvnPage {
 public:
  static constexpr int kDialogId = 391;
  // `epc`: the tag encoder of the designer's start-up (null: none).
  CPrpFldRfIDPage(FieldEditSession& session, const DialogHost& host, TagEncoderBinding* epc,
                  QPushButton* okButton = nullptr);
  ~CPrpFldRfIDPage() override;

  void Fill() override;
  void AfterFill() override;
  std::optional<ui::Refusal> Apply() override;

  bool EpcActive() const;

 private:
  CFldRfID& Field();
  // The controls into m; with the field's own record also its content.
  std::optional<ui::Refusal> Check(RfidMembers& m, bool field);
  // Check on a scratch record, OK enabled as it passes, the reason shown.
  void Refresh();
  void SetUpNames(const std::u16string& stored);
  void SetUpStartBlock();
  void ApplyContentLimit();
  void OnFormatChange();
  void OnTypeChange();
  // A change of the name box: the other-fields preview or the column's value.
  void OnSourceData(const std::u16string& text, bool chosen);
  // Puts data from the source into the content edit, or into the EPC panel while it is shown.
  void TakeSourceData(const std::u16string& data);
  void EpcState();
  void SetEpcOffered(bool offered);
  void ShowNote(const QString& text, QWidget* control);

  FieldEditSession& session_;
  const DialogHost& host_;
  QPushButton* ok_;
  std::unique_ptr<LabelPrinter> printer_;
  std::unique_ptr<media::RfidDriver> driver_;
  std::unique_ptr<media::EpcPanel> epc_;
  QLabel *nameLabel_, *typeLabel_, *startLabel_;
  DataSourceCombo* source_;
  OtherFieldsCombo* names_;
  QComboBox *format_, *types_;
  QLineEdit* content_;
  IntStepper* start_;
  QPushButton* readTest_;
  int storedFormat_ = 0;
  // a note that outlives the next check (a refused conversion, a column not read), until
  // the user edits what it was about
  QString note_;
  QWidget* noteControl_ = nullptr;
};

}  // namespace designer

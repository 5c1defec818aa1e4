// The "Advanced..." dialogs of the barcode page: the add-on link, the UPC positions, the
// Codabar and MSI check digits and the GS1 DataBar options. Each works on copies and hands
// its result out only after OK.
#pragma once
#include <QDialog>

#include <cstdint>
#include <string>
#include <vector>

#include "designer/datadialogs/barcodeoptions/OptionRules.h"
#include "engine/label/barcode/BarRecord.h"

class CLabel;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace designer {

class DialogHost;

// Template 364: links an add-on field to an EAN/UPC field of the label by its name.
class CDlgAddOn : public QDialog {
 public:
  CDlgAddOn(CLabel& label, std::u16string name, const DialogHost& host, QWidget* parent = nullptr);
  const std::u16string& Name() const { return name_; }
  void accept() override;

 private:
  void ShowLink();

  std::u16string name_;
  std::vector<std::u16string> mothers_;
  QCheckBox* linked_;
  QLabel* otherCaption_;
  QComboBox* mother_;
};

// Template 367: number system and check digit positions of UPC-A and UPC-E.
class CDlgAdvanced : public QDialog {
 public:
  CDlgAdvanced(const tagLABEL_BARCODE& record, const DialogHost& host, QWidget* parent = nullptr);
  // Bar type, positions and option byte as OK left them.
  void Store(tagLABEL_BARCODE& record) const;
  void accept() override;

 private:
  tagLABEL_BARCODE out_;
  QComboBox* numberSystem_;
  QComboBox* checkDigit_;
};

// Template 365: the Codabar check digit method.
class CDlgCodabarAdvanced : public QDialog {
 public:
  CDlgCodabarAdvanced(std::uint8_t options, const DialogHost& host, QWidget* parent = nullptr);
  std::uint8_t Options() const { return options_; }
  void accept() override;

 private:
  std::uint8_t options_;
  QRadioButton* mod16_;
  QRadioButton* mod10Double_;
};

// Template 476: the MSI check digits.
class CDlgMsiAdvanced : public QDialog {
 public:
  CDlgMsiAdvanced(std::uint8_t options, const DialogHost& host, QWidget* parent = nullptr);
  std::uint8_t Options() const { return options_; }
  void accept() override;

 private:
  std::uint8_t options_;
  QCheckBox* two_;
  QCheckBox* oneFor10_;
  QCheckBox* hideMod10_;
  QRadioButton* mod10_;
  QRadioButton* mod11_;
};

// Template 368: the GS1 DataBar variant, its human readable text, separator and segments.
class CDlgRSSAdvanced : public QDialog {
 public:
  CDlgRSSAdvanced(const tagLABEL_BARCODE& record, bool humanReadable, const DialogHost& host,
                  QWidget* parent = nullptr);
  // Options, separator height, segments per row and text size as OK left them.
  void Store(tagLABEL_BARCODE& record) const;
  // OK refuses a size the field cannot keep, with the reason beside the size.
  void accept() override;

 private:
  int Variant() const;
  void UpdateStates();

  bool humanReadable_;
  tagLABEL_BARCODE out_;
  std::vector<QRadioButton*> variants_;
  QCheckBox* twoD_;
  QCheckBox* ucc_;
  QGroupBox* readables_;
  QCheckBox* above_;
  QCheckBox* parenthesis_;
  QCheckBox* spaces_;
  QLabel* separatorCaption_;
  QComboBox* separator_;
  QLabel* segmentsCaption_;
  QComboBox* segments_;
  QLineEdit* points_;
  QString pointsRefusal_;
};

}  // namespace designer

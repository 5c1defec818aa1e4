// The EPC settings panel: a child widget without border over the host's placeholder edit.
// The user picks a scheme, filter and partition, types the fields, and marks the variable
// part; every change encodes the controls into the host's block.
#pragma once
#include <QWidget>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "modules/drivertools/tagencoder/EpcCodec.h"
#include "modules/drivertools/tagencoder/TagEncoder.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

// Every control carries its number in this dynamic property, as the host's controls do.
constexpr const char* kEpcControlIdProperty = "controlId";

class CEpcDlg : public QWidget {
 public:
  struct Setup {
    EPC_HOSTDATA* host;
    QWidget* placeholder;
    int capacityBits;
    EPC_TEXTCALLBACK callback;
    std::intptr_t user;
  };
  CEpcDlg(QWidget* parent, const Setup& setup);

  // Texts, tag data, lists and fields as the host's block holds them; false when no scheme
  // fits the capacity.
  bool OnInitDialog();
  void SetHost(EPC_HOSTDATA* host) { host_ = host; }
  // Encodes the controls into the host's block: true when valid (hex written).
  bool EncodeFromControls();
  // The text into the variable part's edit, then encode: 0, or -4 when refused or invalid.
  int ScreenMerge(std::u16string_view text);

 private:
  enum { kFirst, kSecond, kSerial };
  void BuildControls();
  void FillSchemeCombo();
  void ShowSchemeFields();
  void ShowReferenceFields();
  void SetFieldControl(int which, const EPC_FIELD& field);
  void ReadFieldTextsFromTagData();
  void PlaceOverPlaceholder();
  void OnSelchangeScheme();
  void OnSelchangePartition();
  void OnVariableFieldClicked(int which);
  void OnFieldChange();
  void SetMarker(int which, bool error);
  std::uint8_t HostFlags() const;
  void SetHostFlags(std::uint8_t flags);
  std::u16string Text(int id, const char16_t* fallback) const;

  EPC_HOSTDATA* host_;
  QWidget* placeholder_;
  int capacityBits_;
  EPC_TEXTCALLBACK callback_;
  std::intptr_t user_;
  const EPC_SCHEME* scheme_ = nullptr;
  std::vector<std::uint8_t> tagData_;
  int suppress_ = 0;
  EPC_FIELDSET set_;

  QComboBox* schemes_ = nullptr;
  QComboBox* filters_ = nullptr;
  QComboBox* partitions_ = nullptr;
  QLabel* filterLabel_ = nullptr;
  QLabel* partitionLabel_ = nullptr;
  QLineEdit* filterBits_ = nullptr;
  QLineEdit* partitionBits_ = nullptr;
  std::array<QLabel*, 3> labels_{};
  std::array<QLineEdit*, 3> edits_{};
  std::array<QLabel*, 3> markers_{};
  std::array<QCheckBox*, 3> variable_{};
  std::array<QLineEdit*, 3> bits_{};
  std::array<QLineEdit*, 3> maxima_{};
  std::array<QLabel*, 4> captions_{};  // scheme, "# bits", "Max. value", "Variable field"
};

// The two editors behind the driver-parameter page's buttons: HEADCOLORS (the heads in use
// and the ribbon colour of each, kept in "ringrgb.ini") and TTFONTSETUP (the TrueType fonts
// kept in the printer as fonts 100 to 109, kept in "ringopt.ini"). Modal dialogs made apart
// from being shown, so that tests drive them without a modal loop.
#pragma once
#include <array>
#include <filesystem>
#include <functional>
#include <string>

#include "PrinterDrivers/drvautonics/RingEditorForms.h"
#include "PrinterDrivers/framework/dialogs/DriverDialog.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QWidget;

class RingHeadColoursDialog : public DriverDialog {
 public:
  enum : int { kHeadsList = 2100 };
  // The ids of head n's row: label, red, green, blue, swatch, "Change".
  static std::array<int, 6> RowIds(int head);

  RingHeadColoursDialog(const std::string& prefix, const RingHeadColours& heads, int maxHeads,
                        std::filesystem::path folder, QWidget* parent);
  // The colour chooser of "Change" (the system's by default): true with a chosen colour.
  std::function<bool(RingRgb& colour)> chooseColour;
  // What OK wrote; the heads in use are 0 until then.
  const RingHeadColours& Result() const { return result_; }
  QLabel* Swatch(int head) const { return rows_[std::size_t(head)].swatch; }

 protected:
  bool OnInitDialog() override;
  void OnCommand(int id, int notify) override;

 private:
  struct Row {
    QWidget* label;
    std::array<QLineEdit*, 3> fields;
    QLabel* swatch;
    QWidget* change;
  };
  RingHeadColourValues Values() const;
  void ShowRows();
  void Paint(int head);

  RingHeadColourValues start_;
  std::filesystem::path folder_;
  std::array<Row, kRingHeads> rows_{};
  QComboBox* heads_;
  RingHeadColours result_{};
};

class RingFontSetupDialog : public DriverDialog {
 public:
  enum : int { kFontList = 2141, kDownloaded = 2142, kFontName = 2149 };
  // Edits `fonts` in place (edits stay in the session's list also when cancelled); OK writes
  // them to the folder's "ringopt.ini".
  RingFontSetupDialog(const std::string& prefix, RingTrueTypeList& fonts, std::filesystem::path folder,
                      QWidget* parent);

 protected:
  bool OnInitDialog() override;
  void OnCommand(int id, int notify) override;

 private:
  void ShowSlot();
  void UpdateLine(int slot);

  RingTrueTypeList& fonts_;
  std::filesystem::path folder_;
  QComboBox *list_, *names_;
  QCheckBox* downloaded_;
};

// The RING driver-parameter page (sub-code 162): its controls stand for the words of the
// driver option text; every change composes the text anew into the host's edit, and the
// controls follow the text the host holds. The page knows the session only by its dialog
// language and settings folder.
#pragma once
#include <QString>
#include <filesystem>
#include <functional>
#include <map>

#include "PrinterDrivers/drvautonics/RingParamsForm.h"
#include "PrinterDrivers/framework/dialogs/DriverParamsPage.h"

class QAbstractButton;
class QComboBox;
class QLabel;
class QLineEdit;

class RingParamsPage : public DriverParamsPage {
 public:
  // `prefix`: the language's dialog prefix ("", "JAP", "CHI", "TWA").
  RingParamsPage(const PRNIO_DRIVERPARAMS& record, int languageOffset, const std::string& prefix,
                 std::filesystem::path settingsFolder);

  QString Compose() const;
  // Sets the controls from the model and the host's text.
  void Show();
  void Refresh() override { Show(); }
  // The head-colour and downloaded-font editors behind the two buttons (the module puts its
  // modal dialogs here, a test its own step): the head colours answer the heads in use,
  // or 0 when cancelled.
  std::function<int()> editHeadColours, editDownloadedFonts;
  QLabel* HeadDownUnit() const { return headDownUnit_; }

 protected:
  bool OnInitDialog() override;
  void OnCommand(int id, int notify) override;

 private:
  RingPageValues Values() const;
  void SetValues(const RingPageValues& v);

  int languageOffset_;
  std::filesystem::path folder_;
  std::map<int, QAbstractButton*> boxes_;
  QLineEdit *headDown_, *headUp_;
  QLabel *headDownUnit_, *headUpUnit_;
  QComboBox *codePage_, *eprom_, *drawMode_, *bitmapDrawMode_;
  int headsInUse_ = 1, maxHeads_ = 1;
};

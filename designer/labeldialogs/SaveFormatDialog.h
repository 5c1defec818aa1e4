// The question, when a label in the older binary file form is saved, whether to convert it
// to the database label file form or keep the old form; "Do not show this screen again"
// is kept in `[LabelFormat] SkipShowWarningScreen` of the settings file.
#pragma once
#include <QDialog>

#include <string>

class QCheckBox;
class QRadioButton;

namespace designer {

class DialogHost;

// The conversion pattern of a label file's extension: "*.lbtd" for a template (".lbtu"),
// "*.lbld" for any other.
std::u16string NewFilePattern(const std::u16string& path);
// True when the user asked not to be asked again.
bool SaveFormatQuestionSkipped(const std::u16string& settingsFile);

class CDlgSaveLabelFormat : public QDialog {
 public:
  static constexpr int kDialogId = 657;
  CDlgSaveLabelFormat(const std::u16string& path, const std::u16string& settingsFile, const DialogHost& host,
                      QWidget* parent = nullptr);
  // After OK: convert (true) or keep the old form.
  bool Convert() const { return convert_; }
  QRadioButton* ConvertButton() const { return toNew_; }
  QRadioButton* KeepButton() const { return keepOld_; }
  QCheckBox* DoNotShowAgain() const { return skip_; }
  void accept() override;

 private:
  std::u16string settingsFile_;
  QRadioButton *toNew_, *keepOld_;
  QCheckBox* skip_;
  bool convert_ = false;
};

}  // namespace designer

// The choice of the designer's language among the language files found: each entry is a
// display name, ";" and the language file's path; the chosen value is the file's name.
#pragma once
#include <QDialog>

#include <string>
#include <vector>

#include "designer/shell/DesignerLanguage.h"

class QComboBox;

namespace designer {

class DialogHost;
struct DesignerStartup;

class CDlgLanguage : public QDialog {
 public:
  static constexpr int kDialogId = 414;
  static constexpr int kValueChars = 200;
  explicit CDlgLanguage(const DialogHost* host, QWidget* parent = nullptr);

  // Set by the caller before the dialog shows; `value` holds the choice after OK.
  std::vector<std::u16string> entries;
  std::u16string separator = u";";
  std::u16string value;

  // Fills the combo from the entries and selects the current value's name (done on show).
  void Fill();
  QComboBox* Combo() const { return combo_; }
  void accept() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  const DialogHost* host_;
  QComboBox* combo_;
  bool filled_ = false;
};

// The language files of the program folder as the language module lists them.
std::vector<std::u16string> LanguageEntries(DesignerStartup& state);
// The designer's language choice: the dialog over the language files; nothing when the
// user cancels. Under OVN_AUTO_ANSWER the dialog is not shown and the first file is taken.
DesignerLanguage::Chooser MakeLanguageDialogChooser(DesignerStartup& state);

}  // namespace designer

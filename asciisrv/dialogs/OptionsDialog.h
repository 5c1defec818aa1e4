// The options dialog: what happens to a printed data file, the set-up file folder, the main
// window's choices and how the server reaches the designer, in section "Options" of the
// program settings file. OK writes that section and hands the set-up file folder back.
#pragma once
#include <QDialog>

#include <functional>
#include <map>
#include <string>

#include "asciisrv/core/DialogServices.h"
#include "asciisrv/core/OptionsRules.h"
#include "asciisrv/core/SetupBlock.h"

class QPushButton;

namespace asciisrv {

class OptionsDialog : public QDialog, private IOptionsControls, private IDialogTextTarget {
 public:
  // `settingsFile`: the program settings file OK writes; `setupFolder` takes "DataFileDir"
  // on OK.
  OptionsDialog(ServerSetup& block, std::u16string settingsFile, const TextSource& text,
                std::function<void(const std::u16string&)> setupFolder = {}, QWidget* parent = nullptr);

  QWidget* Control(int id) const;
  QPushButton* OkButton() const { return ok_; }

 private:
  void Build();
  void Rules();
  void Accept();
  void Browse(int edit, bool startInIt);

  // IOptionsControls
  void SetText(int control, const std::u16string& text) override;
  std::u16string Text(int control) const override;
  void SetChecked(int control, bool checked) override;
  bool Checked(int control) const override;
  void SetListIndex(int, int) override {}
  int ListIndex(int) const override { return -1; }
  void SetShown(int control, bool shown) override;
  void EnableOk(bool enabled) override;
  // IDialogTextTarget
  void SetTitle(const std::u16string& text) override;
  void SetControlText(int control, const std::u16string& text) override;

  ServerSetup& block_;
  std::u16string settingsFile_;
  std::function<void(const std::u16string&)> setupFolder_;
  std::map<int, QWidget*> controls_;
  QPushButton* ok_ = nullptr;
  bool initialising_ = false;
};

}  // namespace asciisrv

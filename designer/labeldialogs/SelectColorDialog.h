// The colour of a field: an index into the label printer's colour table, picked from a
// grid of swatches, or, for a field that may hold an RGB colour (a true-colour printer),
// any colour through the colour dialog with the session's 16 custom colours.
#pragma once
#include <QDialog>

#include <functional>

class CField;
class QColorDialog;

namespace ui {
class CColorButtons;
}

namespace designer {

class DialogHost;

class CDlgSelectColor : public QDialog {
 public:
  static constexpr int kDialogId = 357;
  // `background`: the field's background colour (else its foreground).
  CDlgSelectColor(QWidget* parent, CField& field, int currentIndex, bool background, const DialogHost& host);

  // The chosen index (0 or more), 0 after an RGB choice (stored in the field with its
  // colour marker), -1 when cancelled. `run` runs a modal dialog (a test answers it); by
  // default `exec`.
  int SelectColor(const std::function<int(QDialog&)>& run = {});
  ui::CColorButtons* Swatches() const { return swatches_; }
  void accept() override;

 private:
  void BuildSwatches();
  CField& field_;
  int current_;
  bool background_;
  const DialogHost& host_;
  ui::CColorButtons* swatches_ = nullptr;
  QWidget* placeholder_;
  int chosen_ = -1;
};

}  // namespace designer

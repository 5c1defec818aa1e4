// The setup sheet of the main menu: the model's pages over the printer's parameter groups.
// OK asks first when the sheet has a general page (No cancels the whole sheet) and then
// writes the changed pages in order; Cancel writes nothing.
#pragma once
#include <vector>

#include "ui/sheet/OvnSheet.h"

namespace svc {

struct PanelSession;
class PanelSetupPage;

class PanelSetupSheet : public ui::OvnSheet {
 public:
  PanelSetupSheet(QWidget* owner, PanelSession& session);

  PanelSetupPage* SetupPage(int index) const;
  void accept() override;

 private:
  PanelSession& session_;
  bool asks_ = false;
};

// Builds and runs the sheet.
void RunSetupSheet(QWidget* owner, PanelSession& session);

}  // namespace svc

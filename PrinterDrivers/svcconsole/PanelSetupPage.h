// One page of the setup sheet: reads its parameter group into its controls, counts an edit
// only once the page is filled, restores the printer's defaults and writes the group when
// the sheet closes with OK, but only when it was changed.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "PrinterDrivers/svcconsole/PanelSetupPages.h"
#include "ui/sheet/OvnPage.h"

namespace svc {

struct PanelSession;

class PanelSetupPage : public ui::OvnPage {
 public:
  PanelSetupPage(PanelSession& session, SetupPageLayout layout);

  const SetupPageLayout& Layout() const { return layout_; }
  bool Modified() const { return modified_; }
  // Reads the group into the controls; false (after a box) when no reply or the wrong
  // count came.
  bool ReadValues();
  // The values as the write sends them, in group order.
  std::vector<std::string> Values() const;

  void Fill() override;
  std::optional<ui::Refusal> Apply() override;

  // Told of the first edit (the sheet enables OK) and of a first read that failed on a page
  // that then closes the sheet.
  std::function<void()> onModified, onFirstReadFailed;

 private:
  void Build();
  void Changed();
  void RestoreDefaults();
  QWidget* ControlOf(const SetupValue& v) const;
  PanelSession& session_;
  SetupPageLayout layout_;
  bool modified_ = false;
};

}  // namespace svc

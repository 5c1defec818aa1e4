// Settings moved between the settings block and a dialog's controls through a key table:
// the keys of one section that have a control. The dialogs implement ISetupControls over
// their widgets.
#pragma once
#include <string>
#include <string_view>

#include "asciisrv/core/KeyTable.h"

namespace asciisrv {

class ISetupControls {
 public:
  virtual ~ISetupControls() = default;
  virtual void SetText(int control, const std::u16string& text) = 0;
  virtual std::u16string Text(int control) const = 0;
  virtual void SetChecked(int control, bool checked) = 0;
  virtual bool Checked(int control) const = 0;
  // Selection of a drop-down list; -1 for none.
  virtual void SetListIndex(int control, int index) = 0;
  virtual int ListIndex(int control) const = 0;
};

// Sets the controls of the section's keys; false when the section has no key in the table.
bool TableFillControlsFromSetupData(ServerSetup& block, std::u16string_view section, ISetupControls& controls,
                                    const IniKey* table);

// Reads them back. A number field without digits or outside its key's range stores nothing
// at all: false, with that control in `badControl` (the dialog keeps OK disabled).
bool TableGetSetupDataFromControls(ServerSetup& block, std::u16string_view section, const ISetupControls& controls,
                                   const IniKey* table, int* badControl = nullptr);

}  // namespace asciisrv

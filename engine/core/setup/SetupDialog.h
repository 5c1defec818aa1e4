// The controls of a host's settings dialog, by control number, as the key table fills
// and reads them. The host program implements it over its own widgets.
#pragma once
#include <string>

class ISetupDialog {
 public:
  virtual ~ISetupDialog() = default;
  virtual void SetItemText(int control, const std::u16string& text) = 0;
  virtual std::u16string GetItemText(int control) = 0;
  virtual void SetItemInt(int control, int value) = 0;
  // False when the control holds no number.
  virtual bool GetItemInt(int control, int* value) = 0;
  virtual void CheckButton(int control, bool checked) = 0;
  virtual bool IsButtonChecked(int control) = 0;
  virtual void SetComboSelection(int control, int index) = 0;
  // -1 when nothing is selected.
  virtual int GetComboSelection(int control) = 0;
};

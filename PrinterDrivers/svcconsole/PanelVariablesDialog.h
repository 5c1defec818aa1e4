// The printer's common variables in an editable grid: named on the brace family, five
// numbered slots on the XL models. "Update printer" rewrites the printer's set and reads it
// back to confirm it.
#pragma once
#include <string>
#include <vector>

#include "PrinterDrivers/framework/dialogs/DriverDialog.h"

namespace ui {
class CComboListCtrl;
}

namespace svc {

struct PanelSession;

class PanelVariablesDialog : public DriverDialog {
 public:
  PanelVariablesDialog(QWidget* parent, PanelSession& session);

  ui::CComboListCtrl* Grid() const { return grid_; }
  bool Modified() const { return modified_; }

 protected:
  bool OnInitDialog() override;
  void OnCommand(int id, int notify) override;
  void reject() override;

 private:
  struct Row {
    std::string name, value;
  };
  std::vector<Row> Rows() const;
  std::vector<std::string> ReadNames(bool report);
  std::string ReadValue(const std::string& key);
  void AddRow(int at);
  void Renumber();
  void UpdateButtons();
  bool Check(const std::vector<Row>& rows);
  void Update();
  void Quit();
  int ValueColumn() const;
  PanelSession& session_;
  ui::CComboListCtrl* grid_;
  std::vector<std::string> heldNames_;  // what the printer holds, as last read
  bool modified_ = false;
};

}  // namespace svc

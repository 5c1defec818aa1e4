// The XL models' TrueType fonts: the fonts of the computer beside those the printer holds,
// a download of one font file and the deletion of every printer font. A download or a
// deletion counts as done only when the printer's own list then shows it.
#pragma once
#include <functional>
#include <string>

#include "PrinterDrivers/framework/dialogs/DriverDialog.h"

class QLabel;
class QProgressBar;
class QPushButton;
struct FontFileEntry;

namespace ui {
class CMyListCtrl;
}

namespace svc {

struct PanelSession;

class PanelFontDialog : public DriverDialog {
 public:
  PanelFontDialog(QWidget* parent, PanelSession& session);

  ui::CMyListCtrl* Available() const { return available_; }
  ui::CMyListCtrl* InPrinter() const { return inPrinter_; }
  QProgressBar* Progress() const { return progress_; }
  bool Busy() const { return busy_; }

 protected:
  bool OnInitDialog() override;
  void OnCommand(int id, int notify) override;
  void reject() override;

 private:
  enum class Sent { Stored, NotStored, Cancelled };
  void LoadPrinterFonts();
  void ShowFreeMemory();
  void UpdateButtons();
  void SetBusy(bool busy);
  bool AskLongOperation();
  void SendSelected();
  Sent Download(const std::string& bytes, const std::string& printerName, const std::string& shortName);
  bool WaitForPrinter(const std::function<bool()>& done);
  void DeleteAll();
  PanelSession& session_;
  ui::CMyListCtrl* available_;
  ui::CMyListCtrl* inPrinter_;
  QProgressBar* progress_;
  QLabel* progressText_;
  QLabel* memory_;
  bool busy_ = false, cancelled_ = false;
};

}  // namespace svc

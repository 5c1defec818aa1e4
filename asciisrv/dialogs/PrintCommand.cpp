#include "asciisrv/dialogs/PrintCommand.h"

#include "asciisrv/dialogs/PrintSetupDialog.h"
#include "asciisrv/dialogs/RecordViewer.h"

namespace asciisrv {

void RunPrintSetup(MainWindow& window, ServerSetup& setup, DesignerChannel& channel,
                   const std::u16string& programSettingsFile, const TextSource& text) {
  const std::vector<std::u16string>& records = window.View().Records();
  const PrinterChoice printers =
      ChoosablePrinters(channel.PrinterConfigurations(), channel.PrinterIndex(), channel.PrinterChoice());
  PrintSetupDialog choose(setup, programSettingsFile, records, printers, window.LabelPath(), text, &window);
  if (choose.exec() != QDialog::Accepted) return;
  const PrintPlan plan = choose.Plan();
  if (plan.selection != PrintSelection::Selected) {
    window.PrintPlanned(plan);
    return;
  }
  RecordViewer pick(setup, programSettingsFile, records, plan.quantity, plan.labels, text, &window);
  if (pick.exec() != QDialog::Accepted) return;
  window.PrintPlanned(plan, pick.Chosen());
}

}  // namespace asciisrv

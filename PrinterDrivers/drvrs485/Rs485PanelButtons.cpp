#include "PrinterDrivers/drvrs485/Rs485PanelButtons.h"

#include <QApplication>
#include <QCursor>
#include <QDialog>

#include "ui/widgets/WindowPlacement.h"

#include "PrinterDrivers/drvrs485/Rs485Driver.h"
#include "PrinterDrivers/drvrs485/Rs485FontsDialog.h"
#include "PrinterDrivers/drvrs485/Rs485Service.h"

void Rs485Dialogs_PanelButton(Rs485State& z, int id, QDialog& panel, const Rs485Words& words) {
  if (id == rs485panel::kTrueType) {
    if (!z.fontOps) return;
    Rs485FontsDialog d(&panel, words, z, *z.fontOps);
    d.Start();
    d.adjustSize();
    ui::CenterWindowInWorkArea(&d);
    d.exec();
    return;
  }
  if (!z.panelButton) return;
  z.panelButton(z, id, [&panel](bool shown) {
    // hiding a modal dialog would end it: the panel is greyed instead
    panel.setEnabled(shown);
    if (shown)
      QApplication::restoreOverrideCursor();
    else
      QApplication::setOverrideCursor(Qt::WaitCursor);
  });
}

#include "PrinterDrivers/drvrs485/Rs485PanelButtons.h"

#include <QApplication>
#include <QCursor>
#include <QDialog>

#include "PrinterDrivers/drvrs485/Rs485Driver.h"
#include "PrinterDrivers/drvrs485/Rs485Service.h"

void Rs485Dialogs_PanelButton(Rs485State& z, int id, QDialog& panel) {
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

#include "PrinterDrivers/svcconsole/PanelSetupSheet.h"

#include <QPushButton>
#include <QTimer>

#include "PrinterDrivers/drvze4000/Ze4000TextIds.h"
#include "PrinterDrivers/framework/dialogs/HostUi.h"
#include "PrinterDrivers/svcconsole/PanelSession.h"
#include "PrinterDrivers/svcconsole/PanelSetupPage.h"

namespace svc {

PanelSetupSheet::PanelSetupSheet(QWidget* owner, PanelSession& session) : OvnSheet(owner), session_(session) {
  setObjectName(QString::number(IDS_PANEL_SU_TITLE));
  setWindowTitle(QString::fromLocal8Bit(session.Text(IDS_PANEL_SU_TITLE)));
  for (SetupPageLayout& layout : SetupPagesFor(session.printer.model, session.printer.angle)) {
    asks_ = asks_ || layout.asks;
    const int title = layout.title;
    auto* page = new PanelSetupPage(session, std::move(layout));
    page->onModified = [this] { OkButton()->setEnabled(true); };
    // the sheet is still being shown: it closes once its own loop runs
    page->onFirstReadFailed = [this] { QTimer::singleShot(0, this, &QDialog::reject); };
    AddPage(page, QString::fromLocal8Bit(session.Text(title)));
  }
  if (asks_) {
    // a general page reads and writes the print mechanism: OK sends, and waits for an edit
    CancelButton()->setText(QString::fromLocal8Bit(session.Text(IDS_CLOSE)));
    OkButton()->setText(QString::fromLocal8Bit(session.Text(IDS_PANEL_SU_SEND)));
    OkButton()->setEnabled(false);
  }
}

PanelSetupPage* PanelSetupSheet::SetupPage(int index) const { return static_cast<PanelSetupPage*>(Page(index)); }

void PanelSetupSheet::accept() {
  if (asks_) {
    const std::string text = session_.Text(IDS_PANEL_SU_ASK1) + "\n" + session_.Text(IDS_PANEL_SU_ASK2);
    const std::string title = session_.Text(IDS_WARNING);
    if (HostAsk(HostQuestion{.id = "SVCPANELSETUPWRITE", .title = title, .text = text, .buttons = HostButtons::YesNo}) != 1) {
      reject();
      return;
    }
  }
  OvnSheet::accept();
}

void RunSetupSheet(QWidget* owner, PanelSession& session) {
  PanelSetupSheet sheet(owner, session);
  sheet.exec();
}

}  // namespace svc

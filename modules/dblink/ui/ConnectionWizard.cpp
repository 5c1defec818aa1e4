/*
 * Runs a two-page wizard, the select page first and the table page second, around one
 * WizardConnection that it owns. Run calls Prepare once for the texts and then blocks until the
 * wizard closes. Each page change calls the OnSetActive of the page shown and then
 * ApplyButtonRules. Loading and saving the connection is left to the caller.
 */
#include "modules/dblink/ui/ConnectionWizard.h"

#include <QAbstractButton>
#include <QEvent>
#include <QKeyEvent>

#include "modules/dblink/services/DbLinkTexts.h"
#include "modules/dblink/ui/DbDialog.h"
#include "modules/dblink/ui/DbSelectPage.h"
#include "modules/dblink/ui/TableColumnsPage.h"
#include "modules/dblink/ui/WizardConnection.h"

namespace dblink {

CDbLink_Wizard::CDbLink_Wizard(QString title, DbConSession& session, QWidget* parent)
    : QWizard(parent),
      title_(std::move(title)),
      session_(session),
      connection_(std::make_unique<WizardConnection>(session)) {
  setWizardStyle(QWizard::ClassicStyle);
  setOption(QWizard::HaveFinishButtonOnEarlyPages, true);
  setOption(QWizard::NoBackButtonOnStartPage, false);
  select_ = new CDlg_DbSelect(*this);
  table_ = new CDlg_DbTableColumns(*this);
  setPage(kSelectPage, select_);
  setPage(kTablePage, table_);
  setStartId(kSelectPage);
  resize(900, 640);
  // Connected after the wizard's own handlers, so that these rules have the last word.
  QObject::connect(select_, &QWizardPage::completeChanged, this, [this] { ApplyButtonRules(); });
  // The page is activated before the button rules run, so that they see its updated state.
  QObject::connect(this, &QWizard::currentIdChanged, this, [this](int id) {
    if (id == kSelectPage) select_->OnSetActive();
    if (id == kTablePage) table_->OnSetActive();
    ApplyButtonRules();
  });
}

CDbLink_Wizard::~CDbLink_Wizard() = default;

void CDbLink_Wizard::Prepare() {
  setWindowTitle(title_);
  const struct {
    WizardButton button;
    dblinktext::Id text;
  } texts[] = {{CancelButton, dblinktext::IDC_CANCEL},
               {NextButton, dblinktext::IDC_WIZNEXT},
               {FinishButton, dblinktext::IDC_WIZFINISH},
               {BackButton, dblinktext::IDC_WIZBACK}};
  for (const auto& t : texts) {
    const QString text = SessionText(session_, t.text);
    // An empty session text keeps the caption that Qt supplies.
    if (!text.isEmpty()) setButtonText(t.button, text);
  }
  select_->Prepare();
  table_->Prepare();
  prepared_ = true;
}

int CDbLink_Wizard::Run() {
  if (!prepared_) Prepare();
  return exec() == QDialog::Accepted ? 1 : 0;
}

void CDbLink_Wizard::ApplyButtonRules() {
  // Next is hidden, not just disabled, until the select page is complete. QWizard reports -1 as
  // long as no page is shown.
  if (currentId() == kSelectPage || currentId() == -1) button(NextButton)->setVisible(select_->isComplete());
}

bool CDbLink_Wizard::event(QEvent* e) {
  // The base class handles the event first, so the page is told after the wizard's own activation
  // work.
  const bool handled = QWizard::event(e);
  if (e->type() == QEvent::WindowActivate && currentId() == kSelectPage) select_->OnWizardActivated();
  return handled;
}

void CDbLink_Wizard::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_F1) {
    ShowSessionHelp(session_, this, currentId() == kTablePage ? 3 : 4);
    e->accept();
    return;
  }
  QWizard::keyPressEvent(e);
}

}  // namespace dblink

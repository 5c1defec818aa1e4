#include "designer/labeldialogs/PrinterSetupWizard.h"

#include <QAbstractButton>
#include <QShortcut>

#include "designer/labeldialogs/PrinterParamPage.h"
#include "designer/labeldialogs/PrinterSetupPage.h"
#include "engine/core/language/EngineTextIds.h"

namespace designer {

CPS_PrinterSetupSheet::CPS_PrinterSetupSheet(const PrinterSetupRecord& record, const std::u16string& description,
                                             const PrinterModelCatalogue* catalogue, IPrinterSetupDriver& driver,
                                             TextOf textOf, QWidget* parent)
    : QWizard(parent), record_(record), textOf_(std::move(textOf)) {
  auto text = [this](int id) { return QString::fromStdU16String(textOf_ ? textOf_(id) : std::u16string()); };
  setObjectName("c488");
  setWizardStyle(QWizard::ClassicStyle);
  setOptions(QWizard::NoBackButtonOnStartPage | QWizard::HaveCustomButton1);
  setup_ = new CPrpPrinterSetup(record_, catalogue, description, textOf_, this);
  param_ = new CPrpPrinterParamSetup(record_, driver, &setup_->PortListWindow(), textOf_, this);
  setPage(kSetupPage, setup_);
  setPage(kParamPage, param_);
  const bool change = record_.mode == 1;
  setWindowTitle(change ? text(engtext::IDS_CHANGEPRINTERSETUP) : text(engtext::IDS_ADD));
  setButtonText(NextButton, text(engtext::IDSR_NEXTRECORD));
  setButtonText(FinishButton, text(engtext::IDS_FINISH));
  setButtonText(CancelButton, text(engtext::IDS_CANCEL));
  setButtonText(BackButton, text(engtext::IDS_BACK));
  // the first page's Back of change mode, labelled Finish
  setButtonText(CustomButton1, text(engtext::IDS_FINISH));
  connect(this, &QWizard::customButtonClicked, this, [this](int which) {
    if (which == CustomButton1) FinishFromFirstPage();
  });
  connect(this, &QWizard::currentIdChanged, this, [this](int id) { UpdateButtons(id); });
  connect(setup_, &QWizardPage::completeChanged, this, [this] { UpdateButtons(currentId()); });
  setup_->FillManufacturerList();
  UpdateButtons(kSetupPage);
  auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
  connect(help, &QShortcut::activated, this, [this] {
    if (onHelp) onHelp(currentId() == kParamPage ? CPrpPrinterParamSetup::kDialogId : CPrpPrinterSetup::kDialogId);
  });
}

CPS_PrinterSetupSheet::~CPS_PrinterSetupSheet() { param_->CloseDriver(); }

void CPS_PrinterSetupSheet::UpdateButtons(int id) {
  QAbstractButton* back = button(CustomButton1);
  const bool onFirst = id == kSetupPage || id == -1;
  setButtonLayout(onFirst && record_.mode == 1
                      ? QList<WizardButton>{Stretch, CustomButton1, NextButton, CancelButton}
                      : QList<WizardButton>{Stretch, BackButton, NextButton, FinishButton, CancelButton});
  back->setEnabled(setup_->isComplete());
}

void CPS_PrinterSetupSheet::FinishFromFirstPage() {
  if (currentId() != kSetupPage || record_.mode != 1 || !setup_->CommitPage()) return;
  // the parameter page keeps what it stored: the definition's parameters stay as they were
  param_->CloseDriver();
  QDialog::accept();
}

void CPS_PrinterSetupSheet::accept() {
  if (currentId() == kParamPage) param_->StorePage();
  param_->CloseDriver();
  QWizard::accept();
}

void CPS_PrinterSetupSheet::reject() {
  param_->CloseDriver();
  QWizard::reject();
}

}  // namespace designer

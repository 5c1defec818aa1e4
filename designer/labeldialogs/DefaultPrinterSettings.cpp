#include "designer/labeldialogs/DefaultPrinterSettings.h"

#include <QApplication>

#include "designer/datadialogs/DialogHost.h"
#include "designer/shell/DesignerStartup.h"
#include "designer/labeldialogs/ExtraInfoPage.h"
#include "designer/labeldialogs/LabelFormatSession.h"
#include "designer/labeldialogs/LabelPropertiesPage.h"
#include "designer/labeldialogs/PrinterParamPage.h"
#include "designer/labeldialogs/PrinterSetupDriver.h"
#include "designer/labeldialogs/PrinterSetupRecord.h"
#include "designer/labeldialogs/PrinterSetupWizard.h"
#include "engine/core/labelconfig/LabelConfig.h"
#include "engine/core/language/EngineTextIds.h"
#include "engine/core/workspace/Workspace.h"
#include "engine/label/model/Label.h"

namespace designer {
CPrpDefaultPrinterSettings::CPrpDefaultPrinterSettings(const DialogHost& host, const QString& caption,
                                                       const tagLABEL_NEW& record, const tagLABEL_EXTRAINFO& extra,
                                                       CLabel& label, QWidget* owner)
    : OvnSheet(owner) {
  setWindowTitle(caption);
  label.Record() = record;
  label.Extra() = extra;
  session_ = std::make_unique<LabelFormatSession>(label);
  session_->continuousOption = host.State().switches.presetO != 0;
  // a record of 0 columns and rows stands for one label
  labelformat::NormaliseColumnsRows(session_->Record());
  properties_ = new CPrpFormatLabelPropertiesPage(*session_, host);
  extra_ = new CPrpFormatExtraInfoPage(*session_, host);
  AddPage(properties_, host.QText(engtext::IDS_PROPERTIES));
  AddPage(extra_, host.QText(engtext::IDS_EXTRA_INFO_HEADING));
  onHelp = [&host](int dialogId) { host.ShowDialogHelp(dialogId); };
  onRefused = [this, &host](const ui::Refusal& refusal) { host.Error(refusal.message.toStdU16String(), this); };
}

CPrpDefaultPrinterSettings::~CPrpDefaultPrinterSettings() = default;

const tagLABEL_NEW& CPrpDefaultPrinterSettings::Record() const { return session_->Record(); }
const tagLABEL_EXTRAINFO& CPrpDefaultPrinterSettings::Extra() const { return session_->Extra(); }

bool EditDefaultPrinterSettings(const DialogHost& host, int slot, CLabelConfig& store, tagLABEL_NEW& record,
                                tagLABEL_EXTRAINFO& extra, const std::function<std::unique_ptr<CLabel>()>& makeLabel,
                                QWidget* owner, const std::function<int(CPrpDefaultPrinterSettings&)>& run) {
  std::unique_ptr<CLabel> label = makeLabel ? makeLabel() : nullptr;
  return label && EditDefaultPrinterSettingsOn(host, slot, store, record, extra, *label, owner, run);
}

bool EditDefaultPrinterSettingsOn(const DialogHost& host, int slot, CLabelConfig& store, tagLABEL_NEW& record,
                                  tagLABEL_EXTRAINFO& extra, CLabel& label, QWidget* owner,
                                  const std::function<int(CPrpDefaultPrinterSettings&)>& run) {
  // the stored set when there is one, else the caller's records as they stand
  store.GetDefaultPrinterProperties(slot, label, &record, &extra);
  int result = QDialog::Rejected;
  tagLABEL_NEW edited{};
  tagLABEL_EXTRAINFO editedExtra{};
  {
    CPrpDefaultPrinterSettings sheet(host, host.QText(engtext::IDS_DEFAULTPRINTERSETTINGS), record, extra, label,
                                     owner);
    result = run ? run(sheet) : sheet.exec();
    edited = sheet.Record();
    editedExtra = sheet.Extra();
  }
  if (result != QDialog::Accepted) return false;
  record = edited;
  extra = editedExtra;
  return store.SaveDefaultPrinterProperties(slot, label, &record, &extra) != 0;
}

void ConnectDefaultSettings(CPS_PrinterSetupSheet& wizard, const DialogHost& host, CWorkspace& workspace,
                            CSetupData& setup, std::function<int(CPrpDefaultPrinterSettings&)> run) {
  CPrpPrinterParamSetup& page = wizard.ParamPage();
  page.defaultSettings = [&wizard, &page, &host, &workspace, &setup, run = std::move(run)] {
    CLabelConfig* store = workspace.LabelConfig();
    if (!store) return;
    const PrinterSetupRecord& r = wizard.Record();
    OwnLabelSetupDriver driver(&workspace, &setup);
    if (!driver.Load(r.driverFile)) {
      QApplication::beep();
      return;
    }
    driver.TextFunction(&PrinterQuestions::DriverParameters, ModelAndParameters(r.model, page.ParametersText()));
    tagLABEL_NEW record{};
    tagLABEL_EXTRAINFO extra{};
    EditDefaultPrinterSettingsOn(host, r.slot, *store, record, extra, driver.Label(), &page, run);
    driver.Unload();
  };
}

}  // namespace designer
